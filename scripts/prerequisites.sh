# Sourced by the scripts: installs the Debian packages that are still missing.
# A second call finds everything in place and installs nothing.
#
# A build of the exercise needs the Debian package's build dependencies, listed once in
# debian/control, the test suite's marked <!nocheck>: install_build_dependencies installs them
# with apt-get build-dep. The lists below hold only what the package's build does not need.

# The presets' generator, on top of the build dependencies.
PRESET_PACKAGES=(
    ninja-build
)

# A virtual X server with a small window manager, the French locale so the program can be seen
# as a French machine shows it, and ImageMagick to grab what the screen shows: the window tests
# on a real desktop, the screenshot, and the Windows edition under Wine.
VIRTUAL_DESKTOP_PACKAGES=(
    xvfb xauth openbox x11-utils locales imagemagick
)

# What the Debug test suite needs on top of the package's own tests: valgrind for the leak
# check of a whole exercise, the accessibility bus with an AT-SPI client.
TEST_PACKAGES=(
    valgrind dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0
)

# The other reliability gates: clang with libFuzzer and the sanitizer runtimes for the fuzz
# target, clang-tidy for the static checks.
FUZZ_PACKAGES=(
    clang libclang-rt-dev
)
CHECK_PACKAGES=(
    clang-tidy
)

# The rules and design compiled to WebAssembly for the browser page, and node to run them.
WEB_CORE_PACKAGES=(
    emscripten nodejs
)

# The Windows edition (scripts/windows.sh): MinGW-w64 with POSIX threads, NSIS and zip for the
# installer and the .zip, Wine on the virtual X server to run the tests, and xdotool to drive
# the edition's windows there. Debian's qt6-base source is unpacked by dpkg-dev, and the same Qt
# on the build machine gives its tools: both are build dependencies.
WINDOWS_PACKAGES=(
    g++-mingw-w64-x86-64-posix nsis zip wine wine64 xdotool
)

# The browser edition (scripts/web.sh): fonttools with Brotli for the font's WOFF2 subset, on
# top of the WebAssembly core. Its tests add the three browser engines, selenium for WebKit's
# driver on the virtual X server, and npm for the pinned puppeteer-core and axe-core.
WEB_PACKAGES=(
    fonttools python3-brotli fontconfig
)
WEB_TEST_PACKAGES=(
    chromium firefox-esr webkit2gtk-driver python3-selenium
)

# npm comes with some builds of nodejs and as a package of its own with Debian's.
install_npm() {
    if ! command -v npm >/dev/null; then
        install_missing_packages npm
    fi
}

install_missing_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi

    echo "Installing missing packages: ${missing[*]}"
    apt_get_under_lock install -y -qq --no-install-recommends "${missing[@]}"
}

# What debian/control's Build-Depends lists and this machine lacks, with the presets' generator:
# apt-get build-dep reads them from the source tree. Usage: install_build_dependencies [nocheck]
#   nocheck  leaves out the test suite's (the nocheck build profile)
install_build_dependencies() {
    local source profiles=()
    source="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
    [ "${1:-}" != nocheck ] || profiles=(-Pnocheck)
    install_missing_packages build-essential "${PRESET_PACKAGES[@]}"
    if (cd "$source" && dpkg-checkbuilddeps "${profiles[@]}") >/dev/null 2>&1; then
        return 0
    fi
    echo "Installing the Debian package's build dependencies"
    (cd "$source" && apt_get_under_lock build-dep -y -qq --no-install-recommends "${profiles[@]}" ./)
}

# apt-get update, then apt-get with these arguments, as root. Two of these scripts may run at
# once (CI prepares Debian 13 while the suite runs): the second waits for the first's lock
# instead of failing on apt's.
apt_get_under_lock() {
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive flock /tmp/legender-schema-packages.lock \
        sh -c 'apt-get update -qq && apt-get "$@"' apt-get-under-lock "$@"
}

ensure_french_locale() {
    if locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then
        return 0
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    echo "Generating the fr_FR.UTF-8 locale"
    "${sudo[@]}" sed -i 's/^# *fr_FR.UTF-8 UTF-8/fr_FR.UTF-8 UTF-8/' /etc/locale.gen
    "${sudo[@]}" locale-gen >/dev/null
}
