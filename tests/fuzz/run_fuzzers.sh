#!/usr/bin/env bash
# `make fuzz`: every fuzz target of a fuzz build tree explores for a while from a fresh seed, and
# prints its executions.
#   run_fuzzers.sh BUILD_DIR SECONDS
# Each target starts from its grown corpus BUILD_DIR/fuzz_corpus/<name> (new inputs go there), the
# committed seed corpus and the regression inputs. A crashing input is kept as a regression input
# in tests/fuzz/regressions/<name>/, which every ctest run replays from then on; mend the reader
# and give the case a regular test too. Fails when any target finds a crash.
set -u
build=$1
seconds=$2
fuzz_dir=$(cd "$(dirname "$0")" && pwd)
status=0
for fuzzer in "$build"/fuzz_*; do
    [ -x "$fuzzer" ] && [ -f "$fuzzer" ] || continue
    name=${fuzzer##*/fuzz_}
    crashes="$build/fuzz_crashes/$name"
    rm -rf "$crashes"
    mkdir -p "$build/fuzz_corpus/$name" "$crashes" "$fuzz_dir/regressions/$name"
    log="$build/fuzz_$name.log"
    if "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$crashes/" \
        "$build/fuzz_corpus/$name" "$fuzz_dir/corpus/$name" "$fuzz_dir/regressions/$name" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz_$name: $runs executions in $seconds s, no crash"
    else
        echo "fuzz_$name: FAILED, see $log"
        grep -E "ERROR|SUMMARY|broken" "$log" | head -5
        for input in "$crashes"/*; do
            [ -f "$input" ] || continue
            cp "$input" "$fuzz_dir/regressions/$name/" &&
                echo "  kept as a regression input: tests/fuzz/regressions/$name/${input##*/}"
        done
        status=1
    fi
done
exit $status
