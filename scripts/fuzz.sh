#!/usr/bin/env bash
# Builds the libFuzzer target over the rules (clang, AddressSanitizer, UBSan) and fuzzes it.
# Usage: scripts/fuzz.sh [SECONDS]   (default 60; the test command runs the default)
#
# It starts from the committed seeds in fuzz/corpus/ plus what earlier runs found (kept in
# build/fuzz/corpus/, never committed). A broken invariant, a crash, a leak or a hang stops the
# run with a non-zero status and saves the input into build/fuzz/artifacts/; replay it with
#   build/fuzz/fuzz/fuzz_rules build/fuzz/artifacts/<file>
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"
install_missing_packages "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"

cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

work="$root/build/fuzz"
mkdir -p "$work/corpus" "$work/artifacts"
echo "== Fuzzing the rules for $seconds s =="
# -max_len 4096: the input format makes million-character lines out of short inputs.
# -timeout 10: one input may take at most 10 s (a million-character line takes milliseconds).
log="$work/fuzz.log"
status=0
"$work/fuzz/fuzz_rules" \
    -max_total_time="$seconds" \
    -dict="$root/fuzz/rules.dict" \
    -max_len=4096 \
    -rss_limit_mb=3072 \
    -timeout=10 \
    -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/" \
    "$work/corpus" "$root/fuzz/corpus" >"$log" 2>&1 || status=$?
grep -E 'INFO: seed corpus|INITED|DONE|^stat::|^Done' "$log" || true
if [ "$status" -ne 0 ]; then
    tail -n 60 "$log" >&2
    echo "fuzz: the target failed (status $status); inputs saved in $work/artifacts/" >&2
    exit "$status"
fi
