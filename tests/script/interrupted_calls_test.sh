#!/usr/bin/env bash
# A call of the file layer that a signal interrupts (EINTR, injected by strace) is made again, and
# the run ends as it does without the signal, with the same files: the open that makes the new
# version of PUZ.TXT without a name, the write of its bytes, its sync, and the positioned write of a
# part of the puzzle file. For each, a run without the fault finds which call of the driver's it
# is; the run with the fault must fail that call, make it again and go on. (A file made without a
# name keeps the name "#INODE (deleted)" in the trace, even once it is linked in.)
set -u
. "$(dirname "$0")/script_lib.sh"
. "$(dirname "$0")/good_puzzle_file.sh"
begin "$1"
need_strace

printf '%s\n' '"x" ENTER UNTIL "CLASS" ENTER UNTIL "**Start new puzzle**" ENTER F5 F3 UNTIL "Send to..." "3" ENTER "puz" ENTER ESC "3"' >"$work/keys"

# run_traced NAME CALL [INJECTION]: in a new folder NAME holding the puzzle file and an old PUZ.TXT,
# the driver with its calls CALL traced into $work/NAME.trace, the files of descriptors named (-y).
run_traced() {
    fresh "$1"
    good_file >CLASS.PZF
    printf 'OLD\r\n' >PUZ.TXT
    strace -f -y -o "$work/$1.trace" -e trace="$2" ${3:+-e "inject=$3"} "$driver" "$work/keys" >"$work/$1.out" 2>"$work/$1.err"
    echo $? >"$work/$1.status"
}

# The files the keys make when nothing interrupts them.
run_traced plain openat
[ "$(status_of plain)" = 0 ] || fail "the run ended with status $(status_of plain): $(errors_of plain)"
grep -q CAT PUZ.TXT || fail "PUZ.TXT was not made: $(head -c 40 PUZ.TXT | od -c | head -2)"
cp PUZ.TXT "$work/made.txt"
cp CLASS.PZF "$work/made.pzf"

while read -r call pattern; do
    name="${call}_interrupted"
    if [ "$call" = openat ] && grep -q 'O_TMPFILE.* = -1' "$work/plain.trace"; then
        echo "this file system makes no unnamed files: no interrupted open of one"
        continue
    fi
    # Which call of the driver's process it is, the first that matches.
    run_traced "${call}_counted" "$call"
    found=$(grep -nE "^[0-9]+ +$call\(.*$pattern" "$work/${call}_counted.trace" | head -1)
    [ -n "$found" ] || { fail "$call: no call [$pattern] in the trace"; continue; }
    line=${found%%:*}
    process=$(sed -n "${line}p" "$work/${call}_counted.trace" | cut -d' ' -f1)
    nth=$(head -n "$line" "$work/${call}_counted.trace" | grep -c "^$process \+$call(")

    run_traced "$name" "$call" "$call:error=EINTR:when=$nth"
    [ "$(status_of "$name")" = 0 ] || fail "$name: the run ended with status $(status_of "$name"): $(errors_of "$name")"
    cmp -s PUZ.TXT "$work/made.txt" || fail "$name: PUZ.TXT is not what the keys make: $(head -c 40 PUZ.TXT | od -c | head -2)"
    cmp -s CLASS.PZF "$work/made.pzf" || fail "$name: CLASS.PZF is not what the keys make"
    [ "$(ls | tr '\n' ' ')" = "CLASS.PZF PUZ.TXT " ] || fail "$name: the folder holds $(ls | tr '\n' ' ')"
    # The interrupted call, then the same call again, which goes through.
    mapfile -t made < <(grep -E "^[0-9]+ +$call\(.*$pattern" "$work/$name.trace" | head -2)
    [[ "${made[0]:-}" == *" = -1 EINTR"* ]] && [[ "${made[1]:-}" != *" = -1 "* ]] ||
        fail "$name: the call was not made again after the interruption: $(printf '[%s] ' "${made[@]}")"
done <<'CASES'
openat O_TMPFILE
write [0-9]+<[^>]*/(#[0-9]+>\(deleted\)|PUZ\.TXT\.~[0-9]+-[0-9]+>)
fsync [0-9]+<[^>]*/(#[0-9]+>\(deleted\)|PUZ\.TXT\.~[0-9]+-[0-9]+>)
pwrite64 CLASS\.PZF>
CASES

finish
