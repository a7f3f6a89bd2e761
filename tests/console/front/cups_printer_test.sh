#!/usr/bin/env bash
# Printing for real, on the private print server of cups_test_lib.sh: the console printer's pages
# go to its PDF queue as text; the PDF must show the page's lines, unwrapped, one page per sheet,
# and a burst of pages must be one job. The whole program, run by the script driver with
# --printer cups, prints a word list there from the word-list editor's F6. With no destination,
# or a queue that refuses jobs, the console reports the failure, and the program shows its error
# report on the screen.
set -u
. "$(dirname "$0")/front_test_lib.sh"
. "$(dirname "$0")/cups_test_lib.sh"
[ -x "${PRINT_PROBE:-}" ] || fail "PRINT_PROBE does not name the print tool"
start_print_server

# 1. Seventy lines: a full page goes out when the 61st line comes, the rest at the flush; both in
#    one job, so one PDF of two pages.
lines=("LETTER MAZE PRINT TEST" "$(printf '%.0s1234567890' {1..8})" "caf$(printf '\x82') line" "")
for n in $(seq 5 70); do lines+=("line $n of the burst"); done
(cd "$work" && "$PRINT_PROBE" "${lines[@]}") >"$work/probe.log" 2>&1 || { cat "$work/probe.log"; fail "printing failed"; }
await_pdfs 1 "the burst"
pdf=${pdfs[0]}
pdftotext -layout "$pdf" "$work/out.txt"
pages=$(pdf_pages "$pdf")
[ "$pages" = 2 ] || { cat "$work/out.txt"; fail "the PDF has $pages pages, not 2"; }
grep -q "LETTER MAZE PRINT TEST" "$work/out.txt" || { head -20 "$work/out.txt"; fail "the first line is not in the PDF"; }
grep -q "$(printf '%.0s1234567890' {1..8})" "$work/out.txt" || fail "an 80-column line was wrapped or cut"
grep -q "café line" "$work/out.txt" || fail "CP437 e acute did not print as é"
pdftotext -f 1 -l 1 -layout "$pdf" - | grep -q "line 60 of the burst" || fail "line 60 is not on the first sheet"
pdftotext -f 1 -l 1 -layout "$pdf" - | grep -q "line 61 of the burst" && fail "line 61 spilled onto the first sheet"
pdftotext -f 2 -l 2 -layout "$pdf" - | grep -q "line 61 of the burst" || fail "line 61 is not on the second sheet"
pdftotext -f 2 -l 2 -layout "$pdf" - | grep -q "line 70 of the burst" || fail "line 70 is not on the second sheet"
echo "ok: two pages, one job, the lines as printed"

# The whole program: the title, the welcome, a new file CLASS for the course Biology, a new puzzle
# named Mammals, three entries typed (the last without a clue), F6 to print the word list and TAB
# to accept the printer-setup box.
PRINT_WORD_LIST='SPACE ENTER "class" ENTER "Biology" TAB UNTIL "**Start new puzzle**" ENTER
    F3 "Mammals" F1 UNTIL "Hidden words"
    "CAT" ENTER "a small pet" ENTER "WHALE" ENTER "lives in the sea" ENTER "BAT" ENTER F6 TAB'
# shows_editor NAME K: the K-th snapshot is the word-list editor with the typed entries.
shows_editor() {
    snapshot "$1" "$2" | grep -qF "║ 2│WHALE               │lives in the sea" &&
        snapshot "$1" "$2" | grep -qF "[F6] = Print word list"
}

# 2. The program prints the word list: the course and puzzle header, centred, an empty line, one
#    numbered line per entry; one job, nothing reported on the screen.
clear_pdfs
program_run print "$PRINT_WORD_LIST SNAP"
[ "$(run_status print)" = 0 ] ||
    { tail -30 "$work/print.out"; fail "the printing run ended with status $(run_status print)"; }
! grep -q "Error" "$work/print.out" || { last_snapshot print; fail "printing the word list reported an error"; }
shows_editor print "$(snapshots print)" || { last_snapshot print; fail "the word-list editor is not back after printing"; }
await_pdfs 1 "the word list"
pdf=${pdfs[0]}
# The page is set in a fixed pitch of 12 characters to the inch, 6 points a character: read back
# at that pitch, the sheet's columns are the page's. The half-inch margin left of every line
# goes, so the entries' leading blank does too and the header keeps its indent relative to them.
pdftotext -f 1 -l 1 -fixed 6 "$pdf" "$work/list.txt"
expected_list=$(cat <<'EOF'
                       Biology               Mammals

1. CAT                  a small pet
2. WHALE                lives in the sea
3. BAT
EOF
)
got_list=$(sed 's/[[:space:]]*$//' "$work/list.txt" | tr -d '\f' | awk '
    NF && !seen { seen = 1 }
    seen { rows[++n] = $0; if (NF) { match($0, /^ */); if (!m || RLENGTH < min) { min = RLENGTH; m = 1 } } }
    END { while (n > 0 && rows[n] == "") n--; for (i = 1; i <= n; i++) print substr(rows[i], min + 1) }')
[ "$got_list" = "$expected_list" ] || {
    echo "--- expected"; echo "$expected_list"; echo "--- the word list's first sheet"; cat "$work/list.txt"
    fail "the printed word list is not the header and the typed entries"
}
echo "ok: the program printed its word list: header \"Biology               Mammals\" and the three entries"

# 3. A queue that refuses jobs: the console reports the failure.
cupsreject "$queue"
(cd "$work" && "$PRINT_PROBE" "REFUSED PAGE") >"$work/refused.log" 2>&1 && fail "a refused job counted as printed"
grep -q "Error" "$work/refused.log" || { cat "$work/refused.log"; fail "the refused job was not reported"; }
echo "ok: a refused job is reported: $(grep -m1 Error "$work/refused.log" | sed 's/^ *//')"

# 4. No destination at all: reported as well.
lpadmin -x "$queue"
(cd "$work" && "$PRINT_PROBE" "NOWHERE TO GO") >"$work/none.log" 2>&1 && fail "a page with no printer counted as printed"
grep -q "Error" "$work/none.log" || { cat "$work/none.log"; fail "the missing printer was not reported"; }
echo "ok: no destination is reported: $(grep -m1 Error "$work/none.log" | sed 's/^ *//')"

# 5. The program with nowhere to print, on the server now without queues and with no server at
#    all: when a page cannot go out the console's report comes up over the editor, and once it is
#    answered (ENTER for each page of the list) the editor is back as it was. Snapshot 1 is the
#    one taken after TAB, snapshot 2 the one after the answers.
dead_port=$(free_port) || skip "no second free port on 127.0.0.1"
for server in "127.0.0.1:$port" "127.0.0.1:$dead_port"; do
    CUPS_SERVER=$server program_run nowhere "$PRINT_WORD_LIST SNAP ENTER ENTER SNAP"
    [ "$(run_status nowhere)" = 0 ] ||
        { tail -30 "$work/nowhere.out"; fail "with no printer on $server the run ended with status $(run_status nowhere)"; }
    report=$(snapshot nowhere 1)
    { echo "$report" | grep -qF " Error 25: Device fault " &&
        echo "$report" | grep -qF " Continue?  Y = yes, N = end the program " &&
        echo "$report" | grep -qF "║ 1│CAT                 │a small pet"; } ||
        { echo "$report"; fail "with no printer on $server the screen shows no error report over the editor"; }
    ! snapshot nowhere 2 | grep -q "Error" || { snapshot nowhere 2; fail "the error report stayed after it was answered"; }
    shows_editor nowhere 2 || { snapshot nowhere 2; fail "the word-list editor is not back after the error report"; }
    echo "ok: no printer on $server: the screen shows \"Error 25: Device fault\", then the editor again"
done
echo "passed"
