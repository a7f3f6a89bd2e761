#!/usr/bin/env bash
# Whole-program runs of the screens that open and close the program: the title, the welcome screen
# in colour and in black and white, the exit menu in both display modes, the restart through the
# exit menu that comes back in colour at the title, and the quit that ends the run.
set -u
. "$(dirname "$0")/script_lib.sh"
begin "$1"
clear_puzzles=1  # every run starts without a puzzle file

# blank_rows_attrs ATTR: the attributes of a whole row in ATTR.
blank_rows_attrs() { repeat "$1" 80; }

# Title, welcome, a first file CLASS for the course Biology, its first puzzle under the proposed name.
START='"x" ENTER "class" ENTER "Biology" TAB UNTIL "**Start new puzzle**" ENTER F1'
START_BW='"x" TAB ENTER "class" ENTER "Biology" TAB UNTIL "**Start new puzzle**" ENTER F1'

# ---- the title until a key, then the welcome screen in colour ----
run colour "SNAP ATTRS \"x\" SNAP ATTRS"
expect_row colour.out 1 6 "     ╔$(repeat ═ 66)╗ ▄"
expect_row colour.out 1 18 "     ║                           By Noel Varden                         ║ █"
expect_row colour.out 1 19 "     ╚$(repeat ═ 66)╝ █"
expect_row colour.out 1 20 "     $(repeat ▀ 70)"
# The banner: "Letter" over columns 15 to 66, "Maze" over 24 to 57, light cyan on brown.
for r in 7 13; do
    line=$(snap_row colour.out 1 "$r")
    case $r in 7) first=15 ;; 13) first=24 ;; esac
    # Characters, not bytes, whatever the locale the tests run in.
    char_at() { LC_ALL=C.UTF-8 bash -c 'printf "%s" "${1:$2:1}"' _ "$line" "$1"; }
    [ "$(char_at $((first - 2)))" = " " ] && [ "$(char_at $((first - 1)))" != " " ] ||
        fail "title row $r does not start at column $first: [$line]"
done
expect_attrs colour.out 2 18 34 "$(repeat 6B 14)"
expect_attrs colour.out 2 1 1 "$(blank_rows_attrs 78)"
# The welcome screen: white on grey, the caption box astride the big panel, the mode word names
# black and white.
expect_row colour.out 3 2 "  ╔$(repeat ═ 22)╣ Welcome to 'Letter Maze' ╠$(repeat ═ 23)╗ ▄"
expect_row colour.out 3 22 "  ║    [TAB] = B & W display     [F1] = Help     ║  ║    Press RETURN or    ║ █"
expect_row colour.out 3 23 "  ║                [ESC] = Quit                  ║  ║    ENTER to start.    ║ █"
expect_attrs colour.out 4 1 1 "$(repeat 7F 24)$(repeat 1F 30)787F"
expect_attrs colour.out 4 22 8 "$(repeat 4F 37)"
expect_attrs colour.out 4 22 58 "$(repeat 5F 15)"
grep -q '^--- screen 25x80 page 0 cursor 23,73 off ---$' colour.out || fail "welcome cursor not off"

# ---- TAB: the same screen in black and white, frames only; TAB again gives colour back ----
run mono "\"x\" TAB SNAP ATTRS TAB SNAP"
expect_row mono.out 1 21 " ╔$(repeat ═ 48)╗╔$(repeat ═ 25)╗"
expect_row mono.out 1 22 " ║     [TAB] = Color display     [F1] = Help      ║║     Press RETURN or     ║"
expect_row mono.out 1 25 ""
for r in 1 2 12 22 25; do expect_attrs mono.out 2 "$r" 1 "$(blank_rows_attrs 07)"; done
expect_row mono.out 3 22 "  ║    [TAB] = B & W display     [F1] = Help     ║  ║    Press RETURN or    ║ █"

# ---- the exit menu on page 1 in colour; 2 resumes on page 0 ----
run exitmenu "$START \"CAT\" ESC SNAP ATTRS \"x\" \"2\" SNAP"
[ "$(snap_header exitmenu.out 1)" = "--- screen 25x80 page 1 cursor 23,5 off ---" ] ||
    fail "exit menu not on page 1: $(snap_header exitmenu.out 1)"
expect_row exitmenu.out 1 3 "        ║     Choose......       ║ █    ╔$(repeat ═ 32)╗ ▄"
expect_row exitmenu.out 1 5 "        ║  1. Load new file.     ║ █    ║ in your files, making a backup ║ █"
expect_row exitmenu.out 1 6 "        ║  2. Resume this file.  ║ █    ║ now would be a wonderful idea. ║ █"
expect_row exitmenu.out 1 7 "        ║  3. Quit.              ║ █    ╚$(repeat ═ 32)╝ █"
expect_row exitmenu.out 1 11 "  ╔$(repeat ═ 73)╗ ▄"
expect_row exitmenu.out 1 24 "  ╚$(repeat ═ 73)╝ █"
expect_attrs exitmenu.out 2 1 1 "$(blank_rows_attrs 70)"
expect_attrs exitmenu.out 2 5 12 "5F5F5F"
expect_attrs exitmenu.out 2 4 46 "4F4F4F"
expect_attrs exitmenu.out 2 12 5 "1F1F1F"
expect_attrs exitmenu.out 2 9 9 "$(repeat 78 28)"
[ "$(snap_header exitmenu.out 3)" = "--- screen 25x80 page 0 cursor 5,5 on ---" ] ||
    fail "resume did not come back to line 1 on page 0: $(snap_header exitmenu.out 3)"
expect_row exitmenu.out 3 5 "║ 1│CAT                 │                                                      ║"

# ---- in black and white the exit menu is frames only; 1 restarts at the title in colour ----
run restart "$START_BW \"CAT\" ESC SNAP ATTRS \"1\" UNTIL \"By Noel Varden\" ATTRS \"x\" SNAP"
expect_row restart.out 1 3 "        ║     Choose......       ║      ╔$(repeat ═ 32)╗"
expect_row restart.out 1 9 ""
for r in 1 3 12 25; do expect_attrs restart.out 2 "$r" 1 "$(blank_rows_attrs 07)"; done
expect_attrs restart.out 3 18 34 "$(repeat 6B 14)"
expect_row restart.out 4 22 "  ║    [TAB] = B & W display     [F1] = Help     ║  ║    Press RETURN or    ║ █"
[ "$(dd if=CLASS.PZF bs=76 skip=46 count=1 2>/dev/null | head -c 3)" = "CAT" ] || fail "restart did not save the entries"

# ---- 3 quits: the entries saved, the run ends with status 0 ----
run quit "$START \"DOG\" ESC \"3\""
[ "$(cat quit.status)" = 0 ] || fail "quit status $(cat quit.status)"
[ "$(dd if=CLASS.PZF bs=76 skip=46 count=1 2>/dev/null | head -c 3)" = "DOG" ] || fail "quit did not save the entries"

finish
