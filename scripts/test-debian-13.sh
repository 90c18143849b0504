#!/usr/bin/env bash
# Runs the README's commands on Debian 13 as a new user would: in a fresh copy of a minimal
# Debian 13 root (mmdebstrap --variant=minbase), in a fresh clone of this repository's HEAD, as
# root, with a clean environment and no LANG. Then the package's check there, and its
# autopkgtest from outside the chroot (no user namespace can be made inside one).
# Usage: scripts/test-debian-13.sh [--full | --prepare]   (as root)
#   (none)     ./scripts/run.sh, ./scripts/test.sh --quick, ./desktop/test-package.sh
#              --no-autopkgtest and scripts/autopkgtest.sh, each reported with time and status
#   --full     ./scripts/test.sh without --quick
#   --prepare  only builds the root and downloads what the commands will install, so that a
#              later run needs no network (CI does this while the Debian 12 suite runs)
# The root and the downloads are cached in ${XDG_CACHE_HOME:-~/.cache}/legender-schema/debian-13/;
# the screenshot, the package and the logs are copied to build/debian-13/.
set -euo pipefail

mode="${1:-}"
[[ "$mode" =~ ^(--full|--prepare)?$ ]] || { echo "Usage: $0 [--full | --prepare]" >&2; exit 2; }
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ "$(id -u)" -eq 0 ] || { echo "test-debian-13: needs root, for a chroot" >&2; exit 1; }
cache="${XDG_CACHE_HOME:-$HOME/.cache}/legender-schema/debian-13"
work="$cache/work"
root="$work/root"

# The run in mount and process namespaces of its own: its mounts (the machine's /dev among them)
# are seen nowhere else, and they and whatever a step leaves running end with the run, however
# it ends. Seen from here, the copy of the root holds no mount and is deleted like any folder.
if [ -z "${DEBIAN_13_NAMESPACES:-}" ]; then
    # shellcheck source=prerequisites.sh
    source "$repo/scripts/prerequisites.sh"
    install_missing_packages mmdebstrap git
    mkdir -p "$cache/archives/partial" "$cache/lists/partial"
    # One run at a time: a run started while --prepare works waits for it.
    exec 9>"$cache/lock"
    flock 9
    if [ ! -f "$cache/root.tar" ]; then
        SECONDS=0
        echo "== Building a minimal Debian 13 root (once; cached in $cache)"
        mmdebstrap --quiet --variant=minbase --mode=root --format=tar trixie "$cache/root.new" \
            "deb http://deb.debian.org/debian trixie main" \
            "deb http://deb.debian.org/debian trixie-updates main" \
            "deb http://deb.debian.org/debian-security trixie-security main"
        mv "$cache/root.new" "$cache/root.tar"
        echo "   built in $SECONDS s"
    fi
    rm -rf --one-file-system "$work"
    DEBIAN_13_NAMESPACES=1 unshare --mount --pid --fork --kill-child --mount-proc "$0" "$@" &
    trap 'kill -KILL "$!" 2>/dev/null' HUP INT TERM
    status=0
    wait "$!" || status=$?
    rm -rf --one-file-system "$work"
    exit "$status"
fi

mkdir -p "$root"
tar -C "$root" -xf "$cache/root.tar"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --rbind /dev "$root/dev"
mount --bind "$cache/archives" "$root/var/cache/apt/archives"
mount --bind "$cache/lists" "$root/var/lib/apt/lists"
git clone --quiet "$repo" "$root/root/legender-schema"
commit="$(git -C "$root/root/legender-schema" log -1 --format='%h %s')"
[ -z "$(git -C "$repo" status --porcelain)" ] ||
    echo "test-debian-13: uncommitted changes in $repo are not part of the test"

# Inside: root's home, the usual PATH, a proxy if one is set, nothing else (no LANG).
inside() {
    env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        ${http_proxy:+"http_proxy=$http_proxy"} ${https_proxy:+"https_proxy=$https_proxy"} \
        ${no_proxy:+"no_proxy=$no_proxy"} chroot "$root" bash -c "cd /root/legender-schema && $1"
}

if [ "$mode" = --prepare ]; then
    SECONDS=0
    echo "== Downloading what the commands will install"
    inside 'source scripts/prerequisites.sh && apt-get update -qq &&
        apt-get install -qq --download-only --no-install-recommends build-essential \
            "${PRESET_PACKAGES[@]}" "${VIRTUAL_DESKTOP_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
            "${WEB_CORE_PACKAGES[@]}" lintian devscripts file >/dev/null &&
        apt-get build-dep -qq --download-only --no-install-recommends ./ >/dev/null'
    echo "   downloaded in $SECONDS s ($(du -sh "$cache/archives" | cut -f1) cached)"
    exit 0
fi

out="$repo/build/debian-13"
rm -rf "$out"
mkdir -p "$out"
build="$root/root/legender-schema/build"
# The package's autopkgtest, from outside the chroot, in a fresh copy of the same root.
autopkgtest() {
    local debs=("$build/package/"legender-schema_*.deb)
    [ -f "${debs[0]}" ] || { echo "no package was built"; return 1; }
    "$repo/scripts/autopkgtest.sh" "${debs[0]}" "$cache/root.tar" debian-13
}
test_command="./scripts/test.sh --quick"
[ "$mode" != --full ] || test_command="./scripts/test.sh"
echo "== Debian 13, fresh clone of $commit"
failed=0
summary=()
for step in ./scripts/run.sh "$test_command" "./desktop/test-package.sh --no-autopkgtest" \
    autopkgtest; do
    log="$out/$(basename "${step%% *}" .sh).log"
    SECONDS=0
    echo "-- $step (log: $log)"
    status=0
    if [ "$step" = autopkgtest ]; then autopkgtest; else inside "$step"; fi >"$log" 2>&1 ||
        status=$?
    if [ "$status" -eq 0 ]; then
        summary+=("passed  $SECONDS s  $step")
    else
        failed=1
        summary+=("FAILED  $SECONDS s  $step (status $status)")
        tail -n 40 "$log" | sed 's/^/   | /'
    fi
done

cp "$build/release/screenshot.png" "$build/package/"*.deb "$build/package/"*.changes "$out/" \
    2>/dev/null || true
figures='^(test-package: (Lintian|depends|recommends)|[0-9]+% tests passed|The following tests FAILED)'
grep -hE "$figures|^autopkgtest: summary" "$out"/*.log 2>/dev/null | sed 's/^/   /' || true
echo "== Debian 13 results ($commit)"
inside "dpkg-query -W -f '\${Package} \${Version}\n' libqt6core6t64 appstream librsvg2-bin \
    python3-pil lintian debhelper 2>/dev/null" | sed 's/^/   /' || true
printf '   %s\n' "${summary[@]}"
echo "   screenshot, package and logs: $out"
exit "$failed"
