#!/usr/bin/env bash
# Requests to end that come close together, with real signals in a real terminal: tmux runs
# `lettermaze --terminal`, DOG is typed on line 1 of a new puzzle (the field still being typed in),
# and then the program is asked to end in ways that send more than one signal. It must end as the
# first request asked, after saving DOG into the puzzle file.
set -u
. "$(dirname "$0")/front_test_lib.sh"
. "$(dirname "$0")/tmux_test_lib.sh"

# The program's process in the pane: the pane's own process, or the child of its shell.
program_pid() {
    local pane_pid
    pane_pid=$(pane_format "$1" '#{pane_pid}')
    pgrep -f -P "$pane_pid" -- "--terminal" || echo "$pane_pid"
}

# expect_dog_saved SESSION WHAT: line 1 of puzzle 1 (record 47 of the file) holds DOG.
expect_dog_saved() {
    local file="$work/run-$1/TESTFILE.PZF" want
    [ -f "$file" ] || fail "$2: no puzzle file"
    want=$(printf '%-20s' DOG)
    [ "$(dd if="$file" bs=76 skip=46 count=1 2>/dev/null | head -c 20)" = "$want" ] ||
        fail "$2: DOG was not saved (line 1 holds [$(dd if="$file" bs=76 skip=46 count=1 2>/dev/null | head -c 20)])"
}

gone() { ! kill -0 "$1" 2>/dev/null; }

# 1. Two different signals back to back, and a paste holding Ctrl+C and Ctrl+\: the entries are
# saved, and the first request taken decides the exit status. Two signals that are both pending
# before the program runs again come to it in the order of their numbers (the system keeps no other),
# so the first taken is either; the status is that of a good save all the same.
for case in TERM,HUP:143,129 HUP,TERM:129,143 INT,QUIT:130 paste:130; do
    name=${case%%:*}
    name=${name/,/_}
    # Ctrl+C and Ctrl+\ typed in the terminal go to the pane's shell as well, which must live on
    # to note the program's status; the program sets up its own handling of both.
    open "$name" "$(noting_status "$name" "trap '' INT QUIT; env LANG=C.UTF-8 '$LETTERMAZE' --terminal")"
    into_editor "$name"
    pid=$(program_pid "$name")
    if [ "$name" = paste ]; then
        T send-keys -t "$name" -l $'\003\034'
    else
        first=${case%%,*}
        second=${case#*,}
        second=${second%%:*}
        kill -s "$first" "$pid"
        kill -s "$second" "$pid"
    fi
    wait_until 20 ended "$name" || fail "$name: the program did not end"
    status=$(exit_status "$name")
    case ",${case##*:}," in
        *",$status,"*) ;;
        *) fail "$name: the program ended with status $status, not ${case##*:}" ;;
    esac
    expect_dog_saved "$name" "$name"
    echo "ok: $name ends as the first request asked, DOG saved"
done

# 2. A job stopped with Ctrl+Z whose terminal is closed: the shell sends it SIGHUP, SIGTERM and
# SIGCONT at once. It must wake, save without a terminal to draw on or read from, and end.
open stopped "env LANG=C.UTF-8 bash --norc -i"
see stopped 'bash-'
T send-keys -t stopped "'$LETTERMAZE' --terminal" Enter
into_editor stopped
pid=$(program_pid stopped)
T send-keys -t stopped C-z
see stopped "Stopped"
T kill-pane -t stopped
wait_until 20 gone "$pid" || fail "the stopped program whose terminal was closed did not end"
expect_dog_saved stopped "a stopped program whose terminal was closed"
echo "ok: a stopped program whose terminal is closed saves and ends"

echo "passed"
