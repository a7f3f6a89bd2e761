#!/usr/bin/env bash
# Printing for real, on the private print server of cups_test_lib.sh: the console printer's pages
# go to its PDF queue as text; the PDF must show the page's lines, unwrapped, one page per sheet,
# and a burst of pages must be one job. The whole program, run by the script driver with
# --printer cups, prints a word list there from the word-list editor's F6. With no destination,
# a queue that refuses jobs, no server, a server that never answers or never even takes the
# connection, the console reports the failure with the cause the printing system gives, within
# seconds, and the program shows that report on the screen (a server that falls silent part way
# through a job: cups_silent_server_test.sh).
set -u
. "$(dirname "$0")/front_test_lib.sh"
. "$(dirname "$0")/cups_test_lib.sh"
[ -x "${PRINT_PROBE:-}" ] || fail "PRINT_PROBE does not name the print tool"
[ -x "${SILENT_SERVER:-}" ] || fail "SILENT_SERVER does not name the silent print server"
[ -x "${STALLING_PROXY:-}" ] || fail "STALLING_PROXY does not name the stalling print server"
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

# The printing system's causes, as the console's report shows them: the queue that refuses jobs
# with the reason it was given (in French, German and Spanish, whose letters the console shows;
# and long enough, in the whole program, to take more than one row), no default destination, no
# server at all, and a server that takes the connection and never answers.
dead_port=$(free_port) || skip "no second free port on 127.0.0.1"
refused_reason="Papier coincé, Fach über dem Drucker leer, año nuevo"
refused_cause="Destination \"$queue\" is not accepting jobs: $refused_reason"
long_reason="Out of toner until Monday; the office has paper and toner for the printer in room twelve,"
long_reason+=" ask for the key at the front desk and close the tray again."
long_refused_cause="Destination \"$queue\" is not accepting jobs: $long_reason"
no_destination_cause="No default destination."
no_server_cause="No print server answers at 127.0.0.1:$dead_port."


# 3. A queue that refuses jobs, then no destination at all, then a server that never answers, and
#    one whose queue of connections is full, so that it never even takes the connection: the
#    console reports the failure with its cause. The print tool has 30 s to give up on the silent
#    server, where the printing library alone would wait a minute and then blame the destination,
#    and the system two minutes on a connection that is never set up.
# probe_reports NAME CAUSE: a page printed by the print tool is reported, with the cause.
probe_reports() {
    local status=0
    (cd "$work" && timeout 30 "$PRINT_PROBE" "PAGE NOT PRINTED") >"$work/$1.log" 2>&1 || status=$?
    [ "$status" != 124 ] || fail "$1: the print tool did not give up within 30 s"
    [ "$status" != 0 ] || fail "$1: the page counted as printed"
    report_shows "$(cat "$work/$1.log")" "$2" || { cat "$work/$1.log"; fail "$1: the report does not show \"$2\""; }
    echo "ok: $1: \"Error 25: Device fault\" with \"$2\""
}
cupsreject -r "$refused_reason" "$queue"
probe_reports refused "$refused_cause"
lpadmin -x "$queue"
probe_reports no_destination "$no_destination_cause"
# The server is ended with the test, even a failed one; holding none of the test's own output,
# it cannot keep the test's reader waiting either.
"$SILENT_SERVER" </dev/null >"$work/silent.port" 2>"$work/silent.log" &
silent_pid=$!
trap 'kill "$silent_pid" 2>/dev/null; cleanup_print_server' EXIT
silent_port_told() { [ -s "$work/silent.port" ]; }
wait_until 10 silent_port_told || fail "the silent server does not start"
silent_port=$(cat "$work/silent.port")
CUPS_SERVER=127.0.0.1:$silent_port probe_reports silent_server "No print server answers at 127.0.0.1:$silent_port."
kill "$silent_pid"
wait "$silent_pid" 2>/dev/null
rm -f "$work/silent.port"
"$SILENT_SERVER" --never-accept </dev/null >"$work/silent.port" 2>"$work/silent.log" &
silent_pid=$!
wait_until 10 silent_port_told || { cat "$work/silent.log"; fail "the server that never takes a connection does not start"; }
silent_port=$(cat "$work/silent.port")
CUPS_SERVER=127.0.0.1:$silent_port probe_reports never_accepting "No print server answers at 127.0.0.1:$silent_port."
kill "$silent_pid"
wait "$silent_pid" 2>/dev/null

# 4. The program with nowhere to print: a queue that refuses jobs, no destination, no server at
#    all (nowhere_run).
nowhere_run program_no_destination "$no_destination_cause"
add_pdf_queue
cupsreject -r "$long_reason" "$queue"
nowhere_run program_refused "$long_refused_cause"
CUPS_SERVER=127.0.0.1:$dead_port nowhere_run program_no_server "$no_server_cause"

echo "passed"
