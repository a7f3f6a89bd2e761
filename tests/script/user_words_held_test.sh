#!/usr/bin/env bash
# USERWORD.DAT held by another program, and two copies that change a list whose name is a link that
# leads nowhere:
# - a file held (flock) for longer than a change waits: the change is given up within seconds, the
#   user told which file and why, and the file left as it was;
# - the same with the lock's first look interrupted by a signal (EINTR, injected by strace): it is
#   looked at again, never taken for a file system without locks, so the change never goes on
#   unlocked beside the holder;
# - two copies add AAQ and BBQ while USERWORD.DAT -> GONE.DAT, one of them (B) stalled by strace in
#   the middle of its change while the other (A) makes its own: at the removal of the link that
#   earlier versions made, and at its rename of the new file over the link. Both words are kept:
#   no copy removes or replaces a file that another copy put under the name.
set -u
. "$(dirname "$0")/script_lib.sh"
. "$(dirname "$0")/good_puzzle_file.sh"
begin "$1"
need_strace
command -v flock >/dev/null || skip "flock(1) is needed to hold a file as another program"

START='"x" ENTER "class" ENTER "Biology" TAB UNTIL "**Start new puzzle**" ENTER F1'
QUIT='ESC ESC ESC "3" UNTIL "Goodbye."'
BUSY="another program kept USERWORD.DAT locked for more than 5 seconds."
HOLD_SECONDS=120 # far longer than a change waits: the run must end while the file is still held

# set_up NAME: a fresh folder NAME with the word files and the list APPLE.
set_up() {
    fresh "$1"
    printf '%-10s%-10s%-10s' 6 CAT DOG >WORDS10.DAT
    printf '%-20s' CATASTROPHES >WORDS20.DAT
    printf 'APPLE.\r\n' >USERWORD.DAT
}

# hold_user_words: USERWORD.DAT locked (flock) by another program in the background, its process
# number in $holder; held by the time this returns.
hold_user_words() {
    # One process that takes the lock and keeps it, so that killing it lets go.
    (flock 9 && exec sleep "$HOLD_SECONDS") 9<USERWORD.DAT >/dev/null 2>&1 &
    holder=$!
    local tries=0
    while flock -n USERWORD.DAT true; do
        ((++tries > 500)) && fail "the other program never took the lock" && return
        sleep 0.01
    done
}
let_go() {
    kill "$holder" 2>/dev/null
    wait "$holder" 2>/dev/null
}

# expect_held_run NAME SECONDS: the run NAME told the user that the file was held, ended well within
# the hold (SECONDS it took), and left USERWORD.DAT as it was.
expect_held_run() {
    [ "$(status_of "$1")" = 0 ] || fail "$1: the run ended with status $(status_of "$1"): $(errors_of "$1")"
    grep -qF "$BUSY" "$work/$1.out" || fail "$1: the user was not told that the file is held"
    grep -qF "The file is left as it is" "$work/$1.out" || fail "$1: the user was not told that the file is left"
    [ "$(hex <USERWORD.DAT)" = "$(text_hex $'APPLE.\r\n')" ] || fail "$1: USERWORD.DAT holds $(hex <USERWORD.DAT)"
    [ "$2" -lt "$HOLD_SECONDS" ] || fail "$1: the change waited for the holder ($2 s)"
}

# ---- a file held for longer than a change waits ----
set_up held
hold_user_words
began=$SECONDS
run held "$START F2 TAB \"ZEBU\" F1 SNAP $QUIT"
took=$((SECONDS - began))
expect_held_run held "$took"
let_go
echo "held: given up after $took s"

# ---- the first look at the lock interrupted by a signal ----
# Which flock call of the driver's is the first on USERWORD.DAT (the file held, as below).
set_up eintr_counted
hold_user_words
printf '%s\n' "$START F2 TAB \"ZEBU\" F1 $QUIT" |
    strace -y -o "$work/eintr_counted.trace" -e trace=flock "$driver" - >/dev/null 2>&1
let_go
nth=$(grep -n 'USERWORD\.DAT>' "$work/eintr_counted.trace" | head -1 | cut -d: -f1)
[ -n "$nth" ] || fail "no lock of USERWORD.DAT in the trace: $(head -5 "$work/eintr_counted.trace")"
set_up eintr
hold_user_words
began=$SECONDS
printf '%s\n' "$START F2 TAB \"ZEBU\" F1 SNAP $QUIT" |
    strace -y -o "$work/eintr.trace" -e trace=flock -e inject="flock:error=EINTR:when=${nth:-1}" "$driver" - \
        >"$work/eintr.out" 2>"$work/eintr.err"
echo $? >"$work/eintr.status"
took=$((SECONDS - began))
expect_held_run eintr "$took"
let_go
grep -q 'USERWORD\.DAT>.* = -1 EINTR' "$work/eintr.trace" || fail "eintr: the lock's look was not interrupted"

# ---- two copies, the name a link that leads nowhere, one stalled in its change ----
ended() { ! kill -0 "$1" 2>/dev/null; }

# add_word WORD: a new puzzle file of its own (TAB in the file chooser, which lists CLASS.PZF, and
# whatever the other copy made), WORD added.
add_word() {
    printf '%s\n' "\"x\" ENTER TAB \"$1\" ENTER \"Biology\" TAB UNTIL \"**Start new puzzle**\" ENTER F1 F2 TAB \"$1\" F1 $QUIT"
}

# race NAME CALL WHEN SECONDS: copy B adds BBQ with its CALL call number WHEN held up SECONDS; as soon
# as it stalls there (or has ended, when it makes no such call), copy A adds AAQ.
race() {
    local name=$1 call=$2 when=$3 seconds=$4
    set_up "$name"
    rm USERWORD.DAT
    ln -s GONE.DAT USERWORD.DAT
    good_file >CLASS.PZF
    add_word BBQ | strace -o "$work/$name.trace" -e trace="$call" \
        -e inject="$call:delay_enter=$((seconds * 1000000)):when=$when" "$driver" - >"$work/$name-b.out" 2>&1 &
    local tracer=$! copy_b="" tries=0
    while :; do
        [ -z "$copy_b" ] && copy_b=$(pgrep -P "$tracer")
        if [ -n "$copy_b" ] && stalled_in "$copy_b" "$call"; then break; fi
        if ended "$tracer"; then break; fi
        ((++tries > 3000)) && fail "$name: copy B neither stalled nor ended" && break
        sleep 0.01
    done
    run "$name-a" "$(add_word AAQ)"
    wait "$tracer"
    [ "$(status_of "$name-a")" = 0 ] || fail "$name: copy A ended with status $(status_of "$name-a")"
    grep -qF "not changed" "$work/$name-a.out" "$work/$name-b.out" && fail "$name: a copy did not make its change"
    [ -f USERWORD.DAT ] && [ ! -L USERWORD.DAT ] || fail "$name: USERWORD.DAT is no file of its own"
    [ -e GONE.DAT ] && fail "$name: the link's target was made"
    local words
    words=$(tr -d '\r\n' <USERWORD.DAT)
    [ "$words" = "AAQ.BBQ." ] || fail "$name: USERWORD.DAT holds [$words], not both words"
}

# Earlier versions removed the link as their third removal (after the two scratch files').
race removal_stalled unlink 3 6
# The new file goes over the link with the first rename of copy B.
race rename_stalled rename 1 3

finish
