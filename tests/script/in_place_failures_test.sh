#!/usr/bin/env bash
# PUZ.TXT of another teacher in a shared class folder, which a third user may write but not replace
# keeping its owner, is written in place (see shared_folder_test.sh). The steps after the new
# bytes went over the old ones are the cut of what is left of the old file and the sync:
# - interrupted by a signal (EINTR, injected by strace), each is made again and the save goes
#   through, the file holding what the keys make;
# - failing (EIO), the save fails, and the box that says so tells what became of the file: the
#   old file was overwritten; not that the file could not be written, as if the old file were
#   still there. The file holds the new bytes.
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

# as_nobody INJECTION: a driver that runs as nobody, traced for the cut and the sync, with that
# fault injected.
as_nobody() {
    printf '#!/bin/sh\nexec %s env ASAN_OPTIONS="$ASAN_OPTIONS" strace -f -o "%s" -e trace=ftruncate,fsync -e inject=%s setpriv --reuid=%s --regid=%s --clear-groups "%s" "$@"\n' \
        "${as_root[*]}" "$work/trace.txt" "$1" "$(id -u nobody)" "$(id -g nobody)" "$driver" >"$work/as_nobody"
    chmod 755 "$work/as_nobody"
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
            for row in "Cannot finish file" "PUZ.TXT" "Device I/O error." "Old file overwritten" "Choose again."; do
                grep -q "║ *$row *║" "$work/$name.out" || fail "$name: the box does not say [$row]: $(sed -n 2,12p "$work/$name.out")"
            done
        fi
        cmp -s PUZ.TXT "$work/made.txt" || fail "$name: PUZ.TXT is not what the keys make: $(head -c 40 PUZ.TXT | od -c | head -2)"
        [ "$(stat -c '%i %U' PUZ.TXT)" = "$inode daemon" ] || fail "$name: PUZ.TXT is not the same file of daemon's"
        "${as_root[@]}" chmod 0755 .
    done
done

finish
