#!/usr/bin/env bash
# Two copies save a grid map into one USERMAPS.DAT while one of them is held (strace delay_enter)
# at a system call of its save until the other has ended; the hold then ends at once (the tracer
# is killed, which lets the held call go on). No copy may lose a map that another copy saved, or
# its own, without its user being told ("Map not saved:"), and both end with status 0:
# - made:     no USERMAPS.DAT; copy A held as it begins to write the 15 empty records of the file
#             it makes, copy B saving meanwhile;
# - linked:   USERMAPS.DAT a link to REAL.DAT holding AAA; copy B held at the rename of its
#             replacement over the link, copy A saving meanwhile;
# - nowhere:  USERMAPS.DAT a link that leads nowhere; copy B held at the step that takes the link's
#             name (the rename of the file made in its place), copy A saving meanwhile;
# - dropped:  no USERMAPS.DAT; copy A's save fails on a full disk after it made the file, and A is
#             held at its removal of that file, copy B saving meanwhile.
set -u
. "$(dirname "$0")/script_lib.sh"
. "$(dirname "$0")/good_puzzle_file.sh"
begin "$1"
need_strace

# Held far longer than the other copy's run takes, even on a loaded machine: the hold is ended
# as soon as that run is over, so its length costs nothing.
STALL_SECONDS=600
# The most a copy may take to reach its held call, or to end once let go, on a loaded machine (a
# sanitizer build traced beside other test runs has taken minutes).
REACH_SECONDS=300

# save_map NAME [KEYS]: a new puzzle file PNAME (TAB in the file chooser, which lists CLASS.PZF), a
# 5x5 map with its first row off saved as the list's new entry NAME (KEYS typed once the save list
# is up), each step's screen shown, and the end.
save_map() {
    printf '%s\n' "\"x\" ENTER TAB \"P$1\" ENTER \"Biology\" TAB UNTIL \"**Start new puzzle**\" ENTER F1 F5 \"5\" F4 ENTER F5 F4 SNAP ${2:-} $(repeat 'DOWN ' 61)ENTER \"$1\" ENTER SNAP ESC ESC ESC ESC ESC \"3\""
}

# maps_in: the names of the maps in USERMAPS.DAT, as its save list shows them.
maps_in() { [ -f USERMAPS.DAT ] && tr -c 'A-Z\n' '\n' <USERMAPS.DAT | grep -E '^(AAA|AAQ|BBB|BBQ)$' | sort | tr '\n' ' '; }
told() { grep -q "Map not saved:" "$work/$1.out"; }

set_up_made() { good_file >CLASS.PZF; }
set_up_linked() {
    good_file >CLASS.PZF
    printf '%s\n' "$(save_map AAA)" | "$driver" - >/dev/null 2>&1 || fail "linked: AAA could not be saved"
    mv -f USERMAPS.DAT REAL.DAT
    ln -s REAL.DAT USERMAPS.DAT
    rm -f PAAA.PZF
}
set_up_nowhere() {
    good_file >CLASS.PZF
    ln -s GONE.DAT USERMAPS.DAT
}
set_up_dropped() { good_file >CLASS.PZF; }

# race NAME HELD_KEYS OTHER_KEYS CALLS PATTERN: set_up_NAME in $work/NAME; the held copy's run on
# HELD_KEYS, held at the first of its calls of CALLS (strace's list) whose trace line matches
# PATTERN (found in a run of the same keys without a hold, in $work/NAME-counted); the other copy's
# run on OTHER_KEYS meanwhile. The runs' snapshots, errors and statuses in $work/NAME-held.* and
# $work/NAME-other.*; the current folder then $work/NAME.
race() {
    local name=$1 held_keys=$2 other_keys=$3 calls=$4 pattern=$5
    printf '%s\n' "$held_keys" >"$work/$name-held.keys"
    fresh "$name-counted"
    "set_up_$name"
    strace -f -o "$work/$name-counted.trace" -e trace="$calls" "$driver" "$work/$name-held.keys" >/dev/null 2>&1
    local found call nth
    found=$(grep -nE "$pattern" "$work/$name-counted.trace" | head -1)
    [ -n "$found" ] || { fail "$name: the call to hold at is not in the trace: $(cat "$work/$name-counted.trace")"; return 1; }
    call=$(sed -E 's/^[0-9]+:[0-9]+ +([a-z0-9_]+)\(.*/\1/' <<<"$found")
    nth=$(head -n "${found%%:*}" "$work/$name-counted.trace" | grep -cE "^[0-9]+ +$call\(")

    fresh "$name"
    "set_up_$name"
    strace -f -o "$work/$name-held.trace" -e trace="$call" \
        -e "inject=$call:delay_enter=$((STALL_SECONDS * 1000000)):when=$nth" \
        sh -c '"$1" "$2" >"$3.out" 2>"$3.err"; echo $? >"$3.status"' sh "$driver" "$work/$name-held.keys" \
        "$work/$name-held" &
    local tracer=$! shell="" copy="" began=$SECONDS
    # The held copy is at its call once it is seen there twice, a tenth of a second apart: the
    # calls of that kind before it pass in microseconds.
    until [ -n "$copy" ] && stalled_in "$copy" "$call" && sleep 0.1 && stalled_in "$copy" "$call"; do
        [ -z "$shell" ] && shell=$(child_running "$tracer" sh)
        [ -n "$shell" ] && [ -z "$copy" ] && copy=$(child_running "$shell" "$driver")
        [ -f "$work/$name-held.status" ] && { fail "$name: the held copy ended before its $call"; break; }
        if ((SECONDS - began > REACH_SECONDS)); then
            fail "$name: the held copy never reached its $call (process ${copy:-not found}, in system call $(cut -d' ' -f1 "/proc/$copy/syscall" 2>/dev/null), its last calls: $(tail -3 "$work/$name-held.trace" | tr '\n' ' '))"
            break
        fi
        sleep 0.01
    done
    run "$name-other" "$other_keys"
    stalled_in "$copy" "$call" || fail "$name: the other copy took longer than the held copy's hold: the test shows nothing"
    kill -KILL "$tracer"  # the held call goes on at once
    wait "$tracer" 2>/dev/null
    began=$SECONDS
    until [ -f "$work/$name-held.status" ] || ((SECONDS - began > REACH_SECONDS)); do sleep 0.05; done
    [ "$(cat "$work/$name-held.status" 2>/dev/null)" = 0 ] ||
        fail "$name: the held copy ended with status $(cat "$work/$name-held.status" 2>/dev/null): $(cat "$work/$name-held.err")"
    [ "$(status_of "$name-other")" = 0 ] ||
        fail "$name: the other copy ended with status $(status_of "$name-other"): $(errors_of "$name-other")"
}

# kept COPY MAP: a copy whose user was not told its save failed has its map in the file.
kept() { told "$1" || [[ " $(maps_in)" == *" $2 "* ]] || fail "${1%-*}: ${1#*-} copy's map $2 lost, and it was not told: USERMAPS.DAT holds [$(maps_in)]"; }

WRITES=write,pwrite64
NAME_CHANGES=rename,renameat,renameat2,unlink,unlinkat
# A call that takes USERMAPS.DAT itself (never a file beside it) as the name it changes.
TAKES_THE_NAME='^[0-9]+ +(rename|renameat|renameat2|unlink|unlinkat)\(.*"([^"]*/)?USERMAPS\.DAT"[,)]'

race made "$(save_map AAA)" "$(save_map BBB)" "$WRITES" '^[0-9]+ +(write|pwrite64)\(.*, 1500(, [0-9]+)?\) += 1500'
kept made-held AAA
kept made-other BBB

race linked "$(save_map BBQ)" "$(save_map AAQ)" "$NAME_CHANGES" "$TAKES_THE_NAME"
kept linked-held BBQ
kept linked-other AAQ
[[ " $(maps_in)" == *" AAA "* ]] || fail "linked: the map the link led to is gone: USERMAPS.DAT holds [$(maps_in)]"
[ -f USERMAPS.DAT ] && [ ! -L USERMAPS.DAT ] || fail "linked: USERMAPS.DAT is no file of its own"
[ "$(tr -c 'A-Z\n' '\n' <REAL.DAT | grep -cE '^[A-Z]{3}$')" = 1 ] || fail "linked: a save wrote through the link"

race nowhere "$(save_map BBQ)" "$(save_map AAQ)" "$NAME_CHANGES" "$TAKES_THE_NAME"
kept nowhere-held BBQ
kept nowhere-other AAQ
[ -f USERMAPS.DAT ] && [ ! -L USERMAPS.DAT ] || fail "nowhere: USERMAPS.DAT is no file of its own"
[ -e GONE.DAT ] && fail "nowhere: the link's target was made"
if told nowhere-other; then
    grep -q "another program held" "$work/nowhere-other.out" || fail "nowhere: A was not told why: $(cat "$work/nowhere-other.out")"
fi

race dropped "$(save_map AAA 'FAULT WRITE 61 1')" "$(save_map BBB)" unlink,unlinkat \
    '^[0-9]+ +(unlink|unlinkat)\(.*"([^"]*/)?USERMAPS\.DAT"'
told dropped-held && grep -q "Disk full." "$work/dropped-held.out" || fail "dropped: A was not told of the full disk"
kept dropped-other BBB

finish
