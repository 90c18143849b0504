#!/usr/bin/env bash
# Validates the AppStream metainfo with this system's appstreamcli, as a software centre would
# read it: a metainfo file, or an installed tree (validate-tree, which also reads the menu
# entry). It passes what this AppStream version calls valid, remarks included, and fails on any
# warning or error, with one exception: AppStream 1.0 and later warn when there is no homepage,
# and the exercise has none (an address that never resolves would be worse), so while the
# metainfo names no homepage that one warning is lowered to a remark.
# Usage: validate-metainfo.sh FILE|TREE
# Exits 77 (skipped) when appstreamcli is missing.
set -euo pipefail

target="$1"
if ! command -v appstreamcli >/dev/null 2>&1; then
    echo "validate-metainfo: appstreamcli is missing (apt-get install appstream)"
    exit 77
fi

if [ -d "$target" ]; then
    command=validate-tree
    metainfo=("$target"/usr/share/metainfo/*.xml)
else
    command=validate
    metainfo=("$target")
fi

overrides=()
version="$(appstreamcli --version | sed -n 's/^AppStream version: *//p')"
if dpkg --compare-versions "$version" ge 1.0 && ! grep -q '<url type="homepage">' "${metainfo[@]}"; then
    overrides+=(--override=url-homepage-missing=info)
fi

status=0
report="$(appstreamcli "$command" --no-net --pedantic "${overrides[@]}" "$target" 2>&1)" || status=$?
echo "AppStream $version: appstreamcli $command ${overrides[*]}"
printf '%s\n' "$report"
if [ "$status" -ne 0 ] || grep -qE '^[[:space:]]*[EW]: ' <<<"$report"; then
    echo "validate-metainfo: $target is not valid for AppStream $version" >&2
    exit 1
fi
