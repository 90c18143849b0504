#!/usr/bin/env bash
# Installs what is missing and runs the benchmarks (the bench workflow: the Release build, then
# its bench target, on Qt's offscreen platform).
# Usage: scripts/bench.sh [--windows | --web]
#   --windows  the Windows edition's start-up under Wine instead (built with windows.sh)
#   --web      the browser page's start-up in headless Chromium, its size and Lighthouse
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"
cd "$root"
case "${1:-}" in
    "") install_build_dependencies && cmake --workflow --preset bench ;;
    --web)
        install_build_dependencies nocheck
        install_missing_packages "${WEB_CORE_PACKAGES[@]}" "${WEB_PACKAGES[@]}" chromium
        install_npm
        cmake --workflow --preset bench-web ;;
    --windows)
        install_build_dependencies
        # The driver that times the Windows probes runs here: the release preset's.
        cmake --preset release >/dev/null
        cmake --build --preset release --target bench_startup
        "$root/scripts/windows.sh" >/dev/null
        cmake --build --preset bench-windows ;;
    *) echo "Usage: $0 [--windows | --web]" >&2; exit 2 ;;
esac
