#!/usr/bin/env bash
# Checks scripts/virtual-desktop.sh the way its callers use it:
#  - start_virtual_desktop brings up a server of the asked size with a window manager, exports
#    its display, leaves the caller's EXIT trap as it was, and the server is gone soon after
#    the calling shell ends;
#  - when Xvfb cannot start, it fails, says why, and exports no display.
# Exits 77 (skipped) when xvfb-run, Xvfb, openbox or the X utilities are missing.
set -euo pipefail

script="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/virtual-desktop.sh"
for tool in xvfb-run Xvfb xauth openbox xprop xwininfo; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "virtual-desktop-test: $tool is missing: skipped"
        exit 77
    fi
done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect() {  # expect WHAT PATTERN TEXT
    grep -qE -- "$2" <<<"$3" || fail "$1"
}

echo "== A working desktop"
report="$(bash -c '
    set -euo pipefail
    trap "echo the caller trap ran" EXIT
    source "$1"
    start_virtual_desktop 800x600
    echo "display [$DISPLAY]"
    trap -p EXIT
    xprop -root _NET_SUPPORTING_WM_CHECK
    xwininfo -root | grep -E "^ *(Width|Height):"
' bash "$script" 2>&1)" || fail "the caller ended with status $?"
printf '%s\n' "$report"
expect "no display exported" '^display \[:[0-9]+\]$' "$report"
expect "the caller's EXIT trap was changed" "^trap -- 'echo the caller trap ran' EXIT$" "$report"
expect "no window manager on the screen" '_NET_SUPPORTING_WM_CHECK.*window id' "$report"
expect "the screen is not 800 pixels wide" 'Width: 800$' "$report"
expect "the screen is not 600 pixels high" 'Height: 600$' "$report"
expect "the caller's EXIT trap did not run" 'the caller trap ran$' "$(tail -n 1 <<<"$report")"
number="$(sed -n 's/^display \[:\([0-9]*\)\]$/\1/p' <<<"$report")"
if [ -n "$number" ]; then
    for _ in $(seq 50); do
        [ -e "/tmp/.X$number-lock" ] || break
        sleep 0.1
    done
    [ ! -e "/tmp/.X$number-lock" ] || fail "the X server :$number still runs 5 s after its caller ended"
fi

echo "== An X server that cannot start"
fake="$(mktemp -d)"
trap 'rm -rf "$fake"' EXIT
printf '#!/bin/sh\necho "Xvfb: no screen for you" >&2\nexit 1\n' >"$fake/Xvfb"
chmod +x "$fake/Xvfb"
status=0
report="$(PATH="$fake:$PATH" DISPLAY= bash -c '
    set -uo pipefail
    source "$1"
    if start_virtual_desktop; then echo "started"; else echo "failed with $?"; fi
    echo "display [${DISPLAY:-}]"
' bash "$script" 2>&1)" || status=$?
printf '%s\n' "$report"
[ "$status" -eq 0 ] || fail "the caller ended with status $status"
expect "start_virtual_desktop did not fail" '^failed with [1-9]' "$report"
expect "a display was exported" '^display \[\]$' "$report"
expect "the failure does not say why" 'no X server with a window manager came up' "$report"

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "virtual-desktop-test: passed"
