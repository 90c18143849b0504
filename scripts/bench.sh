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
echo "-- against an empty window --"
QT_QPA_PLATFORM=offscreen "$startup/bench_startup" "$startup/probe_exercise" \
    "$startup/probe_minimal" 15 2>/dev/null
echo
# The budget: at most 1.15 times the time of a window showing one label, and 4 MiB more.
echo "-- against a window with one label (the start-up's budget) --"
QT_QPA_PLATFORM=offscreen "$startup/bench_startup" "$startup/probe_exercise" \
    "$startup/probe_minimal_label" 15 1.15 4 2>/dev/null
echo

echo "== Hostile input: a long paste into one answer box, the key press after it, the marking =="
QT_QPA_PLATFORM=offscreen "$root/build/release/bench/bench_hostile" 2>/dev/null
