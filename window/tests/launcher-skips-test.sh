#!/usr/bin/env bash
# Checks that the desktop test launcher skips (77) instead of failing when one of the programs
# its virtual desktop needs is missing: it runs the launcher with a PATH holding every program
# of this machine's but that one.
# Usage: launcher-skips-test.sh LAUNCHER PROGRAM
set -euo pipefail

launcher="$1"
missing="$2"
bin="$(mktemp -d)"
trap 'rm -rf "$bin"' EXIT
# Linked last folder first, so that where two folders hold a name the first one on the PATH wins.
IFS=: read -r -a folders <<<"$PATH"
for ((i = ${#folders[@]} - 1; i >= 0; i--)); do
    if [ -d "${folders[i]}" ] && [ -n "$(ls -A "${folders[i]}")" ]; then
        ln -sf "${folders[i]}"/* "$bin/"
    fi
done
rm -f "$bin/$missing"

status=0
output="$(PATH="$bin" "$launcher" true 2>&1)" || status=$?
printf '%s\n' "$output"
if [ "$status" -ne 77 ]; then
    echo "FAIL: without $missing the launcher exits with $status, not 77 (skipped)"
    exit 1
fi
grep -qw "$missing" <<<"$output" || { echo "FAIL: the launcher does not name $missing"; exit 1; }
echo "launcher-skips-test: without $missing the launcher skips and says so"
