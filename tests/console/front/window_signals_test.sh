#!/usr/bin/env bash
# The window ends as the terminal does when a signal asks: under a private Xvfb display
# `lettermaze --window` opens a new puzzle, DOG is typed on line 1 (the field still being typed
# in), and a termination request or a hang-up is sent to the program. It must save DOG into the
# puzzle file and end with 128 + the signal's number.
set -u
. "$(dirname "$0")/front_test_lib.sh"
. "$(dirname "$0")/window_test_lib.sh"

work=$(mktemp -d)
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# expect_dog_saved FOLDER WHAT: line 1 of puzzle 1 (record 47 of the file) holds DOG.
expect_dog_saved() {
    local file="$1/TESTFILE.PZF" want line
    [ -f "$file" ] || fail "$2: no puzzle file"
    want=$(printf '%-20s' DOG)
    line=$(dd if="$file" bs=76 skip=46 count=1 2>/dev/null | head -c 20)
    [ "$line" = "$want" ] || fail "$2: DOG was not saved (line 1 holds [$line])"
}

gone() { ! kill -0 "$1" 2>/dev/null; }

start_xvfb
for case in TERM:143 HUP:129; do
    signal=${case%%:*}
    expected=${case##*:}
    run="$work/run-$signal"
    mkdir -p "$run"
    (cd "$run" && exec "$LETTERMAZE" --window) >"$work/program-$signal.log" 2>&1 &
    program_pid=$!
    wait_for_window "$work/program-$signal.log"

    expect_screen "title screen ($signal)"
    key x
    expect_screen "welcome screen ($signal)" '"x"'
    key Return
    expect_screen "new-file dialog ($signal)" '"x" ENTER'
    xdotool type --delay 50 TESTFILE
    key Tab
    expect_screen "puzzle chooser ($signal)" '"x" ENTER "TESTFILE" TAB'
    key Return
    xdotool type --delay 50 PUZZLE
    key F1
    expect_screen "word-list editor ($signal)" '"x" ENTER "TESTFILE" TAB ENTER "PUZZLE" F1'
    xdotool type --delay 50 DOG
    expect_screen "DOG on line 1 ($signal)" '"x" ENTER "TESTFILE" TAB ENTER "PUZZLE" F1 "DOG"'

    kill -s "$signal" "$program_pid"
    wait_until 20 gone "$program_pid" || fail "$signal: the program did not end"
    wait "$program_pid"
    status=$?
    program_pid=
    [ "$status" = "$expected" ] ||
        { cat "$work/program-$signal.log"; fail "$signal: the program ended with status $status, not $expected"; }
    expect_dog_saved "$run" "$signal"
    echo "ok: SIG$signal saves DOG and ends with status $status"
done
echo "passed"
