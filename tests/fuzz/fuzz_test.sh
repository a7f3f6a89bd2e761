#!/usr/bin/env bash
# One fuzz target as a ctest test, the same on every run and every machine: its committed seed
# corpus and its regression inputs (every input that once made it fail), then a fixed number of
# runs from a fixed seed. Nothing is remembered between runs: new inputs are not kept, and the
# seeds are handed over in one sorted list, so that no directory order can change the path taken.
# The fuzzer runs without address randomisation: comparisons of pointers feed its choices, and at
# random addresses the same seed took other paths from run to run.
#
#   fuzz_test.sh FUZZER NAME RUNS SEED CRASH_DIR
#
# A failing input lands in CRASH_DIR/NAME-*; kept under tests/fuzz/regressions/NAME/ it is replayed
# by every later run.
set -u
fuzzer=$1 name=$2 runs=$3 seed=$4 crashes=$5
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$crashes"
inputs=$(find "$here/corpus/$name" "$here/regressions/$name" -type f 2>/dev/null | LC_ALL=C sort | paste -sd, -)
[ -n "$inputs" ] || { echo "no seed inputs for $name"; exit 1; }
exec setarch "$(uname -m)" --addr-no-randomize "$fuzzer" -seed="$seed" -runs="$runs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$crashes/$name-" -seed_inputs="$inputs"
