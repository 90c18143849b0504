#!/usr/bin/env bash
# Runs a command on a virtual X server (xvfb-run) with openbox, which has taken the screen over
# before the command starts, so windows are activated and focused as on a desktop. Exits with
# the command's status, or 77 (skipped) when a program this needs is missing.
# Usage: on-virtual-desktop.sh [--no-window-manager] [--size WIDTHxHEIGHT] COMMAND [ARGUMENT...]
set -euo pipefail

window_manager=openbox
size=1280x1024
while [ $# -gt 0 ]; do
    case "$1" in
    --no-window-manager) window_manager="" ;;
    --size) size="$2" && shift ;;
    *) break ;;
    esac
    shift
done

missing=""
for tool in xvfb-run Xvfb xauth xprop $window_manager; do
    command -v "$tool" >/dev/null 2>&1 || missing+=" $tool"
done
if [ -n "$missing" ]; then
    echo "not installed:$missing (packages xvfb, xauth, openbox, x11-utils): skipped" >&2
    exit 77
fi

# -noreset: otherwise the server resets when its last client leaves, and turns away a client
# that connects just then (openbox, after the check's xprop).
exec xvfb-run --auto-servernum --server-args="-screen 0 ${size}x24 -noreset" \
    bash -c '
        window_manager="$1" && shift
        if [ -n "$window_manager" ]; then
            "$window_manager" >/dev/null 2>&1 &
            for _ in $(seq 100); do
                [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *"window id"* ]] && break
                sleep 0.1
            done
            [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *"window id"* ]] ||
                { echo "$window_manager did not take the screen over" >&2 && exit 1; }
        fi
        "$@"
    ' on-virtual-desktop "$window_manager" "$@"
