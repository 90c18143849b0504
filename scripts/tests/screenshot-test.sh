#!/usr/bin/env bash
# Runs scripts/screenshot.sh on the program as run.sh does, and checks what it saved: the
# exercise window cut out with its frame (wider and taller than the window's 706 x 493 pixels,
# smaller than the 1024 x 768 screen). The script fails when the instructions box does not come
# up or no window is found, so a wait that misses the box fails here too.
# Usage: screenshot-test.sh PROGRAM
# Exits 77 (skipped) when Xvfb, openbox, ImageMagick or the X utilities are missing.
set -euo pipefail

program="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
for tool in xvfb-run Xvfb xauth openbox xprop xwininfo import convert identify; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "screenshot-test: $tool is missing: skipped"
        exit 77
    fi
done

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
output="$scratch/screenshot.png"
"$here/../screenshot.sh" "$program" "$output" 1024x768

read -r width height < <(identify -format '%w %h\n' "$output")
echo "screenshot-test: $width x $height"
if [ "$width" -le 706 ] || [ "$height" -le 493 ] || [ "$width" -ge 1024 ] || [ "$height" -ge 768 ]; then
    echo "screenshot-test: not the window with its frame: $width x $height"
    exit 1
fi
