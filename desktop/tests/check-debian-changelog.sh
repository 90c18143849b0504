#!/usr/bin/env bash
# Checks that the latest entry of debian/changelog, which gives the Debian package its version,
# is the project's release: the same version and the same day as CMakeLists.txt says.
# Usage: check-debian-changelog.sh CHANGELOG VERSION DATE   (DATE as YYYY-MM-DD)
# Exits 77 (skipped) when dpkg-parsechangelog is missing.
set -euo pipefail

changelog="$1"
version="$2"
date="$3"
if ! command -v dpkg-parsechangelog >/dev/null 2>&1; then
    echo "check-debian-changelog: dpkg-parsechangelog is missing (apt-get install dpkg-dev)"
    exit 77
fi

entry_version="$(dpkg-parsechangelog --file "$changelog" --show-field Version)"
entry_date="$(date --utc --date "$(dpkg-parsechangelog --file "$changelog" --show-field Date)" +%F)"
status=0
if [ "$entry_version" != "$version" ]; then
    echo "FAIL: $changelog's latest entry is version $entry_version, the project's is $version"
    status=1
fi
if [ "$entry_date" != "$date" ]; then
    echo "FAIL: $changelog's latest entry is dated $entry_date, the project's release $date"
    status=1
fi
[ "$status" -ne 0 ] || echo "check-debian-changelog: $changelog is at $version of $date"
exit "$status"
