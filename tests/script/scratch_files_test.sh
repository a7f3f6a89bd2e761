#!/usr/bin/env bash
# The listing's scratch files FILENAME.XQZ and QZXJJXZQ.KXQ, whose names every copy of the program
# in a folder shares: no copy ever removes a scratch file that another copy made, and a leftover
# that this user may not clear never stops a listing. The second part runs copies as the users
# daemon and nobody, which takes root, or sudo without a password.
set -u
. "$(dirname "$0")/script_lib.sh"
begin "$1"
need_strace

OPEN='"x" ENTER'
LISTED=' ║ALPHA                                                                      ║ █'

# nth_call TRACE CALL LINE: how many CALL lines of TRACE (an strace log of one process) come up to
# and including line number LINE: the `when` of strace's inject that stops the run there.
nth_call() { head -n "$3" "$1" | grep -cE "^[0-9]+ +$2\("; }

# first_line TRACE REGEX: the number of the first line of TRACE that matches REGEX.
first_line() { grep -nE "$2" "$1" | head -1 | cut -d: -f1; }

# ---- a copy that leaves the disk-error screen removes only its own listing ----
# Copy A's read of its listing fails: it lets go of the folder and shows the disk-error screen,
# its FILENAME.XQZ still open. Copy B then takes the folder and makes its own FILENAME.XQZ (in
# place of A's). A's user answers 3 (restart), 2 (end the access, which ends the run) or 4 (quit)
# while B is in the middle of its listing. B lists cleanly, and B's listing is never removed by A.
# Each copy is stopped by strace at the system call where the other one acts: A right after it let
# go of the folder, B right after it wrote its listing (holding the folder).
A_KEYS="FAULT READ 57 1 ONCE $OPEN UNTIL \"DISK ERROR\""
printf '%s\n' "$OPEN SNAP" >"$work/b.keys"

# Where A lets go of the folder: the close of the descriptor it locked the folder with.
fresh counted_b
printf 'x' >ALPHA.PZF
strace -f -y -o "$work/b.trace" -e trace=close "$driver" "$work/b.keys" >/dev/null 2>&1
line=$(first_line "$work/b.trace" 'close\([0-9]+<[^>]*/FILENAME\.XQZ>\)')
[ -n "$line" ] || fail "B made no listing file: $(tail -3 "$work/b.trace")"
b_stop=$(nth_call "$work/b.trace" close "$line")

for answer in 3 2 4; do
    name="disk_error_answer_$answer"
    keys="$A_KEYS \"$answer\""
    [ "$answer" != 3 ] && keys+=" SPACE"  # the end's "Press any key to continue"
    printf '%s\n' "$keys" >"$work/a.keys"

    fresh "counted_$name"
    printf 'x' >ALPHA.PZF
    strace -f -y -o "$work/a.trace" -e trace=close,flock "$driver" "$work/a.keys" >/dev/null 2>&1
    folder=$(grep -oE '^[0-9]+ +flock\([0-9]+<[^>]*/counted_'"$name"'>, LOCK_EX\|LOCK_NB\) = 0' "$work/a.trace" | head -1 |
             sed -E 's/^[0-9]+ +flock\(([0-9]+<[^>]*>).*/\1/')
    [ -n "$folder" ] || { fail "$name: A never held the folder"; continue; }
    locked=$(first_line "$work/a.trace" "flock\\($folder")
    released=$(tail -n +"$locked" "$work/a.trace" | grep -nF "close($folder)" | head -1 | cut -d: -f1)
    [ -n "$released" ] || { fail "$name: A never let go of the folder"; continue; }
    a_stop=$(nth_call "$work/a.trace" close $((locked + released - 1)))

    fresh "$name"
    printf 'x' >ALPHA.PZF
    rm -f "$work/a_stopped.trace" "$work/b_stopped.trace"  # the last case's stops
    strace -f -o "$work/a_stopped.trace" -e trace=close -e "inject=close:signal=SIGSTOP:when=$a_stop" \
        "$driver" "$work/a.keys" >"$work/$name.a.out" 2>"$work/$name.a.err" &
    tracer=$!
    wait_for_stop "$work/a_stopped.trace"
    a_tracer=$tracer a_stopped=$stopped
    [ -f FILENAME.XQZ ] || fail "$name: A's listing is not there while A shows the disk-error screen"

    strace -f -o "$work/b_stopped.trace" -e trace=close -e "inject=close:signal=SIGSTOP:when=$b_stop" \
        "$driver" "$work/b.keys" >"$work/$name.b.out" 2>"$work/$name.b.err" &
    tracer=$!
    wait_for_stop "$work/b_stopped.trace"
    b_tracer=$tracer b_stopped=$stopped
    trap 'kill -CONT "$a_stopped" "$b_stopped" 2>/dev/null; wait; rm -rf "$work"' EXIT
    b_listing=$(stat -c '%d %i' FILENAME.XQZ 2>/dev/null)
    [ -n "$b_listing" ] || fail "$name: B's listing is not there"

    # A answers while B holds the folder, stopped, its listing under the shared name.
    stopped=$a_stopped tracer=$a_tracer
    go_on_after_stop
    a_status=$?
    [ "$(stat -c '%d %i' FILENAME.XQZ 2>/dev/null)" = "$b_listing" ] || fail "$name: A removed B's listing"

    stopped=$b_stopped tracer=$b_tracer
    go_on_after_stop
    b_status=$?
    [ "$a_status" = 0 ] || fail "$name: A ended with status $a_status: $(cat "$work/$name.a.err")"
    [ "$b_status" = 0 ] || fail "$name: B ended with status $b_status: $(cat "$work/$name.b.err")"
    grep -q "DISK ERROR" "$work/$name.b.out" && fail "$name: B showed a disk error"
    [ "$(snap_row "$name.b.out" 1 8)" = "$LISTED" ] || fail "$name: B did not list the files: $(grep -v '^ *$' "$work/$name.b.out" | head -12)"
    # A's listing went when B made its own; B's went at B's end.
    [ "$(ls | tr '\n' ' ')" = "ALPHA.PZF " ] || fail "$name: the folder holds $(ls | tr '\n' ' ')"
done

# ---- another user's leftover in a shared folder never stops a listing ----
# A copy run by daemon is killed (kill -9, by strace) right after it made one of the scratch
# files; the file stays, daemon's. In a folder with the sticky bit (1777) nobody may not remove
# it: a copy run by nobody then lists the folder without the shared names, cleanly, the leftover
# untouched. At 0777 it clears the leftover and lists as usual.
need_other_users
chmod 755 "$work"
printf '%s\n' "$OPEN SNAP" >"$work/list.keys"
chmod 644 "$work/list.keys"
as_user() {  # USER COMMAND...: COMMAND run as USER, without supplementary groups
    local user=$1
    shift
    "${as_root[@]}" setpriv --reuid="$(id -u "$user")" --regid="$(id -g "$user")" --clear-groups "$@"
}
for leftover in FILENAME.XQZ QZXJJXZQ.KXQ; do
    # Where daemon's copy closes the scratch file it made (before it reads or removes it).
    fresh "counted_$leftover"
    printf 'x' >ALPHA.PZF
    "${as_root[@]}" chmod 1777 .
    "${as_root[@]}" strace -u daemon -f -y -o "$work/made.trace" -e trace=close "$driver" "$work/list.keys" >/dev/null 2>&1
    line=$(first_line "$work/made.trace" "close\\([0-9]+<[^>]*/${leftover//./\\.}>\\)")
    [ -n "$line" ] || { fail "daemon's copy made no $leftover"; continue; }
    killed_at=$(nth_call "$work/made.trace" close "$line")
    for folder_mode in 1777 0777; do
        name="left_${leftover}_$folder_mode"
        fresh "$name"
        printf 'x' >ALPHA.PZF
        "${as_root[@]}" chmod "$folder_mode" .
        # (strace ends itself with the signal that killed the copy: the subshell keeps bash's note of it.)
        ("${as_root[@]}" strace -u daemon -f -o /dev/null -e trace=close -e "inject=close:signal=SIGKILL:when=$killed_at" \
            "$driver" "$work/list.keys" >/dev/null 2>&1; :) 2>/dev/null
        [ "$(stat -c %U "$leftover" 2>/dev/null)" = daemon ] || { fail "$name: the killed copy left no $leftover of daemon's"; continue; }
        cp "$leftover" "$work/leftover"
        as_user nobody "$driver" "$work/list.keys" >"$work/$name.out" 2>"$work/$name.err"
        status=$?
        [ "$status" = 0 ] || fail "$name: the run ended with status $status: $(cat "$work/$name.err")"
        grep -q "DISK ERROR" "$work/$name.out" && fail "$name: a disk error was shown"
        [ "$(snap_row "$name.out" 1 8)" = "$LISTED" ] || fail "$name: the files were not listed: $(grep -v '^ *$' "$work/$name.out" | head -12)"
        if [ "$folder_mode" = 1777 ]; then
            cmp -s "$leftover" "$work/leftover" || fail "$name: daemon's $leftover was changed"
            [ "$(ls | tr '\n' ' ')" = "ALPHA.PZF $leftover " ] || fail "$name: the folder holds $(ls | tr '\n' ' ')"
        else
            [ "$(ls | tr '\n' ' ')" = "ALPHA.PZF " ] || fail "$name: the folder holds $(ls | tr '\n' ' ')"
        fi
        "${as_root[@]}" chmod 0755 .
    done
done

finish
