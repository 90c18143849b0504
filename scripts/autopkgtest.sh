#!/usr/bin/env bash
# Runs the package's own test (debian/tests) with autopkgtest in a throwaway root that
# autopkgtest unpacks and enters with unshare: nothing is installed on this machine.
# Usage: scripts/autopkgtest.sh DEB [ROOT_TARBALL [NAME]]
#   ROOT_TARBALL  a minimal root of the release to test on; by default one of this machine's
#                 release, made once with mmdebstrap from the mirror apt uses here and cached in
#                 ${XDG_CACHE_HOME:-~/.cache}/legender-schema/autopkgtest/ (delete it to refresh)
#   NAME          names the log folder, build/autopkgtest-NAME (default: the release's name)
# Exits 77 (skipped) when no user namespace can be made here (inside a chroot, or no
# subordinate ids); with CI=true that is a failure.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
deb="$(realpath "$1")"
tarball="${2:-}"
codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-unknown}")"
name="${3:-$codename}"
skip() {
    echo "autopkgtest: SKIPPED, $*"
    [ "${CI:-}" != true ] || { echo "autopkgtest: CI must run the package's test" >&2; exit 1; }
    exit 77
}
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"
install_missing_packages autopkgtest mmdebstrap uidmap

# The root is entered as this user mapped to root, with the user's subordinate ids for the
# package's own users (_apt, messagebus...); root is given the usual range if it has none.
user="$(id -un)"
if ! { grep -q "^$user:" /etc/subuid && grep -q "^$user:" /etc/subgid; } 2>/dev/null; then
    [ "$(id -u)" -eq 0 ] || skip "$user has no subordinate ids (usermod --add-subuids" \
        "100000-165535 --add-subgids 100000-165535 $user)"
    usermod --add-subuids 100000-165535 --add-subgids 100000-165535 root
fi
unshare --map-auto --map-root-user --user --mount true 2>/dev/null ||
    skip "user namespaces cannot be made here (inside a chroot, or switched off by the kernel)"

cache="${XDG_CACHE_HOME:-$HOME/.cache}/legender-schema/autopkgtest"
if [ -z "$tarball" ]; then
    tarball="$cache/$codename-$(dpkg --print-architecture).tar"
    if [ ! -f "$tarball" ]; then
        mapfile -t sources < <(grep -lE "^[^#]*(^deb |Suites:).*\\b$codename\\b" \
            /etc/apt/sources.list /etc/apt/sources.list.d/*.{list,sources} 2>/dev/null)
        [ ${#sources[@]} -gt 0 ] || skip "no apt sources for $codename found in /etc/apt"
        echo "autopkgtest: making a minimal $codename root (once) from ${sources[*]}"
        mkdir -p "$cache"
        mmdebstrap --quiet --variant=minbase --format=tar "$codename" "$tarball.new" "${sources[@]}"
        mv "$tarball.new" "$tarball"
    fi
fi

# The test runs from a clean copy of the source tree; the testbed's downloads are kept, one
# folder per release so that two runs never share apt's lock.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tar -C "$root" --exclude=./build --exclude=./.git --exclude='./obj-*' -cf - . |
    tar -C "$work" -xf -
archives="$cache/archives-$name"
mkdir -p "$archives/partial"
out="$root/build/autopkgtest-$name"
rm -rf "$out"
echo "autopkgtest: $(basename "$deb") on $(basename "$tarball"), log in $out"
status=0
# mmdebstrap leaves the root without package lists.
autopkgtest --output-dir "$out" --setup-commands "apt-get update" "$deb" "$work/" -- \
    unshare --tarball "$tarball" --bind "$archives" /var/cache/apt/archives || status=$?
sed 's/^/autopkgtest: summary: /' "$out/summary" 2>/dev/null || true
exit "$status"
