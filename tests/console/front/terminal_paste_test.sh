#!/usr/bin/env bash
# A paste into the program in a real terminal: tmux runs `lettermaze --terminal`, a word list of
# hidden words and clues far longer than the 15-key queue goes in at once through send-keys, and
# every key must arrive, in order: the pane must show what the script driver shows after the same
# keys typed one by one.
set -u
. "$(dirname "$0")/front_test_lib.sh"
need tmux

work=$(mktemp -d)
sock="$work/tmux.sock"
T() { tmux -S "$sock" "$@"; }
cleanup() {
    T kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/run"
T -f /dev/null new-session -d -s paste -x 80 -y 25 -c "$work/run" \
    "env LANG=C.UTF-8 '$LETTERMAZE' --terminal; exec sleep 600" || skip "tmux cannot start a server here"
T set -g default-terminal screen

pane() { T capture-pane -p -t paste | trim_screen; }
pane_shows() { [ "$(pane)" = "$1" ]; }
expect_screen() {
    local what=$1
    shift
    local expected
    expected=$(run_script "$work/ref" "$@" | last_screen_rows)
    [ -n "$expected" ] || fail "the script driver showed nothing for: $*"
    if ! wait_until 15 pane_shows "$expected"; then
        echo "--- expected ($what)"
        echo "$expected"
        echo "--- the terminal shows"
        pane
        fail "the terminal does not show the $what"
    fi
    echo "ok: $what"
    sleep 0.3
}

# Into the word-list editor of a new file, a screen at a time.
expect_screen "title screen"
T send-keys -t paste x
expect_screen "welcome screen" '"x"'
T send-keys -t paste Enter
expect_screen "new-file dialog" '"x" ENTER'
T send-keys -t paste -l TESTFILE
T send-keys -t paste Tab
expect_screen "puzzle chooser" '"x" ENTER "TESTFILE" TAB'
T send-keys -t paste Enter
T send-keys -t paste -l PUZZLE
T send-keys -t paste F1
editor='"x" ENTER "TESTFILE" TAB ENTER "PUZZLE" F1'
expect_screen "word-list editor" "$editor"

# One paste: 4 entries, 2 of them with clues of more than 15 characters; a line end is ENTER,
# which moves from a hidden word to its clue and from a clue to the next hidden word.
T send-keys -t paste -l $'COW\rGives us milk to drink\rHEN\rLays an egg for breakfast every morning\rCAT\r\rDOG\rBarks at the postman\r'
expect_screen "word list after the paste" \
    "$editor \"COW\" ENTER \"Gives us milk to drink\" ENTER \"HEN\" ENTER \"Lays an egg for breakfast every morning\" ENTER \"CAT\" ENTER ENTER \"DOG\" ENTER \"Barks at the postman\" ENTER"
pane | grep -qF "Lays an egg for breakfast every morning" || fail "the long clue is cut"
echo "passed"
