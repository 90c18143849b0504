#!/usr/bin/env bash
# Starts a program on a virtual X server with a small window manager, waits for the
# instructions box, saves a screenshot of the exercise window with its frame and closes
# everything. Fails, saying why, when the program ends early, the instructions box does not
# come up within 10 s (the screenshot is saved anyway, to look at) or no window is found.
# Usage: screenshot.sh PROGRAM OUTPUT.png [WIDTHxHEIGHT]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"
install_missing_packages "${VIRTUAL_DESKTOP_PACKAGES[@]}"

program="$1"
output="$2"
screen_size="${3:-1024x768}"

# shellcheck source=virtual-desktop.sh
source "$root/scripts/virtual-desktop.sh"
start_virtual_desktop "$screen_size"

QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
program_pid=$!
trap 'kill "$program_pid" 2>/dev/null || true' EXIT

# The window list, read whole (a reader that stops at the first match would cut the pipe and,
# with pipefail, fail the test). The title is not ASCII: read in UTF-8 whatever the locale.
window_list() { LC_ALL=C.UTF-8 xwininfo -root -tree 2>/dev/null || true; }

instructions=0
for _ in $(seq 100); do
    if grep -qF '"CONSIGNES"' <<<"$(window_list)"; then
        instructions=1
        break
    fi
    if ! kill -0 "$program_pid" 2>/dev/null; then
        echo "screenshot: $program ended before showing its instructions" >&2
        exit 1
    fi
    sleep 0.1
done
# Give the box a moment to be painted.
sleep 0.5

mkdir -p "$(dirname "$output")"
import -window root "$output"
if [ "$instructions" -ne 1 ]; then
    echo "screenshot: no instructions box after 10 s; the whole screen is in $output" >&2
    exit 1
fi

# Keep only the exercise window and its frame.
window_id="$(awk '/"Légender un schéma"/ {print $1; exit}' <<<"$(window_list)")"
if [ -z "$window_id" ]; then
    echo "screenshot: no exercise window on the screen; the whole screen is in $output" >&2
    exit 1
fi
geometry="$(xwininfo -id "$window_id")"
left="$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")"
top="$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")"
width="$(awk '/Width:/ {print $2}' <<<"$geometry")"
height="$(awk '/Height:/ {print $2}' <<<"$geometry")"
extents="$(xprop -id "$window_id" _NET_FRAME_EXTENTS 2>/dev/null || true)"
if [[ "$extents" == *" = "* ]]; then
    read -r frame_left frame_right frame_top frame_bottom <<<"$(sed 's/.* = //; s/,//g' <<<"$extents")"
else
    echo "screenshot: the window manager gives no frame size; the window is cut without its frame" >&2
    frame_left=0 frame_right=0 frame_top=0 frame_bottom=0
fi
crop="$((width + frame_left + frame_right))x$((height + frame_top + frame_bottom))"
crop+="+$((left - frame_left))+$((top - frame_top))"
convert "$output" -crop "$crop" +repage "$output"
echo "Screenshot of the exercise saved to $output"
