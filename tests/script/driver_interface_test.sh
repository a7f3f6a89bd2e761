#!/usr/bin/env bash
# The script driver's own interface: snapshots, exit codes, determinism, bad scripts.
set -u
. "$(dirname "$0")/script_lib.sh"
begin "$1"
# A fault in the driver's own interface makes the checks after it meaningless: stop at the first.
stop_at_first_failure=1

# A used-up script ends with a last snapshot and status 0.
printf 'SNAP\n' | "$driver" - > "$work/snap.txt" || fail "status $? for a used-up script"
[ "$(grep -c '^--- screen 25x80 page 0 cursor [0-9]*,[0-9]* o[nf]f* ---$' "$work/snap.txt")" -eq 2 ] ||
  fail "two snapshot headers expected: $(cat "$work/snap.txt")"
[ "$(wc -l < "$work/snap.txt")" -eq 52 ] || fail "two snapshots of 25 rows expected"

# ATTRS prints 80 two-digit hex attributes a row.
out=$(printf 'ATTRS\n' | "$driver" -) || fail "ATTRS run failed"
row=$(printf '%s\n' "$out" | sed -n 2p)
[[ "$row" =~ ^[0-9A-F]{160}$ ]] || fail "attribute row: $row"

# Same script and options: byte-identical output.
a=$(printf 'WAIT 1 SNAP ENTER SNAP\n' | "$driver" --time 100 -)
b=$(printf 'WAIT 1 SNAP ENTER SNAP\n' | "$driver" --time 100 -)
[ "$a" = "$b" ] || fail "two runs differ"

# An UNTIL text that never shows: a last snapshot, the text named, status 3.
out=$(printf 'UNTIL "NO SUCH TEXT ON SCREEN"\n' | "$driver" -)
status=$?
[ $status -eq 3 ] || fail "UNTIL timeout gave status $status"
printf '%s\n' "$out" | grep -q 'NO SUCH TEXT ON SCREEN' || fail "UNTIL timeout does not name its text"

# A bad token is refused before the program starts.
printf 'NOSUCHKEY\n' | "$driver" - 2>/dev/null
[ $? -eq 2 ] || fail "a bad script token was accepted"

# A clock start that is not a number of seconds since midnight is refused too: a clock that is
# not a number would keep the program's pauses waiting for ever.
for start in nan inf -5 12x; do
    printf 'SNAP\n' | "$driver" --time "$start" - >/dev/null 2>&1
    [ $? -eq 2 ] || fail "--time $start was accepted"
done

# The log names platform events.
printf 'ESC ESC ESC ESC ESC ESC ESC ESC\n' | "$driver" --log "$work/log.txt" - >/dev/null
[ -f "$work/log.txt" ] || fail "no log written"
finish
