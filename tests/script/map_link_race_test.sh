#!/usr/bin/env bash
# Two copies save a grid map while USERMAPS.DAT is a link that leads nowhere. Each drops the link
# and makes the file afresh, as for a missing one; copy B is held (strace) at its removal of the
# link while copy A saves. No copy may remove the file another copy has put under the name since
# it looked, so no saved map is lost without its user being told:
# B is held at the removal until A has ended: A, finding the folder held past its wait, says so and
# changes nothing (or, had it waited B out, saves its map beside B's); B's map is saved once it goes
# on.
set -u
. "$(dirname "$0")/script_lib.sh"
. "$(dirname "$0")/good_puzzle_file.sh"
begin "$1"
need_strace

# Far longer than A takes, waits for the folder included (two of 2 s each).
STALL_SECONDS=12

# save_map NAME: a new puzzle file NAME (TAB in the file chooser, which lists CLASS.PZF), a 5x5 map
# with its first row off saved as a new entry NAME (the screen shown as the save begins), and the
# end.
save_map() {
    printf '%s\n' "\"x\" ENTER TAB \"$1\" ENTER \"Biology\" TAB UNTIL \"**Start new puzzle**\" ENTER F1 F5 \"5\" F4 ENTER F5 F4 SNAP DOWN ENTER \"$1\" ENTER ESC ESC ESC \"3\" UNTIL \"Goodbye.\""
}

set_up() {
    fresh "$1"
    good_file >CLASS.PZF
    ln -s GONE.DAT USERMAPS.DAT
}

# Which of a copy's removals is the one of the link (after those of the listing's scratch files).
set_up counted
save_map BBQ >"$work/keys-b"
strace -f -o "$work/counted.trace" -e trace=unlink "$driver" "$work/keys-b" >/dev/null 2>&1
found=$(grep -n 'unlink("[^"]*USERMAPS\.DAT")' "$work/counted.trace" | head -1)
[ -n "$found" ] || fail "no removal of the link in the trace: $(cat "$work/counted.trace")"
nth=$(head -n "${found%%:*}" "$work/counted.trace" | grep -c 'unlink(')

# maps_in: the names of the maps in USERMAPS.DAT, as its save list shows them.
maps_in() { tr -c 'A-Z\n' '\n' <USERMAPS.DAT | grep -E '^(AAQ|BBQ)$' | sort | tr '\n' ' '; }

# B held at the entry of its removal of the link (before it is made) for longer than A takes.
set_up stalled
strace -f -o "$work/stalled.trace" -e trace=unlink -e "inject=unlink:delay_enter=$((STALL_SECONDS * 1000000)):when=$nth" \
    "$driver" "$work/keys-b" >"$work/stalled-b.out" 2>"$work/stalled-b.err" &
tracer=$!
# B is held there once it is seen at a removal twice, a tenth of a second apart: the removals of the
# scratch files before it pass in microseconds.
copy_b="" tries=0
until [ -n "$copy_b" ] && stalled_in "$copy_b" unlink && sleep 0.1 && stalled_in "$copy_b" unlink; do
    [ -z "$copy_b" ] && copy_b=$(pgrep -P "$tracer")
    kill -0 "$tracer" 2>/dev/null || { fail "copy B ended before its removal"; break; }
    ((++tries > 3000)) && fail "copy B never reached its removal" && break
    sleep 0.01
done
run stalled-a "$(save_map AAQ)"
stalled_in "$copy_b" unlink || fail "copy A took longer than B's stall: the test shows nothing"
wait "$tracer" || fail "copy B ended with status $?: $(cat "$work/stalled-b.err")"
[ "$(status_of stalled-a)" = 0 ] || fail "copy A ended with status $(status_of stalled-a): $(errors_of stalled-a)"
[ -f USERMAPS.DAT ] && [ ! -L USERMAPS.DAT ] || fail "USERMAPS.DAT is no file of its own"
[ -e GONE.DAT ] && fail "the link's target was made"
if grep -q "Map not saved:" "$work/stalled-a.out"; then
    grep -q "program held the folder" "$work/stalled-a.out" || fail "A was not told why: $(cat "$work/stalled-a.out")"
    [ "$(maps_in)" = "BBQ " ] || fail "USERMAPS.DAT holds the maps [$(maps_in)], not B's"
else
    [ "$(maps_in)" = "AAQ BBQ " ] || fail "USERMAPS.DAT holds the maps [$(maps_in)]: A's map lost, A not told"
fi

finish
