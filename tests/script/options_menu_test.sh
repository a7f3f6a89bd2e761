#!/usr/bin/env bash
# Whole-program runs of the options menu (F5) and word-list printing (F6): the options screen in
# its colours, the grid-size refusal and acceptance, the grade previews of the sample, the
# printer-setup box's refusal and acceptance, ESC writing the settings and the size byte into the
# puzzle file, an instruction set saved and read back from the file, and the printed word list.
set -u
. "$(dirname "$0")/script_lib.sh"
begin "$1"
clear_puzzles=1  # every run starts without a puzzle file, but KEEP=1 reopens the one before
log_runs=1       # the alerts are counted in the platform log

# Title, welcome, a first file CLASS for the course Biology, its first puzzle under the proposed name.
START='"x" ENTER "class" ENTER "Biology" TAB UNTIL "**Start new puzzle**" ENTER F1'
# The same file opened again in a later run.
REOPEN='"x" ENTER UNTIL "CLASS" ENTER UNTIL "Puzzle no. 1" ENTER'

# alerts LOG: how many alerts (a 1500 Hz tone followed by a 1000 Hz one) the run sounded.
alerts() { grep -c '^tone 1500 1$' "$1"; }

# ---- the options screen: frame, help, sample, legend and values, in their colours ----
run screen "$START F5 SNAP ATTRS"
i=0
while IFS= read -r line; do
    i=$((i + 1))
    expect_row screen.out 1 "$i" "$line"
done <<'EOF'
        CLASS              Biology          Puzzle no. 1        Page 1 of 4
╔═══════════════════════╤══════════════════════════════════════════════════════╗
║      INSTRUCTIONS     │              SAMPLE PUZZLE                           ║
╟───────────────────────┼────────────────────────────────────────┬─────────────╢
║   Enter the size of   │                                        │ F1 = HELP   ║
║the puzzle grid. The   │                                        │             ║
║grid is square so the  │                                        │ F2 = ENTER  ║
║number of letters      │                                        │      PUZZLE ║
║across is also the     │              A  D  F  T  B    ↑        │ INSTRUCTIONS║
║number up and down.    │              G  W  X  R  R    |        │             ║
║    If you choose a    │              T  W  G  H  J   32        │ F3 = MAKE   ║
║grid size that is too  │              S  O  Z  Q  M    |        │      PUZZLE ║
║small for all the words│              R  B  U  O  P    ↓        │             ║
║in your puzzle you will│                                        │ F4 = CHANGE ║
║have to resize it.     │      1. Effigy        6. Diameter      │      GRID   ║
║    The smallest size  │      2. Imprint       7. Bible hero    │      MAPPING║
║is 5 X 5, the largest  │      3. Anomaly       8. Fallow        │    (NOW OFF)║
║size is 39 X 39.       │      4. Helix         9. Chalk         │             ║
║                       │      5. Joined       10. Gem           │ ESC = QUIT  ║
╠═══════════════════════╧═══╤═════════════════════════╤══════════╧═════════════╣
║   32 Grid size.   5 to 39 │3 60 3 Printer setup.    │ SLOW Speed.            ║
║MODE1 Difficulty.          │   NO Print instructions.│   NO Alphabetize clues.║
║   NO Grade.               │PRINT Send puzzle to...  │   NO Hidden words only.║
║   NO Student answer sheet.│    1 Number of copies.  │UPPER Puzzle case.      ║
╚═══════════════════════════╧═════════════════════════╧════════════════════════╝
EOF
[ "$i" -eq 25 ] || fail "screen rows read: $i"
grep -q '^--- screen 25x80 page 0 cursor 21,2 on ---$' screen.out || fail "cursor not in the grid-size field"
# White on blue below the name line; the open grid-size field white on cyan.
blue=$(repeat 1F 80)
for r in $(seq 2 25); do
    want=$blue
    [ "$r" -eq 21 ] && want="1F$(repeat 3F 5)$(repeat 1F 74)"
    expect_row screen.out 2 "$r" "$want"
done

# ---- the grid size: 40 refused with the alert, 39 accepted and shown beside the sample ----
run size "$START F5 \"40\" ENTER SNAP HOME \"39\" ENTER SNAP"
[ "$(alerts size.log)" -eq 1 ] || fail "alerts for a refused size: $(alerts size.log)"
expect_row size.out 1 21 "║40    Grid size.   5 to 39 │3 60 3 Printer setup.    │ SLOW Speed.            ║"
expect_row size.out 1 11 "║    If you choose a    │              T  W  G  H  J   32        │ F3 = MAKE   ║"
grep -q '^--- screen 25x80 page 0 cursor 21,4 on ---$' size.out || fail "the refused field did not stay open"
expect_row size.out 2 21 "║   39 Grid size.   5 to 39 │3 60 3 Printer setup.    │ SLOW Speed.            ║"
expect_row size.out 2 11 "║[MODE3] Across and down│              T  W  G  H  J   39        │ F3 = MAKE   ║"
expect_row size.out 2 5 "║Press [TAB] to toggle. │                                        │ F1 = HELP   ║"

# ---- the grade previews: WORD, POSIT and back to NO ----
run grade "$START F5 DOWN DOWN TAB SNAP TAB SNAP TAB SNAP"
expect_row grade.out 1 5 "║Press [TAB] to toggle. │    Name__________ Date ____ Class____  │ F1 = HELP   ║"
expect_row grade.out 1 7 "║gradeable puzzle.      │                                        │ F2 = ENTER  ║"
expect_row grade.out 1 14 "║write the location of  │        Print WORD on answer line.      │ F4 = CHANGE ║"
expect_row grade.out 1 15 "║first letter of the    │      _________________  1. Effigy      │      GRID   ║"
expect_row grade.out 1 19 "║answer sheet.          │      _________________  5. Joined      │ ESC = QUIT  ║"
expect_row grade.out 1 23 "║ WORD Grade.               │PRINT Send puzzle to...  │   NO Hidden words only.║"
expect_row grade.out 2 7 "║gradeable puzzle.      │              A  B  C  D  E             │ F2 = ENTER  ║"
expect_row grade.out 2 9 "║next to each clue to   │          1   A  D  F  T  B    ↑        │ INSTRUCTIONS║"
expect_row grade.out 2 13 "║next to each clue to   │          5   R  B  U  O  P    ↓        │             ║"
expect_row grade.out 2 14 "║write the location of  │      Print LOCATION on answer line.    │ F4 = CHANGE ║"
expect_row grade.out 2 15 "║first letter of the    │____  1. Effigy      ____  6. Diameter  │      GRID   ║"
expect_row grade.out 3 5 "║Press [TAB] to toggle. │                                        │ F1 = HELP   ║"
expect_row grade.out 3 9 "║next to each clue to   │              A  D  F  T  B    ↑        │ INSTRUCTIONS║"
expect_row grade.out 3 14 "║write the location of  │                                        │ F4 = CHANGE ║"
expect_row grade.out 3 15 "║first letter of the    │      1. Effigy        6. Diameter      │      GRID   ║"

# ---- the printer-setup box: 4 refused with INVALID AMOUNT, 2 accepted ----
run setup "$START F5 RIGHT TAB \"4\" TAB SNAP \"2\" TAB SNAP"
[ "$(alerts setup.log)" -eq 1 ] || fail "alerts for a refused setup: $(alerts setup.log)"
expect_row setup.out 1 21 "║   32 Grid  ╔════════════════════╡ INVALID AMOUNT ╞══════════════╗            ║"
expect_row setup.out 1 22 "║MODE1 Diffi ║ 4 Top margin lines    0-3  ║                       ║ tize clues.║"
expect_row setup.out 1 23 "║   NO Grade ║60 Printed lines      51-66 ║ Press [TAB] to accept.║ words only.║"
grep -q '^--- screen 25x80 page 3 cursor 22,15 on ---$' setup.out || fail "the box did not stay on the top margin"
expect_row setup.out 2 21 "║   32 Grid size.   5 to 39 │2 60 3 Printer setup.    │ SLOW Speed.            ║"

# ---- ESC writes the ten setting slots, the hidden-words-only byte and the size byte ----
run settings "$START F5 \"17\" ENTER TAB TAB DOWN TAB DOWN TAB DOWN TAB \"2\" DOWN \"55\" DOWN \"1\" TAB
              DOWN TAB DOWN TAB DOWN \"3\" ENTER TAB DOWN TAB DOWN TAB DOWN TAB SNAP ESC SNAP"
expect_row settings.out 1 21 "║   17 Grid size.   5 to 39 │2 55 1 Printer setup.    │ FAST Speed.            ║"
expect_row settings.out 1 22 "║MODE3 Difficulty.          │  YES Print instructions.│  YES Alphabetize clues.║"
expect_row settings.out 1 23 "║ WORD Grade.               │VIDEO Send puzzle to...  │  YES Hidden words only.║"
expect_row settings.out 1 24 "║  YES Student answer sheet.│    3 Number of copies.  │LOWER Puzzle case.      ║"
expect_row settings.out 2 3 "║       Hidden words    │ Clue (If no clue is typed then hidden word is used.) ║"
# Record 1: the count and the course name as they were; the slots in the file's order (case
# first, the printer setup in five characters); bytes 70-71 untouched; "Y" at byte 72.
want="0100$(text_hex "Biology           ")"
want+=$(text_hex "LOWERMODE3 WORD  YES2 551  YESVIDEO    3 FAST  YES")
want+="0000$(text_hex Y)000000"
[ "$(record_hex 1)" = "$want" ] || fail "record 1: $(record_hex 1) is not $want"
# Record 32: the puzzle's name and, at byte 72, its size as one byte; its neighbours' untouched.
want="$(text_hex "Puzzle no. 1      $(repeat ' ' 54)")11202020"
[ "$(record_hex 32)" = "$want" ] || fail "record 32: $(record_hex 32) is not $want"

# The settings come back when the file is opened again, the size with its puzzle.
KEEP=1 run settings_again "$REOPEN F5 SNAP"
expect_row settings_again.out 1 21 "║   17 Grid size.   5 to 39 │2 55 1 Printer setup.    │ FAST Speed.            ║"
expect_row settings_again.out 1 22 "║MODE3 Difficulty.          │  YES Print instructions.│  YES Alphabetize clues.║"
expect_row settings_again.out 1 23 "║ WORD Grade.               │VIDEO Send puzzle to...  │  YES Hidden words only.║"
expect_row settings_again.out 1 24 "║  YES Student answer sheet.│    3 Number of copies.  │LOWER Puzzle case.      ║"

# ---- an instruction set saved through F2 and F4, and read back from the file ----
run instructions "$START F5 F2 \"Work in pairs.\" F4 \"2\" ENTER \"Y\" ESC SNAP ESC ESC \"3\""
[ "$(cat instructions.status)" = 0 ] || fail "quit status $(cat instructions.status)"
expect_row instructions.out 1 3 "║      INSTRUCTIONS     │              SAMPLE PUZZLE                           ║"
# Set 2 in records 7 to 11, 74 characters a line.
[ "$(record_hex 7 0 74)" = "$(text_hex "$(printf '%-74s' 'Work in pairs.')")" ] || fail "record 7: $(record_hex 7)"
for r in 6 8 9 10 11; do
    [ "$(record_hex $r 0 74)" = "$(text_hex "$(printf '%74s' '')")" ] || fail "record $r: $(record_hex $r)"
done
KEEP=1 run instructions_again "$REOPEN F5 F2 F3 SNAP \"2\" ENTER SNAP"
expect_row instructions_again.out 1 13 "  1.║                                                                        █"
expect_row instructions_again.out 1 15 "  2.║Work in pairs.                                                          █"
expect_row instructions_again.out 2 4 "   ║Work in pairs.                                                        ║ █"

# ---- F6 prints the word list; the box's change holds for this printing only; ESC prints nothing ----
mkdir -p pages
run print "$START \"CAT\" ENTER \"a pet\" ENTER \"DOG\" F6 SNAP DOWN \"51\" TAB SNAP F5 SNAP" --printer pages
expect_row print.out 1 21 "║══════════════════════ ╔════════════════════╡ Printer setup. ╞══════════════╗ ║"
expect_row print.out 1 22 "║You are about to print ║ 3 Top margin lines    0-3  ║                       ║ ║"
expect_row print.out 1 23 "║your word/clue list on ║60 Printed lines      51-66 ║ Press [TAB] to print. ║ ║"
expect_row print.out 1 24 "║your printer.          ║ 3 Bottom margin lines 0-3  ║ Press [ESC] to cancel.║ ║"
expect_row print.out 2 21 "║[F1] = Help               │[F5] = Make & print puzzle│ [F9] = Erase entry     ║"
expect_row print.out 3 21 "║   32 Grid size.   5 to 39 │3 60 3 Printer setup.    │ SLOW Speed.            ║"
[ "$(ls pages)" = "page-001.txt" ] || fail "printed pages: $(ls pages)"
# One word-list page: 3 blank lines, the centred header, an empty line, 49 entry slots and 3 blank
# lines, on a printer page of 60 lines.
{
    printf '\n\n\n%21sBiology%15sPuzzle no. 1\n\n' '' ''
    printf ' 1. CAT                  a pet\n 2. DOG\n'
    for ((i = 0; i < 53; i++)); do printf '\n'; done
} >expected_page.txt
cmp -s pages/page-001.txt expected_page.txt || fail "printed page: $(diff expected_page.txt pages/page-001.txt | head -5)"
rm -rf pages && mkdir pages
run print_cancelled "$START \"CAT\" F6 ESC SNAP" --printer pages
[ -z "$(ls pages)" ] || fail "ESC in the box printed: $(ls pages)"
expect_row print_cancelled.out 1 21 "║[F1] = Help               │[F5] = Make & print puzzle│ [F9] = Erase entry     ║"

finish
