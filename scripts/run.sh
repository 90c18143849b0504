#!/usr/bin/env bash
# Installs what is missing, builds the program (Release) and starts it; with no display, on a
# virtual X server, where it saves a screenshot (build/release/screenshot.png) and closes it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"
install_build_dependencies nocheck
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset program
program="$root/build/release/window/legender-schema"
[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || exec "$program"
install_missing_packages "${VIRTUAL_DESKTOP_PACKAGES[@]}"
exec "$root/scripts/screenshot.sh" "$program" "$root/build/release/screenshot.png"
