#!/usr/bin/env bash
# `skipped_tests.sh RESULTS...`: the tests that ctest ran as skipped in each results file (ctest's
# --output-junit, one a build tree), each with the reason it gave: the lines of a script's "SKIP:"
# or "SKIPPED:", or the message under GoogleTest's "Skipped". `make test` ends with this list, so
# that what could not run here is seen, not counted as passed.
set -u
export LC_ALL=C
total=0
all=""
for results in "$@"; do
    [ -f "$results" ] || continue
    listed=$(awk -v tree="$(basename "$(dirname "$results")")" '
        function unescape(s) {
            gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&apos;/, "'"'"'", s)
            gsub(/&amp;/, "\\&", s); return s
        }
        /<testcase / {
            skipped = ($0 ~ /status="notrun"/)
            name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name)
            reasons = ""; after_gtest_skip = 0; in_output = 0
        }
        skipped && /<system-out>/ { in_output = 1; sub(/.*<system-out>/, "") }
        skipped && in_output {
            line = $0; closing = sub(/<\/system-out>.*/, "", line); line = unescape(line)
            if (after_gtest_skip && line !~ /^\[/) reasons = reasons "\n    " line
            else if (line ~ /^(SKIP|SKIPPED): /) reasons = reasons "\n    " line
            after_gtest_skip = (line ~ /: Skipped$/) || (after_gtest_skip && line !~ /^\[/)
            if (closing) in_output = 0
        }
        skipped && /<\/testcase>/ {
            print "  " name " (" tree ")" (reasons == "" ? "\n    (it gave no reason)" : reasons)
            skipped = 0
        }' "$results")
    [ -n "$listed" ] || continue
    all+="$listed"$'\n'
    total=$((total + $(grep -c '^  [^ ]' <<<"$listed")))
done
case $total in
    0) echo "No test was skipped." ;;
    1) printf 'One test was skipped, as it could not run here:\n%s' "$all" ;;
    *) printf '%s tests were skipped, as they could not run here:\n%s' "$total" "$all" ;;
esac
