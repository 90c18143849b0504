#!/usr/bin/env bash
# Shows that the metainfo check fails on a real fault: edits a copy of the metainfo with a sed
# expression and expects validate-metainfo.sh to reject it, naming the validator's tag.
# Usage: rejects-metainfo.sh METAINFO SED_EXPRESSION TAG
# Exits 77 (skipped) when appstreamcli is missing.
set -euo pipefail

metainfo="$1" edit="$2" tag="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

edited="$scratch/$(basename "$metainfo")"
sed "$edit" "$metainfo" >"$edited"
if cmp -s "$metainfo" "$edited"; then
    echo "rejects-metainfo: the edit '$edit' changed nothing"
    exit 1
fi

status=0
report="$("$here/../validate-metainfo.sh" "$edited" 2>&1)" || status=$?
printf '%s\n' "$report"
case "$status" in
    77) exit 77 ;;
    0) echo "rejects-metainfo: the check passed a metainfo with $tag"; exit 1 ;;
esac
if ! grep -qE "^[EW]: .*: $tag( |$)" <<<"$report"; then
    echo "rejects-metainfo: the check failed, but not for $tag"
    exit 1
fi
