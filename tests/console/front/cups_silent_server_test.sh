#!/usr/bin/env bash
# A print server that answers at first and falls silent part way through a job: a stalling proxy in
# front of the private print server of cups_test_lib.sh, silent from one request of the job on.
# Whichever request it is, the first or the document, or the answer to the document once the
# server has it, or the document's data that it stops reading, the print tool reports that no
# print server answers at the proxy's address, the job does not count as printed, and nothing more
# goes to the silent server: each request after the silence (a cancel of the job, the library's
# own look-up) would wait in vain again. The silence is waited out once for each job the tool
# starts, never again as a job is given up (the tool's waits are counted in its trace: each is a
# poll of the connection that runs out), and never for longer than the printer's limit (the
# printing library's own way to the queue waits a minute for each of its requests). The cases run
# side by side, each with a proxy of its own, so that their silences do not add up.
set -u
. "$(dirname "$0")/front_test_lib.sh"
. "$(dirname "$0")/cups_test_lib.sh"
need strace
[ -x "${PRINT_PROBE:-}" ] || fail "PRINT_PROBE does not name the print tool"
[ -x "${STALLING_PROXY:-}" ] || fail "STALLING_PROXY does not name the stalling print server"
# LeakSanitizer cannot run under ptrace: the leak check is left to the other tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
need cupsdisable
start_print_server
# The queue takes jobs and keeps them: no PDF is made, which on a loaded machine would take the
# time the silences need (printing itself is cups_printer_test.sh's).
cupsdisable "$queue" || fail "the queue cannot be stopped"

# The printer's limit on a server's silence, in milliseconds (CUPS_SILENCE_SECONDS).
SILENCE_MS=5000
# Only a hang guard: the waits themselves are counted, not timed, so a loaded machine may take long.
RUN_LIMIT=150

proxy_pids=()
stop_proxies() {
    local pid
    for pid in "${proxy_pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
}
trap 'stop_proxies; cleanup_print_server' EXIT
# start_proxy NAME HOLD N: a proxy of the case NAME's own in front of the print server, silent from
# request N on; its port in $work/NAME.port and proxy_port, the requests it saw in $work/NAME.proxy.
start_proxy() {
    "$STALLING_PROXY" "$port" "$2" "$3" </dev/null >"$work/$1.port" 2>"$work/$1.proxy" &
    proxy_pids+=($!)
    wait_until 10 test -s "$work/$1.port" || { cat "$work/$1.proxy"; fail "$1: the stalling proxy does not start"; }
    proxy_port=$(cat "$work/$1.port")
}
requests_seen() { grep -c '^request [0-9]*$' "$work/$1.proxy"; }
request_operations() { sed -n 's/^request [0-9]* op //p' "$work/$1.proxy" | paste -sd ' '; }
# silences NAME: the timeouts of the waits for the server that ran out in the case's trace, one a
# line ("1000" is the library's short wait for a server's go-ahead, which is no silence).
silences() { sed -nE 's/.*poll\(.*, ([0-9]+)\) += 0 \(Timeout\)$/\1/p' "$work/$1.trace" | grep -vx '0\|1000'; }

# The requests of a job that goes through: the document (Send-Document, 0x0006) is the last.
start_proxy through request 1000
(cd "$work" && CUPS_SERVER=127.0.0.1:$proxy_port timeout "$RUN_LIMIT" "$PRINT_PROBE" "PAGE THROUGH THE PROXY") \
    >"$work/through.log" 2>&1 || { cat "$work/through.log"; fail "a page through the proxy was not taken"; }
lpstat -o "$queue" | grep -q . || fail "the page through the proxy is no job in the queue"
job_requests=$(requests_seen through)
operations=$(request_operations through)
[ "$job_requests" -ge 2 ] && [ "${operations##* }" = 0x0006 ] ||
    fail "a job is $job_requests requests ($operations), not ending with its document"
echo "ok: a job through the proxy: $job_requests requests ($operations)"

# A link so congested that the document's data cannot even start: the kernel refuses the first
# send after the document's request header for a full send buffer (EAGAIN, injected by strace), the
# library's wait to send is given up at once, and the tool reports the server it cannot reach
# without sending the page or waiting out any silence. Which send that is comes from the trace of
# the same page printed without the injection: the one after the header that carries the
# Send-Document request (the request's own data, version then 0x0006, follows that send).
# congested_run NAME [INJECTION]: the tool prints one page of 80 columns on the server itself, its
# sends and waits traced into $work/NAME.trace; its exit status in $work/NAME.status.
congested_run() {
    (cd "$work" && timeout "$RUN_LIMIT" strace -f -o "$work/$1.trace" -e trace=poll,ppoll,sendto ${2:+-e "inject=$2"} \
        "$PRINT_PROBE" --pages 1 >"$work/$1.log" 2>&1)
    echo $? >"$work/$1.status"
}
# sends NAME: the sends of the case NAME's trace, one a line, without the process's number.
sends() { sed -nE 's/^([0-9]+ +)?(sendto\()/\2/p' "$work/$1.trace"; }
congested_run congested-counted
[ "$(cat "$work/congested-counted.status")" = 0 ] || { cat "$work/congested-counted.log"; fail "congested: the page was not taken without the injection"; }
mapfile -t counted < <(sends congested-counted)
document=
for i in "${!counted[@]}"; do
    [[ "${counted[i]}" =~ ^sendto\([0-9]+,\ \"\\[0-9]\\[0-9]\\0\\6 ]] && { document=$i; break; }
done
[ -n "$document" ] || fail "congested: no Send-Document request among the sends: $(sends congested-counted | cut -c1-60)"
header=
for ((i = document - 1; i >= 0; i--)); do
    [[ "${counted[i]}" == 'sendto('*', "POST '* ]] && { header=$i; break; }
done
[ -n "$header" ] && [ "$header" -lt "$((document - 1))" ] ||
    fail "congested: no send between the Send-Document request's header and its data: $(sends congested-counted | cut -c1-60)"
body_send=$((header + 2))
congested_run congested "sendto:error=EAGAIN:when=$body_send"
mapfile -t injected < <(sends congested)
[[ "${injected[body_send - 1]:-}" == *'= -1 EAGAIN'*'(INJECTED)' ]] &&
    [ "${injected[body_send - 1]%%, 0, NULL*}" = "${counted[header + 1]%%, 0, NULL*}" ] &&
    [ "${injected[header]}" = "${counted[header]}" ] ||
    fail "congested: the refused send is not the first after the Send-Document request's header: $(sends congested | sed -n "$((header + 1)),$((body_send + 1))p")"
[ "$(cat "$work/congested.status")" = 1 ] || fail "congested: the print tool ended with status $(cat "$work/congested.status"), not the report's 1"
cause="No print server answers at $CUPS_SERVER."
report_shows "$(cat "$work/congested.log")" "$cause" ||
    { cat "$work/congested.log"; fail "congested: the report does not show \"$cause\""; }
waits=$(silences congested | paste -sd ' ')
[ -z "$waits" ] || fail "congested: the tool's waits that ran out were [$waits] ms, not 0 of $SILENCE_MS ms: it went on with a document it could not start"
[ "${#injected[@]}" = "$body_send" ] ||
    fail "congested: $((${#injected[@]} - body_send)) more sends after the refused one: $(sends congested | tail -n +"$((body_send + 1))" | cut -c1-60)"
echo "ok: congested: \"$cause\" at send $body_send, after the document's header, with no wait run out"

# start_stalled_job NAME HOLD N [PAGES]: the print tool, traced, prints one page (or a burst of
# PAGES full pages) in the background through a proxy silent from request N on.
start_stalled_job() {
    local name=$1 pages=${4:-}
    start_proxy "$name" "$2" "$3"
    local what=("PAGE NOT PRINTED")
    [ -n "$pages" ] && what=(--pages "$pages")
    (
        cd "$work" || exit 1
        began=$SECONDS
        # Stopped only at the calls traced: the burst's thousands of writes go at full speed.
        CUPS_SERVER=127.0.0.1:$proxy_port timeout "$RUN_LIMIT" strace -f --seccomp-bpf -o "$work/$name.trace" \
            -e trace=poll,ppoll "$PRINT_PROBE" "${what[@]}" >"$work/$name.log" 2>&1
        echo "$? $((SECONDS - began))" >"$work/$name.status"
    ) &
}
# expect_stalled_job NAME N SILENCES [PAGES]: once the case's run is over, the tool reported the
# silent server, the page did not count as printed, and it waited out the silence SILENCES times,
# each time for the printer's limit. Printing one page (no PAGES), the proxy saw no request after
# the N-th; a burst may start a job again once the report is answered (the program has then
# waited for a key), which finds the server silent in its turn.
expect_stalled_job() {
    local name=$1 nth=$2 expected=$3 pages=${4:-} status took cause waits
    wait_until "$((RUN_LIMIT + 10))" test -s "$work/$name.status" || { fail "$name: the print tool's run never ended"; }
    read -r status took <"$work/$name.status"
    cause="No print server answers at 127.0.0.1:$(cat "$work/$name.port")."
    [ "$status" != 124 ] || fail "$name: the print tool did not give up within $RUN_LIMIT s"
    [ "$status" != 0 ] || fail "$name: the page counted as printed"
    report_shows "$(cat "$work/$name.log")" "$cause" ||
        { cat "$work/$name.log"; fail "$name: the report does not show \"$cause\""; }
    waits=$(silences "$name" | paste -sd ' ')
    [ "$waits" = "$(printf "$SILENCE_MS%.0s " $(seq "$expected") | sed 's/ $//')" ] ||
        fail "$name: the tool's waits for the silent server that ran out were [$waits] ms, not $expected of $SILENCE_MS ms: it waited again for a server it knew silent, or longer than its limit"
    [ -n "$pages" ] || [ "$(requests_seen "$name")" = "$nth" ] ||
        fail "$name: after the server fell silent the printer sent $(($(requests_seen "$name") - nth)) more requests ($(request_operations "$name"))"
    echo "ok: $name: \"$cause\", the silence waited out $expected time(s), in $took s"
}

# Every case at once: silent from each request of the job, silent after the document, and a server
# that stops reading while the document comes: a burst far larger than the system holds on the way
# (4000 pages of 80 columns, 20 MB) waits to be sent, the wait is given up as the silence it is, and
# the burst's next job finds the server silent again.
for n in $(seq 1 "$job_requests"); do start_stalled_job "request-$n" request "$n"; done
start_stalled_job answer answer "$job_requests"
start_stalled_job reading reading "$job_requests" 4000
# The program: the word list's page goes out, and the document's answer never comes; the report
# is on the screen when the program next waits for a key, and the editor is back once it is answered.
start_proxy program answer "$job_requests"
program_port=$proxy_port
began=$SECONDS
CUPS_SERVER=127.0.0.1:$program_port nowhere_run program_stalled "No print server answers at 127.0.0.1:$program_port."
echo "ok: the program's run took $((SECONDS - began)) s"
[ "$(requests_seen program)" = "$job_requests" ] ||
    fail "the program sent more requests to the silent server ($(request_operations program))"

for n in $(seq 1 "$job_requests"); do expect_stalled_job "request-$n" "$n" 1; done
expect_stalled_job answer "$job_requests" 1
expect_stalled_job reading "$job_requests" 2 4000
echo "passed"
