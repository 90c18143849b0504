#!/usr/bin/env bash
# Runs a test program on a virtual X server with a small window manager, so its window is
# activated and focused as on a real desktop. Exits 77 (skipped) when a program the virtual
# desktop needs is missing (see scripts/virtual-desktop.sh).
set -euo pipefail

# shellcheck source=../../scripts/virtual-desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/virtual-desktop.sh"
missing="$(virtual_desktop_missing_tools)"
if [ -n "$missing" ]; then
    echo "${missing//$'\n'/ } not installed (packages xvfb, xauth, openbox, x11-utils):" \
        "skipping the run on a real X server"
    exit 77
fi
start_virtual_desktop

QT_QPA_PLATFORM=xcb "$@"
