#!/usr/bin/env bash
# USERWORD.DAT of another teacher in a shared class folder (the user daemon's, mode 0666), changed
# by a third user (nobody): the program writes it in place. A word deleted makes the list shorter
# than the old one, whose tail would read as a word ("BUQ.") were it left after the new list.
# - killed (kill -9, by strace) at each cut of the file, the file holds the new list followed by
#   blanks, which hold no word, and the next run shows the new list alone;
# - when a cut or a sync of the file fails (strace makes it fail), the user is told that the file
#   holds the new list but that it may not be safe on the disk, and why (the cause the system gave),
#   and the list shown is the new one; one that a signal interrupts is made again, and nothing told.
# Taking another user's identity takes root, or sudo without a password.
set -u
. "$(dirname "$0")/script_lib.sh"
begin "$1"
clear_puzzles=1

need_other_users
need_strace
short_write=${2:-}
[ -f "$short_write" ] || fail "the second argument must name the library that makes a write stop part way"
# nobody loads the library from where it can reach it, and says so in a file it may write to.
reachable_by_all "$short_write" && short_write=$reachable
loaded_notes="$work/for-all/loaded"
: >"$loaded_notes" && chmod 666 "$loaded_notes"

OLD_LIST=$'GNU.ZEBUQ.XXBUQ.\r\n'
NEW_LIST=$'GNU.ZEBUQ.\r\n'
START='"x" ENTER "class" ENTER "Biology" TAB UNTIL "**Start new puzzle**" ENTER F1 F2 TAB'
QUIT='ESC ESC ESC "3" UNTIL "Goodbye."'
# The list in the file's order: XXBUQ, the third word, goes.
DELETE="$START F2 DOWN DOWN DEL ESC"

# set_up NAME: a fresh shared folder NAME with the word files and daemon's USERWORD.DAT.
set_up() {
    "${as_root[@]}" chmod 0755 "$work"
    fresh "$1"
    printf '%-10s%-10s%-10s' 6 CAT DOG >WORDS10.DAT
    printf '%-20s' CATASTROPHES >WORDS20.DAT
    printf '%s' "$OLD_LIST" >USERWORD.DAT
    chmod 666 USERWORD.DAT
    "${as_root[@]}" chown daemon: USERWORD.DAT
    "${as_root[@]}" chmod 0777 .
}

# as_nobody NAME SCRIPT STRACE_OPTIONS...: the driver run on SCRIPT as nobody, traced into
# $work/NAME.trace with the options; its snapshots in $work/NAME.out, its status in NAME.status.
as_nobody() {
    local name=$1 script=$2
    shift 2
    # In a shell of its own, which says nothing of a run that was killed.
    (printf '%s\n' "$script" | "${as_root[@]}" env ASAN_OPTIONS="${ASAN_OPTIONS:-}" strace -f -o "$work/$name.trace" "$@" \
        setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups "$driver" - \
        >"$work/$name.out" 2>"$work/$name.err") 2>/dev/null
    echo $? >"$work/$name.status"
}

# calls_on_user_words TRACE CALL: the numbers (counted from 1 among all the CALL calls of the
# trace) of the CALL calls made on a descriptor of USERWORD.DAT opened for writing.
calls_on_user_words() {
    awk -v call="$2" '
        match($0, /openat\([^"]*"[^"]*USERWORD\.DAT", O_(WRONLY|RDWR)[^)]*\) = [0-9]+/) {
            fd = substr($0, RSTART, RLENGTH); sub(/.*= /, "", fd); open[fd] = 1
        }
        $0 ~ "^[0-9]+ +" call "\\(" {
            n++
            fd = $0; sub("^[0-9]+ +" call "\\(", "", fd); sub(/[,)].*/, "", fd)
            if (fd in open) print n
        }
        /close\(/ { fd = $0; sub(/.*close\(/, "", fd); sub(/\).*/, "", fd); delete open[fd] }
    ' "$1"
}

# ---- the calls to make fail: the cuts and syncs of USERWORD.DAT, in a run that deletes XXBUQ ----
set_up traced
as_nobody traced "$DELETE $QUIT" -e trace=openat,ftruncate,fsync,close
[ "$(status_of traced)" = 0 ] || fail "the traced run ended with status $(status_of traced): $(errors_of traced)"
[ "$(hex <USERWORD.DAT)" = "$(text_hex "$NEW_LIST")" ] || fail "traced: USERWORD.DAT holds $(hex <USERWORD.DAT)"
mapfile -t cuts < <(calls_on_user_words "$work/traced.trace" ftruncate)
mapfile -t syncs < <(calls_on_user_words "$work/traced.trace" fsync)
[ "${#cuts[@]}" -gt 0 ] && [ "${#syncs[@]}" -gt 0 ] ||
    fail "no cut or sync of USERWORD.DAT was traced: cuts [${cuts[*]}], syncs [${syncs[*]}]"

# ---- killed at each cut: the new list and blanks, and the next run lists GNU and ZEBUQ alone ----
for cut in "${cuts[@]}"; do
    name="killed_at_cut_$cut"
    set_up "$name"
    as_nobody "$name" "$DELETE $QUIT" -e trace=ftruncate -e inject="ftruncate:signal=SIGKILL:when=$cut"
    [ "$(status_of "$name")" = $((128 + 9)) ] || fail "$name: the run was not killed: status $(status_of "$name")"
    [ "$(hex <USERWORD.DAT)" = "$(text_hex "$NEW_LIST      ")" ] ||
        fail "$name: USERWORD.DAT holds $(hex <USERWORD.DAT), not the new list and blanks"
    run "$name.next" "$START F2 SNAP $QUIT"
    expect_row "$name.next.out" 1 16 "║ ║  ║                    ║  ║                    ║  ║GNU                 █  ║ ║"
    expect_row "$name.next.out" 1 17 "║ ║  ╚════════════════════╝  ║                    ║  ║ZEBUQ               ░  ║ ║"
    expect_row "$name.next.out" 1 18 "║ ║ [F1] Add to user list    ║                    ║  ║                    ░  ║ ║"
done

# ---- a failing cut or sync: the file holds the new list, which the list here shows ----
not_finished=$(cat <<'EOF2'
║ 6│ ║  The user word list was written to USERWORD.DAT but not finished:  ║ █  ║
║ 7│ ║                         Device I/O error.                          ║ █  ║
║ 8│ ║  The file holds the new list, but it may not be safe on the disk.  ║ █  ║
EOF2
)
for failing in "${cuts[@]/#/ftruncate:}" "${syncs[@]/#/fsync:}"; do
    call=${failing%%:*}
    name="failed_${call}_${failing#*:}"
    set_up "$name"
    as_nobody "$name" "$DELETE SNAP \"x\" F2 PGUP SNAP $QUIT" -e trace="$call" -e inject="$call:error=EIO:when=${failing#*:}"
    [ "$(status_of "$name")" = 0 ] || fail "$name: the run ended with status $(status_of "$name"): $(errors_of "$name")"
    expect_rows "$name.out" 1 10 <<<"$not_finished"
    expect_row "$name.out" 2 16 "║ ║  ║                    ║  ║                    ║  ║GNU                 █  ║ ║"
    expect_row "$name.out" 2 17 "║ ║  ╚════════════════════╝  ║                    ║  ║ZEBUQ               ░  ║ ║"
    expect_row "$name.out" 2 18 "║ ║ [F1] Add to user list    ║                    ║  ║                    ░  ║ ║"
    [ "$(tr -d ' ' <USERWORD.DAT | hex)" = "$(text_hex "$NEW_LIST")" ] ||
        fail "$name: USERWORD.DAT holds $(hex <USERWORD.DAT), not the new list"
done

# ---- a cut or sync interrupted by a signal: made again, the change whole and nothing told; one
# that fails for another cause is told with that cause ----
for failing in "${cuts[@]/#/ftruncate:}" "${syncs[@]/#/fsync:}"; do
    call=${failing%%:*}
    name="interrupted_${call}_${failing#*:}"
    set_up "$name"
    as_nobody "$name" "$DELETE SNAP $QUIT" -e trace="$call" -e inject="$call:error=EINTR:when=${failing#*:}"
    [ "$(status_of "$name")" = 0 ] || fail "$name: the run ended with status $(status_of "$name"): $(errors_of "$name")"
    grep -q "EINTR .*(INJECTED)" "$work/$name.trace" || fail "$name: the call was not interrupted"
    grep -qF "USERWORD.DAT" "$work/$name.out" && fail "$name: the user was told of a failure: $(grep -F USERWORD.DAT "$work/$name.out")"
    [ "$(hex <USERWORD.DAT)" = "$(text_hex "$NEW_LIST")" ] || fail "$name: USERWORD.DAT holds $(hex <USERWORD.DAT)"

    name="full_${call}_${failing#*:}"
    set_up "$name"
    as_nobody "$name" "$DELETE SNAP $QUIT" -e trace="$call" -e inject="$call:error=ENOSPC:when=${failing#*:}"
    expect_row "$name.out" 1 11 "║ 7│ ║                             Disk full.                             ║ █  ║"
done

# ---- a write that stops part way (the disk fills up): the user is told that the file may hold
# part of the new list and part of the old, and the list here stays as it was ----
partly_written=$(cat <<'EOF2'
║ 5│ ║       The user word list could not be saved to USERWORD.DAT:       ║ █  ║
║ 6│ ║                             Disk full.                             ║ █  ║
║ 7│ ║  The file may now hold part of the new list and part of the old.   ║ █  ║
║ 8│ ║ The list here stays as it was; put the cause right and try again.  ║ █  ║
EOF2
)
set_up partly_written
as_nobody partly_written "$DELETE SNAP \"x\" F2 PGUP SNAP $QUIT" -e trace=write \
    -E LD_PRELOAD="$short_write" -E SHORT_WRITE_NAME=USERWORD.DAT -E SHORT_WRITE_LOADED="$loaded_notes" \
    -E ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
# A run without the library tests nothing of this case: the set-up failed, and that alone is said.
if ! grep -qxF "$(realpath "$driver")" "$loaded_notes"; then
    fail "partly_written: the driver run as nobody did not load $short_write (loaded by: $(tr '\n' ' ' <"$loaded_notes"))"
else
    [ "$(status_of partly_written)" = 0 ] ||
        fail "partly_written: the run ended with status $(status_of partly_written): $(errors_of partly_written)"
    expect_rows partly_written.out 1 9 <<<"$partly_written"
    expect_row partly_written.out 2 16 "║ ║  ║                    ║  ║                    ║  ║GNU                 █  ║ ║"
    expect_row partly_written.out 2 17 "║ ║  ╚════════════════════╝  ║                    ║  ║ZEBUQ               ░  ║ ║"
    expect_row partly_written.out 2 18 "║ ║ [F1] Add to user list    ║                    ║  ║XXBUQ               ░  ║ ║"
    # Half of the padded new list went in (the part it shares with the old one, as it happens).
    grep -qE '^[0-9]+ +write\([0-9]+, "GNU\.ZEBUQ", 9\) += 9$' "$work/partly_written.trace" ||
        fail "partly_written: the write of the new list did not stop part way"
fi

"${as_root[@]}" chmod 0755 "$work"
finish
