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
for tool in xvfb-run Xvfb xauth $window_manager; do
    command -v "$tool" >/dev/null 2>&1 || missing+=" $tool"
done
if [ -n "$missing" ]; then
    echo "not installed:$missing (packages xvfb, xauth, openbox): skipped" >&2
    exit 77
fi

# Openbox runs its --startup command once it manages the screen: that command writes a line
# into a pipe the shell below waits on. -noreset: otherwise the server resets whenever its
# last client leaves, and turns away one that connects just then.
# shellcheck disable=SC2016 # the inner shell expands them
exec xvfb-run --auto-servernum --server-args="-screen 0 ${size}x24 -noreset" bash -c '
    set -eu && window_manager="$1" && shift
    if [ -n "$window_manager" ]; then
        ready="$(mktemp -u)" && mkfifo "$ready" && exec 3<>"$ready"
        "$window_manager" --startup "sh -c \"echo >$ready\"" >/dev/null 2>&1 &
        read -r -t 10 -u 3 ||
            { rm "$ready" && echo "$window_manager did not take the screen over" >&2 && exit 1; }
        rm "$ready"
    fi
    exec "$@" 3<&-
' on-virtual-desktop "$window_manager" "$@"
