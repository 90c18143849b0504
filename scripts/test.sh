#!/usr/bin/env bash
# Installs what is missing, builds the Debug configuration and runs the whole test suite.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"

install_missing_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${DESKTOP_PACKAGES[@]}" \
    "${FUZZ_PACKAGES[@]}" "${CHECK_PACKAGES[@]}"
ensure_french_locale

cd "$root"
cmake --preset debug >/dev/null
cmake --build --preset debug
ctest --preset debug

# The reliability gates (the README's section on them): the same suite under AddressSanitizer,
# UBSan and LeakSanitizer, a minute of fuzzing the rules, and clang-tidy.
echo "== The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer =="
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan
"$root/scripts/fuzz.sh" 60
"$root/scripts/tidy.sh"

# Not a CTest: it installs the Debian package on this machine and removes it again.
echo "== Debian package: build, install, start, remove =="
"$root/desktop/test-package.sh"
