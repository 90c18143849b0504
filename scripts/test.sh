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

if [ "$quick" -eq 1 ]; then
    install_missing_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${DESKTOP_PACKAGES[@]}" \
        "${WEB_CORE_PACKAGES[@]}"
else
    install_missing_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${DESKTOP_PACKAGES[@]}" \
        "${WEB_CORE_PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}" \
        "${FUZZ_PACKAGES[@]}" "${CHECK_PACKAGES[@]}"
    install_npm
fi
ensure_french_locale

cd "$root"
cmake --preset debug >/dev/null
cmake --build --preset debug
if [ "$quick" -eq 1 ]; then
    ctest --preset debug
else
    # The Release build with its tests and benchmarks, as bench.sh builds it: GCC's optimiser
    # warns (and -Werror fails) where the Debug build's does not. It builds at the lowest
    # priority alongside the Debug suite, which mostly waits on windows.
    cmake --preset release >/dev/null
    release_log="$root/build/release-build.log"
    nice -n 19 cmake --build --preset release >"$release_log" 2>&1 &
    release_build=$!
    suite=0
    ctest --preset debug || suite=$?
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
fi

# The page's core (the rules) and the tools (the exercise loader) compiled to WebAssembly; the
# core must give the native build's results. In the whole run, also the browser page in
# Chromium, Firefox and WebKit, its SCORM package, and the flower's page (an exercise of a
# teacher's own) in Chromium.
echo "== The rules for the browser page (WebAssembly), against the native build =="
cmake --preset web >/dev/null
cmake --build --preset web
if [ "$quick" -eq 1 ]; then
    ctest --preset web -L core
    exit 0
fi
ctest --preset web

# The reliability gates (the README's section on them): the same suite under AddressSanitizer,
# UBSan and LeakSanitizer, a minute of fuzzing the rules, and clang-tidy.
echo "== The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer =="
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan
"$root/scripts/fuzz.sh" 60
"$root/scripts/tidy.sh"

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
