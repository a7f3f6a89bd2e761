#!/usr/bin/env bash
# Printing for real: a private cupsd (its own folders, its own port on 127.0.0.1) with a cups-pdf
# queue as the default destination. The console printer's pages go there as text; the PDF must
# show the page's lines, unwrapped, one page per sheet, and a burst of pages must be one job. With
# no destination, or a queue that refuses jobs, the console reports the failure.
set -u
. "$(dirname "$0")/front_test_lib.sh"
need cupsd lpadmin lpstat cupsreject pdftotext pdfinfo pdftocairo gs
[ -x "${PRINT_PROBE:-}" ] || fail "PRINT_PROBE does not name the print tool"
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "cups-pdf (printer-driver-cups-pdf) is not installed"
[ -r /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd ] || skip "the cups-pdf PPD is not installed"
[ "$(id -u)" = 0 ] || skip "a private cupsd with the cups-pdf backend needs root"

work=$(mktemp -d)
chmod 755 "$work"
queue="lmtest$$"
# cups-pdf reads its settings only from /etc/cups, from a file named after the device URI's path:
# this queue gets one of its own there for the length of the test.
pdf_conf="/etc/cups/cups-pdf-$queue.conf"
cupsd_pid=
cleanup() {
    [ -n "$cupsd_pid" ] && kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null
    rm -f "$pdf_conf" "/var/log/cups/cups-pdf-${queue}_log"
    rm -rf "$work"
}
trap cleanup EXIT

# A port nobody listens on.
port=
for candidate in $(shuf -i 20000-40000 -n 20); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then port=$candidate; break; fi
done
[ -n "$port" ] || skip "no free port on 127.0.0.1"

c="$work/cups"
mkdir -p "$c"/{root/ppd,spool/tmp,cache,state/certs,log,pdf,pdf-spool,home}
chmod -R 755 "$c"
chmod 1777 "$c/spool/tmp" "$c/pdf-spool"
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
ServerBin /usr/lib/cups
DataDir /usr/share/cups
SystemGroup root
Sandboxing Relaxed
CONF
[ -d /etc/cups ] && [ -w /etc/cups ] || skip "cups-pdf's settings folder /etc/cups cannot be written"
cat >"$pdf_conf" <<CONF
Out $c/pdf
Spool $c/pdf-spool
Log $c/log
AnonDirName $c/pdf
UserUMask 0022
CONF
echo "Printcap $c/printcap" >>"$c/root/cupsd.conf"

cupsd -f -c "$c/root/cupsd.conf" -s "$c/root/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER="127.0.0.1:$port" HOME="$c/home"
unset PRINTER LPDEST
server_up() { lpstat -r >/dev/null 2>&1; }
wait_until 15 server_up || { cat "$c/log/error_log" 2>/dev/null; skip "cupsd does not start here"; }
lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>"$work/lpadmin.log" ||
    { cat "$work/lpadmin.log"; fail "the cups-pdf queue cannot be added"; }
# cups-pdf makes its PDF from PostScript; PostScript made by pdftocairo keeps the characters
# readable, so that pdftotext can read the page back.
lpadmin -p "$queue" -o pdftops-renderer-default=pdftocairo || fail "the queue's options cannot be set"
lpadmin -d "$queue" || fail "the queue cannot be made the default"
echo "ok: cupsd on 127.0.0.1:$port with $queue as the default destination"

# 1. Seventy lines: a full page goes out when the 61st line comes, the rest at the flush; both in
#    one job, so one PDF of two pages.
lines=("LETTER MAZE PRINT TEST" "$(printf '%.0s1234567890' {1..8})" "caf$(printf '\x82') line" "")
for n in $(seq 5 70); do lines+=("line $n of the burst"); done
(cd "$work" && "$PRINT_PROBE" "${lines[@]}") >"$work/probe.log" 2>&1 || { cat "$work/probe.log"; fail "printing failed"; }
pdf_ready() { [ "$(find "$c/pdf" -name '*.pdf' -size +0 | wc -l)" -ge 1 ] && ! lpstat -o "$queue" 2>/dev/null | grep -q .; }
wait_until 60 pdf_ready || { tail -30 "$c/log/error_log"; lpstat -o; ls -la "$c/pdf" "$c/log"; cat "$c/log/"cups-pdf* 2>/dev/null | tail; fail "no PDF came out of the queue"; }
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

# 2. A queue that refuses jobs: the console reports the failure.
cupsreject "$queue"
(cd "$work" && "$PRINT_PROBE" "REFUSED PAGE") >"$work/refused.log" 2>&1 && fail "a refused job counted as printed"
grep -q "Error" "$work/refused.log" || { cat "$work/refused.log"; fail "the refused job was not reported"; }
echo "ok: a refused job is reported: $(grep -m1 Error "$work/refused.log" | sed 's/^ *//')"

# 3. No destination at all: reported as well.
lpadmin -x "$queue"
(cd "$work" && "$PRINT_PROBE" "NOWHERE TO GO") >"$work/none.log" 2>&1 && fail "a page with no printer counted as printed"
grep -q "Error" "$work/none.log" || { cat "$work/none.log"; fail "the missing printer was not reported"; }
echo "ok: no destination is reported: $(grep -m1 Error "$work/none.log" | sed 's/^ *//')"
echo "passed"
