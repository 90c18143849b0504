#!/usr/bin/env bash
# Installs what is missing, builds and runs the test suite.
# Usage: scripts/test.sh [--quick]
#   --quick  the Debug suite and the WebAssembly core against it, for day-to-day work
#   (none)   also the Release build with its tests and benchmarks, the browser page's tests,
#            the reliability gates, the Debian package's check and the Windows edition's
#            stage under Wine: before merging a change, and in CI
set -euo pipefail
case "${1:-}" in
    --quick) quick=1 ;;
    "") quick=0 ;;
    *) echo "Usage: $0 [--quick]" >&2; exit 2 ;;
esac

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"
install_build_dependencies
install_missing_packages "${VIRTUAL_DESKTOP_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
    "${WEB_CORE_PACKAGES[@]}"
ensure_french_locale
cd "$root"
if [ "$quick" -eq 1 ]; then
    cmake --workflow --preset debug
    cmake --workflow --preset web-core
    exit 0
fi
install_missing_packages "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}" "${GATE_PACKAGES[@]}"
install_npm

# The Release build, as bench.sh builds it: GCC's optimiser warns (and -Werror fails) where the
# Debug build's does not. It builds at the lowest priority beside the Debug suite, which mostly
# waits on windows.
cmake --preset release >/dev/null
mkdir -p build
release_log="$root/build/release-build.log"
nice -n 19 cmake --build --preset release >"$release_log" 2>&1 &
release_build=$!
suite=0
cmake --workflow --preset debug || suite=$?
echo "== Release build with its tests and benchmarks (built beside the Debug suite) =="
if ! wait "$release_build"; then
    tail -n 60 "$release_log" >&2
    echo "test: the Release build failed (full log in $release_log)" >&2
    exit 1
fi
[ "$suite" -eq 0 ] || exit 1
# The start-up probes each paint a first frame (one pair, untimed; bench.sh measures).
startup="$root/build/release/bench/startup"
if ! probes="$(QT_QPA_PLATFORM=offscreen "$startup/bench_startup" "$startup/probe_exercise" \
    "$startup/probe_minimal_label" 1 2>&1)"; then
    echo "$probes" >&2
    exit 1
fi

cmake --workflow --preset web
cmake --workflow --preset asan
cmake --workflow --preset fuzz
cmake --workflow --preset tidy
cmake --workflow --preset tidy-web

echo "== Debian package: dpkg-buildpackage, lintian, hardening-check, autopkgtest =="
package_status=0
"$root/desktop/test-package.sh" || package_status=$?
[ "$package_status" -eq 0 ] || [ "$package_status" -eq 77 ] || exit "$package_status"

# The first run builds Qt for Windows (about 40 minutes on 2 cores, once).
echo "== Windows edition: build, the test suites under Wine, the .exe and the installer =="
"$root/scripts/windows.sh" --test

if [ "$package_status" -eq 77 ]; then
    echo "test: everything else passed; SKIPPED here: the package's autopkgtest"
    exit 77
fi
