#!/usr/bin/env bash
# Whole-program runs of the puzzle maker's output: the same small puzzle (a 10 by 10 grid graded by
# location, with answer sheet, alphabetised clues and 2 copies) made once to a ".TXT" file and once
# to the console printer. The text file is read line by line (head, title, rule, column letters,
# row labels, hints, clue row, answer sheet, answer key and grading key), the key's locations are
# looked up in the grid, and the printed pages must hold the file's puzzle page twice and its answer
# pages once.
set -u
. "$(dirname "$0")/script_lib.sh"
begin "$1"

# A first file CLASS for the course Biology; three words whose clues sort into another order
# (barks, EMU, tabby); then the options: grid size 10, grade POSIT, answer sheet YES, 2 copies,
# alphabetised clues, and F3 makes the puzzle. Both runs type the same keys up to the destination
# menu, so they make the same grid and draw the same key code.
MAKE='"x" ENTER "class" ENTER "Biology" TAB UNTIL "**Start new puzzle**" ENTER F1
      "CAT" ENTER "tabby" ENTER "DOG" ENTER "barks" ENTER "EMU" ENTER ENTER
      F5 "10" ENTER ENTER TAB TAB ENTER TAB ENTER ENTER ENTER ENTER "2" ENTER ENTER TAB F3
      UNTIL "Send to..."'
# Leaves through the exit menu's quit, so the printer's last page goes out too.
QUIT='ESC "3"'

blanks() { printf '%*s' "$1" ''; }
# laid_out WIDTH COLUMN TEXT [COLUMN TEXT...]: the texts placed at 1-based columns of a line of blanks.
laid_out() {
    local line
    line=$(blanks "$1")
    shift
    while [ $# -gt 0 ]; do
        line="${line:0:$(($1 - 1))}$2${line:$(($1 - 1 + ${#2}))}"
        shift 2
    done
    printf '%s' "$line"
}

# ---- the text file ----
fresh disk
run disk "$MAKE \"3\" ENTER \"puz\" ENTER $QUIT"
[ "$(status_of disk)" = 0 ] || fail "disk: driver status $(status_of disk)"
txt="$work/disk/PUZ.TXT"
[ -f "$txt" ] || { fail "PUZ.TXT was not written"; finish; }
mapfile -t lines < <(tr -d '\r' <"$txt")
line_count=${#lines[@]}
[ "$line_count" -eq 198 ] || fail "PUZ.TXT has $line_count lines, not 3 pages of 3 + 60 + 3"
[ "$(grep -c $'\r$' "$txt")" -eq "$line_count" ] || fail "a line of PUZ.TXT does not end with CR LF"
[ "$(tail -c 2 "$txt" | od -An -tx1 | tr -d ' ')" = "0d0a" ] || fail "the last line does not end with CR LF"

# expect_line N TEXT: line N (1-based) of the text file, trailing blanks included.
expect_line() {
    [ "${lines[$(($1 - 1))]}" = "$2" ] || fail "PUZ.TXT line $1: [${lines[$(($1 - 1))]}] is not [$2]"
}
# expect_empty FIRST LAST: lines FIRST to LAST hold nothing at all.
expect_empty() {
    local i
    for ((i = $1; i <= $2; i++)); do expect_line "$i" ""; done
}

rule="   $(repeat - 72)"
title=${lines[5]}
[[ "$title" =~ ^\ {11}Biology\ {15}Puzzle\ no\.\ 1\ {15}KEY\ [A-Z]{2}[1-9]$ ]] || fail "title line: [$title]"
key_code=${title: -7}

# Page 1, the puzzle: budget 4 + 2 + 11 + 3 + 1 = 21 lines, so (60 - 21) div 3 = 13 spare lines.
expect_empty 1 3
expect_line 4 "            Write answers on answer sheet, DO NOT write on this page!"
expect_line 5 ""
expect_line 7 "$rule"
expect_empty 8 20
expect_line 21 "$(blanks 30) A B C D E F G H I J"
expect_line 22 ""
for r in $(seq 1 10); do
    row=${lines[$((22 + r - 1))]}
    label=$(printf '%2d' "$r")
    [[ "$row" =~ ^\ {24}"$label"\ {4}(\ [A-Z]){10}$ ]] || fail "grid row $r: [$row]"
done
expect_line 33 ""
expect_line 34 "$(blanks 18)Print the LOCATION of the first letter of"
expect_line 35 "$(blanks 21)each hidden word on the answer line."
expect_line 36 ""
expect_empty 37 49
# Clue lines of 10 characters: 6 columns 2 apart, numbered by the alphabetised clues.
expect_line 50 "$(laid_out 79 2 "  1. barks" 14 "  2. EMU" 26 "  3. tabby")"
expect_empty 51 66

# Page 2, the answer sheet.
sheet_head="  NAME$(repeat _ 47) DATE$(repeat _ 7) CLASS$(repeat _ 6)"
answer_line=$(repeat _ 20)
expect_empty 67 69
expect_line 70 "$sheet_head"
expect_line 71 ""
expect_line 72 "$title"
expect_line 73 "$rule"
expect_line 74 ""
expect_line 75 "$(laid_out 79 1 "  1. $answer_line" 27 "  2. $answer_line" 53 "  3. $answer_line")"
expect_empty 76 132

# Page 3, the answer key with the grading key under it.
expect_empty 133 135
expect_line 136 "$title"
expect_line 137 ""
key_row=${lines[137]}
[[ "$key_row" =~ ^\ {8}\ \ 1\.\ ([A-Za-m][0-9]+)\ +\ \ 2\.\ ([A-Za-m][0-9]+)\ +\ \ 3\.\ ([A-Za-m][0-9]+)\ *$ ]] ||
    fail "answer key row: [$key_row]"
locations=("${BASH_REMATCH[1]:-}" "${BASH_REMATCH[2]:-}" "${BASH_REMATCH[3]:-}")
expect_line 138 "$(laid_out 79 9 "  1. ${locations[0]}" 35 "  2. ${locations[1]}" 61 "  3. ${locations[2]}")"
expect_line 139 ""
expect_line 140 ""
expect_line 141 "$(blanks 8)Grading key. Count number of clues answered incorrectly."
expect_line 142 "$(blanks 20) 3  Questions each worth 33.33  points"
expect_line 143 "      0 =100%       -1 = 67%       -2 = 33%       -3 =  0%     "
expect_empty 144 198

# The letter in grid row r, column c of the text file (blank outside the grid).
cell() {
    local r=$1 c=$2
    if ((r < 1 || r > 10 || c < 1 || c > 10)); then printf ' '; return; fi
    local row=${lines[$((22 + r - 1))]}
    printf '%s' "${row:$((30 + 2 * c - 1)):1}"
}
# found_at WORD LOCATION: the word reads from that cell in one of the eight directions.
found_at() {
    local word=$1 location=$2 letter=${2:0:1} r=${2:1} c dr dc i
    c=$(($(printf '%d' "'$letter") - 64))
    for dr in -1 0 1; do
        for dc in -1 0 1; do
            ((dr == 0 && dc == 0)) && continue
            for ((i = 0; i < ${#word}; i++)); do
                [ "$(cell $((r + i * dr)) $((c + i * dc)))" = "${word:i:1}" ] || break
            done
            ((i == ${#word})) && return 0
        done
    done
    return 1
}
# Clue 1 is barks (DOG), 2 is EMU, 3 is tabby (CAT).
words=(DOG EMU CAT)
for k in 0 1 2; do
    found_at "${words[k]}" "${locations[k]}" || fail "answer $((k + 1)) ${words[k]} is not at ${locations[k]}"
done

# ---- the console printer, 2 copies ----
mkdir "$work/pages"
fresh printer
run printer "$MAKE \"1\" ENTER $QUIT" --printer "$work/pages"
[ "$(status_of printer)" = 0 ] || fail "printer: driver status $(status_of printer)"
[ -z "$(ls "$work/printer" | grep -v '^CLASS\.PZF$')" ] || fail "printing left files: $(ls "$work/printer")"
page_files=("$work"/pages/page-*.txt)
# 2 x 66 puzzle lines and 2 x 66 answer lines on pages of 60: 264 lines, whose last 24 (the end of
# the key page's filling and its bottom margin) hold nothing and make no sheet: 4 printer pages.
[ "${#page_files[@]}" -eq 4 ] || fail "${#page_files[@]} printer pages, not 4"
for page in "${page_files[@]}"; do
    [ "$(wc -l <"$page")" -eq 60 ] || fail "$(basename "$page") has $(wc -l <"$page") lines"
done
printf '%s\n' "${lines[@]}" | sed 's/ *$//' >"$work/file.txt"
{
    head -n 66 "$work/file.txt"
    head -n 66 "$work/file.txt"
    tail -n +67 "$work/file.txt"
} | head -n 240 >"$work/expected_print.txt"
{
    head -n 66 "$work/file.txt"
    head -n 66 "$work/file.txt"
    tail -n +67 "$work/file.txt"
} | tail -n +241 | grep -q . && fail "the last 24 lines are not blank, so a sheet is missing"
cat "${page_files[@]}" >"$work/printed.txt"
cmp -s "$work/expected_print.txt" "$work/printed.txt" ||
    fail "printed pages differ from two copies of the puzzle page and one set of answer pages: $(diff "$work/expected_print.txt" "$work/printed.txt" | head -5)"
grep -q "KEY ${key_code:4}" "$work/printed.txt" || fail "the printed key code is not $key_code"
[ "$(grep -c 'Write answers on answer sheet' "$work/printed.txt")" -eq 2 ] || fail "not two printed puzzle pages"
[ "$(grep -c 'Grading key' "$work/printed.txt")" -eq 1 ] || fail "not one printed grading key"

# ---- a text file in UTF-8 ----
# The teacher types letters beyond ASCII, a pound sign and box-drawing characters. The screen, the
# printed page (the driver's printer pages, like the real printer's, are UTF-8) and the text file
# must all show them as typed: the file is UTF-8, the host's text encoding, which editors, cat and
# lp take. Lines, their CR LF ends and their columns stay as they are; the puzzle file keeps the
# code page 437 bytes it reads back.
ACCENTED='"x" ENTER "class" ENTER "Chimie été" TAB UNTIL "**Start new puzzle**" ENTER F1
      "CURIE" ENTER "Curie'\''s élément" ENTER "POUND" ENTER "£5 note" ENTER "BOX" ENTER "╔═╗ ║ ╚═╝" ENTER ENTER
      F5 "10" ENTER ENTER TAB TAB ENTER TAB ENTER ENTER ENTER ENTER "2" ENTER ENTER TAB F3
      UNTIL "Send to..."'
fresh utf8
run utf8 "$ACCENTED \"3\" ENTER \"puz\" ENTER $QUIT"
[ "$(status_of utf8)" = 0 ] || fail "utf8: driver status $(status_of utf8)"
txt="$work/utf8/PUZ.TXT"
[ -f "$txt" ] || { fail "utf8: PUZ.TXT was not written"; finish; }
iconv -f UTF-8 -t UTF-8 "$txt" >/dev/null 2>&1 || fail "PUZ.TXT is not valid UTF-8"
mapfile -t lines < <(tr -d '\r' <"$txt")
line_count=${#lines[@]}
[ "$line_count" -eq 198 ] || fail "utf8: PUZ.TXT has $line_count lines, not 198"
[ "$(grep -c $'\r$' "$txt")" -eq "$line_count" ] || fail "utf8: a line of PUZ.TXT does not end with CR LF"
[ "$(tr -cd '\f' <"$txt" | wc -c)" -eq 0 ] || fail "utf8: PUZ.TXT holds a form feed"
title="          Chimie été               Puzzle no. 1               KEY "
[ "${lines[5]:0:${#title}}" = "$title" ] || fail "utf8: title line [${lines[5]}]"
[ "${lines[71]:0:${#title}}" = "$title" ] || fail "utf8: answer sheet title line [${lines[71]}]"
clues="      1. Curie's élément       2. £5 note               3. ╔═╗ ║ ╚═╝           "
expect_line 50 "$clues"
# The columns are the screen's: the clue row, taken back to one byte a character (by iconv's own
# code page 437 table, not the program's), is laid out as the ASCII rows are. laid_out counts
# bytes here, in the C locale, whatever locale the test runs in.
to_cp437() { printf '%s' "$1" | iconv -f UTF-8 -t CP437; }
[ "$(to_cp437 "${lines[49]}")" = "$(LC_ALL=C; laid_out 79 5 "$(to_cp437 "  1. Curie's élément")" \
    30 "$(to_cp437 "  2. £5 note")" 55 "$(to_cp437 "  3. ╔═╗ ║ ╚═╝")")" ] ||
    fail "utf8: the clue row's columns moved: [${lines[49]}]"
grep -qF "$(printf 'Curie'\''s \x82l\x82ment')" "$work/utf8/CLASS.PZF" ||
    fail "the puzzle file does not keep the clue's code page 437 bytes"
grep -qF "$(printf '\xc9\xcd\xbb \xba \xc8\xcd\xbc')" "$work/utf8/CLASS.PZF" ||
    fail "the puzzle file does not keep the box characters' code page 437 bytes"

# ---- a file that cannot be written (a full disk from its first write on) is reported with its
# cause, and the old file of that name stays as it was, to " DISK" (3) and to "HTML1" (4) ----
for choice in 3:PUZ.TXT 4:PUZ.HTM; do
    file=${choice#*:}
    fresh "full_${file#*.}"
    printf 'OLD' >"$file"
    name="full_${file#*.}"
    run "$name" "$MAKE FAULT WRITE 61 1 \"${choice%%:*}\" ENTER \"puz\" ENTER SNAP FAULT OFF ESC $QUIT"
    snap_row "$name.out" 1 3 | grep -q "Cannot write file" || fail "$name: no \"Cannot write file\": $(snap_row "$name.out" 1 3)"
    snap_row "$name.out" 1 4 | grep -q "$file" || fail "$name: the file is not named: $(snap_row "$name.out" 1 4)"
    snap_row "$name.out" 1 5 | grep -q "Disk full\." || fail "$name: the cause is not named: $(snap_row "$name.out" 1 5)"
    snap_row "$name.out" 1 6 | grep -q "Choose again\." || fail "$name: no \"Choose again.\": $(snap_row "$name.out" 1 6)"
    [ "$(cat "$file")" = OLD ] || fail "a failed output changed or removed the old $file"
    [ "$(ls | grep -v '\.PZF$')" = "$file" ] || fail "after a failed output the folder holds [$(ls | tr '\n' ' ')], not $file and the puzzle file"
done

# The same puzzle printed: its first sheet is the file's first 60 lines, character for character.
mkdir "$work/utf8_pages"
fresh utf8_printer
run utf8_printer "$ACCENTED \"1\" ENTER $QUIT" --printer "$work/utf8_pages"
[ "$(status_of utf8_printer)" = 0 ] || fail "utf8_printer: driver status $(status_of utf8_printer)"
printf '%s\n' "${lines[@]:0:60}" | sed 's/ *$//' >"$work/utf8_file_page.txt"
cmp -s "$work/utf8_file_page.txt" "$work/utf8_pages/page-001.txt" ||
    fail "the printed sheet and the text file differ: $(diff "$work/utf8_file_page.txt" "$work/utf8_pages/page-001.txt" | head -5)"

finish
