#!/usr/bin/env bash
# The random-key soak: long seeded key sequences (key_generator.awk, weighted towards the keys each
# screen uses) through the whole program over a folder of real puzzle files. Every sequence ends
# with a request to end from outside (the window closed), the way out that must always save.
# After each one: every puzzle file reads back whole (a count of 0 to 60 whose records are all
# there), the puzzle whose entries were in memory holds exactly those entries in its file, and
# nothing else in the folder was created or removed (only new puzzle files, the maker's .TXT and
# .HTM output and the user's grid maps, USERMAPS.DAT, may appear; the scratch files are gone).
# A failing sequence's script is kept beside the driver, in soak-failed/, to be run again.
#
#   soak_keys_test.sh DRIVER [SEQUENCES KEYS_PER_SEQUENCE FIRST_SEED]
#
# Prints the number of keys driven. `make soak` runs it for a million keys and more.
set -u
. "$(dirname "$0")/../support/time_limit.sh"
driver=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
sequences=${2:-6}
keys=${3:-1500}
first_seed=${4:-1000}
generator="$(cd "$(dirname "$0")" && pwd)/key_generator.awk"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export LC_ALL=C
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:exitcode=86}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:exitcode=87}

. "$(dirname "$0")/good_puzzle_file.sh"  # record and good_file

# Keys in a script: each character of a quoted text, each key name; WAIT, UNTIL and SNAP are none.
count_keys() {
    awk '{
        line = $0
        while (length(line) > 0) {
            if (match(line, /^[ \t]+/)) { line = substr(line, RLENGTH + 1); continue }
            if (substr(line, 1, 1) == "\"") {
                rest = substr(line, 2); n = 0
                while (length(rest) > 0 && substr(rest, 1, 1) != "\"") {
                    if (substr(rest, 1, 1) == "\\") rest = substr(rest, 2)
                    rest = substr(rest, 2); n++
                }
                keys += n; line = substr(rest, 2); continue
            }
            match(line, /^[^ \t]+/); token = substr(line, 1, RLENGTH); line = substr(line, RLENGTH + 1)
            if (token == "WAIT" || token == "UNTIL") { skip = 1; continue }
            if (skip) { skip = 0; continue }
            if (token != "SNAP" && token != "ATTRS" && token != "CLOSE") keys++
        }
    } END { print keys + 0 }' "$1"
}

# check_files: every puzzle file whole.
check_files() {
    local f size count
    for f in *.PZF; do
        [ -f "$f" ] || continue
        size=$(stat -c %s "$f")
        [ "$size" -ge 3496 ] || { fail "$1: $f is only $size bytes"; continue; }
        count=$(od -An -tu2 -N2 "$f" | tr -d ' ')
        [ "$count" -le 60 ] || { fail "$1: $f counts $count puzzles"; continue; }
        [ "$size" -ge $(((60 * count + 46) * 76)) ] || fail "$1: $f counts $count puzzles but is $size bytes"
    done
}

# check_entries WHAT ENTRIES: the puzzle in memory at the end is the one in its file (the 74 bytes
# of hidden word and clue of each of its 60 word records).
check_entries() {
    local name puzzle reports
    { read -r name; read -r puzzle; read -r reports; } <"$2"
    [ "${reports:-0}" = 0 ] || fail "$1: $reports puzzle-file failures reported"
    [ "${puzzle:-0}" != 0 ] || return 0
    [ -f "$name.PZF" ] || { fail "$1: $name.PZF is gone"; return; }
    dd if="$name.PZF" bs=76 skip=$((60 * puzzle - 14)) count=60 2>/dev/null | od -An -v -tx1 -w76 | cut -c1-222 >"$work/stored"
    tail -n +4 "$2" | head -c $((60 * 75)) | od -An -v -tx1 -w75 | cut -c1-222 >"$work/memory"
    cmp -s "$work/stored" "$work/memory" || fail "$1: puzzle $puzzle of $name.PZF is not what was in memory"
}

# check_user_maps: a USERMAPS.DAT that a grid-map save created is whole: its 100-byte records, at
# least the 15 of a new file.
check_user_maps() {
    [ -f USERMAPS.DAT ] || return 0
    local size
    size=$(stat -c %s USERMAPS.DAT)
    [ $((size % 100)) -eq 0 ] && [ "$size" -ge 1500 ] || fail "$1: USERMAPS.DAT is $size bytes"
}

listing() { find . -mindepth 1 | sort; }

kept_dir=$(dirname "$driver")/soak-failed

total_keys=0
start=$(date +%s)
for ((seed = first_seed; seed < first_seed + sequences; seed++)); do
    dir="$work/run-$seed"
    mkdir -p "$dir" "$work/pages"
    cd "$dir" || exit 1
    good_file >CLASS.PZF
    good_file >ZOO.PZF
    listing >"$work/before"
    awk -v seed="$seed" -v keys="$keys" -v start=list -f "$generator" >"$work/script.txt"
    echo CLOSE >>"$work/script.txt"
    total_keys=$((total_keys + $(count_keys "$work/script.txt")))
    timeout 600 "$driver" --entries "$work/entries" --printer "$work/pages" "$work/script.txt" \
        >/dev/null 2>"$work/err"
    status=$?
    what="seed $seed"
    failures_before=$failures
    if [ $status -ne 0 ]; then
        fail "$what: status $status"
        head -20 "$work/err"
    elif grep -qE 'Sanitizer|runtime error:' "$work/err"; then
        fail "$what: sanitizer report"
        head -20 "$work/err"
    else
        check_files "$what"
        check_entries "$what" "$work/entries"
        check_user_maps "$what"
        listing >"$work/after"
        comm -23 "$work/before" "$work/after" | sed "s/^/FAIL: $what: removed /" | grep . && failures=$((failures + 1))
        comm -13 "$work/before" "$work/after" | grep -vE '^\./([^/]+\.(PZF|TXT|HTM)|USERMAPS\.DAT)$' |
            sed "s/^/FAIL: $what: created /" | grep . && failures=$((failures + 1))
    fi
    if [ $failures -ne "$failures_before" ]; then
        mkdir -p "$kept_dir" && cp "$work/script.txt" "$kept_dir/seed-$seed.txt" &&
            echo "script kept in $kept_dir/seed-$seed.txt"
    fi
    cd "$work" && rm -rf "$dir" "$work/pages"
done
echo "soak: $sequences sequences, $total_keys keys in $(($(date +%s) - start)) s"
[ $failures -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "1 passed, 0 failed"
