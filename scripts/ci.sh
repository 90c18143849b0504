#!/usr/bin/env bash
# CI, on a brand-new Debian 12 machine: the whole test suite here (the Linux stages, then the
# Windows edition's under Wine), then the README's two commands and the package check in a
# fresh minimal Debian 13 root.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# Whatever CI's machine says: a check that cannot run here (the package's autopkgtest) fails.
export CI=true

started=$(date +%s)
minutes() { echo "$((($(date +%s) - started) / 60)) min $((($(date +%s) - started) % 60)) s"; }

# Building the Debian 13 root and downloading what it will install mostly waits on the
# network: it runs while the Debian 12 suite keeps the processors busy, and its output is
# shown afterwards.
mkdir -p build
prepare_log=build/debian-13-prepare.log
./scripts/test-debian-13.sh --prepare >"$prepare_log" 2>&1 &
prepare=$!

# The Windows Qt, built once and cached, is most of a first Windows stage: it starts now, at
# the lowest priority, on what the Debian 12 suite leaves idle (its tests mostly wait on
# windows), and the Windows stage waits for it. A failure here shows again in that stage.
# A prepared archive of that very Qt (same digest), in the shared folder beside the project,
# saves the build: it is restored into the cache folder first, and the log says which it was.
windows_log=build/windows-prepare.log
: >"$windows_log"
(
    root="$PWD"
    # shellcheck source=prerequisites.sh
    source scripts/prerequisites.sh
    # shellcheck source=windows-qt.sh
    source scripts/windows-qt.sh
    # The Qt's version, part of the digest, is the installed qt6-base-dev's.
    install_missing_packages qt6-base-dev >>"$windows_log" 2>&1
    restore_windows_qt "$root/../shared/ci-cache" | sed 's/^/CI: /' || true
    exec nice -n 19 ./scripts/windows.sh --prepare >>"$windows_log" 2>&1
) &
windows_prepare=$!
trap 'kill "$prepare" "$windows_prepare" 2>/dev/null || true' EXIT

echo "== Debian 12: the whole test suite, with the Windows stage"
debian12=0
./scripts/test.sh || debian12=$?
echo "== Debian 12 suite and Windows stage done at $(minutes) (status $debian12)"
wait "$windows_prepare" || true
echo "-- The Windows Qt's early build:"
tail -n 5 "$windows_log"

echo "== Debian 13: preparing the root (alongside the Debian 12 suite)"
prepared=0
wait "$prepare" || prepared=$?
trap - EXIT
cat "$prepare_log"
debian13=0
if [ "$prepared" -ne 0 ]; then
    echo "CI: preparing the Debian 13 root failed (status $prepared)" >&2
    debian13=$prepared
else
    echo "== Debian 13 root ready at $(minutes)"
    echo "== Debian 13: the README's commands in a fresh clone"
    ./scripts/test-debian-13.sh || debian13=$?
fi
echo "== CI done at $(minutes): Debian 12 status $debian12, Debian 13 status $debian13"
[ "$debian12" -eq 0 ] && [ "$debian13" -eq 0 ]
