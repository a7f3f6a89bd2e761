#!/usr/bin/env bash
# A puzzle saved to DISK and printed with the lp command that the help topic "Printer does not
# print" gives, on the private print server of cups_test_lib.sh: on A4 and on Letter paper, the
# sheets must be those the program prints itself (PRINT) for the same puzzle: the puzzle, the
# students' answer sheet and the teacher's key, each line on the same row of the same sheet. The
# .TXT file holds its pages one after another, with no form feed: a sheet that holds more or fewer
# lines than a page makes the pages drift across the sheets.
set -u
. "$(dirname "$0")/front_test_lib.sh"
. "$(dirname "$0")/cups_test_lib.sh"
text_table="$(dirname "$0")/../../../data/text_table.txt"
[ -r "$text_table" ] || fail "the text table is not at $text_table"
start_print_server

# The help topic's commands: each item that holds an lp command for NAME.TXT, with the paper the
# text named last before it (A4 or Letter); a command that follows no paper's name is for any.
advice=$(awk '
    /^@/ { inside = ($0 == "@TEXT_HELP_PRINTER_SILENT"); next }
    !inside { next }
    {
        item = $0
        if (match(item, /lp [^~^]*NAME\.TXT/)) {
            print (paper == "" ? "any" : paper) "\t" substr(item, RSTART, RLENGTH)
            item = substr(item, 1, RSTART - 1)
        }
        while (match(item, /A4|Letter/)) { paper = substr(item, RSTART, RLENGTH); item = substr(item, RSTART + RLENGTH) }
    }' "$text_table")
[ -n "$advice" ] || fail "the help topic gives no lp command"
# advised_command PAPER: the command the help topic gives for that paper.
advised_command() {
    local command
    command=$(awk -F '\t' -v paper="$1" '$1 == paper { print $2; exit }' <<<"$advice")
    [ -n "$command" ] || command=$(awk -F '\t' '$1 == "any" { print $2; exit }' <<<"$advice")
    echo "$command"
}
# lp_option COMMAND NAME DEFAULT: the value the command gives an option, or DEFAULT.
lp_option() {
    local value
    value=$(grep -o "$2=[0-9.]*" <<<"$1" | head -1)
    echo "${value:-$2=$3}" | cut -d= -f2
}

# The puzzle: a file CLASS for the course Biology, three words with clues; on the options menu the
# grid size 10, grade POSIT, a student answer sheet, and the printer setup 0 60 0 typed into its
# box; F3 makes the puzzle. Both runs type the same keys up to the destination menu, so the virtual
# clock gives them the same grid and key code.
MAKE='"x" ENTER "class" ENTER "Biology" TAB UNTIL "**Start new puzzle**" ENTER F1
      "CAT" ENTER "tabby" ENTER "DOG" ENTER "barks" ENTER "EMU" ENTER ENTER
      F5 "10" ENTER ENTER TAB TAB ENTER TAB ENTER TAB "0" DOWN DOWN "0" TAB F3 UNTIL "Send to..."'
QUIT='ESC "3"'

# sheet_rows PDF SHEET TOP LPI: the sheet's text rebuilt row by row from the places of its words:
# the row from the word's top, TOP points below the sheet's top edge at LPI rows to the inch; the
# column from its left side at 12 characters to the inch (6 points), counted from the leftmost
# word of the whole PDF. Each row as "N|text".
sheet_rows() {
    local left
    left=$(pdftotext -bbox "$1" - | sed -n 's/.*<word xMin="\([0-9.]*\)".*/\1/p' | sort -g | head -1)
    pdftotext -f "$2" -l "$2" -bbox "$1" - | awk -v top="$3" -v lpi="$4" -v left="$left" '
        /<word / {
            match($0, /xMin="[0-9.]+"/); x = substr($0, RSTART + 6, RLENGTH - 7)
            match($0, /yMin="[0-9.]+"/); y = substr($0, RSTART + 6, RLENGTH - 7)
            text = $0; sub(/^[^>]*>/, "", text); sub(/<\/word>.*$/, "", text)
            gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&quot;/, "\"", text); gsub(/&amp;/, "\\&", text)
            row = int((y - top) * lpi / 72 + 0.5) + 1
            column = int((x - left) / 6 + 0.5) + 1
            line = rows[row]
            while (length(line) < column - 1) line = line " "
            rows[row] = substr(line, 1, column - 1) text substr(line, column + length(text))
            if (row > last) last = row
        }
        END { for (r = 1; r <= last; r++) printf "%d|%s\n", r, rows[r] }'
}

# The text file, made once: the same for both papers.
program_run disk "$MAKE \"3\" ENTER \"puz\" ENTER $QUIT"
txt="$work/disk/PUZ.TXT"
[ "$(run_status disk)" = 0 ] && [ -f "$txt" ] || { tail -30 "$work/disk.out"; fail "PUZ.TXT was not made"; }
[ "$(wc -l <"$txt")" = 180 ] || fail "PUZ.TXT has $(wc -l <"$txt") lines, not 3 pages of 60"
echo "ok: PUZ.TXT holds 3 pages of 60 lines"

# What the program prints itself: its job's options (see cups_text_options) put a page's first row
# half an inch below the sheet's top edge, 7 rows to the inch.
PRINT_TOP=36
PRINT_LPI=7
for paper in A4 Letter; do
    lpadmin -p "$queue" -o PageSize="$paper" || fail "the queue's paper cannot be set to $paper"
    size_word=$([ "$paper" = A4 ] && echo A4 || echo letter)

    clear_pdfs
    program_run "print_$paper" "$MAKE \"1\" ENTER $QUIT"
    [ "$(run_status "print_$paper")" = 0 ] || { tail -30 "$work/print_$paper.out"; fail "$paper: the printing run failed"; }
    ! grep -q "Error" "$work/print_$paper.out" || { last_snapshot "print_$paper"; fail "$paper: printing reported an error"; }
    await_pdfs 1 "the printed puzzle on $paper"
    mv -f "${pdfs[0]}" "$work/print_$paper.pdf"
    printed="$work/print_$paper.pdf"
    [ "$(pdf_pages "$printed")" = 3 ] || fail "$paper: the program printed $(pdf_pages "$printed") sheets, not 3"
    pdfinfo "$printed" | grep -q "^Page size:.*($size_word)" || fail "$paper: the program's sheets are not $paper"
    # The sheets the program prints: the puzzle, the answer sheet, the key.
    for check in "1 Write answers on answer sheet" "2 NAME___" "3 Grading key."; do
        sheet_rows "$printed" "${check%% *}" "$PRINT_TOP" "$PRINT_LPI" | grep -qF "${check#* }" ||
            fail "$paper: sheet ${check%% *} of the program's print does not hold \"${check#* }\""
    done

    command=$(advised_command "$paper")
    [ -n "$command" ] || fail "the help topic gives no lp command for $paper"
    clear_pdfs
    (cd "$work/disk" && eval "${command/NAME.TXT/PUZ.TXT}") >"$work/lp_$paper.log" 2>&1 ||
        { cat "$work/lp_$paper.log"; fail "$paper: $command failed"; }
    await_pdfs 1 "$command on $paper"
    mv -f "${pdfs[0]}" "$work/lp_$paper.pdf"
    from_file="$work/lp_$paper.pdf"
    pdfinfo "$from_file" | grep -q "^Page size:.*($size_word)" || fail "$paper: the sheets of lp are not $paper"
    # Where lp set the rows: the command's lpi and top margin, or the text filter's 6 lines to the
    # inch and the queue's own margin, which for this PDF queue is none.
    lp_top=$(lp_option "$command" page-top 0)
    lp_lpi=$(lp_option "$command" lpi 6)
    sheets=$(pdf_pages "$from_file")
    [ "$sheets" = 3 ] || fail "$paper: $command printed $sheets sheets, not 3"
    for sheet in 1 2 3; do
        diff <(sheet_rows "$printed" "$sheet" "$PRINT_TOP" "$PRINT_LPI") \
            <(sheet_rows "$from_file" "$sheet" "$lp_top" "$lp_lpi") >"$work/diff_${paper}_$sheet.txt" || {
            cat "$work/diff_${paper}_$sheet.txt"
            fail "$paper: sheet $sheet of $command is not the program's (< program, > lp)"
        }
    done
    echo "ok: $paper: $command printed the program's 3 sheets"
done
echo "passed"
