#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UBSan) and fuzzes each in turn: the
# rules, then the exercise file's loader.
# Usage: scripts/fuzz.sh [SECONDS]   (each target's time, default 60; the test command runs the
#                                     default)
#
# Each starts from its committed seeds (fuzz/corpus/; fuzz/exercise-seeds/ and the heart's
# exercise file) plus what earlier runs found (kept in build/fuzz/corpus/ and
# build/fuzz/exercise-corpus/, never committed). A broken invariant, a crash, a leak or a hang
# stops the run with a non-zero status and saves the input into build/fuzz/artifacts/; replay it
# with the target that found it, e.g.
#   build/fuzz/fuzz/fuzz_rules build/fuzz/artifacts/<file>
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=prerequisites.sh
source "$root/scripts/prerequisites.sh"
install_build_dependencies nocheck
install_missing_packages "${FUZZ_PACKAGES[@]}"

cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

work="$root/build/fuzz"
mkdir -p "$work/corpus" "$work/exercise-corpus" "$work/artifacts"

# fuzz TARGET WHAT CORPUS LIBFUZZER_OPTIONS... -- SEED_FOLDERS...
# New inputs go into CORPUS, libFuzzer's first folder; the seed folders are only read.
fuzz() {
    local target="$1" what="$2" corpus="$3"
    shift 3
    local options=()
    while [ "$1" != "--" ]; do
        options+=("$1")
        shift
    done
    shift
    echo "== Fuzzing $what for $seconds s =="
    local log="$work/$target.log"
    local status=0
    "$work/fuzz/$target" \
        -max_total_time="$seconds" \
        -rss_limit_mb=3072 \
        -timeout=10 \
        -print_final_stats=1 \
        -artifact_prefix="$work/artifacts/$target-" \
        "${options[@]}" "$corpus" "$@" >"$log" 2>&1 || status=$?
    grep -E 'INFO: seed corpus|INITED|DONE|^stat::|^Done' "$log" || true
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$log" >&2
        echo "fuzz: $target failed (status $status); inputs saved in $work/artifacts/" >&2
        exit "$status"
    fi
}

# -max_len 4096: the input format makes million-character lines out of short inputs.
# -timeout 10: one input may take at most 10 s (a million-character line takes milliseconds).
fuzz fuzz_rules "the rules" "$work/corpus" \
    -dict="$root/fuzz/rules.dict" -max_len=4096 -- "$root/fuzz/corpus"
# -max_len 16384: twice the heart's file, whose folder holds seeds too.
fuzz fuzz_exercise_file "the exercise file's loader" "$work/exercise-corpus" \
    -dict="$root/fuzz/exercise.dict" -max_len=16384 -- \
    "$root/fuzz/exercise-seeds" "$root/exercises/coeur"
