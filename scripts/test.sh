#!/usr/bin/env bash
# Installs what is missing, builds the Debug configuration and runs the test suite.
# Usage: scripts/test.sh [--quick]
#   --quick  the Debug test suite and the WebAssembly core against it, for day-to-day work (a few
#            minutes once built)
#   (none)   the Debug test suite and the Release build with its tests and benchmarks, then the
#            reliability gates, the Debian package's check and the Windows edition's stage
#            under Wine: before merging a change, and in CI
set -euo pipefail

quick=0
case "${1:-}" in
    --quick) quick=1 ;;
    "") ;;
    *) echo "Usage: $0 [--quick]" >&2; exit 2 ;;
esac

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"

install_build_dependencies
if [ "$quick" -eq 1 ]; then
    install_missing_packages "${VIRTUAL_DESKTOP_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
        "${WEB_CORE_PACKAGES[@]}"
else
    install_missing_packages "${VIRTUAL_DESKTOP_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
        "${WEB_CORE_PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}" \
        "${FUZZ_PACKAGES[@]}" "${CHECK_PACKAGES[@]}"
    install_npm
fi
ensure_french_locale

cd "$root"
if [ "$quick" -eq 1 ]; then
    cmake --workflow --preset debug
    # The rules compiled to WebAssembly, which must give the native build's results.
    cmake --workflow --preset web-core
    exit 0
fi

# The Release build with its tests and benchmarks, as bench.sh builds it: GCC's optimiser
# warns (and -Werror fails) where the Debug build's does not. It builds at the lowest priority
# alongside the Debug suite, which mostly waits on windows.
cmake --preset release >/dev/null
release_log="$root/build/release-build.log"
mkdir -p build
nice -n 19 cmake --build --preset release >"$release_log" 2>&1 &
release_build=$!
suite=0
cmake --workflow --preset debug || suite=$?
echo "== Release build with its tests and benchmarks (built alongside the Debug suite) =="
release=0
wait "$release_build" || release=$?
if [ "$release" -ne 0 ]; then
    tail -n 60 "$release_log" >&2
    echo "test: the Release build failed (full log in $release_log)" >&2
fi
if [ "$suite" -ne 0 ] || [ "$release" -ne 0 ]; then
    exit 1
fi
# The benchmarks' programs run: the start-up probes each paint a first frame (one pair,
# untimed; bench.sh measures).
startup="$root/build/release/bench/startup"
if ! probes="$(QT_QPA_PLATFORM=offscreen "$startup/bench_startup" "$startup/probe_exercise" \
    "$startup/probe_minimal_label" 1 2>&1)"; then
    echo "$probes" >&2
    exit 1
fi

# The page's core (the rules) and the tools (the exercise loader) compiled to WebAssembly; the
# core must give the native build's results. Then the browser page in Chromium, Firefox and
# WebKit, its SCORM package, and the flower's page (an exercise of a teacher's own) in Chromium.
cmake --workflow --preset web

# The reliability gates (the README's section on them): the same suite under AddressSanitizer,
# UBSan and LeakSanitizer, a minute of fuzzing each target, and clang-tidy.
cmake --workflow --preset asan
cmake --workflow --preset fuzz
cmake --workflow --preset tidy
cmake --workflow --preset tidy-web

# Not a CTest: it builds the whole package with dpkg-buildpackage, then starts a throwaway
# root for the package's autopkgtest (nothing is installed on this machine).
echo "== Debian package: dpkg-buildpackage, lintian, hardening-check, autopkgtest =="
skipped=()
package_status=0
"$root/desktop/test-package.sh" || package_status=$?
case "$package_status" in
    0) ;;
    77) skipped+=("the package's autopkgtest") ;;
    *) exit "$package_status" ;;
esac

# The Windows edition, cross-built and run under Wine (its first run builds Qt for Windows:
# about 40 minutes on 2 cores, once).
echo "== Windows edition: build, the test suites under Wine, the .exe and the installer =="
"$root/scripts/windows-test.sh"

if [ ${#skipped[@]} -ne 0 ]; then
    echo "test: everything else passed; SKIPPED here: ${skipped[*]}"
    exit 77
fi
