#!/usr/bin/env bash
# The program in a real terminal: tmux runs `lettermaze --terminal` at 80 x 25, keys go in through
# send-keys, and the pane must show what the script driver shows after the same keys. Then the
# terminal must come back as it was: after a normal end, after Ctrl+C and after a crash; and a
# terminal that is too small is told so until it is enlarged.
set -u
. "$(dirname "$0")/front_test_lib.sh"
. "$(dirname "$0")/tmux_test_lib.sh"

# start SESSION COLUMNS ROWS [LOCALE]: the program in a new tmux window of that size, in its own
# folder, under LANG=LOCALE (C.UTF-8 unless given; "none" leaves every locale variable unset). The
# pane's shell notes the program's exit status and stays, so the terminal it left can be examined.
start() {
    local locale="env LANG=${4:-C.UTF-8}"
    [ "${4:-}" = none ] && locale="env -u LANG -u LC_ALL -u LC_CTYPE -u LANGUAGE"
    tmux_session "$1" "$work/run-$1" "$(noting_status "$1" "$locale '$LETTERMAZE' --terminal")" "$2" "$3"
}

# The terminal as it was: the program left the alternate screen and the cursor is visible.
expect_restored() {
    local session=$1 what=$2
    wait_until 10 ended "$session" || fail "the program did not end after $what"
    [ "$(pane_format "$session" '#{alternate_on}')" = 0 ] || fail "the alternate screen is still on after $what"
    [ "$(pane_format "$session" '#{cursor_flag}')" = 1 ] || fail "the cursor is still hidden after $what"
    echo "ok: the terminal is restored after $what"
}

# 1. The screens, key by key, as the script driver shows them.
start main 80 25
expect_screen main "title screen"
T send-keys -t main x
expect_screen main "welcome screen" '"x"'
T capture-pane -p -e -t main | grep -q $'\e\[[0-9;]*44m' || fail "the welcome screen's blue is not shown in blue"
T send-keys -t main Tab
expect_screen main "welcome screen in black and white" '"x" TAB'
T send-keys -t main Tab
# TAB redraws the welcome screen and throws away keys typed meanwhile: wait for it before F1.
expect_screen main "welcome screen in colour again" '"x" TAB TAB'
T send-keys -t main F1
expect_screen main "help menu" '"x" TAB TAB F1'
T send-keys -t main Escape
expect_screen main "welcome screen after help" '"x" TAB TAB F1 ESC'
T send-keys -t main Enter
welcome='"x" TAB TAB F1 ESC ENTER'
expect_screen main "new-file dialog" "$welcome"
# Into the word-list editor, where F5, ALT+F1 and CTRL+F5 each open their own screen.
T send-keys -t main -l TESTFILE
T send-keys -t main Tab
expect_screen main "puzzle chooser" "$welcome \"TESTFILE\" TAB"
T send-keys -t main Enter
T send-keys -t main -l PUZZLE
T send-keys -t main F1
editor="$welcome \"TESTFILE\" TAB ENTER \"PUZZLE\" F1"
expect_screen main "word-list editor" "$editor"
T send-keys -t main F5
expect_screen main "options menu (F5)" "$editor F5"
T send-keys -t main Escape
expect_screen main "word-list editor after the options" "$editor F5 ESC"
T send-keys -t main M-F1
expect_screen main "puzzle deletion prompt (ALT+F1)" "$editor F5 ESC ALT+F1"
T send-keys -t main Escape
expect_screen main "word-list editor after ALT+F1" "$editor F5 ESC ALT+F1 ESC"
T send-keys -t main C-F5
expect_screen main "older-file import (CTRL+F5)" "$editor F5 ESC ALT+F1 ESC CTRL+F5"
# Leave it: back in the editor, ESC opens the exit menu and 3 quits.
T send-keys -t main Escape
expect_screen main "word-list editor after CTRL+F5" "$editor F5 ESC ALT+F1 ESC CTRL+F5 ESC"
T send-keys -t main Escape
expect_screen main "exit menu" "$editor F5 ESC ALT+F1 ESC CTRL+F5 ESC ESC"
T send-keys -t main 3

# 2. The end of the program leaves the terminal as it was.
expect_restored main "the program's own end"
[ "$(exit_status main)" = 0 ] || fail "the program ended with status $(exit_status main)"

# 3. Ctrl+C ends the program and restores the terminal.
start interrupt 80 25
expect_screen interrupt "title screen before Ctrl+C"
T send-keys -t interrupt C-c
expect_restored interrupt "Ctrl+C"
[ "$(exit_status interrupt)" = 130 ] || fail "Ctrl+C gave status $(exit_status interrupt)"

# 4. A crash restores the terminal too.
start crash 80 25
expect_screen crash "title screen before the crash"
kill -SEGV "$(pgrep -P "$(pane_format crash '#{pane_pid}')" | head -1)"
expect_restored crash "a crash"
# 139 is death by SIGSEGV; under AddressSanitizer its report ends the program with its own status.
[ "$(exit_status crash)" != 0 ] || fail "the crash ended the program with status 0"

# 5. Too small a terminal is told so, and the program goes on once it is enlarged.
start small 70 20
wait_until 10 pane_contains small "Letter Maze needs a terminal of at least 80 columns by 25 rows." ||
    { pane small; fail "a small terminal is not told that it is too small"; }
pane_contains small "This one has 70 columns by 20 rows." || fail "the message does not give the terminal's size"
echo "ok: a small terminal is told so"
T resize-window -t small -x 80 -y 25
expect_screen small "title screen once the terminal is enlarged"

# 6. A machine with no locale set (a fresh Debian has none): the screens are drawn all the same.
start nolocale 80 25 none
expect_screen nolocale "title screen without a locale"
T send-keys -t nolocale x
expect_screen nolocale "welcome screen without a locale" '"x"'
T send-keys -t nolocale C-c
expect_restored nolocale "Ctrl+C without a locale"

echo "passed"
