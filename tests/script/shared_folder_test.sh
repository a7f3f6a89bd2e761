#!/usr/bin/env bash
# A shared class folder (mode 0777, or 1777 with the sticky bit) holding PUZ.TXT and USERWORD.DAT
# of another teacher, mode 0666: a third user adds a word to the user word list and makes the
# puzzle to PUZ.TXT, and both are written. The program cannot replace the files keeping their
# owner, so it writes them in place: the same files, their owner and mode kept, holding what the
# same keys make anywhere else, and nothing left beside them. The room each takes is set aside
# first, and a signal that interrupts the setting aside does not stop it: it is tried again.
# The files belong to the user daemon and the program runs as nobody, which takes root, or sudo
# without a password.
set -u
. "$(dirname "$0")/script_lib.sh"
. "$(dirname "$0")/good_puzzle_file.sh"
begin "$1"

need_other_users
need_strace

OPEN='"x" ENTER UNTIL "CLASS" ENTER UNTIL "**Start new puzzle**" ENTER'
ADD_WORD='F2 TAB "ZEBU" F1 ESC'
MAKE="$OPEN $ADD_WORD F5 F3 UNTIL \"Send to...\" \"3\" ENTER \"puz\" ENTER ESC \"3\""

# The puzzle file, small word files and the user word list APPLE, in the current folder.
set_up_folder() {
    good_file >CLASS.PZF
    printf '%-10s%-10s%-10s' 6 CAT DOG >WORDS10.DAT
    printf '%-20s' CATASTROPHES >WORDS20.DAT
    printf 'APPLE.\r\n' >USERWORD.DAT
}

# What the keys make in a folder of the user's own.
fresh own
set_up_folder
run own "$MAKE"
[ -f PUZ.TXT ] || fail "own: no PUZ.TXT was made"
cp PUZ.TXT "$work/made.txt"
[ "$(hex <USERWORD.DAT)" = "$(text_hex $'APPLE.ZEBU.\r\n')" ] || fail "own: USERWORD.DAT holds $(hex <USERWORD.DAT)"

# The driver as nobody, traced: the first call that sets room aside is interrupted (EINTR).
chmod 755 "$work"
printf '#!/bin/sh\nexec %s env ASAN_OPTIONS="$ASAN_OPTIONS" strace -f -o "%s" -e trace=fallocate -e inject=fallocate:error=EINTR:when=1 setpriv --reuid=%s --regid=%s --clear-groups "%s" "$@"\n' \
    "${as_root[*]}" "$work/trace.txt" "$(id -u nobody)" "$(id -g nobody)" "$driver" >"$work/as_nobody"
chmod 755 "$work/as_nobody"
for folder_mode in 0777 1777; do
    name="shared_$folder_mode"
    fresh "$name"
    set_up_folder
    printf 'OLD\r\n' >PUZ.TXT
    chmod 666 CLASS.PZF PUZ.TXT USERWORD.DAT
    "${as_root[@]}" chown daemon: PUZ.TXT USERWORD.DAT
    "${as_root[@]}" chmod "$folder_mode" .
    before=$(stat -c '%i %U %a' PUZ.TXT USERWORD.DAT | tr '\n' ' ')
    driver="$work/as_nobody" run "$name" "$MAKE"
    [ "$(status_of "$name")" = 0 ] || fail "$name: the run ended with status $(status_of "$name"): $(errors_of "$name")"
    cmp -s PUZ.TXT "$work/made.txt" || fail "$name: PUZ.TXT is not what the keys make: $(head -c 40 PUZ.TXT | od -c | head -2)"
    [ "$(hex <USERWORD.DAT)" = "$(text_hex $'APPLE.ZEBU.\r\n')" ] || fail "$name: USERWORD.DAT holds $(hex <USERWORD.DAT)"
    after=$(stat -c '%i %U %a' PUZ.TXT USERWORD.DAT | tr '\n' ' ')
    [ "$after" = "$before" ] || fail "$name: PUZ.TXT and USERWORD.DAT are not the same files of daemon's, mode 666: $after, were $before"
    [ "$(ls | tr '\n' ' ')" = "CLASS.PZF PUZ.TXT USERWORD.DAT WORDS10.DAT WORDS20.DAT " ] ||
        fail "$name: the folder holds $(ls | tr '\n' ' ')"
    # The interrupted call is made again, with the same arguments, before a byte is written.
    mapfile -t calls < <(sed -nE 's/^[0-9]+ +fallocate\((.*)\) += (.*)/\1 = \2/p' "$work/trace.txt")
    [ "${#calls[@]}" = 3 ] && [ "${calls[1]}" = "${calls[0]%% = *} = 0" ] ||
        fail "$name: the room was not set aside again after the interruption: $(printf '[%s] ' "${calls[@]}")"
    "${as_root[@]}" chmod 0755 .
done

finish
