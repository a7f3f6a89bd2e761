#!/usr/bin/env bash
# A paste into the program in a real terminal: tmux runs `lettermaze --terminal`, a word list of
# hidden words and clues far longer than the 15-key queue goes in at once through send-keys, and
# every key must arrive, in order: the pane must show what the script driver shows after the same
# keys typed one by one.
set -u
. "$(dirname "$0")/front_test_lib.sh"
. "$(dirname "$0")/tmux_test_lib.sh"

tmux_session paste "$work/run" "env LANG=C.UTF-8 '$LETTERMAZE' --terminal; exec sleep 600"

# Into the word-list editor of a new file, a screen at a time.
expect_screen paste "title screen"
T send-keys -t paste x
expect_screen paste "welcome screen" '"x"'
T send-keys -t paste Enter
expect_screen paste "new-file dialog" '"x" ENTER'
T send-keys -t paste -l TESTFILE
T send-keys -t paste Tab
expect_screen paste "puzzle chooser" '"x" ENTER "TESTFILE" TAB'
T send-keys -t paste Enter
T send-keys -t paste -l PUZZLE
T send-keys -t paste F1
editor='"x" ENTER "TESTFILE" TAB ENTER "PUZZLE" F1'
expect_screen paste "word-list editor" "$editor"

# One paste: 4 entries, 2 of them with clues of more than 15 characters; a line end is ENTER,
# which moves from a hidden word to its clue and from a clue to the next hidden word.
T send-keys -t paste -l $'COW\rGives us milk to drink\rHEN\rLays an egg for breakfast every morning\rCAT\r\rDOG\rBarks at the postman\r'
expect_screen paste "word list after the paste" \
    "$editor \"COW\" ENTER \"Gives us milk to drink\" ENTER \"HEN\" ENTER \"Lays an egg for breakfast every morning\" ENTER \"CAT\" ENTER ENTER \"DOG\" ENTER \"Barks at the postman\" ENTER"
pane_contains paste "Lays an egg for breakfast every morning" || fail "the long clue is cut"
echo "passed"
