#!/usr/bin/env bash
# A window that another program destroys (`xdotool windowclose`: the window goes, the connection
# to the display stays) ends the program as a display that goes away does. Under a private Xvfb
# display `lettermaze --window` opens a new puzzle and DOG is typed on line 1; then, with the field
# still being typed in, help, the spell-check menu or the exit menu open over it, the window is
# destroyed. DOG must be saved into the puzzle file, and the program end with status 129 and nothing
# on standard error. When the puzzle file cannot be written (a folder has taken its name) and the
# box that tells of the failed save waits for a key, the status is 74 and standard error says so,
# naming the file and the cause. Keys typed just before the window goes are kept: X, Y and Z,
# then the destruction, all queued before the program reads any of them, leave DOGXYZ on line 1.
set -u
. "$(dirname "$0")/front_test_lib.sh"
. "$(dirname "$0")/window_test_lib.sh"

work=$(mktemp -d)
trap end_window_test EXIT

# open_over_dog SCREEN RUN: opens SCREEN over DOG in the editor, and checks that it shows.
open_over_dog() {
    case $1 in
        field | keys-typed-before) ;;
        help)
            key F1
            expect_screen "help over DOG" "$DOG_KEYS F1"
            ;;
        spell-check-menu)
            key F2
            expect_screen "spell-check menu over DOG" "$DOG_KEYS F2"
            ;;
        exit-menu)
            key Escape
            expect_screen "exit menu over DOG" "$DOG_KEYS ESC"
            ;;
        failed-save-box)
            make_file_unwritable "$2"
            key Escape
            expect_screen "exit menu over DOG ($1)" "$DOG_KEYS ESC"
            key 3
            # The script driver's fault for the same failure: a write refused for the path.
            expect_screen "box of the failed save" "$DOG_KEYS FAULT WRITE 75 1 ESC \"3\""
            ;;
    esac
}

# destroy_window SCREEN: another program destroys the window. After keys-typed-before, X, Y and Z
# are typed first, in the same breath: the program is stopped meanwhile, so that the keys and the
# notice of the destruction are all waiting, in that order, when it reads the first of them.
destroy_window() {
    if [ "$1" = keys-typed-before ]; then
        kill -STOP "$program_pid"
        xdotool key --delay 0 X Y Z windowclose "$window"
        kill -CONT "$program_pid"
    else
        xdotool windowclose "$window"
    fi
}

# Destroying the window leaves the display as it was: one server for every case.
start_xvfb
# screen:status:the word saved on line 1
for case in field:129:DOG help:129:DOG spell-check-menu:129:DOG exit-menu:129:DOG failed-save-box:74: \
    keys-typed-before:129:DOGXYZ; do
    IFS=: read -r screen status saved <<<"$case"
    run="$work/run-$screen"
    mkdir -p "$run"
    (cd "$run" && exec "$LETTERMAZE" --window) >"$work/program-$screen.out" 2>"$work/program-$screen.err" &
    program_pid=$!
    wait_for_window "$work/program-$screen.err"
    type_dog "$screen"
    open_over_dog "$screen" "$run"
    destroy_window "$screen"
    expect_end "window destroyed over the $screen" "$status" "$run" "$work/program-$screen.err" "$saved"
done
echo "passed"
