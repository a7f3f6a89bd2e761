#!/usr/bin/env bash
# A file the program writes whole reaches the disk before its name can lead to it: the new version
# of an output file (PUZ.TXT, replacing an old one, and PUZ.HTM, a new one) and of USERWORD.DAT is
# synced (fsync) after its last byte is written and before it is renamed over the name, so a power
# cut after the rename never leaves an empty file under the name. Checked in the order of the
# system calls the driver makes (strace), following each file written beside another from its
# creation to its rename.
set -u
. "$(dirname "$0")/script_lib.sh"
. "$(dirname "$0")/good_puzzle_file.sh"
begin "$1"
need_strace

OPEN='"x" ENTER UNTIL "CLASS" ENTER UNTIL "**Start new puzzle**" ENTER'
ADD_WORD='F2 TAB "ZEBU" F1 ESC'
# The puzzle made to PUZ.TXT, then to PUZ.HTM as a web page.
TO_TEXT='F5 F3 UNTIL "Send to..." "3" ENTER "puz" ENTER'
TO_WEB='F5 F3 UNTIL "Send to..." "4" ENTER "puz" ENTER'

fresh folder
good_file >CLASS.PZF
printf '%-10s%-10s%-10s' 6 CAT DOG >WORDS10.DAT
printf '%-20s' CATASTROPHES >WORDS20.DAT
printf 'APPLE.\r\n' >USERWORD.DAT
printf 'OLD\r\n' >PUZ.TXT
printf '%s\n' "$OPEN $ADD_WORD $TO_TEXT $TO_WEB ESC \"3\"" >"$work/keys"
strace -f -s 512 -o "$work/trace.txt" \
    -e trace=openat,linkat,fcntl,close,write,pwrite64,writev,fsync,fdatasync,rename,renameat,renameat2 \
    "$driver" "$work/keys" >"$work/run.out" 2>"$work/run.err"
status=$?
[ "$status" = 0 ] || fail "the run ended with status $status: $(cat "$work/run.err")"
[ "$(hex <USERWORD.DAT)" = "$(text_hex $'APPLE.ZEBU.\r\n')" ] || fail "USERWORD.DAT holds $(hex <USERWORD.DAT)"
grep -q CAT PUZ.TXT || fail "PUZ.TXT was not made: $(head -c 40 PUZ.TXT | od -c | head -2)"
[ -s PUZ.HTM ] || fail "PUZ.HTM was not made"

# Each rename of a file "NAME.~PID-n" to NAME, as "NAME synced" or "NAME not synced": synced when an
# fsync of that file came after its last write. A file is followed from the call that gives it
# its name (a link of the unnamed file open on a descriptor, or a creation under the name) through
# the descriptors that stand for it.
mapfile -t renamed < <(awk '
    { sub(/^[0-9]+ +/, "") }
    function result() { return $NF }
    function fd_of(call) { s = $0; sub("^" call "\\(", "", s); sub(/[,)].*/, "", s); return s }
    function quoted(n,   s, i) { s = $0; for (i = 0; i < n; i++) sub(/^[^"]*"[^"]*"/, "", s); sub(/^[^"]*"/, "", s); sub(/".*/, "", s); return s }
    /^linkat\(AT_FDCWD, "\/proc\/self\/fd\/[0-9]+"/ && result() == 0 { p = quoted(0); sub(/.*\//, "", p); name[p] = quoted(1) }
    /^linkat\([0-9]+, "",/ && result() == 0 { name[fd_of("linkat")] = quoted(1) }
    /^openat\(.*O_CREAT/ && result() ~ /^[0-9]+$/ { name[result()] = quoted(0) }
    /^fcntl\([0-9]+, F_DUPFD/ && result() ~ /^[0-9]+$/ { name[result()] = name[fd_of("fcntl")] }
    /^(write|pwrite64|writev)\(/ { f = fd_of($0 ~ /^write\(/ ? "write" : $0 ~ /^writev/ ? "writev" : "pwrite64"); if (f in name) synced[name[f]] = 0 }
    /^(fsync|fdatasync)\(/ && result() == 0 { f = fd_of($0 ~ /^fsync/ ? "fsync" : "fdatasync"); if (f in name) synced[name[f]] = 1 }
    /^close\(/ { delete name[fd_of("close")] }
    /^rename(at2?)?\(/ && result() == 0 {
        from = quoted(0); to = quoted(1)
        if (from ~ /\.~[0-9]+-[0-9]+$/) { sub(/.*\//, "", to); print to (synced[from] ? " synced" : " not synced") }
    }
' "$work/trace.txt" | sort)
[ "$(printf '%s\n' "${renamed[@]}")" = "$(printf '%s\n' "PUZ.HTM synced" "PUZ.TXT synced" "USERWORD.DAT synced")" ] ||
    fail "the files renamed into place: $(printf '[%s] ' "${renamed[@]}")"

finish
