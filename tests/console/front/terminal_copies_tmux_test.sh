#!/usr/bin/env bash
# Two copies of the program in two terminals (tmux), in one folder: the first opens CLASS.PZF and
# types an entry; the second, asked to open the same file, is told that it is open in another copy
# and stays with the file chooser, and the first goes on undisturbed. Once the first has ended
# (saving its entry), the second opens the file and finds the entry there.
set -u
. "$(dirname "$0")/front_test_lib.sh"
. "$(dirname "$0")/tmux_test_lib.sh"
folder="$work/class"

# start SESSION: the program in a new 80 x 25 tmux window in the shared folder; the pane's shell
# notes the program's exit status.
start() { tmux_session "$1" "$folder" "$(noting_status "$1" "env LANG=C.UTF-8 '$LETTERMAZE' --terminal")"; }

# quit SESSION WHO: ESC opens the exit menu and 3 ends the program, saving the entries.
quit() {
    type_and_expect "$1" "3. Quit." "$2's exit menu" Escape
    T send-keys -t "$1" 3
    wait_until 20 ended "$1" || fail "$2 did not end"
}

mkdir -p "$folder"
# A new puzzle file with no puzzle, course "Class".
{
    printf '\0\0%-18s%s\0\0\0\0\0\0' "Class" "   10MODE1   NO   NO3 603   NOPRINT    1 SLOW   NO"
    printf '%*s' $((45 * 76)) ''
} >"$folder/CLASS.PZF"

# The first copy: CLASS, a new puzzle FRUIT, and APPLE typed on its first line.
start first
to_file_chooser first "the first copy"
type_and_expect first "Start new puzzle" "the first copy's puzzle chooser" Enter
type_and_expect first "FRUIT" "the first copy's word-list editor" Enter FRUIT F1
type_and_expect first "APPLE" "the first copy shows the entry typed" APPLE

# The second copy asks for the same file: it is told so, by name, and chooses again.
start second
to_file_chooser second "the second copy"
type_and_expect second "CLASS.PZF is open in another copy of the program." "the second copy is told that CLASS.PZF is open" Enter
type_and_expect second "choose file" "the second copy is back in the file chooser" Space
pane_contains second "Start new puzzle" && fail "the second copy opened the file all the same"

# The first copy goes on undisturbed and ends, saving its entry.
pane_contains first "APPLE" || fail "the first copy lost what was typed"
quit first "the first copy"
[ "$(exit_status first)" = 0 ] || fail "the first copy ended with status $(exit_status first)"
grep -qa APPLE "$folder/CLASS.PZF" || fail "the first copy's entry is not in CLASS.PZF"
echo "ok: the first copy saved its entry and ended"

# Now the second copy opens the file and finds the first copy's puzzle and entry.
type_and_expect second "FRUIT" "the second copy opens CLASS.PZF once the first has ended" Enter
type_and_expect second "APPLE" "the second copy shows the first copy's entry" Enter
quit second "the second copy"
grep -qa APPLE "$folder/CLASS.PZF" || fail "the entry was lost when the second copy ended"
[ ! -e "$folder/FILENAME.XQZ" ] && [ ! -e "$folder/QZXJJXZQ.KXQ" ] || fail "a scratch file was left behind"
echo "passed"
