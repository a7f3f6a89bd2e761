#!/usr/bin/env bash
# A copy of the program has CLASS.PZF open; in a shell, the file is copied and the copy moved over
# its name, and another copy opens the new CLASS.PZF and holds it. The first copy's save, which
# finds its file replaced, never writes back over the file the other copy holds: it fails with
# "File already open", naming the file, the entries stay in memory, and leaving asks first. The
# other copy is this script holding the same lock a copy of the program takes; the first copy is
# stopped (strace) as it takes its own hold, while the name is given to the new file.
set -u
. "$(dirname "$0")/script_lib.sh"
. "$(dirname "$0")/good_puzzle_file.sh"
begin "$1"
stop_at_first_failure=1
need_strace

# Puzzle 1 opened, EEL typed on its first line, then the end asked for twice: the first time the
# question is answered N (back to the entries), the second time Y (leave them).
printf '%s\n' '"x" ENTER UNTIL "CLASS" ENTER UNTIL "**Start new puzzle**" ENTER "EEL" ESC "3" SNAP SPACE SNAP "n" SNAP ESC "3" SPACE "y"' >"$work/keys"

# Which of the driver's locks is its hold on CLASS.PZF.
fresh counted
good_file >CLASS.PZF
strace -f -y -o "$work/counted.trace" -e trace=flock "$driver" "$work/keys" >/dev/null 2>&1
found=$(grep -nE '^[0-9]+ +flock\([0-9]+<[^>]*/CLASS\.PZF>' "$work/counted.trace" | head -1)
[ -n "$found" ] || fail "no lock on CLASS.PZF in the trace"
nth=$(head -n "${found%%:*}" "$work/counted.trace" | grep -c "flock(")

fresh replaced
good_file >CLASS.PZF
strace -f -o "$work/stopped.trace" -e trace=flock -e "inject=flock:signal=SIGSTOP:when=$nth" \
    "$driver" "$work/keys" >"$work/replaced.out" 2>"$work/replaced.err" 9<&- &
tracer=$!
wait_for_stop "$work/stopped.trace"
cp CLASS.PZF x
mv -f x CLASS.PZF
cp CLASS.PZF "$work/other.pzf"
exec 9<CLASS.PZF && flock -x -n 9 || fail "cannot hold CLASS.PZF"
go_on_after_stop
status=$?
exec 9<&-

[ "$status" = 0 ] || fail "the first copy ended with status $status: $(cat "$work/replaced.err")"
cmp -s CLASS.PZF "$work/other.pzf" || fail "CLASS.PZF, held by the other copy, was written over"
snap_of() { awk -v k="$1" '/^--- screen/ {s++; next} s==k' "$work/replaced.out"; }
snap_of 1 | grep -q "could not be saved to CLASS.PZF:" || fail "the failed save was not told: $(snap_of 1)"
snap_of 1 | grep -q "File already open." || fail "the cause was not told: $(snap_of 1)"
snap_of 2 | grep -q "Leave without saving them?" || fail "leaving did not ask first: $(snap_of 2)"
# N went back to the entries, EEL still typed on the first line.
expect_row replaced.out 3 5 "║ 1│EEL                 │a pet                                                 ║"
[ "$(ls | tr '\n' ' ')" = "CLASS.PZF " ] || fail "the folder holds $(ls | tr '\n' ' ')"

finish
