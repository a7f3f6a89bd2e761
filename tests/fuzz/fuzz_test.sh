#!/usr/bin/env bash
# One fuzz target as a ctest test, the same on every run and every machine: its committed seed
# corpus and its regression inputs (every input that once made it fail), then a fixed number of
# runs from a fixed seed. Nothing is remembered between runs: new inputs are not kept, and the
# seeds are handed over in one sorted list, so that no directory order can change the path taken.
# The fuzzer runs without address randomisation: comparisons of pointers feed its choices, and at
# random addresses the same seed took other paths from run to run. Where the system refuses to turn
# it off (a container under the default seccomp profile refuses the personality change), the same
# seed and number of runs go ahead with it: the inputs tried may then differ from run to run, but a
# crash still fails the test.
#
#   fuzz_test.sh FUZZER NAME RUNS SEED CRASH_DIR
#
# A failing input lands in CRASH_DIR/NAME-*; kept under tests/fuzz/regressions/NAME/ it is replayed
# by every later run.
set -u
# The fuzzer reads no terminal.
exec </dev/null
fuzzer=$1 name=$2 runs=$3 seed=$4 crashes=$5
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$crashes"
inputs=$(find "$here/corpus/$name" "$here/regressions/$name" -type f 2>/dev/null | LC_ALL=C sort | paste -sd, -)
[ -n "$inputs" ] || { echo "no seed inputs for $name"; exit 1; }
# Only a setarch that cannot run even `true` is passed over: a fuzzer that fails under a working
# one fails the test.
fixed_addresses=(setarch "$(uname -m)" --addr-no-randomize)
if ! "${fixed_addresses[@]}" true 2>/dev/null; then
    echo "address randomisation cannot be turned off here; the fuzzer runs with it"
    fixed_addresses=()
fi
exec "${fixed_addresses[@]}" "$fuzzer" -seed="$seed" -runs="$runs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$crashes/$name-" -seed_inputs="$inputs"
