#!/usr/bin/env bash
# USERWORD.DAT held by another program, and two copies that change a list whose name is a link that
# leads nowhere:
# - a file held (flock) for longer than a change waits: the change is given up within seconds, the
#   user told which file and why, and the file left as it was;
# - the same with the lock's first look interrupted by a signal (EINTR, injected by strace): it is
#   looked at again, never taken for a file system without locks, so the change never goes on
#   unlocked beside the holder;
# - two copies add AAQ and BBQ while USERWORD.DAT -> GONE.DAT, one of them (B) held by strace in
#   the middle of its change while the other (A) makes its own: at the removal of the link that
#   earlier versions made, and just before its rename of the new file over the link, where B keeps
#   the folder's hold until A is seen waiting for it, having found the link. Both words are kept:
#   no copy removes or replaces a file that another copy put under the name;
# - a copy that changed the list through such a link lets go of the folder's hold once its change
#   is made, while it goes on running: the other copies' scratch files and changes need it.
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

# both_changes_kept NAME: copies A and B of the race NAME, adding AAQ and BBQ through a link that led
# nowhere, each made its change, and USERWORD.DAT became a file of its own holding both words.
both_changes_kept() {
    local name=$1 words
    grep -qF "not changed" "$work/$name-a.out" "$work/$name-b.out" && fail "$name: a copy did not make its change"
    [ -f USERWORD.DAT ] && [ ! -L USERWORD.DAT ] || fail "$name: USERWORD.DAT is no file of its own"
    [ -e GONE.DAT ] && fail "$name: the link's target was made"
    words=$(tr -d '\r\n' <USERWORD.DAT)
    [ "$words" = "AAQ.BBQ." ] || fail "$name: USERWORD.DAT holds [$words], not both words: a copy lost the other's"
}

# race NAME CALL WHEN SECONDS: copy B adds BBQ with its CALL call number WHEN held up SECONDS; as soon
# as it stalls there (or has ended, when it makes no such call), copy A adds AAQ.
race() {
    local name=$1 call=$2 when=$3 seconds=$4
    set_up "$name"
    rm -f USERWORD.DAT
    ln -s GONE.DAT USERWORD.DAT
    good_file >CLASS.PZF
    add_word BBQ | strace -o "$work/$name.trace" -e trace="$call" \
        -e inject="$call:delay_enter=$((seconds * 1000000)):when=$when" "$driver" - >"$work/$name-b.out" 2>&1 &
    local tracer=$! copy_b="" tries=0
    while :; do
        [ -z "$copy_b" ] && copy_b=$(child_running "$tracer" "$driver")
        if [ -n "$copy_b" ] && stalled_in "$copy_b" "$call"; then break; fi
        if ended "$tracer"; then break; fi
        ((++tries > 3000)) && fail "$name: copy B neither stalled nor ended" && break
        sleep 0.01
    done
    run "$name-a" "$(add_word AAQ)"
    wait "$tracer"
    [ "$(status_of "$name-a")" = 0 ] || fail "$name: copy A ended with status $(status_of "$name-a")"
    both_changes_kept "$name"
}

# Earlier versions removed the link as their third removal (after the two scratch files').
race removal_stalled unlink 3 6

# set_up_link NAME: a fresh folder NAME whose USERWORD.DAT leads nowhere, and a puzzle file.
set_up_link() {
    set_up "$1"
    rm -f USERWORD.DAT
    ln -s GONE.DAT USERWORD.DAT
    good_file >CLASS.PZF
}
folder_free() { flock -n . true; }
leads_nowhere() { [ -L USERWORD.DAT ] && [ ! -e USERWORD.DAT ]; }

# Which of a copy's syncs is the one of its new list, the last step before the rename over the link.
set_up_link counted_sync
add_word BBQ | strace -f -y -o "$work/counted_sync.trace" -e trace=fsync,rename "$driver" - >/dev/null 2>&1
found=$(grep -n 'rename("[^"]*", "[^"]*USERWORD\.DAT")' "$work/counted_sync.trace" | head -1)
[ -n "$found" ] || fail "no rename over USERWORD.DAT in the trace: $(cat "$work/counted_sync.trace")"
sync_nth=$(head -n "${found%%:*}" "$work/counted_sync.trace" | grep -c 'fsync(')

# a_waits_for_folder: copy A's trace shows it found the link leading nowhere and then found the
# folder held, so it waits for the folder's hold.
a_waits_for_folder() {
    awk '/USERWORD\.DAT".* = -1 ENOENT/ { found = 1 }
         found && /flock\([0-9]+<[^>]*>, LOCK_EX\|LOCK_NB\) = -1 EAGAIN/ { waits = 1 }
         END { exit !waits }' "$work/raced-a.trace" 2>/dev/null
}

# Copy B is stopped (SIGSTOP) right after it synced its new list, before the rename: it holds the
# folder, and the name is still the link. Copy A then starts; once its trace shows it waiting for
# the folder, having found the link, B goes on and puts its list under the name, and A's wait ends.
# A must not take the name for the link it saw: it reads B's list and adds its word to it.
raced() {
    set_up_link raced
    add_word BBQ >"$work/keys-b"
    strace -f -o "$work/raced-b.trace" -e trace=fsync -e "inject=fsync:signal=SIGSTOP:when=${sync_nth:-1}" \
        "$driver" "$work/keys-b" >"$work/raced-b.out" 2>"$work/raced-b.err" &
    tracer=$!
    wait_for_stop "$work/raced-b.trace" || return
    leads_nowhere || fail "raced: copy B stopped after the name changed: $(ls -l USERWORD.DAT)"
    folder_free && fail "raced: copy B does not hold the folder where it stopped"
    add_word AAQ | strace -o "$work/raced-a.trace" -y -e trace=openat,flock "$driver" - \
        >"$work/raced-a.out" 2>"$work/raced-a.err" &
    local copy_a=$!
    until a_waits_for_folder; do
        kill -0 "$copy_a" 2>/dev/null || { fail "raced: copy A ended without waiting for B's hold: the test shows nothing"; break; }
        sleep 0.05
    done
    go_on_after_stop || fail "raced: copy B ended with status $?: $(cat "$work/raced-b.err")"
    wait "$copy_a" || fail "raced: copy A ended with status $?: $(cat "$work/raced-a.err")"
    both_changes_kept raced
}
raced

# A copy adds BBQ through the link and is stopped (SIGSTOP) as it writes out the screen that follows
# its change: the change is made, and the folder must be free by then.
lets_go_of_folder() {
    local keys="$work/keys-let-go" found nth
    printf '%s\n' "\"x\" ENTER TAB \"BBQ\" ENTER \"Biology\" TAB UNTIL \"**Start new puzzle**\" ENTER F1 F2 TAB \"BBQ\" F1 SNAP $QUIT" >"$keys"
    set_up_link let_go_counted
    strace -f -y -o "$work/let_go_counted.trace" -e trace=write "$driver" "$keys" >"$work/let_go_counted.out" 2>&1
    found=$(grep -n 'write(1<[^>]*let_go_counted\.out>' "$work/let_go_counted.trace" | head -1)
    [ -n "$found" ] || { fail "let_go: no screen written out in the trace"; return; }
    nth=$(head -n "${found%%:*}" "$work/let_go_counted.trace" | grep -c 'write(')
    set_up_link let_go
    strace -f -o "$work/let_go.trace" -e trace=write -e "inject=write:signal=SIGSTOP:when=$nth" \
        "$driver" "$keys" >"$work/let_go.out" 2>"$work/let_go.err" &
    tracer=$!
    wait_for_stop "$work/let_go.trace" || return
    [ "$(tr -d '\r\n' <USERWORD.DAT 2>/dev/null)" = "BBQ." ] || fail "let_go: the change was not made before the screen went out"
    folder_free || fail "let_go: the copy still holds the folder after its change through the link"
    go_on_after_stop || fail "let_go: the copy ended with status $?: $(cat "$work/let_go.err")"
}
lets_go_of_folder

finish
