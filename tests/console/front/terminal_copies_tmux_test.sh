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

# expect SESSION TEXT WHAT: the pane comes to show TEXT; then a person's pause before typing on.
expect() {
    if ! wait_until 20 pane_contains "$1" "$2"; then
        echo "--- session $1 shows"
        pane "$1"
        fail "$3"
    fi
    echo "ok: $3"
    sleep 0.3
}

mkdir -p "$folder"
# A new puzzle file with no puzzle, course "Class".
{
    printf '\0\0%-18s%s\0\0\0\0\0\0' "Class" "   10MODE1   NO   NO3 603   NOPRINT    1 SLOW   NO"
    printf '%*s' $((45 * 76)) ''
} >"$folder/CLASS.PZF"

# The first copy: CLASS, a new puzzle FRUIT, and APPLE typed on its first line.
start first
expect first "By Noel Varden" "the first copy shows its title"
T send-keys -t first x
expect first "ENTER to start." "the first copy's welcome screen"
T send-keys -t first Enter
expect first "choose file" "the first copy's file chooser"
T send-keys -t first Enter
expect first "Start new puzzle" "the first copy's puzzle chooser"
T send-keys -t first Enter
T send-keys -t first -l FRUIT
T send-keys -t first F1
expect first "FRUIT" "the first copy's word-list editor"
T send-keys -t first -l APPLE
expect first "APPLE" "the first copy shows the entry typed"

# The second copy asks for the same file: it is told so, by name, and chooses again.
start second
expect second "By Noel Varden" "the second copy shows its title"
T send-keys -t second x
expect second "ENTER to start." "the second copy's welcome screen"
T send-keys -t second Enter
expect second "choose file" "the second copy's file chooser"
T send-keys -t second Enter
expect second "CLASS.PZF is open in another copy of the program." "the second copy is told that CLASS.PZF is open"
T send-keys -t second Space
expect second "choose file" "the second copy is back in the file chooser"
pane_contains second "Start new puzzle" && fail "the second copy opened the file all the same"

# The first copy goes on undisturbed and ends, saving its entry.
pane_contains first "APPLE" || fail "the first copy lost what was typed"
T send-keys -t first Escape
expect first "3. Quit." "the first copy's exit menu"
T send-keys -t first 3
wait_until 20 ended first || fail "the first copy did not end"
[ "$(exit_status first)" = 0 ] || fail "the first copy ended with status $(exit_status first)"
grep -qa APPLE "$folder/CLASS.PZF" || fail "the first copy's entry is not in CLASS.PZF"
echo "ok: the first copy saved its entry and ended"

# Now the second copy opens the file and finds the first copy's puzzle and entry.
T send-keys -t second Enter
expect second "FRUIT" "the second copy opens CLASS.PZF once the first has ended"
T send-keys -t second Enter
expect second "APPLE" "the second copy shows the first copy's entry"
T send-keys -t second Escape
expect second "3. Quit." "the second copy's exit menu"
T send-keys -t second 3
wait_until 20 ended second || fail "the second copy did not end"
grep -qa APPLE "$folder/CLASS.PZF" || fail "the entry was lost when the second copy ended"
[ ! -e "$folder/FILENAME.XQZ" ] && [ ! -e "$folder/QZXJJXZQ.KXQ" ] || fail "a scratch file was left behind"
echo "passed"
