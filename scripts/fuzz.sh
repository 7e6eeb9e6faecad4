#!/usr/bin/env bash
# Builds the engine's libFuzzer targets with clang, under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs both at once for SECONDS each (default 60).
# The seeds are written anew from the key table into build/fuzz/seeds/; new
# inputs go to a working corpus in build/fuzz/corpus/. Exits non-zero if either
# target fails an input; that input is saved in build/fuzz/findings/. JOBS sets
# the number of parallel build jobs.
set -euo pipefail
# Says which step stopped the script; set -e alone stops it without a word.
trap 'echo "${0##*/}: stopped: \"$BASH_COMMAND\" failed (line $LINENO)" >&2' ERR
cd "$(dirname "$0")/.."
source scripts/packages.sh

seconds=${1:-60}
# The unversioned clang: Debian 12 makes it clang 14, Debian 13 clang 19.
install_packages "${BUILD_PACKAGES[@]}" clang libclang-rt-dev

cmake --preset fuzz --log-level=WARNING >/dev/null
cmake --build --preset fuzz -j "${JOBS:-$(nproc)}" -- --quiet
rm -rf build/fuzz/seeds
build/fuzz/tests/fuzz/write_seeds build/fuzz/seeds

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p build/fuzz/findings
targets=(text_to_number_fuzzer calculator_fuzzer)
pids=()
for target in "${targets[@]}"; do
    mkdir -p "build/fuzz/corpus/$target"
    echo "== $target for $seconds s, log in build/fuzz/$target.log"
    "build/fuzz/tests/fuzz/$target" "build/fuzz/corpus/$target" "build/fuzz/seeds/$target" \
        -max_total_time="$seconds" -artifact_prefix="build/fuzz/findings/$target-" \
        >"build/fuzz/$target.log" 2>&1 &
    pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    log=build/fuzz/$target.log
    if wait "${pids[$i]}"; then
        echo "== $target: $(grep -E '^Done [0-9]+ runs' "$log" || echo 'no summary')"
    else
        status=1
        echo "== $target FAILED (full log: $log):"
        grep -E -m 6 "runtime error|ERROR: |^$target: |^SUMMARY" "$log" || true
        grep -E 'Test unit written to' "$log" | sed 's/.*written to /finding: /' | sort -u || true
    fi
done
exit $status
