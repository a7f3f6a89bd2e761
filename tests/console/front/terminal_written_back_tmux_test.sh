#!/usr/bin/env bash
# A puzzle file removed from another shell while it is open is written back whole at the next
# save, and the user is told so only once the save is in it: in a terminal (tmux), puzzle 1 of
# CLASS.PZF is opened and LION typed on its second line; CLASS.PZF is removed; ESC 3 saves on the
# way out. While the notice is on the screen the file already holds LION, so a kill -9 at the
# notice loses nothing that it calls saved.
set -u
. "$(dirname "$0")/front_test_lib.sh"
. "$(dirname "$0")/tmux_test_lib.sh"
folder="$work/class"

# CLASS.PZF with one puzzle, ANT on its first line, made by the script driver.
run_script "$folder" '"x" ENTER "class" ENTER "Biology" TAB UNTIL "**Start new puzzle**" ENTER F1 "ANT" ESC "3"' >/dev/null
grep -qa ANT "$folder/CLASS.PZF" || fail "the script driver did not make CLASS.PZF with ANT"

tmux_session class "$folder" "$(noting_status class "env LANG=C.UTF-8 '$LETTERMAZE' --terminal")"
to_file_chooser class "the program"
type_and_expect class "Start new puzzle" "the puzzle chooser" Enter
type_and_expect class "ANT" "puzzle 1 in the word-list editor" Enter
type_and_expect class "LION" "LION typed on line 2" Down LION

rm -f "$folder/CLASS.PZF"
type_and_expect class "3. Quit." "the exit menu" Escape
type_and_expect class "It has been written back whole from the copy that was open," \
    "the notice that the file was written back" 3
pane_contains class "and your changes are saved into it." || fail "the notice does not say that the changes are saved"
grep -qa LION "$folder/CLASS.PZF" || fail "the notice says the changes are saved while CLASS.PZF does not hold LION"
grep -qa ANT "$folder/CLASS.PZF" || fail "the written-back CLASS.PZF lost ANT"
echo "ok: CLASS.PZF holds LION while the notice is up"

# Killed at the notice: what it called saved is in the file.
kill -KILL "$(pgrep -P "$(pane_format class '#{pane_pid}')" | head -1)"
wait_until 10 ended class || fail "the program did not end at kill -9"
grep -qa LION "$folder/CLASS.PZF" || fail "a kill -9 at the notice lost LION"
echo "ok: a kill -9 at the notice loses nothing"
echo "passed"
