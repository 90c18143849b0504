#!/usr/bin/env bash
# CI, on a brand-new Debian 12 machine: the whole test suite (with the Windows stage), then
# the README's commands and the package's check in a fresh minimal Debian 13 root.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# A check that cannot run here (the package's autopkgtest) fails instead of being skipped.
export CI=true

minutes() { echo "$((SECONDS / 60)) min $((SECONDS % 60)) s"; }

# Preparing Debian 13 mostly waits on the network: it runs beside the Debian 12 suite.
mkdir -p build
prepare_log=build/debian-13-prepare.log
./scripts/test-debian-13.sh --prepare >"$prepare_log" 2>&1 &
prepare=$!

# The Windows Qt, most of a first Windows stage, builds now at the lowest priority on what the
# Debian 12 suite leaves idle, unless the shared folder beside the project holds a prepared
# archive of that very Qt; the Windows stage waits for it (and shows a failure again).
windows_log=build/windows-prepare.log
nice -n 19 ./scripts/windows.sh --prepare ../shared/ci-cache >"$windows_log" 2>&1 &
windows_prepare=$!
trap 'kill "$prepare" "$windows_prepare" 2>/dev/null || true' EXIT

echo "== Debian 12: the whole test suite, with the Windows stage"
debian12=0
./scripts/test.sh || debian12=$?
echo "== Debian 12 suite and Windows stage done at $(minutes) (status $debian12)"
wait "$windows_prepare" || true
echo "-- The Windows Qt's early build:"
tail -n 5 "$windows_log"

echo "== Debian 13 at $(minutes): the root prepared alongside the Debian 12 suite, then the" \
    "README's commands in a fresh clone"
debian13=0
wait "$prepare" || debian13=$?
trap - EXIT
cat "$prepare_log"
[ "$debian13" -ne 0 ] || ./scripts/test-debian-13.sh || debian13=$?
echo "== CI done at $(minutes): Debian 12 status $debian12, Debian 13 status $debian13"
[ "$debian12" -eq 0 ] && [ "$debian13" -eq 0 ]
