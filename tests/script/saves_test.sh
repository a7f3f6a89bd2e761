#!/usr/bin/env bash
# What a failed save leaves in memory reaches the file at the next save: the course name, the
# puzzle's name, its grid size and the settings typed while the disk was full are written with
# the entries once it has room, and a new puzzle that could not join the file keeps the name it
# was given, in the chooser and in the file, and leaving it unsaved is asked as giving it up whole.
set -u
. "$(dirname "$0")/script_lib.sh"
begin "$1"

# shows FILE K TEXT: the K-th snapshot of FILE shows TEXT somewhere.
shows() {
    awk -v k="$2" '/^--- screen/ {s++; next} s==k' "$work/$1" | grep -qF -- "$3" || fail "$1 snapshot $2 does not show [$3]"
}
# count_shown FILE K TEXT: how many rows of the K-th snapshot show TEXT.
count_shown() { awk -v k="$2" '/^--- screen/ {s++; next} s==k' "$work/$1" | grep -cF -- "$3"; }

# expect_record N HIDDEN CLUE NAME: the word record holds both, blank-padded.
expect_record() {
    local want
    want=$(text_hex "$(printf '%-20s%-54s' "$2" "$3")")
    [ "$(record_hex "$1" 0 74)" = "$want" ] || fail "$4: record $1 is $(record_hex "$1" 0 74), not $want"
}

# A file whose puzzle 1 holds ANT.
fresh made
run made '"x" ENTER "class" ENTER "Biology" TAB UNTIL "**Start new puzzle**" ENTER F1 "ANT" ESC "3"'
expect_record 47 "ANT" "" "made"
cp CLASS.PZF "$work/ant.pzf"
OPEN='"x" ENTER UNTIL "CLASS" ENTER UNTIL "**Start new puzzle**" ENTER'

# ---- names, size and settings typed while every write fails are saved by the next save ----
# The course name (F7), the puzzle's name (F8), the grid size 12 and the difficulty MODE3 (F5):
# each is told once as not saved; then the entries' save writes them all.
fresh parts
cp "$work/ant.pzf" CLASS.PZF
run parts "$OPEN FAULT WRITE 61 1 F7 F3 \"Zoology\" F1 SNAP SPACE F8 F3 \"Mammals\" F1 SNAP SPACE
           F5 \"12\" ENTER TAB TAB ESC SNAP SPACE FAULT OFF \"EEL\" F4 ENTER ESC \"3\""
shows parts.out 1 "The course name could not be saved to CLASS.PZF:"
shows parts.out 2 "The puzzle's name could not be saved to CLASS.PZF:"
shows parts.out 3 "The grid size could not be saved to CLASS.PZF:"
for k in 1 2 3; do shows parts.out $k "Nothing you typed is lost: it stays in memory, and the next save"; done
expect_record 47 "EEL" "" "parts"
[ "$(record_hex 1 2 18)" = "$(text_hex "$(printf '%-18s' Zoology)")" ] || fail "parts: course $(record_hex 1 2 18)"
[ "$(record_hex 1 25 5)" = "$(text_hex MODE3)" ] || fail "parts: difficulty slot $(record_hex 1 25 5)"
[ "$(record_hex 32 0 18)" = "$(text_hex "$(printf '%-18s' Mammals)")" ] || fail "parts: name $(record_hex 32 0 18)"
[ "$(record_hex 32 72 1)" = 0c ] || fail "parts: size byte $(record_hex 32 72 1)"
[ "$(record_hex 1 0 2)" = 0100 ] || fail "parts: count $(record_hex 1 0 2)"

# The next save may be of another part: the name saved by F8 brings the course name with it (the
# save on the way out fails, so only F8's save can have written them).
fresh by_name
cp "$work/ant.pzf" CLASS.PZF
run by_name "$OPEN FAULT WRITE 61 1 F7 F3 \"Zoology\" F1 SPACE FAULT OFF F8 F3 \"Mammals\" F1 FAULT WRITE 61 1 CLOSE SPACE"
[ "$(record_hex 1 2 18)" = "$(text_hex "$(printf '%-18s' Zoology)")" ] || fail "by_name: course $(record_hex 1 2 18)"
[ "$(record_hex 32 0 18)" = "$(text_hex "$(printf '%-18s' Mammals)")" ] || fail "by_name: name $(record_hex 32 0 18)"

# ---- a new puzzle that could not join the file keeps its name ----
# The new puzzle's first write (after puzzle 1's entries) or every read fails while it is added;
# OWL is typed into it; once the fault is gone the chooser lists it under its name, the next save
# adds it with that name, and the chooser then offers one new puzzle.
NEW_ENTRY='│**Start new puzzle**│'  # a row of the list, not the note beside it
for fault in 'WRITE 61 2' 'READ 57 1'; do
    name="new_$(printf '%s' "$fault" | cut -d' ' -f1)"
    fresh "$name"
    cp "$work/ant.pzf" CLASS.PZF
    run "$name" "$OPEN FAULT $fault F4 DOWN ENTER F3 \"Mammals\" F1 SNAP SPACE \"OWL\" FAULT OFF F4 SNAP UP ENTER F4 SNAP"
    shows "$name.out" 1 "The new puzzle could not be added to CLASS.PZF:"
    shows "$name.out" 2 "║ 2│Mammals             │"
    [ "$(count_shown "$name.out" 2 "$NEW_ENTRY")" = 1 ] || fail "$name: the chooser before the save lists the new entry $(count_shown "$name.out" 2 "$NEW_ENTRY") times"
    shows "$name.out" 3 "║ 2│Mammals             │"
    [ "$(count_shown "$name.out" 3 "$NEW_ENTRY")" = 1 ] || fail "$name: the chooser after the save lists the new entry $(count_shown "$name.out" 3 "$NEW_ENTRY") times"
    [ "$(record_hex 1 0 2)" = 0200 ] || fail "$name: count $(record_hex 1 0 2)"
    [ "$(record_hex 32 18 18)" = "$(text_hex "$(printf '%-18s' Mammals)")" ] || fail "$name: name of puzzle 2 $(record_hex 32 18 18)"
    expect_record 47 "ANT" "" "$name"
    expect_record 107 "OWL" "" "$name"
done

# Left while it still cannot join: the question says that the new puzzle, by its name, is not in
# the file, and what Y gives up; Y ends the run without it.
fresh new_left
cp "$work/ant.pzf" CLASS.PZF
run new_left "$OPEN FAULT WRITE 61 2 F4 DOWN ENTER F3 \"Mammals\" F1 SPACE \"OWL\" ESC \"3\"
              UNTIL \"The entries could not be saved\" SPACE UNTIL \"Leave without\" SNAP \"y\""
shows new_left.out 1 "The new puzzle \"Mammals\" is not in CLASS.PZF yet."
shows new_left.out 1 "Leaving now gives up the whole puzzle, its name and its entries."
shows new_left.out 1 "Leave without it?   Y = leave,   N = back"
[ "$(status_of new_left)" = 0 ] || fail "new_left: Y ended the run with status $(status_of new_left)"
[ "$(record_hex 1 0 2)" = 0100 ] || fail "new_left: count $(record_hex 1 0 2)"

finish
