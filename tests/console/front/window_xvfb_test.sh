#!/usr/bin/env bash
# The program in its window: under a private Xvfb display `lettermaze --window` opens, xdotool types
# keys (F5, ALT+F1 and CTRL+F5 among them), and every screenshot must show, pixel for pixel, the
# screen the script driver shows after the same keys: the right glyphs in the right VGA colours at
# every cell. Help's full-screen switch fills the display and gives the window back; closing the
# window ends the program.
set -u
. "$(dirname "$0")/front_test_lib.sh"
. "$(dirname "$0")/window_test_lib.sh"
[ -x "${CLOSE_WINDOW:-}" ] || fail "CLOSE_WINDOW does not name the window closer"

work=$(mktemp -d)
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb
mkdir -p "$work/run"
(cd "$work/run" && exec "$LETTERMAZE" --window) >"$work/program.log" 2>&1 &
program_pid=$!
wait_for_window "$work/program.log"

geometry() { xdotool getwindowgeometry "$window" | awk '/Geometry:/ { print $2 }'; }
[ "$(geometry)" = 1280x800 ] || fail "the window is $(geometry), not 80 x 25 cells of 8 x 16 scaled by 2"

expect_screen "title screen"
key x
expect_screen "welcome screen" '"x"'
key Tab
expect_screen "welcome screen in black and white" '"x" TAB'
key Tab
# TAB redraws the welcome screen and throws away keys typed meanwhile (on a busy machine the F1
# below was lost): wait for it before typing on.
expect_screen "welcome screen in colour again" '"x" TAB TAB'
key F5 alt+F1 ctrl+F5      # keys the welcome screen does not take: nothing may change
key F1
expect_screen "help menu after F5, ALT+F1 and CTRL+F5" '"x" TAB TAB F5 ALT+F1 CTRL+F5 F1'

# Help topic R switches full screen (F1) and the mouse cursor (F4).
key r
expect_screen "help topic R" '"x" TAB TAB F5 ALT+F1 CTRL+F5 F1 "r"'
key F1
wait_until 10 test "$(geometry)" = 1600x1200 || fail "full screen left the window at $(geometry)"
expect_screen "help topic R in full screen" '"x" TAB TAB F5 ALT+F1 CTRL+F5 F1 "r" F1'
key F1
wait_until 10 test "$(geometry)" = 1280x800 || fail "leaving full screen left the window at $(geometry)"
key F4 F4
key Escape Escape
expect_screen "welcome screen after help" '"x" TAB TAB F5 ALT+F1 CTRL+F5 F1 "r" F1 F1 F4 F4 ESC ESC'
key Return
welcome='"x" TAB TAB F5 ALT+F1 CTRL+F5 F1 "r" F1 F1 F4 F4 ESC ESC ENTER'
expect_screen "new-file dialog" "$welcome"

# Into the word-list editor, where F5, ALT+F1 and CTRL+F5 each open their own screen.
xdotool type --delay 50 TESTFILE
key Tab
expect_screen "puzzle chooser" "$welcome \"TESTFILE\" TAB"
key Return
xdotool type --delay 50 PUZZLE
key F1
editor="$welcome \"TESTFILE\" TAB ENTER \"PUZZLE\" F1"
expect_screen "word-list editor" "$editor"
key F5
expect_screen "options menu (F5)" "$editor F5"
key Escape
expect_screen "word-list editor after the options" "$editor F5 ESC"
key alt+F1
expect_screen "puzzle deletion prompt (ALT+F1)" "$editor F5 ESC ALT+F1"
key Escape
expect_screen "word-list editor after ALT+F1" "$editor F5 ESC ALT+F1 ESC"
key ctrl+F5
expect_screen "older-file import (CTRL+F5)" "$editor F5 ESC ALT+F1 ESC CTRL+F5"

# Closing the window ends the program, with status 0.
"$CLOSE_WINDOW" "$window"
wait_until 10 bash -c "! kill -0 $program_pid 2>/dev/null" || fail "closing the window did not end the program"
wait "$program_pid"
status=$?
program_pid=
[ "$status" = 0 ] || { cat "$work/program.log"; fail "closing the window ended the program with status $status"; }
echo "ok: closing the window ends the program"
echo "passed"
