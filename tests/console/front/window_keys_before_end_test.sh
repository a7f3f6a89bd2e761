#!/usr/bin/env bash
# Keys typed while the program draws are kept when the window goes right after them, as they are
# when the program is waiting. Under a private Xvfb display `lettermaze --window` opens a new puzzle
# and DOG is typed on line 1. Then X is typed, and the redraw that follows it is held at its buffer
# swap by a library loaded into the program (as a slow display or a busy machine holds it); while it
# is held, more keys are typed and the window goes: another program destroys it (the display then
# refuses the redraw, and the keys wait in the program's event queue ahead of the notice of the
# destruction), or the close button is pressed (its message waits behind the keys). Every key typed
# must reach line 1 before the program ends: the word is saved with them, the status is 129 for a
# destroyed window (as for a hang-up) and 0 for the close button, and standard error stays empty.
# When the puzzle file cannot be written, the close button asks whether to leave without saving:
# a key typed before the button (N) still goes to line 1, and the one typed after it (Y) answers
# the question, so the program leaves, status 0, writing nothing.
set -u
. "$(dirname "$0")/front_test_lib.sh"
. "$(dirname "$0")/window_test_lib.sh"
[ -f "${HOLD_REDRAW:-}" ] || fail "HOLD_REDRAW does not name the library that holds a redraw"
[ -x "${CLOSE_WINDOW:-}" ] || fail "CLOSE_WINDOW does not name the window closer"

work=$(mktemp -d)
trap end_window_test EXIT

# end_window HOW: the window goes, the way HOW names.
end_window() {
    case $1 in
        destroyed) xdotool windowclose "$window" ;;
        closed) "$CLOSE_WINDOW" "$window" ;;
    esac
}

held() { grep -qx "redraw held" "$work/notes-$1" 2>/dev/null; }

# expect_left_unsaved WHAT FOLDER ERRORS: the program ends by itself with status 0, its puzzle file
# (a folder took its name) not written.
expect_left_unsaved() {
    wait_until 30 gone "$program_pid" ||
        fail "$1: the program did not end: the keys before the close button did not all reach line 1, or those after it did not answer the box and the question"
    expect_status "$1" 0 "$3"
    [ -d "$2/TESTFILE.PZF" ] && [ -z "$(ls -A "$2/TESTFILE.PZF")" ] || fail "$1: the folder in the puzzle file's place changed"
    echo "ok: $1 leaves without saving, status 0"
}

# One server for every case: a destroyed window leaves the display as it was.
start_xvfb
# name:how the window goes:the keys typed during the redraw after X, before the window goes:those
# typed after it:status:line 1 at the end ("-": the puzzle file cannot be written, nothing is saved)
for case in "destroyed-letters:destroyed:Y Z::129:DOGXYZ" \
    "destroyed-backspaces:destroyed:BackSpace BackSpace Q::129:DOQ" \
    "closed-letters:closed:Y Z::0:DOGXYZ" \
    "closed-asked:closed:n n:space y:0:-"; do
    IFS=: read -r name how keys after status saved <<<"$case"
    run="$work/run-$name"
    mkdir -p "$run"
    (
        cd "$run" || exit 1
        export LD_PRELOAD=$HOLD_REDRAW PRELOAD_NOTES=$work/notes-$name
        export HOLD_REDRAW_ARM=$work/arm-$name HOLD_REDRAW_RELEASE=$work/release-$name
        # The library comes before the sanitizers' runtime, which is then told not to mind.
        export ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
        exec "$LETTERMAZE" --window
    ) >"$work/program-$name.out" 2>"$work/program-$name.err" &
    program_pid=$!
    wait_for_window "$work/program-$name.err"
    type_dog "$name"
    [ "$saved" = - ] && make_file_unwritable "$run"
    touch "$work/arm-$name"
    key X
    wait_until 30 held "$name" || fail "$name: the redraw after X was not held"
    # shellcheck disable=SC2086 # the keys are words
    xdotool key --delay 0 $keys
    end_window "$how"
    # shellcheck disable=SC2086
    [ -n "$after" ] && xdotool key --delay 0 $after
    touch "$work/release-$name"
    what="$name: keys typed during a redraw, then the window $how${after:+, then more keys}"
    if [ "$saved" = - ]; then
        expect_left_unsaved "$what" "$run" "$work/program-$name.err"
    else
        expect_end "$what" "$status" "$run" "$work/program-$name.err" "$saved"
    fi
done
echo "passed"
