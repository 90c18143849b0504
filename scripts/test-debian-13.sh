#!/usr/bin/env bash
# Runs the README's two commands on Debian 13, as a new user would: in a minimal Debian 13
# root (mmdebstrap --variant=minbase, from Debian's archive), in a fresh clone of this
# repository's committed HEAD, as root, with a clean environment and no LANG. Then it builds
# the Debian package there and checks it (lintian, hardening-check), and runs the package's
# autopkgtest against it from outside the chroot, in a fresh copy of the same minimal root.
#
# Usage: scripts/test-debian-13.sh [--full | --prepare]
#   (none)     ./scripts/run.sh (its screenshot), ./scripts/test.sh --quick (the Debug suite),
#              ./desktop/test-package.sh --no-autopkgtest and scripts/autopkgtest.sh, each
#              reported with its time and status
#   --full     ./scripts/test.sh without --quick (the reliability gates too: long)
#   --prepare  only builds the root and downloads the packages the commands will install,
#              so a later run needs no network (CI does this while the Debian 12 suite runs)
#
# The root and the downloaded packages are cached in
# ${XDG_CACHE_HOME:-~/.cache}/legender-schema/debian-13/ (delete it to start afresh); every run
# starts from a fresh copy of the minimal root, so the commands install everything they need.
# The screenshot, the package and the logs are copied to build/debian-13/.
# Needs root (a chroot with proc, sys and dev mounted).
set -euo pipefail

mode=quick
case "${1:-}" in
    "") ;;
    --full) mode=full ;;
    --prepare) mode=prepare ;;
    *) echo "Usage: $0 [--full | --prepare]" >&2; exit 2 ;;
esac

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ "$(id -u)" -ne 0 ]; then
    echo "test-debian-13: needs root, to mount proc, sys and dev in a chroot" >&2
    exit 1
fi
# shellcheck source=prerequisites.sh
source "$repo/scripts/prerequisites.sh"
install_missing_packages mmdebstrap git

cache="${XDG_CACHE_HOME:-$HOME/.cache}/legender-schema/debian-13"
mkdir -p "$cache/archives/partial" "$cache/lists/partial"
# One run at a time: a run started while --prepare works waits for it.
exec 9>"$cache/lock"
flock 9

elapsed() { echo "$(($(date +%s) - $1)) s"; }

# The minimal root, built once.
root_tar="$cache/root.tar"
if [ ! -f "$root_tar" ]; then
    started=$(date +%s)
    echo "== Building a minimal Debian 13 root (once; cached in $cache)"
    rm -rf "$root_tar" "$root_tar.new"
    mmdebstrap --quiet --variant=minbase --mode=root --format=tar trixie "$root_tar.new" \
        "deb http://deb.debian.org/debian trixie main" \
        "deb http://deb.debian.org/debian trixie-updates main" \
        "deb http://deb.debian.org/debian-security trixie-security main"
    mv "$root_tar.new" "$root_tar"
    echo "   built in $(elapsed "$started")"
fi

# A fresh copy of it, with apt's downloads and indices kept in the cache.
work="$(cd "$cache" && pwd -P)/work"
root="$work/root"
mounts_under_work() { awk -v work="$work/" 'index($5, work) == 1 { print $5 }' /proc/self/mountinfo; }
cleanup() {
    local pid mount
    # Whatever still runs inside the copy (a server a failed step left behind) is ended.
    for pid in /proc/[0-9]*; do
        if [ "$(readlink "$pid/root" 2>/dev/null)" = "$root" ]; then
            kill -9 "${pid#/proc/}" 2>/dev/null || true
        fi
    done
    # Deepest first; the bind mounts hold the cache, so nothing is deleted while one is left.
    while read -r mount; do
        umount --lazy "$mount" 2>/dev/null || true
    done < <(mounts_under_work | sort -r)
    if [ -n "$(mounts_under_work)" ]; then
        echo "test-debian-13: could not unmount everything under $work; left as it is" >&2
        return 1
    fi
    rm -rf --one-file-system "$work"
}
trap cleanup EXIT
# Stopped (CI cancelled, Ctrl-C), it still unmounts: a copy left with the machine's /dev bound
# inside would take the machine's device files with it when the cache folder is deleted.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
cleanup
mkdir -p "$root"
tar -C "$root" -xf "$root_tar"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
# A slave copy of the machine's /dev, so that unmounting it here leaves the machine's alone.
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
mount --bind "$cache/archives" "$root/var/cache/apt/archives"
mount --bind "$cache/lists" "$root/var/lib/apt/lists"

git clone --quiet "$repo" "$root/root/legender-schema"
commit="$(git -C "$root/root/legender-schema" log -1 --format='%h %s')"
if [ -n "$(git -C "$repo" status --porcelain)" ]; then
    echo "test-debian-13: uncommitted changes in $repo are not part of the test"
fi

# Inside: root's home, the usual PATH, nothing else (no LANG); a proxy passes through if set.
inside() {
    local environment=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
    local name
    for name in http_proxy https_proxy no_proxy; do
        if [ -n "${!name:-}" ]; then
            environment+=("$name=${!name}")
        fi
    done
    env -i "${environment[@]}" chroot "$root" bash -c "cd /root/legender-schema && $1"
}

if [ "$mode" = prepare ]; then
    started=$(date +%s)
    echo "== Downloading what the commands will install"
    inside 'source scripts/prerequisites.sh &&
        apt-get update -qq &&
        apt-get install -qq --download-only --no-install-recommends build-essential \
            "${PRESET_PACKAGES[@]}" "${VIRTUAL_DESKTOP_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
            "${WEB_CORE_PACKAGES[@]}" lintian devscripts file >/dev/null &&
        apt-get build-dep -qq --download-only --no-install-recommends ./ >/dev/null'
    echo "   downloaded in $(elapsed "$started") ($(du -sh "$cache/archives" | cut -f1) cached)"
    exit 0
fi

out="$repo/build/debian-13"
rm -rf "$out"
mkdir -p "$out"
test_command="./scripts/test.sh --quick"
[ "$mode" = full ] && test_command="./scripts/test.sh"
steps=("./scripts/run.sh" "$test_command" "./desktop/test-package.sh --no-autopkgtest")

echo "== Debian 13, fresh clone of $commit"
failed=0
summary=()
for step in "${steps[@]}"; do
    log="$out/$(basename "${step%% *}" .sh).log"
    started=$(date +%s)
    echo "-- $step (log: $log)"
    status=0
    inside "$step" >"$log" 2>&1 || status=$?
    if [ "$status" -eq 0 ]; then
        summary+=("passed  $(elapsed "$started")  $step")
    else
        failed=1
        summary+=("FAILED  $(elapsed "$started")  $step (status $status)")
        tail -n 40 "$log" | sed 's/^/   | /'
    fi
done

# The package's autopkgtest, from outside: no user namespace can be made inside a chroot. It
# enters a fresh copy of the same minimal Debian 13 root.
step="autopkgtest (scripts/autopkgtest.sh, from outside the chroot)"
log="$out/autopkgtest.log"
started=$(date +%s)
echo "-- $step (log: $log)"
status=0
debs=("$root/root/legender-schema/build/package/"legender-schema_*.deb)
if [ -f "${debs[0]}" ]; then
    "$repo/scripts/autopkgtest.sh" "${debs[0]}" "$root_tar" debian-13 >"$log" 2>&1 || status=$?
else
    echo "no package was built" >"$log"
    status=1
fi
if [ "$status" -eq 0 ]; then
    summary+=("passed  $(elapsed "$started")  $step")
else
    failed=1
    summary+=("FAILED  $(elapsed "$started")  $step (status $status)")
    tail -n 40 "$log" | sed 's/^/   | /'
fi

# What to look at: the screenshot, the package, and the figures of this run.
build="$root/root/legender-schema/build"
cp "$build/release/screenshot.png" "$out/" 2>/dev/null || true
cp "$build/package/"*.deb "$build/package/"*.changes "$out/" 2>/dev/null || true
grep -hE '^(test-package: (Lintian|depends|recommends)|[0-9]+% tests passed|The following tests FAILED)' \
    "$out"/*.log 2>/dev/null | sed 's/^/   /' || true
grep -hE '^autopkgtest: +smoke' "$out/autopkgtest.log" 2>/dev/null | sed 's/^/   /' || true
versions="$(inside "dpkg-query -W -f '\${Package} \${Version}\n' libqt6core6t64 appstream \
    librsvg2-bin python3-pil lintian debhelper 2>/dev/null" || true)"

echo "== Debian 13 results ($commit)"
sed 's/^/   /' <<<"$versions"
printf '   %s\n' "${summary[@]}"
echo "   screenshot, package and logs: $out"
exit "$failed"
