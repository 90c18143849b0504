#!/usr/bin/env bash
# Installs what is missing, builds and runs the test suite.
# Usage: scripts/test.sh [--quick]
#   --quick  the Debug suite and the WebAssembly core against it, for day-to-day work
#   (none)   also the Release build with its benchmarks run once, the browser page's tests,
#            the reliability gates, the Debian package's check and the Windows edition's
#            stage under Wine: before merging a change, and in CI
set -euo pipefail
[[ "${1:-}" =~ ^(--quick)?$ ]] || { echo "Usage: $0 [--quick]" >&2; exit 2; }

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"
# shellcheck disable=SC2119 # (no argument: with the test suite's build dependencies)
install_build_dependencies
install_missing_packages "${VIRTUAL_DESKTOP_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
    "${WEB_CORE_PACKAGES[@]}"
ensure_french_locale
cd "$root"
if [ "${1:-}" = --quick ]; then
    cmake --workflow --preset debug
    cmake --workflow --preset web-core
    exit 0
fi
install_missing_packages "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}" "${GATE_PACKAGES[@]}"
install_npm

# The Release workflow (the optimiser warns, and -Werror fails, where Debug does not; then each
# benchmark once, untimed) at the lowest priority beside the Debug suite, which mostly waits.
mkdir -p build
nice -n 19 cmake --workflow --preset release >build/release.log 2>&1 &
release=$!
suite=0
cmake --workflow --preset debug || suite=$?
echo "== Release build, each benchmark run once (beside the Debug suite: build/release.log) =="
wait "$release" || { tail -n 60 build/release.log >&2; exit 1; }
[ "$suite" -eq 0 ] || exit 1
for preset in web asan fuzz tidy tidy-web; do cmake --workflow --preset "$preset"; done

echo "== Debian package: dpkg-buildpackage, lintian, hardening-check, autopkgtest =="
package_status=0
"$root/desktop/test-package.sh" || package_status=$?
[ "$package_status" -eq 0 ] || [ "$package_status" -eq 77 ] || exit "$package_status"

# The first run builds Qt for Windows (about 40 minutes on 2 cores, once).
echo "== Windows edition: build, the test suites under Wine, the .exe and the installer =="
"$root/scripts/windows.sh" --test

[ "$package_status" -ne 77 ] ||
    { echo "test: everything else passed; SKIPPED here: the package's autopkgtest" && exit 77; }
