#!/usr/bin/env bash
# The real program under a file-size limit (prlimit --fsize), in a terminal (tmux): it starts
# (the sound library's own files past the limit do not end it), and a save that would make the
# puzzle file larger than the limit is told as failed with "File too large". The program goes on,
# ends with status 0 when the user leaves, and the file keeps every byte it had.
set -u
. "$(dirname "$0")/front_test_lib.sh"
. "$(dirname "$0")/tmux_test_lib.sh"
need prlimit
folder="$work/class"

# CLASS.PZF with one puzzle, ANT on its first line: 8,056 bytes; a second puzzle would end at 12,616.
run_script "$folder" '"x" ENTER "class" ENTER "Biology" TAB UNTIL "**Start new puzzle**" ENTER F1 "ANT" ESC "3"' >/dev/null
[ "$(stat -c %s "$folder/CLASS.PZF")" = 8056 ] || fail "the script driver did not make the 8,056-byte CLASS.PZF"
cp "$folder/CLASS.PZF" "$work/before.pzf"

tmux_session class "$folder" "$(noting_status class "env LANG=C.UTF-8 prlimit --fsize=10240 '$LETTERMAZE' --terminal")"
to_file_chooser class "the program under the limit"
type_and_expect class "Start new puzzle" "the puzzle chooser" Enter
type_and_expect class "ANT" "puzzle 1 in the word-list editor" Enter
type_and_expect class "Start new puzzle" "the puzzle chooser again" F4
T send-keys -t class Down Enter
sleep 1
type_and_expect class "could not be added to CLASS.PZF" "the refused new puzzle" F3 Mammals F1
pane_contains class "File too large." || fail "the refusal does not name the cause (File too large)"
cmp -s "$folder/CLASS.PZF" "$work/before.pzf" || fail "the puzzle file changed ($(stat -c %s "$folder/CLASS.PZF") bytes)"
echo "ok: the save past the limit is told, and the file is as it was"

type_and_expect class "3. Quit." "the exit menu" Space Escape
type_and_expect class "The entries could not be saved to CLASS.PZF:" "the save on the way out, refused" 3
type_and_expect class "Leave without it?" "the question about the new puzzle" Space
T send-keys -t class Y
wait_until 20 ended class || fail "the program did not end"
[ "$(exit_status class)" = 0 ] || fail "the program ended with status $(exit_status class), not 0"
cmp -s "$folder/CLASS.PZF" "$work/before.pzf" || fail "the puzzle file changed on the way out"
echo "ok: the program ends with status 0"
echo "passed"
