#!/usr/bin/env bash
# Builds the Windows edition on Debian: a static Qt for Windows once (windows-qt.sh), the
# exercise cross-built with MinGW-w64, the portable .exe, a .zip to share and the installer,
# whose paths it prints.
# Usage: scripts/windows.sh [--prepare | --test]
#   --prepare  only installs what is missing and builds the Windows Qt (CI starts this early)
#   --test     then runs the test suites under Wine through CTest (the window tests also on the
#              Windows platform plugin) and checks the .exe and the installer on a virtual X
#              screen (desktop/windows/tests/check-windows-edition.sh), in a fresh Wine prefix
set -euo pipefail
mode="${1:-}"
case "$mode" in
    "" | --prepare | --test) ;;
    *) echo "Usage: $0 [--prepare | --test]" >&2; exit 2 ;;
esac

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"
# shellcheck source=windows-qt.sh
source "$root/scripts/windows-qt.sh"
install_build_dependencies nocheck
install_missing_packages "${VIRTUAL_DESKTOP_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
build_windows_qt
[ "$mode" != --prepare ] || exit 0
WINDOWS_QT_PREFIX="$(windows_qt_prefix)"
export WINDOWS_QT_PREFIX

cd "$root"
cmake --preset windows >/dev/null
cmake --build --preset windows
build="$root/build/windows"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
dist="$build/dist"
exe="$dist/legender-schema.exe"
zip="$dist/legender-schema-$version-windows.zip"
setup="$dist/legender-schema-$version-setup.exe"
rm -rf "$dist"
mkdir -p "$dist"

# Beside the program in the .zip and the installed folder: a French read-me and the licences,
# as Windows text files (UTF-8 with a byte order mark, CRLF).
windows_text() { printf '\xef\xbb\xbf' && sed 's/$/\r/' "$1"; }
payload="$build/payload"
rm -rf "$payload"
mkdir -p "$payload/licences"
cp "$build/legender-schema.exe" "$payload/"
windows_text desktop/windows/LISEZMOI.txt | sed "s/VERSION/$version/g" >"$payload/LISEZMOI.txt"
windows_text LICENSE >"$payload/licences/legender-schema-GPL-3.0.txt"
windows_text desktop/windows/licences.txt >"$payload/licences/LISEZMOI-licences.txt"
# (A cached Qt may still carry a .complete mark among its licences.)
(cd "$WINDOWS_QT_PREFIX/licences" && find . -type f ! -name .complete) | while read -r file; do
    mkdir -p "$(dirname "$payload/licences/qt/$file")"
    windows_text "$WINDOWS_QT_PREFIX/licences/$file" >"$payload/licences/qt/$file"
done
cp "$build/legender-schema.exe" "$exe"
(cd "$payload" && zip -qrX "$zip" .)
makensis -V2 -INPUTCHARSET UTF8 "-DVERSION=$version" "-DPAYLOAD=$payload" \
    "-DICON=$root/desktop/windows/legender-schema.ico" "-DOUTFILE=$setup" \
    desktop/windows/installer.nsi >/dev/null
printf '%s\n' "$exe" "$zip" "$setup"
[ "$mode" = --test ] || exit 0

ensure_french_locale
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A fresh prefix, so the installer's check starts from a clean system.
rm -rf "$WINEPREFIX"
wineboot --init >/dev/null 2>&1
wineserver -w
export exe setup screenshots="$build/screenshots"
"$root/scripts/on-virtual-desktop.sh" bash -c '
    set -euo pipefail
    echo "== Windows: the test suites under Wine =="
    ctest --preset windows
    wineserver -w
    echo "== Windows: the portable program and the installer under Wine =="
    desktop/windows/tests/check-windows-edition.sh "$exe" "$setup" "$screenshots"
'
wineserver -k 2>/dev/null || true
