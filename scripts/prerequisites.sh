# shellcheck shell=bash disable=SC2034
# Sourced by the scripts: installs the Debian packages still missing (a second call installs
# nothing). A build needs debian/control's Build-Depends (install_build_dependencies); the lists
# below hold only what the package's build does not need.

PRESET_PACKAGES=(ninja-build) # the presets' generator
# A virtual X server with a window manager, the French locale, and tools to find and grab windows.
VIRTUAL_DESKTOP_PACKAGES=(xvfb xauth openbox x11-utils locales imagemagick xdotool)
# The Debug suite's leak check of a whole exercise, and the accessibility bus with a client.
TEST_PACKAGES=(valgrind dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0)
GATE_PACKAGES=(clang libclang-rt-dev clang-tidy) # libFuzzer, the sanitizers' runtimes, clang-tidy
WEB_CORE_PACKAGES=(emscripten nodejs)            # the rules in WebAssembly, and node to run them
# The Windows edition: MinGW-w64 with POSIX threads, NSIS for the installer, and Wine.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix nsis wine wine64)
# The browser page's font subset (WOFF2), and its tests' three engines (WebKit through selenium).
WEB_PACKAGES=(fonttools python3-brotli fontconfig)
WEB_TEST_PACKAGES=(chromium firefox-esr webkit2gtk-driver python3-selenium poppler-utils)

install_missing_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    apt_get_under_lock install -y -qq --no-install-recommends "${missing[@]}"
}

# npm comes with some builds of nodejs, and as a package of its own with Debian's.
install_npm() { command -v npm >/dev/null || install_missing_packages npm; }

# Usage: install_build_dependencies [nocheck]   (nocheck: without the test suite's)
install_build_dependencies() {
    local source profiles=()
    source="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
    [ "${1:-}" != nocheck ] || profiles=(-Pnocheck)
    install_missing_packages build-essential "${PRESET_PACKAGES[@]}"
    (cd "$source" && dpkg-checkbuilddeps "${profiles[@]}") >/dev/null 2>&1 && return 0
    echo "Installing the Debian package's build dependencies"
    (cd "$source" && apt_get_under_lock build-dep -y -qq --no-install-recommends "${profiles[@]}" ./)
}

# apt-get update, then apt-get "$@", as root. Two scripts may run at once (CI prepares Debian 13
# while the suite runs): the second waits for the first's lock instead of failing on apt's.
apt_get_under_lock() {
    as_root env DEBIAN_FRONTEND=noninteractive flock /tmp/legender-schema-packages.lock \
        sh -c 'apt-get update -qq && apt-get "$@"' apt-get-under-lock "$@"
}

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

ensure_french_locale() {
    locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$' && return 0
    echo "Generating the fr_FR.UTF-8 locale"
    as_root sed -i 's/^# *fr_FR.UTF-8 UTF-8/fr_FR.UTF-8 UTF-8/' /etc/locale.gen
    as_root locale-gen >/dev/null
}
