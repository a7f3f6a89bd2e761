#!/usr/bin/env bash
# A word added to USERWORD.DAT while another program holds the file (`flock USERWORD.DAT sleep`),
# in a real terminal (tmux runs `lettermaze --terminal`), DOG typed on line 1 of a new puzzle first:
# - the screen says at once that the program waits for the file, and within seconds that the word
#   was not added because another program kept the file locked; the file is as it was;
# - a termination request, or the terminal closed (tmux kill-session: a hang-up), during that wait
#   ends the run at once the usual way (143 or 129), DOG saved, the file as it was, while the other
#   program still holds it. The program runs under strace there: once the signal has come, it looks
#   at the lock no more than once or twice (the wait goes on for seconds, a look every 10 ms, where
#   the request is not taken), which holds however slow the machine is.
set -u
. "$(dirname "$0")/front_test_lib.sh"
. "$(dirname "$0")/tmux_test_lib.sh"
need flock strace
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" # LeakSanitizer cannot run under ptrace

HOLD_SECONDS=120 # far longer than the program waits: everything below happens while it is held
WAITING="Waiting for USERWORD.DAT,"
BUSY="another program kept USERWORD.DAT locked for more than 5 seconds."

holders=""
trap 'kill $holders 2>/dev/null; cleanup' EXIT

# The traced program's process: the child of strace, the child of the pane's shell.
program_pid() { pgrep -P "$(pgrep -P "$(pane_format "$1" '#{pane_pid}')" strace)"; }

# set_up SESSION [TRACED]: its folder with the word files and the list APPLE, held by another
# program (its process number in holder_SESSION); the program started there, noting its status,
# with TRACED its locks and signals traced into $work/SESSION.trace.
set_up() {
    local folder="$work/run-$1"
    mkdir -p "$folder"
    printf '%-10s%-10s%-10s' 6 CAT DOG >"$folder/WORDS10.DAT"
    printf '%-20s' CATASTROPHES >"$folder/WORDS20.DAT"
    printf 'APPLE.\r\n' >"$folder/USERWORD.DAT"
    # One process that takes the lock and keeps it, so that killing it lets go.
    (flock 9 && exec sleep "$HOLD_SECONDS") 9<"$folder/USERWORD.DAT" >/dev/null 2>&1 &
    eval "holder_$1=$!"
    holders+=" $!"
    wait_until 10 held "$folder" || fail "$1: the other program never took the lock"
    local command="env LANG=C.UTF-8 '$LETTERMAZE' --terminal"
    [ -n "${2:-}" ] && command="strace -y -o '$work/$1.trace' -e trace=flock $command"
    open "$1" "$(noting_status "$1" "$command")"
}

# looks_after_signal SESSION: how many looks at the lock of USERWORD.DAT the program made after the
# signal came.
looks_after_signal() {
    grep -q '^--- SIG\(TERM\|HUP\) ' "$work/$1.trace" || fail "$1: no signal in the trace"
    grep -q '^flock(.*USERWORD\.DAT>.*EAGAIN' "$work/$1.trace" || fail "$1: no look at the held lock in the trace"
    awk '/^--- SIG(TERM|HUP) / { after = 1; next } after && /^flock\(.*USERWORD\.DAT>/ { n++ } END { print n + 0 }' \
        "$work/$1.trace"
}
held() { ! flock -n "$1/USERWORD.DAT" true; }

# to_dictionary SESSION: a new puzzle, DOG on line 1, then the dictionary box with ZEBU typed.
to_dictionary() {
    into_editor "$1"
    T send-keys -t "$1" F2
    see "$1" "Spell check...."
    T send-keys -t "$1" Tab
    see "$1" "[F1] Add to user list"
    T send-keys -t "$1" -l ZEBU
    sleep 0.3
}

expect_list_unchanged() {
    [ "$(od -An -c "$work/run-$1/USERWORD.DAT" | tr -s ' ')" = "$(printf 'APPLE.\r\n' | od -An -c | tr -s ' ')" ] ||
        fail "$1: USERWORD.DAT holds [$(od -An -c "$work/run-$1/USERWORD.DAT")]"
}

expect_dog_saved() {
    local file="$work/run-$1/TESTFILE.PZF" want
    [ -f "$file" ] || fail "$1: no puzzle file"
    want=$(printf '%-20s' DOG)
    [ "$(dd if="$file" bs=76 skip=46 count=1 2>/dev/null | head -c 20)" = "$want" ] || fail "$1: DOG was not saved"
}

still_held() { kill -0 "$(eval echo "\$holder_$1")" 2>/dev/null || fail "$1: the other program let go too soon"; }

# ---- the wait shown, then given up ----
set_up waits
to_dictionary waits
began=$SECONDS
T send-keys -t waits F1
wait_until 3 pane_contains waits "$WAITING" || { pane waits; fail "waits: the pane does not show the wait"; }
echo "ok: the wait is shown"
wait_until 30 pane_contains waits "$BUSY" || { pane waits; fail "waits: the wait was never given up"; }
took=$((SECONDS - began))
[ "$took" -ge 4 ] || fail "waits: given up after $took s, before the holder could let go"
still_held waits
pane_contains waits "$WAITING" && fail "waits: the waiting notice stayed"
expect_list_unchanged waits
echo "ok: the wait is given up after $took s, the file as it was"

# ---- an end asked for during the wait ----
for case in closed:129 term:143; do
    name=${case%%:*}
    set_up "$name" traced
    to_dictionary "$name"
    pid=$(program_pid "$name")
    [ -n "$pid" ] || fail "$name: the program's process was not found"
    T send-keys -t "$name" F1
    see "$name" "$WAITING"
    if [ "$name" = term ]; then
        kill -TERM "$pid"
        wait_until 30 ended "$name" || fail "$name: the program did not end"
        status=$(exit_status "$name")
    else
        T kill-session -t "$name"
        wait_until 30 eval "! kill -0 $pid 2>/dev/null" || fail "$name: the program did not end"
        status=129 # nothing is left to note it; the puzzle file tells that it ended its usual way
    fi
    still_held "$name"
    looks=$(looks_after_signal "$name")
    [ "$looks" -le 2 ] || fail "$name: the lock was looked at $looks times after the signal: the wait went on"
    [ "$status" = "${case#*:}" ] || fail "$name: the program ended with status $status, not ${case#*:}"
    expect_dog_saved "$name"
    expect_list_unchanged "$name"
    echo "ok: $name during the wait ends the run ($looks looks at the lock after the signal), DOG saved"
done

echo "passed"
