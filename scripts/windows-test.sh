#!/usr/bin/env bash
# The Windows stage of the test command: builds the Windows edition (windows.sh), runs the test
# suites under Wine through CTest (on Qt's offscreen platform, and the window tests also on the
# Windows platform plugin, in French and in English), then checks the portable .exe and the
# installer on a virtual X screen (desktop/windows/tests/check-windows-edition.sh).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"
# shellcheck source=windows-qt.sh
source "$root/scripts/windows-qt.sh"

"$root/scripts/windows.sh"
build="$root/build/windows"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
exe="$build/dist/legender-schema.exe"
setup="$build/dist/legender-schema-$version-setup.exe"
WINDOWS_QT_PREFIX="$(windows_qt_prefix)"
export WINDOWS_QT_PREFIX
ensure_french_locale

export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A fresh Wine prefix for every run, so the installer's check starts from a clean system.
rm -rf "$WINEPREFIX"
wineboot --init >/dev/null 2>&1
wineserver -w

cd "$root"
# On a virtual X screen, which Wine draws on.
export root exe setup screenshots="$build/screenshots"
"$root/scripts/on-virtual-desktop.sh" bash -c '
    set -euo pipefail
    echo "== Windows: the test suites under Wine =="
    ctest --preset windows
    wineserver -w

    echo "== Windows: the portable program and the installer under Wine =="
    "$root/desktop/windows/tests/check-windows-edition.sh" "$exe" "$setup" "$screenshots"
'
wineserver -k 2>/dev/null || true
