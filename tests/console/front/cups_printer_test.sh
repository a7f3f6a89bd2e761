#!/usr/bin/env bash
# Printing for real: a private cupsd of the test's own (its own folders, its own port on
# 127.0.0.1, run as whoever runs the test) with a PDF queue as the default destination: the
# cups-pdf PostScript driver, and a backend of the test's own that makes each job a PDF with
# Ghostscript, as cups-pdf does, in a folder of the test (cups-pdf's own backend runs only as root
# and reads its settings only from /etc/cups). The console printer's pages go there as text; the
# PDF must show the page's lines, unwrapped, one page per sheet, and a burst of pages must be one
# job. The whole program, run by the script driver with --printer cups, prints a word list there
# from the word-list editor's F6. With no destination, or a queue that refuses jobs, the console
# reports the failure, and the program shows its error report on the screen.
set -u
. "$(dirname "$0")/front_test_lib.sh"
# The print server and its administration tools live in sbin, outside a normal user's PATH.
PATH=$PATH:/usr/sbin:/sbin
need cupsd lpadmin lpstat cupsreject pdftotext pdfinfo pdftocairo gs
[ -x "${PRINT_PROBE:-}" ] || fail "PRINT_PROBE does not name the print tool"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -r "$ppd" ] || fail "the cups-pdf PPD is not installed (printer-driver-cups-pdf)"

work=$(mktemp -d)
chmod 755 "$work"
queue="lmtest$$"
cupsd_pid=
cleanup() {
    [ -n "$cupsd_pid" ] && kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A port nobody listens on.
free_port() {
    local candidate
    for candidate in $(shuf -i 20000-40000 -n 20); do
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then echo "$candidate"; return 0; fi
    done
    return 1
}
port=$(free_port) || skip "no free port on 127.0.0.1"

c="$work/cups"
mkdir -p "$c"/{root/ppd,spool/tmp,cache,state/certs,log,pdf,home,bin/backend}
chmod -R 755 "$c"
# A cupsd started by root runs the backend as its user lp.
chmod 1777 "$c/spool/tmp" "$c/pdf"
# The server's programs: the system's filters and drivers, and the test's own backend "lmpdf",
# which writes job N's PostScript as the PDF job-N.pdf in the folder its device URI names.
for program in /usr/lib/cups/*; do [ "${program##*/}" = backend ] || ln -s "$program" "$c/bin/"; done
cat >"$c/bin/backend/lmpdf" <<'BACKEND'
#!/bin/sh
[ $# = 0 ] && { echo 'file lmpdf "Unknown" "Letter Maze test PDF folder"'; exit 0; }
folder=${DEVICE_URI#lmpdf:}
input=-
[ $# -ge 6 ] && input=$6
gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -sOutputFile="$folder/job-$1.part" "$input" &&
    mv "$folder/job-$1.part" "$folder/job-$1.pdf"
BACKEND
chmod 755 "$c/bin/backend/lmpdf"
cat >"$c/root/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$c/root/cups-files.conf" <<CONF
ServerRoot $c/root
RequestRoot $c/spool
TempDir $c/spool/tmp
CacheDir $c/cache
StateDir $c/state
AccessLog $c/log/access_log
ErrorLog $c/log/error_log
PageLog $c/log/page_log
ServerBin $c/bin
DataDir /usr/share/cups
SystemGroup $(id -gn)
Sandboxing Relaxed
CONF
# Run by a normal user, the server runs as that user (as root it takes lp).
[ "$(id -u)" = 0 ] || printf 'User %s\nGroup %s\n' "$(id -un)" "$(id -gn)" >>"$c/root/cups-files.conf"
echo "Printcap $c/printcap" >>"$c/root/cupsd.conf"

cupsd -f -c "$c/root/cupsd.conf" -s "$c/root/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER="127.0.0.1:$port" HOME="$c/home"
unset PRINTER LPDEST
# lpstat -r succeeds whether or not the scheduler answers; only its words tell.
server_up() { [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]; }
wait_until 15 server_up || { cat "$c/log/error_log" 2>/dev/null; fail "cupsd does not start"; }
lpadmin -p "$queue" -E -v "lmpdf:$c/pdf" -P "$ppd" 2>"$work/lpadmin.log" ||
    { cat "$work/lpadmin.log"; fail "the PDF queue cannot be added"; }
# The PDF is made from PostScript; PostScript made by pdftocairo keeps the characters readable, so
# that pdftotext can read the page back.
lpadmin -p "$queue" -o pdftops-renderer-default=pdftocairo || fail "the queue's options cannot be set"
lpadmin -d "$queue" || fail "the queue cannot be made the default"
echo "ok: cupsd on 127.0.0.1:$port with $queue as the default destination"

# 1. Seventy lines: a full page goes out when the 61st line comes, the rest at the flush; both in
#    one job, so one PDF of two pages.
lines=("LETTER MAZE PRINT TEST" "$(printf '%.0s1234567890' {1..8})" "caf$(printf '\x82') line" "")
for n in $(seq 5 70); do lines+=("line $n of the burst"); done
(cd "$work" && "$PRINT_PROBE" "${lines[@]}") >"$work/probe.log" 2>&1 || { cat "$work/probe.log"; fail "printing failed"; }
pdf_ready() { [ "$(find "$c/pdf" -name '*.pdf' -size +0 | wc -l)" -ge 1 ] && ! lpstat -o "$queue" 2>/dev/null | grep -q .; }
wait_until 60 pdf_ready || { tail -30 "$c/log/error_log"; lpstat -o; ls -la "$c/pdf" "$c/log"; fail "no PDF came out of the queue"; }
sleep 1
pdfs=$(find "$c/pdf" -name '*.pdf' | wc -l)
[ "$pdfs" = 1 ] || fail "the burst became $pdfs jobs, not one"
pdf=$(find "$c/pdf" -name '*.pdf')
pdftotext -layout "$pdf" "$work/out.txt"
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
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
# program_run NAME TOKENS: the script driver sending its pages to CUPS, in a fresh folder; its
# snapshots in NAME.out, its exit status in NAME.status.
program_run() {
    rm -rf "${work:?}/$1" && mkdir -p "$work/$1"
    (cd "$work/$1" && printf '%s\n' "$2" | "$LETTERMAZE_SCRIPT" --printer cups -) >"$work/$1.out" 2>&1
    echo $? >"$work/$1.status"
}
snapshots() { grep -c '^--- screen' "$work/$1.out"; }
# snapshot NAME K: the rows of the K-th snapshot of a run.
snapshot() { awk -v k="$2" '/^--- screen/ { s++; next } s == k' "$work/$1.out"; }
last_snapshot() { snapshot "$1" "$(snapshots "$1")"; }
# shows_editor NAME K: the K-th snapshot is the word-list editor with the typed entries.
shows_editor() {
    snapshot "$1" "$2" | grep -qF "║ 2│WHALE               │lives in the sea" &&
        snapshot "$1" "$2" | grep -qF "[F6] = Print word list"
}

# 2. The program prints the word list: the course and puzzle header, centred, an empty line, one
#    numbered line per entry; one job, nothing reported on the screen.
rm -f "$c/pdf/"*.pdf
program_run print "$PRINT_WORD_LIST SNAP"
[ "$(cat "$work/print.status")" = 0 ] ||
    { tail -30 "$work/print.out"; fail "the printing run ended with status $(cat "$work/print.status")"; }
! grep -q "Error" "$work/print.out" || { last_snapshot print; fail "printing the word list reported an error"; }
shows_editor print "$(snapshots print)" || { last_snapshot print; fail "the word-list editor is not back after printing"; }
wait_until 60 pdf_ready ||
    { tail -30 "$c/log/error_log"; lpstat -o; ls -la "$c/pdf"; fail "no PDF came out of the word-list printing"; }
sleep 1
pdfs=$(find "$c/pdf" -name '*.pdf' | wc -l)
[ "$pdfs" = 1 ] || fail "the word list became $pdfs jobs, not one"
pdf=$(find "$c/pdf" -name '*.pdf')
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
    [ "$(cat "$work/nowhere.status")" = 0 ] ||
        { tail -30 "$work/nowhere.out"; fail "with no printer on $server the run ended with status $(cat "$work/nowhere.status")"; }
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
