#!/usr/bin/env bash
# Builds the Windows edition on Debian: installs what is missing, builds a static Qt for Windows
# once (kept in the user's cache folder), cross-builds the exercise with MinGW-w64 and makes the
# portable .exe, a .zip for sharing and the installer. Prints the paths of the three.
# Usage: scripts/windows.sh [--prepare]
#   --prepare  only installs what is missing and builds the Windows Qt (CI starts this early)
set -euo pipefail

prepare=0
case "${1:-}" in
    --prepare) prepare=1 ;;
    "") ;;
    *) echo "Usage: $0 [--prepare]" >&2; exit 2 ;;
esac

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"
# shellcheck source=windows-qt.sh
source "$root/scripts/windows-qt.sh"

install_build_dependencies nocheck
install_missing_packages "${VIRTUAL_DESKTOP_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"

build_windows_qt
if [ "$prepare" -eq 1 ]; then
    exit 0
fi
WINDOWS_QT_PREFIX="$(windows_qt_prefix)"
export WINDOWS_QT_PREFIX

cd "$root"
cmake --preset windows >/dev/null
cmake --build --preset windows

build="$root/build/windows"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
exe="$build/legender-schema.exe"
dist="$build/dist"
rm -rf "$dist"
mkdir -p "$dist"

# What goes beside the program in the .zip and the installed folder: a short French read-me
# and the licences, in the Windows form of text files (UTF-8 with a byte order mark, CRLF).
windows_text() {
    printf '\xef\xbb\xbf'
    sed 's/$/\r/' "$1"
}
payload="$build/payload"
rm -rf "$payload"
mkdir -p "$payload/licences"
cp "$exe" "$payload/"
windows_text "$root/desktop/windows/LISEZMOI.txt" | sed "s/VERSION/$version/g" \
    >"$payload/LISEZMOI.txt"
windows_text "$root/LICENSE" >"$payload/licences/legender-schema-GPL-3.0.txt"
windows_text "$root/desktop/windows/licences.txt" >"$payload/licences/LISEZMOI-licences.txt"
# (A cached Qt may still carry a .complete mark among its licences.)
(cd "$WINDOWS_QT_PREFIX/licences" && find . -type f ! -name .complete) | sort |
    while read -r file; do
        target="$payload/licences/qt/${file#./}"
        mkdir -p "$(dirname "$target")"
        windows_text "$WINDOWS_QT_PREFIX/licences/$file" >"$target"
    done

# The portable program alone, and the .zip to share.
cp "$exe" "$dist/legender-schema.exe"
zip_name="legender-schema-$version-windows.zip"
(cd "$payload" && zip -qrX "$dist/$zip_name" .)

# The installer.
makensis -V2 -INPUTCHARSET UTF8 \
    "-DVERSION=$version" "-DPAYLOAD=$payload" "-DICON=$root/desktop/windows/legender-schema.ico" \
    "-DOUTFILE=$dist/legender-schema-$version-setup.exe" \
    "$root/desktop/windows/installer.nsi" >/dev/null

echo "$dist/legender-schema.exe"
echo "$dist/$zip_name"
echo "$dist/legender-schema-$version-setup.exe"
