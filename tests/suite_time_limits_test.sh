#!/usr/bin/env bash
# `suite_time_limits_test.sh CTEST BUILD_DIR LONGEST`: every test that ctest lists in BUILD_DIR has
# a time limit of at most LONGEST seconds and a way of being shown as skipped (an exit status, or
# GoogleTest's skip line): no test waits for ever, and none that cannot run here passes for one
# that ran.
set -u
. "$(dirname "$0")/support/time_limit.sh"
ctest=$1 build_dir=$2 longest=$3

listing=$("$ctest" --show-only=json-v1 --test-dir "$build_dir") || { echo "FAIL: ctest could not list the tests"; exit 1; }
count=$(jq '.tests | length' <<<"$listing")
[ "$count" -gt 0 ] || { echo "FAIL: ctest lists no tests"; exit 1; }
faults=$(jq -r --argjson longest "$longest" '
    .tests[]
    | (.properties // []) as $properties
    | ($properties | map(select(.name == "TIMEOUT")) | first | .value) as $limit
    | ($properties | any(.name == "SKIP_RETURN_CODE" or .name == "SKIP_REGULAR_EXPRESSION")) as $skip_shown
    | (if $limit == null or $limit <= 0 or $limit > $longest
       then "\(.name): time limit \($limit // "none") is not between 1 and \($longest) s" else empty end),
      (if $skip_shown then empty
       else "\(.name): no skip status or skip line, so a skip would count as passed" end)' <<<"$listing")
if [ -n "$faults" ]; then
    echo "FAIL: tests that may wait for ever or hide a skip:"
    echo "$faults"
    exit 1
fi
echo "$count tests, each with a time limit of at most $longest s and a skip status or line"
echo "1 passed, 0 failed"
