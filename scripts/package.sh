#!/usr/bin/env bash
# Builds the Debian package with dpkg-buildpackage in a copy of the tree under build/package/,
# where the .deb, .changes and .buildinfo land, and prints the .deb's path (the build's output
# goes to stderr).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"
install_build_dependencies

package="$(dpkg-parsechangelog --file "$root/debian/changelog" --show-field Source)"
version="$(dpkg-parsechangelog --file "$root/debian/changelog" --show-field Version)"
architecture="$(dpkg-architecture --query DEB_HOST_ARCH)"
out="$root/build/package"
copy="$out/$package-$version"
rm -rf "$out"
mkdir -p "$copy"
tar -C "$root" --exclude=./build --exclude=./.git --exclude='./obj-*' -cf - . |
    tar -C "$copy" -xf -

(cd "$copy" && dpkg-buildpackage -us -uc -b -J"$(nproc)") >&2
deb="$out/${package}_${version}_${architecture}.deb"
[ -f "$deb" ] || { echo "package: dpkg-buildpackage made no $deb" >&2; exit 1; }
echo "$deb"
