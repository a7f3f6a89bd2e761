#!/usr/bin/env bash
# Whole-program runs of the word-list editor: its screen and legends, typing over the pages and
# their ends, erase and restore, inserting the picked word, the swap and its refusal, clearing the
# puzzle, and the exit menu's quit (with the saved record bytes) and restart.
set -u
. "$(dirname "$0")/script_lib.sh"
begin "$1"
clear_puzzles=1  # every run starts without a puzzle file

# Title, welcome, a first file CLASS for the course Biology, its first puzzle under the proposed name.
START='"x" ENTER "class" ENTER "Biology" TAB UNTIL "**Start new puzzle**" ENTER F1'

# expect_record N HIDDEN CLUE: the word record holds both, blank-padded, and two blanks.
expect_record() {
    local want
    want=$(text_hex "$(printf '%-20s%-54s  ' "$2" "$3")")
    [ "$(record_hex "$1")" = "$want" ] || fail "record $1: $(record_hex "$1") is not $want"
}

# ---- the word-list screen with both legends, in its colours ----
run screen "$START SNAP ATTRS TAB SNAP"
i=0
while IFS= read -r line; do
    i=$((i + 1))
    expect_row screen.out 1 "$i" "$line"
done <<'EOF'
        CLASS              Biology          Puzzle no. 1        Page 1 of 4
╔═══════════════════════╤══════════════════════════════════════════════════════╗
║       Hidden words    │ Clue (If no clue is typed then hidden word is used.) ║
╟──┬────────────────────┼──────────────────────────────────────────────────────╢
║ 1│                    │                                                      ║
║ 2│                    │                                                      ║
║ 3│                    │                                                      ║
║ 4│                    │                                                      ║
║ 5│                    │                                                      ║
║ 6│                    │                                                      ║
║ 7│                    │                                                      ║
║ 8│                    │                                                      ║
║ 9│                    │                                                      ║
║10│                    │                                                      ║
║11│                    │                                                      ║
║12│                    │                                                      ║
║13│                    │                                                      ║
║14│                    │                                                      ║
║15│                    │                                                      ║
╠══╧════════════════════╧══╤══════════════════════════╤════════════════════════╣
║[F1] = Help               │[F5] = Make & print puzzle│ [F9] = Erase entry     ║
║[F2] = Spell check / Dict.│[F6] = Print word list    │[F10] = Restore entry   ║
║[F3] = Swap Hidden / Clues│[F7] = Enter course name  │[TAB] = Show WP keys    ║
║[F4] = Load new puzzle    │[F8] = Enter puzzle name  │[ESC] = New file / Quit ║
╚══════════════════════════╧══════════════════════════╧════════════════════════╝
EOF
[ "$i" -eq 25 ] || fail "screen rows read: $i"
grep -q '^--- screen 25x80 page 0 cursor 5,5 on ---$' screen.out || fail "cursor not on line 1's hidden word"
# Row 1: names and label black on cyan, the rest white on blue; the field on row 5 black on cyan.
expect_row screen.out 2 1 "1F3030303030303030303030303030303030301F1F3030303030303030303030303030303030301F1F3030303030303030303030303030303030301F1F3030303030303030303030303030303030301F"
expect_row screen.out 2 5 "1F1F1F1F30303030303030303030303030303030303030301F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F1F"
expect_row screen.out 3 20 "╠══╧════════════════════╧═╤═════════════════════════╤══════════════════════════╣"
expect_row screen.out 3 21 "║PG UP  Previous page     │ENTER      Change column │TAB  Display function keys║"
expect_row screen.out 3 24 "║END    End of text       │INSERT     Add text      │ESC  New file / Quit      ║"
expect_row screen.out 3 25 "╚═════════════════════════╧═════════════════════════╧══════════════════════════╝"

# ---- typing on pages 1, 2 and 4; no move before line 1 or past line 60; ESC 3 saves ----
down14="DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN"
run pages "$START \"CAT\" ENTER \"a small pet\" ENTER UP UP PGUP \"B\" SNAP $down14 ENTER \"zebra\" ENTER \"OWL\" SNAP
           PGDN PGDN PGDN $down14 DOWN PGDN \"END\" ENTER \"last\" ENTER \"Z\" SNAP ESC \"3\""
[ "$(cat pages.status)" = 0 ] || fail "quit status $(cat pages.status)"
grep -q '^--- screen 25x80 page 0 cursor 5,6 on ---$' pages.out || fail "Up on line 1 or PgUp on page 1 moved the cursor"
expect_row pages.out 1 5 "║ 1│BAT                 │a small pet                                           ║"
expect_row pages.out 2 1 "        CLASS              Biology          Puzzle no. 1        Page 2 of 4"
expect_row pages.out 2 5 "║16│OWL                 │                                                      ║"
expect_row pages.out 3 1 "        CLASS              Biology          Puzzle no. 1        Page 4 of 4"
expect_row pages.out 3 19 "║60│ZND                 │last                                                  ║"
grep -q '^--- screen 25x80 page 0 cursor 19,6 on ---$' pages.out || fail "ENTER on line 60's clue left line 60"
expect_record 47 "BAT" "a small pet"
expect_record 61 "" "zebra"
expect_record 62 "OWL" ""
expect_record 106 "ZND" "last"
[ "$(stat -c %s CLASS.PZF)" -eq $(((46 + 60) * 76)) ] || fail "file length $(stat -c %s CLASS.PZF)"

# ---- F9 erases, F10 restores, F11 with no picked word inserts one blank ----
run erase "$START \"CAT\" ENTER ENTER UP F9 SNAP F10 SNAP HOME F11 SNAP ESC \"3\""
expect_row erase.out 1 5 "║ 1│                    │                                                      ║"
expect_row erase.out 2 5 "║ 1│CAT                 │                                                      ║"
expect_row erase.out 3 5 "║ 1│ CAT                │                                                      ║"
[ "$(snap_row erase.out 3 25)" = "╚══════════════════════════╧══════════════════════════╧════════════════════════╝" ] ||
    fail "a picked word showed on row 25"
expect_record 47 " CAT" ""

# ---- swap, then its refusal naming the long clue ----
run swap "$START \"CAT\" ENTER \"pet\" ENTER \"DOG\" F3 SNAP \"Y\" SNAP PGDN ENTER \"  abcdefghijklmnopqrs\" F3 \"Y\" SNAP \"k\" SNAP ESC \"3\""
expect_row swap.out 1 21 "║                     SWAP THE HIDDEN WORDS WITH THE CLUES.                    ║"
expect_row swap.out 1 24 "║                              CONTINUE?   Y - N                               ║"
expect_row swap.out 2 5 "║ 1│pet                 │CAT                                                   ║"
expect_row swap.out 2 6 "║ 2│DOG                 │                                                      ║"
expect_row swap.out 3 22 "║                  Clue number 17 is longer than 20 characters!                ║"
expect_row swap.out 3 23 "║                                Press any key.                                ║"
expect_row swap.out 3 1 "        CLASS              Biology          Puzzle no. 1        Page 2 of 4"
grep -q '^--- screen 25x80 page 0 cursor 6,26 on ---$' swap.out || fail "the editor is not on clue 17"
expect_record 47 "pet" "CAT"
expect_record 63 "" "  abcdefghijklmnopqrs"

# ---- ALT+F1 clears the puzzle in memory and in the file ----
run clear "$START \"CAT\" ENTER \"pet\" F3 \"N\" ALT+F1 \"q\" SNAP DEL SNAP"
expect_row clear.out 1 21 "║                  You are about to DELETE this entire puzzle!                 ║"
expect_row clear.out 2 5 "║ 1│                    │                                                      ║"
expect_row clear.out 2 21 "║[F1] = Help               │[F5] = Make & print puzzle│ [F9] = Erase entry     ║"
expect_record 47 "" ""

# ---- ESC then 1: the entries saved, the program starts over at the title ----
run restart "$START \"CAT\" ESC \"1\" UNTIL \"By Noel Varden\" SNAP \"x\" ENTER UNTIL \"CLASS\" ENTER UNTIL \"Puzzle no. 1\" ENTER SNAP"
grep -q 'By Noel Varden' restart.out || fail "no title screen after the restart"
expect_row restart.out 2 5 "║ 1│CAT                 │                                                      ║"
expect_record 47 "CAT" ""

finish
