#!/usr/bin/env bash
# Runs a test program on a virtual X server with a small window manager, so its window is
# activated and focused as on a real desktop. Exits 77 (skipped) when Xvfb is missing.
set -euo pipefail

if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null; then
    echo "Xvfb or openbox is not installed: skipping the run on a real X server"
    exit 77
fi

# shellcheck source=../../scripts/virtual-desktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/virtual-desktop.sh"
start_virtual_desktop

QT_QPA_PLATFORM=xcb "$@"
