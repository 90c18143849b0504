#!/usr/bin/env bash
# Runs the Debian package's own test (debian/tests) with autopkgtest against a built package,
# in a throwaway root that autopkgtest unpacks and enters with unshare: the package and what
# the test needs are installed there, never on this machine.
# Usage: scripts/autopkgtest.sh DEB [ROOT_TARBALL [NAME]]
#   ROOT_TARBALL  a minimal root of the release to test on (scripts/test-debian-13.sh passes its
#                 Debian 13 root); by default one of this machine's release, made once with
#                 mmdebstrap from the Debian mirror apt uses here, and cached in
#                 ${XDG_CACHE_HOME:-~/.cache}/legender-schema/autopkgtest/ (delete it to refresh)
#   NAME          names the log folder, build/autopkgtest-NAME (default: the release's name)
# Exits 77 (skipped) when no such root can be entered here (no user namespaces, as inside a
# chroot, or no subordinate ids for this user and no root to add them); with CI=true that is a
# failure, since CI must run it.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
deb="$(realpath "$1")"
tarball="${2:-}"
codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-unknown}")"
name="${3:-$codename}"

skip() {
    echo "autopkgtest: SKIPPED, $*"
    if [ "${CI:-}" = true ]; then
        echo "autopkgtest: in CI the package's test must run: failing" >&2
        exit 1
    fi
    exit 77
}

# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"
install_missing_packages autopkgtest mmdebstrap uidmap

# autopkgtest enters the root as this user mapped to root, with the user's subordinate ids
# for the package's own users (_apt, messagebus...). root gets the usual range if it has none.
user="$(id -un)"
if ! grep -q "^$user:" /etc/subuid 2>/dev/null || ! grep -q "^$user:" /etc/subgid 2>/dev/null; then
    if [ "$(id -u)" -ne 0 ]; then
        skip "$user has no subordinate ids" \
            "(usermod --add-subuids 100000-165535 --add-subgids 100000-165535 $user)"
    fi
    echo "autopkgtest: giving root the subordinate ids 100000-165535 for user namespaces"
    usermod --add-subuids 100000-165535 --add-subgids 100000-165535 root
fi
if ! unshare --map-auto --map-root-user --user --mount true 2>/dev/null; then
    skip "user namespaces cannot be made here (inside a chroot, or switched off by the kernel)"
fi

cache="${XDG_CACHE_HOME:-$HOME/.cache}/legender-schema/autopkgtest"
if [ -z "$tarball" ]; then
    tarball="$cache/$codename-$(dpkg --print-architecture).tar"
    if [ ! -f "$tarball" ]; then
        # The Debian sources apt uses here: the lists that name this release.
        sources=()
        for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
            /etc/apt/sources.list.d/*.sources; do
            if [ -f "$list" ] && grep -qE "^[^#]*(^deb |Suites:).*\\b$codename\\b" "$list"; then
                sources+=("$list")
            fi
        done
        [ ${#sources[@]} -gt 0 ] || skip "no apt sources for $codename found in /etc/apt"
        echo "autopkgtest: making a minimal $codename root (once) from ${sources[*]}"
        mkdir -p "$cache"
        mmdebstrap --quiet --variant=minbase --format=tar "$codename" "$tarball.new" "${sources[@]}"
        mv "$tarball.new" "$tarball"
    fi
fi

# The test runs from a clean copy of the source tree (debian/tests and the checking scripts).
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/source"
tar -C "$root" --exclude=./build --exclude=./.git --exclude='./obj-*' -cf - . |
    tar -C "$work/source" -xf -

# The testbed's downloads are kept, one folder per release, so that two runs on different
# releases never share apt's lock on them.
archives="$cache/archives-$name"
mkdir -p "$archives/partial"
out="$root/build/autopkgtest-$name"
rm -rf "$out"
echo "autopkgtest: $(basename "$deb") on $(basename "$tarball"), log in $out"
status=0
# mmdebstrap leaves the root without package lists: the testbed reads them first.
autopkgtest --output-dir "$out" --setup-commands "apt-get update" "$deb" "$work/source/" -- \
    unshare --tarball "$tarball" --bind "$archives" /var/cache/apt/archives || status=$?
echo "autopkgtest: summary:"
sed 's/^/autopkgtest:   /' "$out/summary" 2>/dev/null || true
exit "$status"
