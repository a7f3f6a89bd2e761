#!/usr/bin/env bash
# fuzz_test.sh where `setarch --addr-no-randomize` is refused (as a container under the default
# seccomp profile refuses it) and where it works: the fuzzer runs, without the fixed addresses
# where they are refused, and a crashing input fails the test either way. A crash under a working
# setarch is not run a second time without it.
#
#   fuzz_test_runner_test.sh PROBE
#
# PROBE is a fuzz target that crashes on one input only (runner_probe.cpp).
set -u
. "$(dirname "$0")/../support/time_limit.sh"
probe=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The runner beside a seed corpus of its own; the regression inputs are added per case.
mkdir -p "$work/runner/corpus/probe" "$work/runner/regressions/probe" "$work/refusing" "$work/working"
cp "$here/fuzz_test.sh" "$work/runner/"
printf 'a harmless seed\n' >"$work/runner/corpus/probe/seed"

# Two stand-ins for setarch, each noting its calls: one refuses the personality change as seccomp
# does, the other passes on to the command as the real one does.
cat >"$work/refusing/setarch" <<'FAKE'
#!/usr/bin/env bash
echo "setarch $*" >>"$SETARCH_LOG"
echo "setarch: failed to set personality to $1: Operation not permitted" >&2
exit 1
FAKE
cat >"$work/working/setarch" <<'FAKE'
#!/usr/bin/env bash
echo "setarch $*" >>"$SETARCH_LOG"
[ "$2" = --addr-no-randomize ] || exit 2
shift 2
exec "$@"
FAKE
chmod +x "$work/refusing/setarch" "$work/working/setarch"

# run_case SETARCH_DIR: runs the runner with that setarch first on PATH; sets status, log, calls.
run_case() {
    rm -rf "$work/crashes"
    : >"$work/setarch.log"
    PATH="$work/$1:$PATH" SETARCH_LOG="$work/setarch.log" \
        bash "$work/runner/fuzz_test.sh" "$probe" probe 2000 1 "$work/crashes" >"$work/out.log" 2>&1
    status=$?
    calls=$(wc -l <"$work/setarch.log")
}

for setarch in refusing working; do
    rm -f "$work/runner/regressions/probe/"*
    run_case "$setarch"
    [ "$status" = 0 ] || { fail "$setarch setarch, no crashing input: status $status"; tail -5 "$work/out.log"; }
    grep -q "Done 2000 runs" "$work/out.log" || fail "$setarch setarch: the fuzzer did not make its 2000 runs"

    printf 'the input that crashes the runner probe\n' >"$work/runner/regressions/probe/crash"
    run_case "$setarch"
    [ "$status" != 0 ] || fail "$setarch setarch: the crashing input passed"
    ls "$work/crashes"/probe-* >/dev/null 2>&1 || fail "$setarch setarch: no crashing input kept"
    # The check that setarch works, then, with a working one, the fuzzer's one run under it.
    expected_calls=$([ "$setarch" = working ] && echo 2 || echo 1)
    [ "$calls" = "$expected_calls" ] || fail "$setarch setarch was called $calls times, not $expected_calls"
    [ "$(grep -c "ERROR: libFuzzer: deadly signal" "$work/out.log")" = 1 ] || fail "$setarch setarch: the fuzzer did not crash exactly once"
done

[ "$failures" = 0 ] && echo "fuzz_test.sh: passes and fails as it should under a refusing and a working setarch"
exit $((failures > 0))
