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
trap end_window_test EXIT

# end_program HOW RUN: ends the program from outside, the way HOW names.
end_program() {
    case $1 in
        TERM | HUP) kill -s "$1" "$program_pid" ;;
        server-ended) kill "$xvfb_pid" ;;
        window-killed) xdotool windowkill "$window" ;;
        server-ended-while-drawing) touch "$work/cut-display" ;;  # taken at the next buffer swap
        unwritable-file)
            make_file_unwritable "$2"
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
    type_dog "$how"
    end_program "$how" "$run"
    expect_end "$how" "$expected" "$run" "$work/program-$how.err"
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
done
echo "passed"
