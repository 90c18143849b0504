#!/usr/bin/env bash
# Builds the Release configuration and makes the Debian package from its installed tree with
# dpkg's own tools (dpkg-shlibdeps, dpkg-gencontrol, dpkg-deb); prints the package's path.
# The package's version is the project's (CMakeLists.txt), through the generated changelog.
# Usage: scripts/package.sh
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"
install_missing_packages "${BUILD_PACKAGES[@]}" appstream

cd "$root"
cmake --preset release >/dev/null
cmake --build --preset package

# dpkg's tools expect a source package's layout: debian/control, debian/changelog and the
# package's tree in debian/<package>.
package=legender-schema
work="$root/build/release/debian-package"
stage="$work/debian/$package"
rm -rf "$work"
mkdir -p "$work/debian"
cp desktop/debian/control "$work/debian/control"
cp build/release/desktop/changelog "$work/debian/changelog"
DESTDIR="$stage" cmake --install build/release --prefix /usr >/dev/null
# Stripped as Debian strips its own programs: no symbols, no compiler notes.
strip --remove-section=.comment --remove-section=.note "$stage/usr/bin/$package"

# The metainfo must be valid for this system's AppStream. Where that version wants a homepage
# (1.0 and later), lintian's own run of the validator fails for that warning: the package's
# overrides then say why.
if ! report="$("$root/desktop/validate-metainfo.sh" "$stage")"; then
    printf '%s\n' "$report" >&2
    exit 1
fi
overrides="$stage/usr/share/lintian/overrides/$package"
install -D -m 0644 desktop/debian/lintian-overrides "$overrides"
if grep -q 'url-homepage-missing' <<<"$report"; then
    cat desktop/debian/lintian-overrides-no-homepage >>"$overrides"
fi
find "$stage" -type d -exec chmod 0755 {} +

mkdir -p "$stage/DEBIAN"

cd "$work"
dpkg-shlibdeps -Tdebian/substvars "debian/$package/usr/bin/$package"
dpkg-gencontrol -p"$package" -P"$stage"
(cd "$stage" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) \
    >"$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

version="$(sed -n 's/^Version: //p' "$stage/DEBIAN/control")"
architecture="$(sed -n 's/^Architecture: //p' "$stage/DEBIAN/control")"
output="$root/build/release/${package}_${version}_${architecture}.deb"
# File times in the package are those of the release, so building twice gives the same package.
SOURCE_DATE_EPOCH="$(dpkg-parsechangelog --show-field Timestamp)" \
    dpkg-deb --root-owner-group --build "$stage" "$output" >/dev/null
echo "$output"
