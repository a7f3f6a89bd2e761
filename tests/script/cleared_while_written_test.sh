#!/usr/bin/env bash
# A copy of the program whose process number means nothing here (one in another process-number
# namespace, as a copy on another machine sharing the folder is) makes the puzzle to PUZ.TXT; it is
# stopped right after the call that gives its new file beside PUZ.TXT its name (made without one,
# it is linked in), and meanwhile another copy starts in the folder and clears what killed copies
# left there. The writing copy's file never has its name without its lock, so the clearing copy
# leaves it alone, and the writing copy's save goes through: PUZ.TXT holds what the keys make, and
# nothing is left beside it.
# A process-number namespace takes root, or sudo without a password; the writing copy runs in it as
# this user, and the stop is made by strace.
set -u
. "$(dirname "$0")/script_lib.sh"
. "$(dirname "$0")/good_puzzle_file.sh"
begin "$1"
stop_at_first_failure=1

may_act_as_root || skip "a process-number namespace takes root, or sudo without a password"
"${as_root[@]}" unshare -pf --mount-proc true 2>"$work/unshare.err" ||
    skip "no process-number namespace can be made here: $(cat "$work/unshare.err")"
need_strace
# The run in the namespace is started by root: as every run started as another user, it takes the
# driver from a copy that all users reach, wherever the build tree lies.
reachable_by_all "$driver" || exit 1
driver=$reachable

MAKE='"x" ENTER UNTIL "CLASS" ENTER UNTIL "**Start new puzzle**" ENTER F5 F3 UNTIL "Send to..." "3" ENTER "puz" ENTER ESC "3"'
printf '%s\n' "$MAKE" >"$work/make.keys"

# What the keys make with no other copy about.
fresh own
good_file >CLASS.PZF
run own "$MAKE"
[ -f PUZ.TXT ] || fail "own: no PUZ.TXT was made"
cp PUZ.TXT "$work/made.txt"

# The writing copy runs as process number $inner of a namespace of its own: the number of a process
# of ours that has ended, so none runs under it here and the clearing copy takes the writer for a
# killed copy (as it would a copy on another machine).
(exit 0) &
inner=$!
wait "$inner"

# write_in_namespace TRACE [INJECTION]: the driver making the puzzle in the current folder, as this
# user and as process $inner of a new namespace, its opens and links traced into TRACE (with
# strace's -e inject, if given). The trace names the processes by their numbers here.
write_in_namespace() {
    "${as_root[@]}" env ASAN_OPTIONS="${ASAN_OPTIONS:-}" strace -f -o "$1" -e trace=openat,linkat ${2:+-e "inject=$2"} \
        unshare -pf --mount-proc sh -c 'echo $(($1 - 1)) >/proc/sys/kernel/ns_last_pid &&
            setpriv --reuid="$2" --regid="$3" --init-groups "$4" "$5"; exit $?' \
        sh "$inner" "$(id -u)" "$(id -g)" "$driver" "$work/make.keys" >/dev/null
}

# The run once without a stop: the call that gives the new file made without a name beside PUZ.TXT
# its name, counted among the links of the driver's process.
fresh counted
good_file >CLASS.PZF
write_in_namespace "$work/counted.trace" || fail "the run in a namespace of its own failed"
! grep -q "O_TMPFILE.* = -1" "$work/counted.trace" ||
    skip "this file system makes no unnamed files, and a file made under its name is without its lock for a moment"
naming=$(grep -nE "linkat\(.*\"[^\"]*PUZ\.TXT\.~$inner-[0-9]+\".* = 0\$" "$work/counted.trace" | head -1)
[ -n "$naming" ] || fail "no file beside PUZ.TXT linked in as process $inner in the trace"
line=${naming%%:*}
writer=$(sed -n "${line}p" "$work/counted.trace" | cut -d' ' -f1)
nth=$(head -n "$line" "$work/counted.trace" | grep -c "^$writer \+linkat(")

# The same run, stopped (SIGSTOP) as that link returns.
fresh raced
good_file >CLASS.PZF
write_in_namespace "$work/raced.trace" "linkat:signal=SIGSTOP:when=$nth" &
tracer=$!
wait_for_stop "$work/raced.trace"
# The new file is named beside PUZ.TXT now, and held locked.
named=0
for file in PUZ.TXT.~*; do
    [ -e "$file" ] || continue
    named=$((named + 1))
    flock -n -E 99 "$file" true
    [ $? = 99 ] || fail "$file is there without its lock"
done
[ "$named" = 1 ] || fail "$named files are named beside PUZ.TXT at the stop: $(ls | tr '\n' ' ')"
run clearing 'SNAP'
[ "$(status_of clearing)" = 0 ] || fail "the clearing copy ended with status $(status_of clearing): $(errors_of clearing)"
go_on_after_stop
status=$?
[ "$status" = 0 ] || fail "the writing copy ended with status $status"
cmp -s PUZ.TXT "$work/made.txt" || fail "PUZ.TXT is not what the keys make: the folder holds $(ls | tr '\n' ' ')"
[ "$(ls | tr '\n' ' ')" = "CLASS.PZF PUZ.TXT " ] || fail "the folder holds $(ls | tr '\n' ' ')"

finish
