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

# The rest runs on its own virtual desktop.
if [ -z "${SCREENSHOT_DESKTOP:-}" ]; then
    SCREENSHOT_DESKTOP=1 exec "$root/scripts/on-virtual-desktop.sh" --size "$screen_size" \
        "${BASH_SOURCE[0]}" "$@"
fi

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
window_id="$(awk '/"Légender un schéma"/ {print $1; exit}' <<<"$(window_list)")"
if [ "$instructions" -ne 1 ] || [ -z "$window_id" ]; then
    import -window root "$output"
    echo "screenshot: no instructions box after 10 s or no exercise window;" \
        "the whole screen is in $output" >&2
    exit 1
fi
# The exercise window with the frame the window manager gives it, and what lies over it (the
# instructions box): read from the screen, not from the window alone.
import -screen -frame -window "$window_id" +repage "$output"
echo "Screenshot of the exercise saved to $output"
