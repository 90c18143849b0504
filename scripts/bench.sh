#!/usr/bin/env bash
# Builds the Release configuration and runs the benchmarks.
# Usage: scripts/bench.sh [--windows | --web]
#   --windows  the Windows edition's start-up under Wine instead (built with windows.sh)
#   --web      the browser page's start-up in headless Chromium and its size (built with web.sh)
set -euo pipefail
mode="${1:-}"
case "$mode" in
    "" | --windows | --web) ;;
    *) echo "Usage: $0 [--windows | --web]" >&2; exit 2 ;;
esac

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"

if [ "$mode" = --web ]; then
    page="$("$root/scripts/web.sh" | sed -n 1p)" # the page, then the package and the editor
    install_missing_packages chromium
    install_npm
    (cd "$root/web/tests" && npm ci --no-audit --no-fund --silent)
    (cd "$root/bench/web" && npm ci --no-audit --no-fund --silent)
    echo "== The browser page from file:// in headless Chromium, against a page with one label =="
    # The budget: at most 1.5 times the one-label page's times, on the median of 31 pairs.
    status=0
    node "$root/bench/web/bench_page.mjs" "$page" 31 1.5 || status=$?
    echo "== Lighthouse 12, mobile, from http://127.0.0.1 =="
    node "$root/bench/web/lighthouse.mjs" "$page" || status=$?
    exit "$status"
fi
install_build_dependencies

cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release

if [ "$mode" = --windows ]; then
    "$root/scripts/windows.sh" >/dev/null
    windows_build="$root/build/windows"
    export WINEPREFIX="$windows_build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    if [ ! -d "$WINEPREFIX" ]; then
        wineboot --init >/dev/null 2>&1
        wineserver -w
    fi
    export root windows_build
    "$root/scripts/on-virtual-desktop.sh" bash -c '
        set -euo pipefail
        # The Wine server stays up between the runs, as it does on a desktop session.
        wineserver -p
        # A first run of each loads Wine and the programs into the page cache.
        wine "$windows_build/probe_minimal.exe" >/dev/null 2>&1
        wine "$windows_build/probe_exercise.exe" >/dev/null 2>&1
        echo "== Windows start-up under Wine (Windows platform plugin, on a virtual X screen) =="
        # The budget: at most 1.3 times the time of a minimal static Qt window under the same Wine.
        "$root/build/release/bench/startup/bench_startup" --launcher wine \
            "$windows_build/probe_exercise.exe" "$windows_build/probe_minimal.exe" 15 1.3 \
            2>/dev/null
    '
    wineserver -k
    exit 0
fi

echo "== Marking =="
"$root/build/release/bench/bench_marking"

echo
echo "== Start-up: process start to first painted frame, and peak memory =="
startup="$root/build/release/bench/startup"
echo "-- against an empty window --"
QT_QPA_PLATFORM=offscreen "$startup/bench_startup" "$startup/probe_exercise" \
    "$startup/probe_minimal" 31 2>/dev/null
echo
# The budget: at most 1.15 times the time of a window showing one label, and 4 MiB more.
echo "-- against a window with one label (the start-up's budget) --"
QT_QPA_PLATFORM=offscreen "$startup/bench_startup" "$startup/probe_exercise" \
    "$startup/probe_minimal_label" 31 1.15 4 2>/dev/null
echo

echo "== Hostile input: a long paste into one answer box, the key press after it, the marking =="
QT_QPA_PLATFORM=offscreen "$root/build/release/bench/bench_hostile" 2>/dev/null
