#!/usr/bin/env bash
# Printing for real, on the private print server of cups_test_lib.sh: the console printer's pages
# go to its PDF queue as text; the PDF must show the page's lines, unwrapped, one page per sheet,
# and a burst of pages must be one job. The whole program, run by the script driver with
# --printer cups, prints a word list there from the word-list editor's F6. With no destination,
# a queue that refuses jobs, no server, a server that never answers or never even takes the
# connection, or one that falls silent at any request of the job or after the document, the
# console reports the failure with the cause the printing system gives, within seconds, and the
# program shows that report on the screen.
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

# report_shows REPORT CAUSE: the console's report as the screen shows it: the error, the cause
# under it on as many rows as it takes, and the question, the lines of the box starting in one
# column. The box stands in the middle of the screen's 80 columns; its rows, read across its
# width and joined at the breaks, must give the cause.
report_shows() {
    local rows left width last i shown=
    mapfile -t rows < <(echo "$1" | sed -n '/ Error 25: Device fault/,/ Continue?  Y = yes, N = end the program/p')
    last=$((${#rows[@]} - 1))
    [ "$last" -ge 1 ] || return 1
    left=${rows[0]%%" Error 25: Device fault"*}
    left=${#left}
    # An odd width leaves the extra column on the right; an even one's last column is a blank.
    width=$((80 - 2 * left - 1))
    # starts_at ROW TEXT: the row holds TEXT from the box's first column, ended by a blank or the row's end.
    starts_at() { [[ "${rows[$1]:left}" == "$2" || "${rows[$1]:left}" == "$2 "* ]]; }
    starts_at 0 " Error 25: Device fault" && starts_at "$last" " Continue?  Y = yes, N = end the program" || return 1
    for ((i = 1; i < last; i++)); do
        [ "${rows[i]:left:1}" = " " ] || return 1
        local line=${rows[i]:left+1:width-1}
        line=${line%"${line##*[! ]}"}
        shown+=${shown:+ }$line
    done
    [ "$shown" = "$2" ]
}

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
#    all. When a page cannot go out the console's report comes up over the editor with the cause,
#    and once it is answered (ENTER for each page of the list) the editor is back as it was.
#    Snapshot 1 is the one taken after TAB, snapshot 2 the one after the answers.
# nowhere_run NAME CAUSE: the word list printed from the program, on $CUPS_SERVER as it stands.
nowhere_run() {
    program_run "$1" "$PRINT_WORD_LIST SNAP ENTER ENTER SNAP"
    [ "$(run_status "$1")" = 0 ] || { tail -30 "$work/$1.out"; fail "$1: the run ended with status $(run_status "$1")"; }
    report=$(snapshot "$1" 1)
    { report_shows "$report" "$2" && echo "$report" | grep -qF "║ 1│CAT                 │a small pet"; } ||
        { echo "$report"; fail "$1: the screen shows no report with \"$2\" over the editor"; }
    ! snapshot "$1" 2 | grep -q "Error" || { snapshot "$1" 2; fail "$1: the error report stayed after it was answered"; }
    shows_editor "$1" 2 || { snapshot "$1" 2; fail "$1: the word-list editor is not back after the error report"; }
    echo "ok: $1: the screen shows \"Error 25: Device fault\" with \"$2\", then the editor again"
}
nowhere_run program_no_destination "$no_destination_cause"
add_pdf_queue
cupsreject -r "$long_reason" "$queue"
nowhere_run program_refused "$long_refused_cause"
CUPS_SERVER=127.0.0.1:$dead_port nowhere_run program_no_server "$no_server_cause"

# 5. A server that answers at first and falls silent part way through a job: the stalling proxy in
#    front of the print server, silent from one request of the job on. Whichever request it is,
#    the first or the document, or the answer to the document once the server has it, or the
#    document's data that it stops reading, the print tool reports that no print server answers
#    at the proxy's address, well within 30 s (the printing library's own way to the queue waits
#    a minute for each of its requests), the job does not count as printed, and nothing more goes
#    to the silent server: each request after the silence (a cancel of the job, the library's own
#    look-up) would wait in vain again.
cupsaccept "$queue" || fail "the queue does not accept jobs again"
proxy_pid=
stop_proxy() {
    [ -n "$proxy_pid" ] && kill "$proxy_pid" 2>/dev/null && wait "$proxy_pid" 2>/dev/null
    proxy_pid=
}
trap 'stop_proxy; cleanup_print_server' EXIT
proxy_port_told() { [ -s "$work/proxy.port" ]; }
# start_proxy HOLD N: the proxy in front of the print server, silent from request N on; its port
# in proxy_port, the requests it saw in $work/proxy.log.
start_proxy() {
    stop_proxy
    rm -f "$work/proxy.port"
    "$STALLING_PROXY" "$port" "$1" "$2" </dev/null >"$work/proxy.port" 2>"$work/proxy.log" &
    proxy_pid=$!
    wait_until 10 proxy_port_told || { cat "$work/proxy.log"; fail "the stalling proxy does not start"; }
    proxy_port=$(cat "$work/proxy.port")
}
requests_seen() { grep -c '^request [0-9]*$' "$work/proxy.log"; }
request_operations() { sed -n 's/^request [0-9]* op //p' "$work/proxy.log" | paste -sd ' '; }
# The requests of a job that goes through: the document (Send-Document, 0x0006) is the last.
start_proxy request 1000
clear_pdfs
(cd "$work" && CUPS_SERVER=127.0.0.1:$proxy_port timeout 30 "$PRINT_PROBE" "PAGE THROUGH THE PROXY") >"$work/through.log" 2>&1 ||
    { cat "$work/through.log"; fail "a page through the proxy was not printed"; }
await_pdfs 1 "the page through the proxy"
job_requests=$(requests_seen)
operations=$(request_operations)
[ "$job_requests" -ge 2 ] && [ "${operations##* }" = 0x0006 ] ||
    fail "a job is $job_requests requests ($operations), not ending with its document"
echo "ok: a job through the proxy: $job_requests requests ($operations)"
# stalled_job_reports HOLD N [PAGES]: with the proxy silent from request N on, the print tool
# reports the silent server within 30 s. Printing one page (no PAGES), the proxy must see no
# request after the N-th; a burst of PAGES full pages may start a job again once the report is
# answered (the program has then waited for a key), which finds the server silent in its turn:
# two silences, and the pages to make, in 60 s.
stalled_job_reports() {
    local status=0 started=$SECONDS cause what="$1 $2${3:+ with $3 pages}" limit=${3:+60}
    start_proxy "$1" "$2"
    cause="No print server answers at 127.0.0.1:$proxy_port."
    if [ -n "${3:-}" ]; then set -- "$1" "$2" --pages "$3"; else set -- "$1" "$2" "PAGE NOT PRINTED"; fi
    (cd "$work" && CUPS_SERVER=127.0.0.1:$proxy_port timeout "${limit:-30}" "$PRINT_PROBE" "${@:3}") >"$work/stall.log" 2>&1 ||
        status=$?
    [ "$status" != 124 ] || fail "$what: the print tool did not give up within ${limit:-30} s"
    [ "$status" != 0 ] || fail "$what: the page counted as printed"
    report_shows "$(cat "$work/stall.log")" "$cause" ||
        { cat "$work/stall.log"; fail "$what: the report does not show \"$cause\""; }
    [ "$3" != "PAGE NOT PRINTED" ] || [ "$(requests_seen)" = "$2" ] ||
        fail "$what: after the server fell silent the printer sent $(($(requests_seen) - $2)) more requests ($(request_operations))"
    echo "ok: silent from $what of $job_requests: \"$cause\" after $((SECONDS - started)) s"
}
for n in $(seq 1 "$job_requests"); do stalled_job_reports request "$n"; done
stalled_job_reports answer "$job_requests"
# A server that stops reading while the document comes: a burst far larger than the system
# holds on the way (4000 pages of 80 columns, 20 MB) waits to be sent, and the wait is given up
# as the silence it is.
stalled_job_reports reading "$job_requests" 4000
# The program: the word list's page goes out, and the document's answer never comes; the report
# is on the screen when the program next waits for a key, and the editor is back once it is answered.
start_proxy answer "$job_requests"
started=$SECONDS
CUPS_SERVER=127.0.0.1:$proxy_port nowhere_run program_stalled "No print server answers at 127.0.0.1:$proxy_port."
[ $((SECONDS - started)) -lt 60 ] || fail "the program with the silent server took $((SECONDS - started)) s"
[ "$(requests_seen)" = "$job_requests" ] || fail "the program sent more requests to the silent server ($(request_operations))"
stop_proxy
echo "passed"
