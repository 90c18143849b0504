#!/usr/bin/env bash
# Builds the Windows edition on Debian: a static Qt for Windows once (windows-qt.sh), then the
# windows preset, whose dist target makes the portable .exe, a .zip to share and the installer
# (desktop/windows/CMakeLists.txt); prints their paths.
# Usage: scripts/windows.sh [--prepare [FOLDER] | --test]
#   --prepare  only installs what is missing and builds the Windows Qt, or restores it from a
#              prepared archive in FOLDER (CI starts this early)
#   --test     then runs the windows test preset on a virtual desktop: the test suites under
#              Wine (the window tests also on the Windows platform plugin) and the check of the
#              .exe and the installer in a fresh Wine prefix (label windows-edition)
set -euo pipefail
mode="${1:-}"
[[ "$mode" =~ ^(--prepare|--test)?$ ]] ||
    { echo "Usage: $0 [--prepare [FOLDER] | --test]" >&2; exit 2; }

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"
# shellcheck source=windows-qt.sh
source "$root/scripts/windows-qt.sh"
install_build_dependencies nocheck
install_missing_packages "${VIRTUAL_DESKTOP_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
[ "$mode" != --prepare ] || [ -z "${2:-}" ] || restore_windows_qt "$2" || true
build_windows_qt
[ "$mode" != --prepare ] || exit 0
WINDOWS_QT_PREFIX="$(windows_qt_prefix)"
export WINDOWS_QT_PREFIX

cd "$root"
cmake --preset windows >/dev/null
cmake --build --preset windows
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)"
dist="$root/build/windows/dist"
printf '%s\n' "$dist/legender-schema.exe" "$dist/legender-schema-$version-windows.zip" \
    "$dist/legender-schema-$version-setup.exe"
[ "$mode" = --test ] || exit 0

ensure_french_locale
# The suites' Wine prefix starts fresh too, as on a new machine, and is made whole before the
# first suite: a suite started while Wine was still finishing it has failed to start at all.
rm -rf build/windows/wine
export WINEPREFIX="$root/build/windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exec "$root/scripts/on-virtual-desktop.sh" \
    sh -c 'wineboot --init && wineserver -w && exec ctest --preset windows'
