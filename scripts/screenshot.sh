#!/usr/bin/env bash
# Starts a program on a virtual desktop, waits for the instructions box, saves a screenshot of
# the exercise window with its frame and closes everything. Fails, saying why, when the program
# ends early, no instructions box comes up within 10 s (the whole screen is saved then) or no
# window is found.
# Usage: screenshot.sh PROGRAM OUTPUT.png [WIDTHxHEIGHT]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="$1"
output="$2"
if [ -z "${SCREENSHOT_DESKTOP:-}" ]; then
    # shellcheck source=prerequisites.sh
    source "$root/scripts/prerequisites.sh"
    install_missing_packages "${VIRTUAL_DESKTOP_PACKAGES[@]}"
    SCREENSHOT_DESKTOP=1 exec "$root/scripts/on-virtual-desktop.sh" --size "${3:-1024x768}" \
        "${BASH_SOURCE[0]}" "$@"
fi

QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
program_pid=$!
trap 'kill "$program_pid" 2>/dev/null || true' EXIT
# Read whole (grep -q stopping early would fail the pipe), in UTF-8: the title is not ASCII.
window_list() { LC_ALL=C.UTF-8 xwininfo -root -tree 2>/dev/null || true; }
instructions=0
for _ in $(seq 100); do
    grep -qF '"CONSIGNES"' <<<"$(window_list)" && { instructions=1 && break; }
    kill -0 "$program_pid" 2>/dev/null ||
        { echo "screenshot: $program ended before showing its instructions" >&2 && exit 1; }
    sleep 0.1
done
sleep 0.5 # for the box to be painted

mkdir -p "$(dirname "$output")"
window_id="$(awk '/"Légender un schéma"/ {print $1; exit}' <<<"$(window_list)")"
if [ "$instructions" -ne 1 ] || [ -z "$window_id" ]; then
    import -window root "$output"
    echo "screenshot: no instructions box after 10 s or no exercise window;" \
        "the whole screen is in $output" >&2
    exit 1
fi
# Read from the screen, with the window manager's frame and the instructions box over it.
import -screen -frame -window "$window_id" +repage "$output"
echo "Screenshot of the exercise saved to $output"
