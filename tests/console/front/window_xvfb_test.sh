#!/usr/bin/env bash
# The program in its window: under a private Xvfb display `lettermaze --window` opens, xdotool types
# keys (F5, ALT+F1 and CTRL+F5 among them), and every screenshot must show, pixel for pixel, the
# screen the script driver shows after the same keys: the right glyphs in the right VGA colours at
# every cell. Help's full-screen switch fills the display and gives the window back; closing the
# window ends the program.
set -u
. "$(dirname "$0")/front_test_lib.sh"
need Xvfb xdotool xwd convert
[ -x "${SHOT_CHECK:-}" ] || fail "SHOT_CHECK does not name the screenshot checker"
[ -x "${CLOSE_WINDOW:-}" ] || fail "CLOSE_WINDOW does not name the window closer"
[ -r /usr/share/consolefonts/default8x16.psf.gz ] || skip "the console font (console-data) is not installed"

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses.
display=
for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || skip "no free X display number"
Xvfb "$display" -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
wait_until 10 xdotool getdisplaygeometry >/dev/null 2>&1 || skip "Xvfb does not start here"

mkdir -p "$work/run"
# Under AddressSanitizer, the software OpenGL driver (Mesa's llvmpipe) leaves allocations behind at
# exit that LeakSanitizer would report as the program's; leaks are checked by the other tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
(cd "$work/run" && exec "$LETTERMAZE" --window) >"$work/program.log" 2>&1 &
program_pid=$!
# The window once it is on the screen: a window found before it is mapped cannot take the focus.
find_window() { window=$(xdotool search --onlyvisible --name '^Letter Maze$' 2>/dev/null | head -1); [ -n "$window" ]; }
wait_until 15 find_window || { cat "$work/program.log"; fail "the window did not open"; }
# Without a window manager the window may stand a pixel off the screen's edge; a screenshot would
# then miss that pixel. The keys go where the focus is: on a busy machine the first key was lost
# when the focus had not reached the window yet.
xdotool windowmove "$window" 0 0 2>/dev/null
focused() { xdotool windowfocus "$window" 2>/dev/null; [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; }
wait_until 10 focused || fail "the window does not take the keyboard focus"

geometry() { xdotool getwindowgeometry "$window" | awk '/Geometry:/ { print $2 }'; }
[ "$(geometry)" = 1280x800 ] || fail "the window is $(geometry), not 80 x 25 cells of 8 x 16 scaled by 2"

# shows TOKENS: the window shows the script driver's screen after the tokens.
shows() {
    xwd -id "$window" -silent 2>/dev/null | convert xwd:- "$work/shot.ppm" 2>/dev/null &&
        "$SHOT_CHECK" "$work/shot.ppm" "$work/expected.txt" >"$work/check.log" 2>&1
}
# expect_screen WHAT TOKENS: the window comes to show that screen.
expect_screen() {
    local what=$1
    shift
    run_script "$work/ref" "$* SNAP ATTRS" >"$work/expected.txt"
    # Generous: under the sanitizers on a busy machine one screenshot and its check take seconds.
    if ! wait_until 40 shows; then
        cat "$work/check.log"
        convert "$work/shot.ppm" "$work/../window-failure.png" 2>/dev/null
        fail "the window does not show the $what"
    fi
    echo "ok: $what ($(tail -1 "$work/check.log"))"
    # A person reads the screen before typing on: keys typed while the program is still busy
    # drawing it may be thrown away by the program, as on the PC.
    sleep 0.3
}
key() { xdotool key --clearmodifiers "$@"; }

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
