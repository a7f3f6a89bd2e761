# Shared by the terminal's test scripts (sourced after front_test_lib.sh): a scratch folder `work`,
# a private tmux server on a socket in it (T runs tmux against that server), the program's panes in
# it, and the panes' screens compared with the script driver's. Both go away when the script ends.

need tmux

work=$(mktemp -d)
sock="$work/tmux.sock"
T() { tmux -S "$sock" "$@"; }
cleanup() {
    T kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

# tmux_session SESSION FOLDER COMMAND [COLUMNS ROWS]: COMMAND in a new tmux window of that size
# (80 x 25 unless given), in FOLDER (made if missing). The first session starts the server, with
# no configuration file; a machine where it cannot start skips the test.
tmux_session() {
    local session=$1 folder=$2 command=$3 columns=${4:-80} rows=${5:-25}
    mkdir -p "$folder"
    if [ -S "$sock" ]; then
        T new-session -d -s "$session" -x "$columns" -y "$rows" -c "$folder" "$command" ||
            fail "tmux cannot open a session"
    else
        T -f /dev/null new-session -d -s "$session" -x "$columns" -y "$rows" -c "$folder" "$command" ||
            skip "tmux cannot start a server here"
        T set -g default-terminal screen
    fi
}

# noting_status SESSION COMMAND: a pane's command that runs COMMAND, notes its exit status for
# `ended` and `exit_status`, and stays, so the terminal COMMAND left can be examined.
noting_status() { printf '%s' "$2; echo \$? > '$work/status-$1'; exec sleep 600"; }
ended() { [ -s "$work/status-$1" ]; }
exit_status() { cat "$work/status-$1"; }

# The pane's screen (trailing blanks removed), whether it is exactly or holds a text, and a tmux
# format's value for it.
pane() { T capture-pane -p -t "$1" | trim_screen; }
pane_shows() { [ "$(pane "$1")" = "$2" ]; }
pane_contains() { pane "$1" | grep -qF -- "$2"; }
pane_format() { T display-message -p -t "$1" "$2"; }

# expect_screen SESSION WHAT TOKENS: the pane must come to show the script driver's screen.
expect_screen() {
    local session=$1 what=$2
    shift 2
    local expected
    expected=$(run_script "$work/ref" "$@" | last_screen_rows)
    [ -n "$expected" ] || fail "the script driver showed nothing for: $*"
    if ! wait_until 15 pane_shows "$session" "$expected"; then
        echo "--- expected ($what)"
        echo "$expected"
        echo "--- the terminal shows"
        pane "$session"
        fail "the terminal does not show the $what"
    fi
    echo "ok: $what"
    # A person reads the screen before typing on: keys typed while the program is still busy
    # drawing it may be thrown away by the program, as on the PC.
    sleep 0.3
}

# expect_text SESSION TEXT WHAT: the pane must come to hold TEXT somewhere; then a person's pause
# before typing on.
expect_text() {
    if ! wait_until 20 pane_contains "$1" "$2"; then
        echo "--- session $1 shows"
        pane "$1"
        fail "$3"
    fi
    echo "ok: $3"
    sleep 0.3
}

# type_and_expect SESSION TEXT WHAT KEY...: the keys go in, at once (tmux key names such as Enter
# or F1; anything else, a word such as APPLE, is typed as it stands), and the pane must come to
# hold TEXT.
type_and_expect() {
    local session=$1 text=$2 what=$3
    shift 3
    T send-keys -t "$session" "$@"
    expect_text "$session" "$text" "$what"
}

# to_file_chooser SESSION WHO: from the title screen through the welcome screen to the file
# chooser, each screen awaited before the next key. WHO names the program's copy in the messages.
to_file_chooser() {
    expect_text "$1" "By Noel Varden" "$2 shows its title"
    type_and_expect "$1" "ENTER to start." "$2's welcome screen" x
    type_and_expect "$1" "choose file" "$2's file chooser" Enter
}

# open SESSION COMMAND: COMMAND in a new 80 x 25 tmux window, in the folder $work/run-SESSION.
open() { tmux_session "$1" "$work/run-$1" "$2"; }

# see SESSION TEXT: waits until the pane shows TEXT, then gives the program a moment to finish
# drawing (keys typed while it draws a screen may be thrown away, as on the PC).
see() {
    wait_until 15 pane_contains "$1" "$2" || { T capture-pane -p -t "$1"; fail "$1: the pane never showed [$2]"; }
    sleep 0.3
}

# into_editor SESSION: from the title screen to line 1 of a new puzzle of TESTFILE.PZF, DOG typed.
into_editor() {
    see "$1" "By Noel Varden"
    T send-keys -t "$1" x
    see "$1" "Press RETURN or"
    T send-keys -t "$1" Enter
    see "$1" "OPENING NEW FILE."
    T send-keys -t "$1" -l TESTFILE
    T send-keys -t "$1" Tab
    see "$1" "CHOOSE PUZZLE"
    T send-keys -t "$1" Enter
    see "$1" "Enter new puzzle name."
    T send-keys -t "$1" -l PUZZLE
    T send-keys -t "$1" F1
    see "$1" "[F9] = Erase entry"
    T send-keys -t "$1" -l DOG
    see "$1" "║ 1│DOG"
}
