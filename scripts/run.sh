#!/usr/bin/env bash
# Installs what is missing, builds the exercise (Release; the program alone, not the tests and
# benchmarks) and starts it. With no display, it starts it on a virtual X server, saves a
# screenshot and closes it.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"

install_build_dependencies nocheck

cd "$root"
cmake --preset release >/dev/null
cmake --build --preset program

program="$root/build/release/window/legender-schema"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$program"
fi

exec "$root/scripts/screenshot.sh" "$program" "$root/build/release/screenshot.png"
