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

mapfile -t made < <("$root/scripts/windows.sh" | tail -n 3)
exe="${made[0]}"
setup="${made[2]}"
WINDOWS_QT_PREFIX="$(windows_qt_prefix)"
export WINDOWS_QT_PREFIX
ensure_french_locale

build="$root/build/windows"
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A fresh Wine prefix for every run, so the installer's check starts from a clean system.
rm -rf "$WINEPREFIX"
wineboot --init >/dev/null 2>&1
wineserver -w

# shellcheck source=virtual-desktop.sh
source "$root/scripts/virtual-desktop.sh"
start_virtual_desktop 1280x1024

cd "$root"
echo "== Windows: the test suites under Wine =="
ctest --preset windows
wineserver -w

echo "== Windows: the portable program and the installer under Wine =="
"$root/desktop/windows/tests/check-windows-edition.sh" "$exe" "$setup" "$build/screenshots"
wineserver -k 2>/dev/null || true
