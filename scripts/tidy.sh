#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over every C++ source of ours, two at a time,
# using the Debug build's compile_commands.json (configured here when it is missing).
# Any finding fails: .clang-tidy sets WarningsAsErrors.
# Usage: scripts/tidy.sh [FILE...]   (default: all tracked .cpp files)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"
install_missing_packages "${BUILD_PACKAGES[@]}" "${CHECK_PACKAGES[@]}"

cd "$root"
tidy="$(command -v clang-tidy-14 || command -v clang-tidy)"
if [ ! -f build/debug/compile_commands.json ]; then
    cmake --preset debug >/dev/null
fi
# The moc and resource sources are generated; building makes sure they exist.
cmake --build --preset debug >/dev/null

if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files '*.cpp')
fi
echo "== clang-tidy: ${#files[@]} files =="
log="$root/build/debug/clang-tidy.log"
status=0
printf '%s\0' "${files[@]}" |
    xargs -0 -P2 -n1 "$tidy" -p build/debug --quiet >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || grep -qE '(warning|error):' "$log"; then
    grep -vE '^[0-9]+ warnings? generated\.$' "$log" >&2
    echo "clang-tidy: findings above (full log in $log)" >&2
    exit 1
fi
echo "clang-tidy: clean"
