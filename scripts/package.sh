#!/usr/bin/env bash
# Builds the Release configuration and makes the Debian package with CPack; prints its path.
# Usage: scripts/package.sh
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"
install_missing_packages "${BUILD_PACKAGES[@]}" dpkg-dev file

cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release
(cd "$root/build/release" && cpack -G DEB >/dev/null)

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$root/build/release/CMakeCache.txt")"
package="$root/build/release/legender-schema_${version}_$(dpkg --print-architecture).deb"
[ -f "$package" ] || { echo "package: $package was not made" >&2; exit 1; }
echo "$package"
