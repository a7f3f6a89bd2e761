#!/usr/bin/env bash
# T1's program has CLASS.PZF (T1's, for T1 alone) open when another file takes its name; the save
# writes the open copy back, and what it holds never goes into a file that gives anyone access the
# open copy did not give:
# - own_output: T2, of the same class group, moves T1's own output PUZ.TXT (readable by all) over
#   CLASS.PZF: the puzzle file comes back for T1 alone, not with the bits of PUZ.TXT;
# - others_file: T2 removes CLASS.PZF and puts a file of its own there, which all may read and
#   write: a file of T1's own, for T1 alone, takes its place; nothing goes into T2's file;
# - others_file_sticky: the same in a class folder with the sticky bit, where T1 may not replace
#   T2's file: the save is refused with its cause, T2's file is left as it is, and the entries stay
#   in memory (leaving asks first).
# T1's program is stopped (strace) as it takes its hold on CLASS.PZF, just after opening it, while
# the name is given to the other file.
set -u
. "$(dirname "$0")/script_lib.sh"
. "$(dirname "$0")/good_puzzle_file.sh"
. "$(dirname "$0")/class_users.sh"
begin "$1"
need_strace
class_users

# Puzzle 1 opened, SECRETNEW typed on its first line and saved on the way out; should the save fail,
# the end is asked for twice: the first time the question is answered N (back to the entries), the
# second time Y (leave them).
printf '%s\n' '"x" ENTER UNTIL "CLASS" ENTER UNTIL "**Start new puzzle**" ENTER "SECRETNEW" ESC "3" SNAP SPACE SNAP "n" SNAP ESC "3" SPACE "y"' >"$work/keys"
chmod 644 "$work/keys"

put_own_output() { as_t2 mv -f PUZ.TXT CLASS.PZF; }
put_others_file() { as_t2 sh -c 'rm -f CLASS.PZF && printf "T2 FILE\r\n" >CLASS.PZF && chmod 666 CLASS.PZF'; }
# T2 may not remove T1's file under the sticky bit: the class folder's owner does it for the case.
put_others_file_sticky() {
    "${as_root[@]}" rm -f CLASS.PZF
    as_t2 sh -c 'printf "T2 FILE\r\n" >CLASS.PZF && chmod 666 CLASS.PZF'
}

# case: name, folder mode, whether the save goes through
cases=("own_output 2775 saved" "others_file 2775 saved" "others_file_sticky 3775 refused")
for c in "${cases[@]}"; do
    read -r name mode outcome <<<"$c"
    class_folder "$name"
    "${as_root[@]}" chmod "$mode" .
    good_file | as_t1_file CLASS.PZF 600
    printf 'A PUZZLE PAGE\r\n' | as_t1_file PUZ.TXT 644
    stopped_at flock "$PWD/CLASS.PZF" "$work/$name.trace" "$work/keys" || continue
    "put_$name"
    still_stopped || fail "$name: T1's program went on before the name was given to the other file"
    as_root_cat CLASS.PZF >"$work/$name.other"
    go_on
    status=$?
    [ "$status" = 0 ] || fail "$name: T1's program ended with status $status: $(cat "$work/$name.trace.err")"
    snaps="$work/$name.trace.out"
    if [ "$outcome" = saved ]; then
        as_root_cat CLASS.PZF | grep -q SECRETNEW || fail "$name: the save did not go into CLASS.PZF: $(head -40 "$snaps")"
        access=$(stat -c '%U %a' CLASS.PZF)
        [ "$access" = "daemon 600" ] || fail "$name: CLASS.PZF is $access, not T1's for T1 alone as the open copy was"
        readers=$(others_may_read CLASS.PZF)
        [ -z "$readers" ] || fail "$name: CLASS.PZF, holding what only T1 could read, may be read by $readers"
    else
        as_root_cat CLASS.PZF | cmp -s - "$work/$name.other" || fail "$name: T2's file was written: $(as_root_cat CLASS.PZF | od -c | head -3)"
        [ "$(stat -c '%U %a' CLASS.PZF)" = "nobody 666" ] || fail "$name: CLASS.PZF is $(stat -c '%U %a' CLASS.PZF)"
        snap_of() { awk -v k="$1" '/^--- screen/ {s++; next} s==k' "$snaps"; }
        snap_of 1 | grep -q "could not be saved to CLASS.PZF:" || fail "$name: the failed save was not told: $(snap_of 1)"
        snap_of 1 | grep -q "Permission denied." || fail "$name: the cause was not told: $(snap_of 1)"
        snap_of 2 | grep -q "Leave without saving them?" || fail "$name: leaving did not ask first: $(snap_of 2)"
        snap_of 3 | grep -q "SECRETNEW" || fail "$name: the entries did not stay: $(snap_of 3)"
        [ "$(ls | tr '\n' ' ')" = "CLASS.PZF PUZ.TXT " ] || fail "$name: the folder holds $(ls | tr '\n' ' ')"
    fi
done

finish
