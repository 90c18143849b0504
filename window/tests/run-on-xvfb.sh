#!/usr/bin/env bash
# Runs a test program on a virtual X server with a small window manager, so its window is
# activated and focused as on a real desktop; with --no-window-manager, on the X server alone,
# where nothing activates a window but the program itself. Exits 77 (skipped) when a program
# the virtual desktop needs is missing (see scripts/virtual-desktop.sh).
# Usage: run-on-xvfb.sh [--no-window-manager] PROGRAM [ARGUMENT...]
set -euo pipefail

# shellcheck source=../../scripts/virtual-desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/virtual-desktop.sh"
missing="$(virtual_desktop_missing_tools)"
if [ -n "$missing" ]; then
    echo "${missing//$'\n'/ } not installed (packages xvfb, xauth, openbox, x11-utils):" \
        "skipping the run on a real X server"
    exit 77
fi
if [ "${1:-}" = --no-window-manager ]; then
    shift
    QT_QPA_PLATFORM=xcb exec xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" "$@"
fi
start_virtual_desktop

QT_QPA_PLATFORM=xcb "$@"
