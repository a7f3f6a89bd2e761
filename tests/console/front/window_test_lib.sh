# Shared by the window's test scripts (sourced after front_test_lib.sh): a private Xvfb display,
# the program's window on it, and screenshots compared with the script driver's screens. The script
# sets `work` (a scratch folder) first; `window` names the window once wait_for_window found it.

need Xvfb xauth xdotool xwd convert
[ -x "${SHOT_CHECK:-}" ] || fail "SHOT_CHECK does not name the screenshot checker"
[ -r /usr/share/consolefonts/default8x16.psf.gz ] || skip "the console font (console-data) is not installed"
. "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.sh"

window=

# start_xvfb: a display of 1600 x 1200 of the test's own, as DISPLAY.
start_xvfb() {
    start_own_xvfb "$work" 1600x1200x24 || xvfb_did_not_start "$work"
    # Under AddressSanitizer, the software OpenGL driver (Mesa's llvmpipe) leaves allocations behind
    # at exit that LeakSanitizer would report as the program's; leaks are checked by the other tests.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}

# The window once it is on the screen: a window found before it is mapped cannot take the focus.
find_window() { window=$(xdotool search --onlyvisible --name '^Letter Maze$' 2>/dev/null | head -1); [ -n "$window" ]; }
focused() { xdotool windowfocus "$window" 2>/dev/null; [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; }

# wait_for_window LOG: the program's window, at the screen's corner, with the keyboard focus.
wait_for_window() {
    wait_until 15 find_window || { cat "$1" "$work/xvfb.log"; fail "the window did not open"; }
    # Without a window manager the window may stand a pixel off the screen's edge; a screenshot
    # would then miss that pixel. The keys go where the focus is: on a busy machine the first key
    # was lost when the focus had not reached the window yet.
    xdotool windowmove "$window" 0 0 2>/dev/null
    wait_until 10 focused || fail "the window does not take the keyboard focus"
}

# shows: the window shows the screen in $work/expected.txt.
shows() {
    xwd -id "$window" -silent 2>/dev/null | convert xwd:- "$work/shot.ppm" 2>/dev/null &&
        "$SHOT_CHECK" "$work/shot.ppm" "$work/expected.txt" >"$work/check.log" 2>&1
}
# expect_screen WHAT TOKENS: the window comes to show the script driver's screen after the tokens.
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

# ---- the program ended from outside with DOG typed (the signal and lost-window tests) ----
program_pid=

# end_window_test: the cleanup at the script's exit.
end_window_test() {
    [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}

# The script driver's keys of type_dog.
DOG_KEYS='"x" ENTER "TESTFILE" TAB ENTER "PUZZLE" F1 "DOG"'

# type_dog WHAT: from the title screen a new puzzle file TESTFILE, DOG typed on line 1 of its
# first puzzle (the field still being typed in), every screen checked on the way.
type_dog() {
    expect_screen "title screen ($1)"
    key x
    expect_screen "welcome screen ($1)" '"x"'
    key Return
    expect_screen "new-file dialog ($1)" '"x" ENTER'
    xdotool type --delay 50 TESTFILE
    key Tab
    expect_screen "puzzle chooser ($1)" '"x" ENTER "TESTFILE" TAB'
    key Return
    xdotool type --delay 50 PUZZLE
    key F1
    expect_screen "word-list editor ($1)" '"x" ENTER "TESTFILE" TAB ENTER "PUZZLE" F1'
    xdotool type --delay 50 DOG
    expect_screen "DOG on line 1 ($1)" "$DOG_KEYS"
}

# make_file_unwritable FOLDER: the program checks the puzzle file before it saves and writes it
# back whole under its name, which a folder has taken.
make_file_unwritable() {
    rm -f "$1/TESTFILE.PZF" && mkdir "$1/TESTFILE.PZF" || fail "no folder could take the puzzle file's name"
}

gone() { ! kill -0 "$1" 2>/dev/null; }

# expect_status WHAT STATUS ERRORS: the program ends by itself with STATUS; ERRORS is the file of
# its standard error.
expect_status() {
    local what=$1 expected=$2 errors=$3 status
    wait_until 30 gone "$program_pid" || fail "$what: the program did not end"
    wait "$program_pid"
    status=$?
    program_pid=
    [ "$status" = "$expected" ] || { cat "$errors"; fail "$what: the program ended with status $status, not $expected"; }
}

# expect_end WHAT STATUS FOLDER ERRORS [WORD]: the program ends by itself with STATUS. With 74 the
# file ERRORS (its standard error) holds one line, naming the puzzle file and the cause; else ERRORS
# is empty and line 1 of puzzle 1 in FOLDER's puzzle file (record 47) holds WORD (DOG).
expect_end() {
    local what=$1 expected=$2 folder=$3 errors=$4 word=${5:-DOG} want line
    expect_status "$what" "$expected" "$errors"
    if [ "$expected" = 74 ]; then
        [ "$(wc -l <"$errors")" = 1 ] && grep -q 'TESTFILE\.PZF ([A-Za-z].*)' "$errors" ||
            { cat "$errors"; fail "$what: standard error does not name the puzzle file and the cause once"; }
        echo "ok: $what ends with status 74 and says: $(cat "$errors")"
        return
    fi
    [ -s "$errors" ] && { cat "$errors"; fail "$what: standard error is not empty"; }
    [ -f "$folder/TESTFILE.PZF" ] || fail "$what: no puzzle file"
    want=$(printf '%-20s' "$word")
    line=$(dd if="$folder/TESTFILE.PZF" bs=76 skip=46 count=1 2>/dev/null | head -c 20)
    [ "$line" = "$want" ] || fail "$what: $word was not saved (line 1 holds [$line])"
    echo "ok: $what saves $word and ends with status $expected"
}
