#!/usr/bin/env bash
# PUZ.TXT of another teacher in a shared class folder, which a third user may write but not replace
# keeping its owner, is written in place (see shared_folder_test.sh). The steps after the new
# bytes went over the old ones are the cut of what is left of the old file and the sync:
# - interrupted by a signal (EINTR, injected by strace), each is made again and the save goes
#   through, the file holding what the keys make;
# - failing (EIO), the save fails, and the box that says so tells what became of the file: the
#   old file was overwritten; not that the file could not be written, as if the old file were
#   still there. The file holds the new bytes.
# - with a file-size limit below the old file's length, the filler after the new bytes stops at
#   the limit; when the sync before the cut or the cut itself fails, the old file's rest is still
#   there after it, and the box says that the file is part new, part old; once the cut went
#   through, a failing sync after it leaves the new bytes alone, and the box says that the old file
#   was overwritten.
# The file belongs to the user daemon and the program runs as nobody, which takes root, or sudo
# without a password.
set -u
. "$(dirname "$0")/script_lib.sh"
. "$(dirname "$0")/good_puzzle_file.sh"
begin "$1"

need_other_users
need_strace

MAKE='"x" ENTER UNTIL "CLASS" ENTER UNTIL "**Start new puzzle**" ENTER F5 F3 UNTIL "Send to..." "3" ENTER "puz" ENTER'
END='ESC "3"'

# What the keys make in a folder of the user's own.
fresh own
good_file >CLASS.PZF
run own "$MAKE $END"
[ -f PUZ.TXT ] || fail "own: no PUZ.TXT was made"
cp PUZ.TXT "$work/made.txt"

# as_nobody INJECTION [LIMIT]: a driver that runs as nobody, traced for the cut and the sync, with
# that fault injected, and with a file-size limit of LIMIT bytes when given (its snapshots then pass
# through a pipe, which has none).
as_nobody() {
    local limited=${2:+prlimit --fsize=$2}
    printf '#!/bin/bash\n%s env ASAN_OPTIONS="$ASAN_OPTIONS" strace -f -o "%s" -e trace=ftruncate,fsync -e inject=%s setpriv --reuid=%s --regid=%s --clear-groups %s "%s" "$@" | cat\nexit ${PIPESTATUS[0]}\n' \
        "${as_root[*]}" "$work/trace.txt" "$1" "$(id -u nobody)" "$(id -g nobody)" "$limited" "$driver" >"$work/as_nobody"
    chmod 755 "$work/as_nobody"
}

# expect_box NAME ROWS...: the failure box of the run NAME holds each of the rows.
expect_box() {
    local name=$1 row
    shift
    for row in "$@"; do
        grep -q "║ *$row *║" "$work/$name.out" || fail "$name: the box does not say [$row]: $(sed -n 2,12p "$work/$name.out")"
    done
}

chmod 755 "$work"
for call in ftruncate fsync; do
    for error in EINTR EIO; do
        name="${call}_$error"
        fresh "$name"
        good_file >CLASS.PZF
        printf 'OLD\r\n' >PUZ.TXT
        chmod 666 CLASS.PZF PUZ.TXT
        "${as_root[@]}" chown daemon: PUZ.TXT
        "${as_root[@]}" chmod 1777 .
        inode=$(stat -c %i PUZ.TXT)
        as_nobody "$call:error=$error:when=1"
        if [ "$error" = EINTR ]; then
            driver="$work/as_nobody" run "$name" "$MAKE $END"
            [ "$(status_of "$name")" = 0 ] || fail "$name: the run ended with status $(status_of "$name"): $(errors_of "$name")"
            mapfile -t calls < <(grep -E "^[0-9]+ +$call\(" "$work/trace.txt")
            [[ "${calls[0]:-}" == *" = -1 EINTR"* ]] && [ "${calls[1]:-}" != "" ] && [ "${calls[1]%% = *}" = "${calls[0]%% = *}" ] &&
                [[ "${calls[1]}" == *" = 0" ]] || fail "$name: the call was not made again: $(printf '[%s] ' "${calls[@]}")"
        else
            driver="$work/as_nobody" run "$name" "$MAKE UNTIL \"Choose again.\" SNAP $END"
            expect_box "$name" "Cannot finish file" "PUZ.TXT" "Device I/O error." "Old file overwritten" "Choose again."
        fi
        cmp -s PUZ.TXT "$work/made.txt" || fail "$name: PUZ.TXT is not what the keys make: $(head -c 40 PUZ.TXT | od -c | head -2)"
        [ "$(stat -c '%i %U' PUZ.TXT)" = "$inode daemon" ] || fail "$name: PUZ.TXT is not the same file of daemon's"
        "${as_root[@]}" chmod 0755 .
    done
done

# ---- the file-size limit below the old length, and a failure before or after the cut ----
# Under the limit the filler stops short of the old length, and the file is synced (the first
# fsync) before the cut and again after it (the second).
# name | injected fault | the calls made, with what they returned | last row of the box | what PUZ.TXT holds
LIMIT_CASES=(
    "limit_sync_before_cut|fsync:error=EIO:when=1|fsync=-1|Part new, part old|new_and_old_rest"
    "limit_cut|ftruncate:error=EIO:when=1|fsync=0 ftruncate=-1|Part new, part old|new_and_old_rest"
    "limit_sync_after_cut|fsync:error=EIO:when=2|fsync=0 ftruncate=0 fsync=-1|Old file overwritten|new_only"
)
LIMIT=4096

# new_and_old_rest NAME: PUZ.TXT holds the new page, lines of blanks up to the limit, then the old
# page from there on.
new_and_old_rest() {
    cmp -s <(head -c "$made_length" PUZ.TXT) "$work/made.txt" || fail "$1: PUZ.TXT does not begin with the new page"
    local filler
    filler=$(head -c "$LIMIT" PUZ.TXT | tail -c +$((made_length + 1)) | tr -d ' \r\n' | wc -c)
    [ "$filler" = 0 ] || fail "$1: $filler bytes that are no filler lie between the new page and the limit"
    cmp -s <(tail -c +$((LIMIT + 1)) PUZ.TXT) <(tail -c +$((LIMIT + 1)) "$work/old.txt") ||
        fail "$1: PUZ.TXT does not end with the old page's rest"
}

# calls_made: the cuts and syncs of the last traced run, in order, each with what it returned.
calls_made() {
    sed -nE 's/^[0-9]+ +(ftruncate|fsync)\(.*\) += (-?[0-9]+).*/\1=\2/p' "$work/trace.txt" | paste -sd ' '
}

# new_only NAME: PUZ.TXT holds the new page and nothing after it.
new_only() {
    cmp -s PUZ.TXT "$work/made.txt" ||
        fail "$1: PUZ.TXT is not the new page alone ($(stat -c %s PUZ.TXT) bytes, the page $made_length)"
}

made_length=$(stat -c %s "$work/made.txt")
for case in "${LIMIT_CASES[@]}"; do
    IFS='|' read -r name fault want_calls last holds <<<"$case"
    fresh "$name"
    good_file >CLASS.PZF
    for ((i = 0; i < 100; i++)); do printf 'OLD LINE %03d OF THE OLD PAGE, LONGER THAN THE LIMIT ALLOWS.\r\n' "$i"; done >PUZ.TXT
    cp PUZ.TXT "$work/old.txt"
    chmod 666 CLASS.PZF PUZ.TXT
    "${as_root[@]}" chown daemon: PUZ.TXT
    "${as_root[@]}" chmod 1777 .
    [ "$made_length" -lt "$LIMIT" ] && [ "$(stat -c %s PUZ.TXT)" -gt "$LIMIT" ] ||
        fail "$name: the new page ($made_length bytes) must fit below the limit, and the old one not"
    as_nobody "$fault" "$LIMIT"
    driver="$work/as_nobody" run "$name" "$MAKE UNTIL \"Choose again.\" SNAP $END"
    [ "$(status_of "$name")" = 0 ] || fail "$name: the run ended with status $(status_of "$name"): $(errors_of "$name")"
    [ "$(calls_made)" = "$want_calls" ] || fail "$name: the calls made were [$(calls_made)], not [$want_calls]: $(cat "$work/trace.txt")"
    grep -q " = -1 EIO .*INJECTED" "$work/trace.txt" || fail "$name: the fault was not injected: $(cat "$work/trace.txt")"
    expect_box "$name" "Cannot finish file" "PUZ.TXT" "Device I/O error." "$last" "Choose again."
    "$holds" "$name"
    "${as_root[@]}" chmod 0755 .
done

finish
