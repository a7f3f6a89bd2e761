#!/usr/bin/env bash
# A new version of an output file is the old file to everyone but for its bytes from the moment it
# has a name, so nobody can open it in a way the old file would not let them and keep reading what
# goes in. PUZ.TXT and PUZ.HTM of the user daemon, mode 0600 with an ACL that lets the user bin read
# them, are made anew as root; the writer is stopped (strace) right after the new file beside the
# old one takes its name, and then the named file has the old file's owner, group, bits and ACL,
# and the user nobody cannot open it. Where the file system makes no unnamed files (the file made
# unnamed refused here), the new file is made under its name for the writer alone: stopped right
# after it is made and locked, nobody cannot open it either. Each save then goes through, the file
# as it was to everyone. Run as a user, the steps that take root go through sudo without a password.
set -u
. "$(dirname "$0")/script_lib.sh"
. "$(dirname "$0")/good_puzzle_file.sh"
begin "$1"
stop_at_first_failure=1

need_other_users
getent passwd bin >/dev/null || skip "the user bin is needed"
command -v setfacl >/dev/null && command -v getfacl >/dev/null ||
    fail "setfacl and getfacl are not installed (make test installs acl with the test packages)"
need_strace

# Owner, group, bits and ACL, as one line.
access_of() { printf '%s %s' "$(stat -c '%U %G %a' "$1")" "$(getfacl -cp "$1" 2>/dev/null | tr '\n' ' ')"; }
opened_by_nobody() { "${as_root[@]}" setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups cat "$1" >/dev/null 2>&1; }

# keys_to EXT: the puzzle made to PUZ.EXT (text file or web page), then the end.
keys_to() {
    local choice=3
    [ "$1" = HTM ] && choice=4
    printf '%s\n' "\"x\" ENTER UNTIL \"CLASS\" ENTER UNTIL \"**Start new puzzle**\" ENTER F5 F3 UNTIL \"Send to...\" \"$choice\" ENTER \"puz\" ENTER ESC \"3\"" >"$work/keys"
}

# old_file FOLDER EXT: the folder $work/FOLDER with the puzzle file and daemon's PUZ.EXT, read by bin.
old_file() {
    fresh "$1"
    chmod 755 .
    good_file >CLASS.PZF
    printf 'OLD\r\n' >"PUZ.$2"
    "${as_root[@]}" chown daemon:daemon "PUZ.$2"
    "${as_root[@]}" chmod 600 "PUZ.$2"
    "${as_root[@]}" setfacl -m u:bin:r "PUZ.$2" 2>"$work/setfacl.err" || skip "no ACLs on this file system: $(cat "$work/setfacl.err")"
    old_access=$(access_of "PUZ.$2")
}

# traced_as_root TRACE STRACE_OPTIONS...: the driver run on the keys as root, traced into TRACE by
# strace with those options.
traced_as_root() {
    local trace=$1
    shift
    "${as_root[@]}" env ASAN_OPTIONS="${ASAN_OPTIONS:-}" strace -f -o "$trace" "$@" "$driver" "$work/keys"
}

# run_stopped NAME INJECTIONS...: the driver traced with those injections, one of which stops it;
# returns once it is stopped (wait_for_stop). The writer is root's, which only root may let go on,
# also when the script ends before go_on.
run_stopped() {
    local name=$1
    shift
    local injections=()
    for injection in "$@"; do injections+=(-e "inject=$injection"); done
    traced_as_root "$work/$name.trace" -e trace=openat,linkat,flock "${injections[@]}" >"$work/$name.out" 2>"$work/$name.err" &
    tracer=$!
    wait_for_stop "$work/$name.trace"
    trap '"${as_root[@]}" kill -CONT "$stopped" 2>/dev/null; wait; rm -rf "$work"' EXIT
}

# go_on NAME EXT: the stopped writer goes on (as go_on_after_stop, its signal sent as root); its
# save went through, PUZ.EXT as it was to everyone.
go_on() {
    "${as_root[@]}" kill -CONT "$stopped"
    wait "$tracer"
    local status=$?
    trap 'rm -rf "$work"' EXIT
    [ "$status" = 0 ] || fail "$1: the run ended with status $status: $(cat "$work/$1.err")"
    "${as_root[@]}" grep -q CAT "PUZ.$2" ||
        fail "$1: PUZ.$2 was not made: $("${as_root[@]}" head -c 40 "PUZ.$2" | od -c | head -2)"
    [ "$(access_of "PUZ.$2")" = "$old_access" ] || fail "$1: PUZ.$2 is $(access_of "PUZ.$2"), was $old_access"
    [ "$(ls | tr '\n' ' ')" = "CLASS.PZF PUZ.$2 " ] || fail "$1: the folder holds $(ls | tr '\n' ' ')"
}

# nth_call TRACE CALL PATTERN: the count of CALL among the calls of the process of the first line of
# TRACE that matches PATTERN, up to that line.
nth_call() {
    local found line process
    found=$(grep -nE "$3" "$1" | head -1)
    [ -n "$found" ] || fail "no call [$3] in $1"
    line=${found%%:*}
    process=$(sed -n "${line}p" "$1" | cut -d' ' -f1)
    head -n "$line" "$1" | grep -c "^$process \+$2("
}

for ext in TXT HTM; do
    # Stopped as the first link returns: the new file made without a name has just taken its name.
    keys_to "$ext"
    old_file "$ext" "$ext"
    run_stopped "linked_$ext" "linkat:signal=SIGSTOP:when=1"
    named=$(ls -d PUZ."$ext".~* 2>/dev/null)
    [ -n "$named" ] || skip "this file system makes no unnamed files (the named way is checked below)"
    [ "$(access_of "$named")" = "$old_access" ] || fail "$ext: $named is $(access_of "$named") once named, PUZ.$ext is $old_access"
    ! opened_by_nobody "$named" || fail "$ext: nobody opened $named"
    go_on "linked_$ext" "$ext"
done

# The named way: the open that asks for a file without a name is refused as on a file system that
# makes none, and the writer is stopped as the lock on the file made under its name returns.
keys_to TXT
old_file counted TXT
traced_as_root "$work/counted.trace" -e trace=openat,flock >/dev/null 2>&1
unnamed=$(nth_call "$work/counted.trace" openat 'O_TMPFILE')
old_file refused TXT
traced_as_root "$work/refused.trace" -e trace=openat,flock -e "inject=openat:error=EOPNOTSUPP:when=$unnamed" >/dev/null 2>&1
locked=$(nth_call "$work/refused.trace" flock '^[0-9]+ +openat\(.*PUZ\.TXT\.~[0-9]+-0".*O_CREAT')
locked=$((locked + 1))  # the lock right after that creation
old_file named TXT
run_stopped named "openat:error=EOPNOTSUPP:when=$unnamed" "flock:signal=SIGSTOP:when=$locked"
made=$(ls -d PUZ.TXT.~* 2>/dev/null)
[ -n "$made" ] || fail "named: no file made beside PUZ.TXT at the stop: $(tail -3 "$work/named.trace")"
! opened_by_nobody "$made" || fail "named: nobody opened $made, $(stat -c '%U %G %a' "$made") as it was made"
go_on named TXT

finish
