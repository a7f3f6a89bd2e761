#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build tree for a while and prints its executions.
#   run_fuzzers.sh BUILD_DIR SECONDS
# New inputs go to BUILD_DIR/fuzz_corpus/<name>, a crashing input to BUILD_DIR/fuzz_crashes/.
# Fails when any target finds a crash.
set -u
build=$1
seconds=$2
corpus_root=$(cd "$(dirname "$0")" && pwd)/corpus
status=0
mkdir -p "$build/fuzz_crashes"
for fuzzer in "$build"/fuzz_*; do
    [ -x "$fuzzer" ] && [ -f "$fuzzer" ] || continue
    name=${fuzzer##*/fuzz_}
    mkdir -p "$build/fuzz_corpus/$name"
    log="$build/fuzz_$name.log"
    if "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz_crashes/$name-" \
        "$build/fuzz_corpus/$name" "$corpus_root/$name" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz_$name: $runs executions in $seconds s, no crash"
    else
        echo "fuzz_$name: FAILED, see $log"
        grep -E "ERROR|SUMMARY|broken" "$log" | head -5
        status=1
    fi
done
exit $status
