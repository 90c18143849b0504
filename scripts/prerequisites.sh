# Sourced by run.sh and test.sh: installs the Debian packages that are still missing.
# A second call finds everything in place and installs nothing.

# What a build of the exercise needs (the Debian package's build reads debian/control's
# Build-Depends instead: install_build_dependencies).
BUILD_PACKAGES=(
    cmake ninja-build g++ pkg-config dpkg-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev nlohmann-json3-dev
    fonts-dejavu-core fonts-dejavu-extra
)

# What the Debug test suite needs on top: a virtual X server with a small window manager,
# the French locale so the program can be seen as a French machine shows it, the drawing
# tools that check the committed pictures are up to date with their sources, ImageMagick for
# the screenshot, and valgrind for the leak check of a whole exercise.
TEST_PACKAGES=(
    xvfb xauth openbox x11-utils locales
    librsvg2-bin python3-pil imagemagick
    valgrind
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

# The desktop checks: validators for the menu entry and the metainfo, and the accessibility bus
# with an AT-SPI client.
DESKTOP_PACKAGES=(
    desktop-file-utils appstream dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0
)

# The Windows edition (scripts/windows.sh): MinGW-w64 with POSIX threads, Debian's qt6-base
# source (dpkg-dev unpacks it), the same Qt on the build machine for its tools, NSIS and zip for
# the installer and the .zip, and Wine on a virtual X server to run the tests.
WINDOWS_PACKAGES=(
    g++-mingw-w64-x86-64-posix dpkg-dev qt6-base-dev-tools nsis zip
    wine wine64 xvfb xauth openbox x11-utils xdotool imagemagick locales
)

# The browser edition (scripts/web.sh): emscripten (which runs on node) for the core, fonttools
# with Brotli for the font's WOFF2 subset. Its tests add the three browser engines, selenium
# for WebKit's driver on a virtual X server, and npm for the pinned puppeteer-core and axe-core.
WEB_PACKAGES=(
    cmake ninja-build emscripten nodejs fonttools python3-brotli fonts-dejavu-extra fontconfig
)
WEB_TEST_PACKAGES=(
    chromium firefox-esr webkit2gtk-driver python3-selenium xvfb xauth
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

# What debian/control's Build-Depends lists and this machine lacks: apt-get build-dep reads it
# from the source tree. Usage: install_build_dependencies SOURCE_DIR
install_build_dependencies() {
    local source
    source="$(cd "$1" && pwd)"
    install_missing_packages dpkg-dev
    if (cd "$source" && dpkg-checkbuilddeps) >/dev/null 2>&1; then
        return 0
    fi
    echo "Installing the Debian package's build dependencies"
    apt_get_under_lock build-dep -y -qq --no-install-recommends "$source/"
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
