#!/usr/bin/env bash
# Starts a program on a virtual desktop, waits for the instructions box, saves a screenshot of
# the exercise window with its frame and closes everything. Fails, saying why, when the program
# ends early, no instructions box comes up within 10 s or no window is found (the whole screen
# is saved then). Exits 77 (skipped) when a program it needs is missing.
# Usage: screenshot.sh PROGRAM OUTPUT.png [WIDTHxHEIGHT]
set -euo pipefail
program="$1"
output="$2"
if [ -z "${SCREENSHOT_DESKTOP:-}" ]; then
    if ! command -v xdotool >/dev/null || ! command -v import >/dev/null; then
        echo "screenshot: xdotool or ImageMagick is not installed: skipped" >&2
        exit 77
    fi
    SCREENSHOT_DESKTOP=1 exec "$(dirname "${BASH_SOURCE[0]}")/on-virtual-desktop.sh" \
        --size "${3:-1024x768}" "${BASH_SOURCE[0]}" "$@"
fi

QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
program_pid=$!
trap 'kill "$program_pid" 2>/dev/null || true' EXIT
mkdir -p "$(dirname "$output")"
# xdotool matches the names as regular expressions in the locale's encoding: the title is UTF-8.
export LC_ALL=C.UTF-8
if ! timeout 10 xdotool search --sync --onlyvisible --name '^CONSIGNES$' >/dev/null ||
    ! window="$(xdotool search --onlyvisible --limit 1 --name '^Légender un schéma$')"; then
    kill -0 "$program_pid" 2>/dev/null ||
        { echo "screenshot: $program ended before showing its instructions" >&2 && exit 1; }
    import -window root "$output"
    echo "screenshot: no instructions box after 10 s or no exercise window;" \
        "the whole screen is in $output" >&2
    exit 1
fi
# Read from the screen, with the window manager's frame and the instructions box over it.
import -screen -frame -window "$window" +repage "$output"
echo "Screenshot of the exercise saved to $output"
