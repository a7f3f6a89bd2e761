#!/usr/bin/env bash
# The window ends as the terminal does when something from outside ends it: under a private Xvfb
# display `lettermaze --window` opens a new puzzle and DOG is typed on line 1 (the field still being
# typed in). Then a termination request or a hang-up is sent to the program, or its display goes
# away: the X server ends (a logout, a dropped `ssh -X`), the window is killed (as xkill does), or
# the server ends in the middle of a drawing. DOG must be saved into the puzzle file, and the
# program end with 128 + the signal's number (129 for a display that went away, as for a hang-up)
# and nothing on standard error. When the puzzle file cannot be written back (a folder has taken
# its name), standard error says so, naming the file, and the status is 74.
set -u
. "$(dirname "$0")/front_test_lib.sh"
. "$(dirname "$0")/window_test_lib.sh"
[ -f "${DISPLAY_CUT:-}" ] || fail "DISPLAY_CUT does not name the library that cuts the display"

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

# end_program HOW RUN: ends the program from outside, the way HOW names.
end_program() {
    case $1 in
        TERM | HUP) kill -s "$1" "$program_pid" ;;
        server-ended) kill "$xvfb_pid" ;;
        window-killed) xdotool windowkill "$window" ;;
        server-ended-while-drawing) touch "$work/cut-display" ;;  # taken at the next buffer swap
        unwritable-file)
            # The program checks the file before it saves, and writes it back whole under its name.
            rm "$2/TESTFILE.PZF" && mkdir "$2/TESTFILE.PZF"
            kill "$xvfb_pid"
            ;;
    esac
}

# The window's own display for every case: one that went away is gone for good.
for case in TERM:143 HUP:129 server-ended:129 window-killed:129 server-ended-while-drawing:129 unwritable-file:74; do
    how=${case%%:*}
    expected=${case##*:}
    run="$work/run-$how"
    mkdir -p "$run"
    start_xvfb
    (
        cd "$run" || exit 1
        if [ "$how" = server-ended-while-drawing ]; then
            export LD_PRELOAD=$DISPLAY_CUT DISPLAY_CUT_TRIGGER=$work/cut-display DISPLAY_CUT_SERVER=$xvfb_pid
            # The library comes before the sanitizers' runtime, which is then told not to mind.
            export ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
        fi
        exec "$LETTERMAZE" --window
    ) >"$work/program-$how.out" 2>"$work/program-$how.err" &
    program_pid=$!
    wait_for_window "$work/program-$how.err"

    expect_screen "title screen ($how)"
    key x
    expect_screen "welcome screen ($how)" '"x"'
    key Return
    expect_screen "new-file dialog ($how)" '"x" ENTER'
    xdotool type --delay 50 TESTFILE
    key Tab
    expect_screen "puzzle chooser ($how)" '"x" ENTER "TESTFILE" TAB'
    key Return
    xdotool type --delay 50 PUZZLE
    key F1
    expect_screen "word-list editor ($how)" '"x" ENTER "TESTFILE" TAB ENTER "PUZZLE" F1'
    xdotool type --delay 50 DOG
    expect_screen "DOG on line 1 ($how)" '"x" ENTER "TESTFILE" TAB ENTER "PUZZLE" F1 "DOG"'

    end_program "$how" "$run"
    wait_until 30 gone "$program_pid" || fail "$how: the program did not end"
    wait "$program_pid"
    status=$?
    program_pid=
    [ "$status" = "$expected" ] ||
        { cat "$work/program-$how.err"; fail "$how: the program ended with status $status, not $expected"; }
    if [ "$expected" = 74 ]; then
        [ "$(wc -l <"$work/program-$how.err")" = 1 ] && grep -q 'TESTFILE\.PZF' "$work/program-$how.err" ||
            { cat "$work/program-$how.err"; fail "$how: standard error does not name the puzzle file once"; }
        echo "ok: $how ends with status 74 and says: $(cat "$work/program-$how.err")"
    else
        [ -s "$work/program-$how.err" ] && { cat "$work/program-$how.err"; fail "$how: standard error is not empty"; }
        expect_dog_saved "$run" "$how"
        echo "ok: $how saves DOG and ends with status $status"
    fi
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
done
echo "passed"
