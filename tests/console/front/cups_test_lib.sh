# Printing for real, shared by the CUPS test scripts (sourced after front_test_lib.sh): a private
# cupsd of the test's own (its own folders, its own port on 127.0.0.1, run as whoever runs the
# test) with a PDF queue as the default destination: the cups-pdf PostScript driver, and a backend
# of the test's own that makes each job a PDF with Ghostscript, as cups-pdf does, in a folder of
# the test (cups-pdf's own backend runs only as root and reads its settings only from /etc/cups).
#
#   . "$(dirname "$0")/front_test_lib.sh"
#   . "$(dirname "$0")/cups_test_lib.sh"
#   start_print_server
#   program_run NAME TOKENS; wait_until 60 pdfs_ready 1; ...
#
# After start_print_server: $work (a temporary folder, removed at the exit with the server),
# $queue (the default queue), $c/pdf (where its PDFs come out), CUPS_SERVER naming the server.

# The print server and its administration tools live in sbin, outside a normal user's PATH.
PATH=$PATH:/usr/sbin:/sbin
need cupsd lpadmin lpstat lp cupsreject cupsaccept pdftotext pdfinfo pdftocairo gs
cups_pdf_ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -r "$cups_pdf_ppd" ] || fail "the cups-pdf PPD is not installed (printer-driver-cups-pdf)"
# The server's messages come in the client's language: the tests read them in English.
export LC_ALL=C.UTF-8 LANG=C.UTF-8

work=$(mktemp -d)
chmod 755 "$work"
queue="lmtest$$"
cupsd_pid=
cleanup_print_server() {
    [ -n "$cupsd_pid" ] && kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup_print_server EXIT

# A port nobody listens on.
free_port() {
    local candidate
    for candidate in $(shuf -i 20000-40000 -n 20); do
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then echo "$candidate"; return 0; fi
    done
    return 1
}

# lpstat -r succeeds whether or not the scheduler answers; only its words tell.
server_up() { [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]; }
server_up_or_ended() { server_up || ! kill -0 "$cupsd_pid" 2>/dev/null; }

start_print_server() {
    port=$(free_port) || skip "no free port on 127.0.0.1"
    c="$work/cups"
    mkdir -p "$c"/{root/ppd,spool/tmp,cache,state/certs,log,pdf,home,bin/backend}
    chmod -R 755 "$c"
    # A cupsd started by root runs the backend as its user lp.
    chmod 1777 "$c/spool/tmp" "$c/pdf"
    # The server's programs: the system's filters and drivers, and the test's own backend "lmpdf",
    # which writes job N's PostScript as the PDF job-N.pdf in the folder its device URI names.
    local program
    for program in /usr/lib/cups/*; do [ "${program##*/}" = backend ] || ln -s "$program" "$c/bin/"; done
    cat >"$c/bin/backend/lmpdf" <<'BACKEND'
#!/bin/sh
[ $# = 0 ] && { echo 'file lmpdf "Unknown" "Letter Maze test PDF folder"'; exit 0; }
folder=${DEVICE_URI#lmpdf:}
input=-
[ $# -ge 6 ] && input=$6
gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -sOutputFile="$folder/job-$1.part" "$input" &&
    mv -f "$folder/job-$1.part" "$folder/job-$1.pdf"
BACKEND
    chmod 755 "$c/bin/backend/lmpdf"
    cat >"$c/root/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
Printcap $c/printcap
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

    cupsd -f -c "$c/root/cupsd.conf" -s "$c/root/cups-files.conf" &
    cupsd_pid=$!
    export CUPS_SERVER="127.0.0.1:$port" HOME="$c/home"
    unset PRINTER LPDEST
    # A loaded machine takes its time to start a server: the limit is only for one that never comes.
    wait_until 180 server_up_or_ended
    server_up || { cat "$c/log/error_log" 2>/dev/null; fail "cupsd did not come up (it ended, or 180 s went by)"; }
    add_pdf_queue
    echo "ok: cupsd on 127.0.0.1:$port with $queue as the default destination"
}

# The PDF queue, made the default destination.
add_pdf_queue() {
    lpadmin -p "$queue" -E -v "lmpdf:$c/pdf" -P "$cups_pdf_ppd" 2>"$work/lpadmin.log" ||
        { cat "$work/lpadmin.log"; fail "the PDF queue cannot be added"; }
    # The PDF is made from PostScript; PostScript made by pdftocairo keeps the characters readable,
    # so that pdftotext can read the page back.
    lpadmin -p "$queue" -o pdftops-renderer-default=pdftocairo || fail "the queue's options cannot be set"
    lpadmin -d "$queue" || fail "the queue cannot be made the default"
}

# pdfs_ready N: N PDFs have come out and the queue is empty.
pdfs_ready() {
    [ "$(find "$c/pdf" -name '*.pdf' -size +0 | wc -l)" -ge "$1" ] && ! lpstat -o "$queue" 2>/dev/null | grep -q .
}
# await_pdfs N WHAT: waits for N PDFs (WHAT names them in the failure), and checks that no more
# came; the PDFs' names, oldest job first, in the array pdfs.
await_pdfs() {
    wait_until 60 pdfs_ready "$1" ||
        { tail -30 "$c/log/error_log"; lpstat -o; ls -la "$c/pdf"; fail "no PDF came out of $2"; }
    sleep 1
    mapfile -t pdfs < <(find "$c/pdf" -name '*.pdf' | sort -t- -k2 -n)
    [ "${#pdfs[@]}" = "$1" ] || fail "$2 became ${#pdfs[@]} jobs, not $1"
}
clear_pdfs() { rm -f "$c/pdf/"*.pdf; }
pdf_pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }

# program_run NAME TOKENS: the script driver sending its pages to CUPS, in a fresh folder
# $work/NAME; its snapshots in NAME.out, its exit status in NAME.status.
program_run() {
    rm -rf "${work:?}/$1" && mkdir -p "$work/$1"
    (cd "$work/$1" && printf '%s\n' "$2" | "$LETTERMAZE_SCRIPT" --printer cups -) >"$work/$1.out" 2>&1
    echo $? >"$work/$1.status"
}
run_status() { cat "$work/$1.status"; }
snapshots() { grep -c '^--- screen' "$work/$1.out"; }
# snapshot NAME K: the rows of the K-th snapshot of a run.
snapshot() { awk -v k="$2" '/^--- screen/ { s++; next } s == k' "$work/$1.out"; }
last_snapshot() { snapshot "$1" "$(snapshots "$1")"; }

# ---- the program printing, and the console's report of a page that could not go out ----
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
# nowhere_run NAME CAUSE: the word list printed from the program, on $CUPS_SERVER as it stands,
# where a page cannot go out: the console's report comes up over the editor with the cause, and
# once it is answered (ENTER for each page of the list) the editor is back as it was. Snapshot 1 is
# the one taken after TAB, snapshot 2 the one after the answers.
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
