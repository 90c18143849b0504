#!/usr/bin/env bash
# Builds the Release configuration and runs the benchmarks.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"
install_missing_packages "${BUILD_PACKAGES[@]}"

cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release

echo "== Marking =="
"$root/build/release/bench/bench_marking"

echo
echo "== Start-up: process start to first painted frame, and peak memory =="
startup="$root/build/release/bench/startup"
for baseline in probe_minimal probe_minimal_label; do
    QT_QPA_PLATFORM=offscreen "$startup/bench_startup" "$startup/probe_exercise" \
        "$startup/$baseline" 15 2>/dev/null
    echo
done

echo "== Hostile input: a long paste into one answer box, the key press after it, the marking =="
QT_QPA_PLATFORM=offscreen "$root/build/release/bench/bench_hostile" 2>/dev/null
