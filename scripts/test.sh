#!/usr/bin/env bash
# Installs what is missing, builds the Debug configuration and runs the whole test suite.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"

install_missing_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${DESKTOP_PACKAGES[@]}"
ensure_french_locale

cd "$root"
cmake --preset debug >/dev/null
cmake --build --preset debug
ctest --preset debug

# Not a CTest: it installs the Debian package on this machine and removes it again.
echo "== Debian package: build, install, start, remove =="
"$root/desktop/test-package.sh"
