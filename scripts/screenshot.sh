#!/usr/bin/env bash
# Starts a program on a virtual X server with a small window manager, waits for the
# instructions box, saves a screenshot of the whole screen and closes everything.
# Usage: screenshot.sh PROGRAM OUTPUT.png [WIDTHxHEIGHT]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"
install_missing_packages xvfb xauth openbox imagemagick x11-utils

program="$1"
output="$2"
screen_size="${3:-1024x768}"

# shellcheck source=virtual-desktop.sh
source "$root/scripts/virtual-desktop.sh"
start_virtual_desktop "$screen_size"

QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
virtual_desktop_pids+=($!)

# Wait for the instructions box, then give it a moment to be painted.
for _ in $(seq 100); do
    xwininfo -root -tree 2>/dev/null | grep -q '"CONSIGNES"' && break
    sleep 0.1
done
sleep 0.5

mkdir -p "$(dirname "$output")"
import -window root "$output"

# Keep only the exercise window and its frame.
# The title is not ASCII: read it in UTF-8 whatever the caller's locale.
window_id="$(LC_ALL=C.UTF-8 xwininfo -root -tree | awk '/Légender un schéma/ {print $1; exit}' || true)"
if [ -n "$window_id" ]; then
    geometry="$(xwininfo -id "$window_id")"
    left="$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")"
    top="$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")"
    width="$(awk '/Width:/ {print $2}' <<<"$geometry")"
    height="$(awk '/Height:/ {print $2}' <<<"$geometry")"
    read -r frame_left frame_right frame_top frame_bottom < <(
        xprop -id "$window_id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',' ||
            true)
    frame_left="${frame_left:-0}" frame_right="${frame_right:-0}"
    frame_top="${frame_top:-0}" frame_bottom="${frame_bottom:-0}"
    crop="$((width + frame_left + frame_right))x$((height + frame_top + frame_bottom))"
    crop+="+$((left - frame_left))+$((top - frame_top))"
    convert "$output" -crop "$crop" +repage "$output"
fi
echo "Screenshot of the exercise saved to $output"
