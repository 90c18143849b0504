#!/usr/bin/env bash
# Runs a test program on a virtual X server with a small window manager, so its window is
# activated and focused as on a real desktop. Exits 77 (skipped) when Xvfb is missing.
set -euo pipefail

if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null; then
    echo "Xvfb or openbox is not installed: skipping the run on a real X server"
    exit 77
fi

display_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
pids=($!)
cleanup() { kill "${pids[@]}" 2>/dev/null || true; rm -f "$display_file"; }
trap cleanup EXIT

for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    sleep 0.1
done
export DISPLAY=":$(head -n1 "$display_file")"

openbox >/dev/null 2>&1 &
pids+=($!)
# Give the window manager a moment to take the screen over.
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

QT_QPA_PLATFORM=xcb "$@"
