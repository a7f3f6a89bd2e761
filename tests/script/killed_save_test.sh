#!/usr/bin/env bash
# A save killed at any of its writes (kill -9 as the write begins, by strace) leaves every part of
# the puzzle file as it was before the save or as saved, never part of each: a puzzle's 60
# entries, a name record, record 1 with the count and the course name. The file is written in
# place: it stays the same file (its inode) and never becomes shorter. Each scenario runs once
# under strace without a kill, for the saved file and the list of the writes the run makes (the
# runs are the same each time: a virtual clock, no other input), then once for each of those
# writes, killed at it. An output file made over an old one is killed the same way, at its
# writes, sync, rename and removals too.
set -u
. "$(dirname "$0")/script_lib.sh"
. "$(dirname "$0")/good_puzzle_file.sh"
. "$(dirname "$0")/killed_runs_lib.sh"
begin_killed_runs "$1"

# A file of two puzzles: puzzle 1 holds the 30 words OLD01..OLD30, puzzle 2 holds OAK.
thirty_word_file() {
    printf '\2\0%-18s%s\0\0\0\0\0\0' "Biology" "   10MODE3 WORD  YES3 603  YESHTML1    2 FAST  YES"
    for ((r = 2; r <= 31; r++)); do record ""; done
    printf '%-18s%-18s%-36s\12\17  ' "Animals" "Plants"
    for ((r = 33; r <= 46; r++)); do record ""; done
    for ((w = 1; w <= 30; w++)); do printf '%-20s%-56s' "$(printf 'OLD%02d' "$w")" "clue $w"; done
    for ((r = 31; r <= 60; r++)); do record ""; done
    printf '%-20s%-56s' "OAK" "a tree"
    for ((r = 2; r <= 60; r++)); do record ""; done
}

OPEN='"x" ENTER UNTIL "CLASS" ENTER UNTIL "**Start new puzzle**" ENTER'
new_words() {
    local w keys=""
    for ((w = 1; w <= 30; w++)); do keys+=" F9 \"$(printf 'NEW%02d' "$w")\" ENTER ENTER"; done
    printf '%s' "$keys"
}
# Course and puzzle name typed while writes fail, so the save writes them with the entries.
NAMES_UNSAVED='FAULT WRITE 61 1 F7 F3 "Zoology" F1 SPACE F8 F3 "Mammals" F1 SPACE FAULT OFF'

SCENARIOS=(
    # The 30 entries, the name record and record 1 in one save.
    "words:$OPEN $NAMES_UNSAVED $(new_words) ESC \"3\""
    # Puzzle 1 saved, a new puzzle 3 added (entries, name, count), its name written, then its BEE saved.
    "new_puzzle:$OPEN $(new_words) F4 DOWN DOWN ENTER F3 \"Insects\" F1 \"BEE\" ESC \"3\""
)

# bytes FILE FIRST COUNT: records FIRST to FIRST + COUNT - 1 of FILE in hex ("" past the end).
bytes() { dd if="$1" bs=76 skip=$(($2 - 1)) count="$3" 2>/dev/null | hex; }
# The parts of a puzzle file, each written in one piece: record 1, the 15 name records, and the
# 60 word records of each puzzle 1 to 3.
PARTS=("1 1" "32 1" "33 1" "47 60" "107 60" "167 60")
# one_of PART KILLED_FILE ALLOWED_FILES...: the part of the killed run's file is that of one of
# the allowed files.
one_of() {
    local got allowed
    got=$(bytes "$2" $1)
    for allowed in "${@:3}"; do [ "$got" = "$(bytes "$allowed" $1)" ] && return 0; done
    return 1
}

for scenario in "${SCENARIOS[@]}"; do
    name=${scenario%%:*}
    keys=${scenario#*:}
    fresh "$name"
    thirty_word_file >before.img
    printf '%s\n' "$keys" >keys.txt
    # The run without a kill: the saved file, and the writes the run makes.
    cp before.img CLASS.PZF
    traced_writes keys.txt || fail "$name: the run without a kill failed"
    cp CLASS.PZF saved.img
    cmp -s before.img saved.img && fail "$name: the run saved nothing"

    mixed=0
    for write in "${writes[@]}"; do
        cp before.img CLASS.PZF
        inode=$(stat -c %i CLASS.PZF)
        status=$(killed_at "$write" keys.txt)
        n="${write% *} no. ${write#* }"
        [ "$status" = "$KILLED" ] || fail "$name: the run to be killed at $n ended with status $status"
        [ "$(stat -c %i CLASS.PZF)" = "$inode" ] || fail "$name, killed at $n: the puzzle file is another file"
        [ "$(stat -c %s CLASS.PZF)" -ge "$(stat -c %s before.img)" ] || fail "$name, killed at $n: the file got shorter"
        # Every part as before or as after the save; the puzzle that joins the file may also be
        # as it was added, with blank entries.
        for part in "${PARTS[@]}"; do
            one_of "$part" CLASS.PZF before.img saved.img && continue
            [ "$part" = "167 60" ] && [ "$(bytes CLASS.PZF $part)" = "$(text_hex "$(repeat ' ' $((76 * 60)))")" ] && continue
            fail "$name, killed at $n: records $part are neither as before nor as saved"
        done
        cmp -s CLASS.PZF before.img || cmp -s CLASS.PZF saved.img || mixed=1
        # The count never covers a puzzle whose records are not all there.
        count=$(bytes CLASS.PZF 1 1 | cut -c1-4)
        case $count in
            0200) ;;
            0300) [ "$(stat -c %s CLASS.PZF)" -ge $(((60 * 3 + 46) * 76)) ] &&
                      [ "$(bytes CLASS.PZF 32 1 | cut -c73-108)" = "$(bytes saved.img 32 1 | cut -c73-108)" ] ||
                      fail "$name, killed at $n: puzzle 3 is counted before its records and name are there" ;;
            *) fail "$name, killed at $n: the count is $count" ;;
        esac
    done
    # The runs must have stopped the save part-way: one killed between two of its writes leaves
    # a file that is neither the old one nor the saved one.
    [ "${#writes[@]}" -ge 3 ] || fail "$name: the run made only ${#writes[@]} writes"
    [ "$mixed" = 1 ] || fail "$name: no kill fell between the writes of the save"
done

# ---- an output file made over an old one ----
# The puzzle made to PUZ.TXT, killed at each write, sync, rename and removal the run makes: the
# name holds the old file or the new one, whole, whatever moment the kill falls on.
OUTPUT_CALLS=$WRITE_CALLS,fsync,fdatasync,ftruncate,rename,renameat,renameat2,unlink,unlinkat
fresh output
good_file >before.img
printf 'OLD\r\n' >old.txt
printf '%s\n' "$OPEN F5 F3 UNTIL \"Send to...\" \"3\" ENTER \"puz\" ENTER ESC \"3\"" >keys.txt
cp before.img CLASS.PZF
cp old.txt PUZ.TXT
traced_writes keys.txt "$OUTPUT_CALLS" || fail "output: the run without a kill failed"
cp PUZ.TXT new.txt
cmp -s old.txt new.txt && fail "output: the run made no new PUZ.TXT"
grep -qE '^[0-9]+ +rename' "$work/trace.txt" || fail "output: the run renamed nothing"
for made in "${writes[@]}"; do
    cp before.img CLASS.PZF
    cp old.txt PUZ.TXT
    rm -f PUZ.TXT.~*
    status=$(killed_at "$made" keys.txt "$OUTPUT_CALLS")
    n="${made% *} no. ${made#* }"
    [ "$status" = "$KILLED" ] || fail "output: the run to be killed at $n ended with status $status"
    [ -f PUZ.TXT ] || fail "output, killed at $n: there is no PUZ.TXT (the folder holds $(ls | tr '\n' ' '))"
    cmp -s PUZ.TXT old.txt || cmp -s PUZ.TXT new.txt || fail "output, killed at $n: PUZ.TXT is neither the old file nor the new one"
done

finish
