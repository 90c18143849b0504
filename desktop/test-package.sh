#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, installs it on this machine, starts the
# installed program on a virtual X server, checks its window, menu entry, icon and metainfo,
# then removes the package and checks that nothing of it is left. It changes the system, so it needs root or sudo; without
# either it says so and skips. It leaves alone a machine where the package is already installed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
package_name=legender-schema
app_id=fr.legender.schema
program="/usr/bin/$package_name"
title="Légender un schéma"

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1 || ! sudo -n true 2>/dev/null; then
        echo "test-package: SKIPPED, installing a package needs root or sudo without a password"
        exit 0
    fi
    sudo=(sudo -n)
fi
if dpkg-query -W -f='${Status}' "$package_name" 2>/dev/null | grep -q "install ok installed"; then
    echo "test-package: SKIPPED, $package_name is already installed here and is left as it is"
    exit 0
fi

# shellcheck source=../scripts/prerequisites.sh
source "$root/scripts/prerequisites.sh"
install_missing_packages xvfb xauth x11-utils desktop-file-utils appstream lintian

deb="$("$root/scripts/package.sh" | tail -n 1)"
echo "test-package: built $deb"
echo "test-package: depends on $(dpkg-deb -f "$deb" Depends 2>/dev/null)"
echo "test-package: recommends $(dpkg-deb -f "$deb" Recommends 2>/dev/null)"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Every remark lintian has (info and pedantic ones too) is shown; errors and warnings fail. The
# README explains the remarks that are kept and the overrides the package carries.
lintian_report="$(lintian --pedantic --display-info "$deb" 2>/dev/null || true)"
echo "test-package: $(lintian --version) on $deb: ${lintian_report:-nothing to report}"
[ -z "$lintian_report" ] || sed 's/^/test-package:   /' <<<"$lintian_report"
! grep -qE '^[EW]: ' <<<"$lintian_report" || fail "lintian reports errors or warnings"

installed=0
remove_package() {
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y -qq "$package_name" >/dev/null
}
cleanup() { [ "$installed" -eq 0 ] || remove_package || true; }
trap cleanup EXIT

DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "$deb" >/dev/null
installed=1
dpkg-query -W -f='${Status}' "$package_name" | grep -q "install ok installed" \
    || fail "the package is not installed"
# Every later apt or dpkg run reads the package's record: it must read without a warning.
dpkg_warnings="$(dpkg-query --status "$package_name" 2>&1 >/dev/null)"
[ -z "$dpkg_warnings" ] || fail "dpkg warns about the installed package: $dpkg_warnings"

files=("$program" "/usr/share/applications/$app_id.desktop"
    "/usr/share/metainfo/$app_id.metainfo.xml"
    "/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    "/usr/share/icons/hicolor/48x48/apps/$app_id.png"
    "/usr/share/doc/$package_name/copyright")
for file in "${files[@]}"; do
    [ -f "$file" ] || fail "$file is not installed"
done
report="$(desktop-file-validate "/usr/share/applications/$app_id.desktop" 2>&1 || true)"
[ -z "$report" ] || fail "desktop-file-validate: $report"
"$root/desktop/validate-metainfo.sh" "/usr/share/metainfo/$app_id.metainfo.xml" >/dev/null \
    || fail "appstreamcli rejects the installed metainfo"
# The menu finds the program by the entry's Exec on the PATH.
[ "$(command -v "$(sed -n 's/^Exec=//p' "/usr/share/applications/$app_id.desktop")")" = "$program" ] \
    || fail "the menu entry's command is not $program"

# Start the installed program as the menu would, on a virtual X server, and look for its window.
window_report="$(mktemp)"
# -noreset: the polls below connect and leave, and must not make the server reset under the
# program while it connects.
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=xcb \
    bash -c '
        program="$1"; title="$2"
        "$program" >/dev/null 2>&1 &
        pid=$!
        window=""
        for _ in $(seq 100); do
            window="$(LC_ALL=C.UTF-8 xwininfo -root -tree 2>/dev/null | grep -F "\"$title\"" | head -n 1 \
                | awk "{print \$1}")"
            [ -n "$window" ] && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        if [ -z "$window" ]; then
            kill -0 "$pid" 2>/dev/null && echo "no-window" || echo "exited"
            kill "$pid" 2>/dev/null || true
            exit 0
        fi
        echo "window $window"
        xprop -id "$window" WM_CLASS _NET_WM_ICON 2>/dev/null | head -n 2 | cut -c1-120
        if kill -0 "$pid" 2>/dev/null; then echo "running"; fi
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    ' bash "$program" "$title" >"$window_report" 2>&1 || true
grep -q '^window ' "$window_report" || fail "the installed program showed no window: $(cat "$window_report")"
grep -q '^running$' "$window_report" || fail "the installed program did not keep running"
grep -q "WM_CLASS.*\"$package_name\"" "$window_report" \
    || fail "the window's class is not $package_name (the menu's StartupWMClass)"
grep -q '_NET_WM_ICON(CARDINAL)' "$window_report" || fail "the window has no icon"
sed 's/^/test-package:   /' "$window_report"
rm -f "$window_report"

remove_package
installed=0
if dpkg-query -W -f='${Status}' "$package_name" 2>/dev/null | grep -q "install ok installed"; then
    fail "the package is still installed after its removal"
fi
for file in "${files[@]}"; do
    [ ! -e "$file" ] || fail "$file is left after the removal"
done
[ ! -d "/usr/share/doc/$package_name" ] || fail "/usr/share/doc/$package_name is left"

if [ "$failures" -ne 0 ]; then
    echo "test-package: $failures check(s) failed"
    exit 1
fi
echo "test-package: the package builds, installs, starts with its window and icon, and is removed cleanly"
