#!/usr/bin/env bash
# A shared class folder (mode 0777, or 1777 with the sticky bit) holding PUZ.TXT of another teacher,
# mode 0666: a third user makes the puzzle to PUZ.TXT, and it is written. The program cannot
# replace the file keeping its owner, so it writes it in place: the same file, its owner and mode
# kept, holding what the same keys make anywhere else, and nothing left beside it.
# The file belongs to the user daemon and the program runs as nobody, which takes root, or sudo
# without a password.
set -u
. "$(dirname "$0")/script_lib.sh"
. "$(dirname "$0")/good_puzzle_file.sh"
begin "$1"

if [ "$(id -u)" = 0 ]; then
    as_root=()
elif sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
else
    skip "another user's file can be made and written as a third user only as root or with sudo without a password"
fi
getent passwd daemon >/dev/null && getent passwd nobody >/dev/null || skip "the users daemon and nobody are needed"

OPEN='"x" ENTER UNTIL "CLASS" ENTER UNTIL "**Start new puzzle**" ENTER'
MAKE="$OPEN F5 F3 UNTIL \"Send to...\" \"3\" ENTER \"puz\" ENTER ESC \"3\""

# What the keys make in a folder of the user's own.
fresh own
good_file >CLASS.PZF
run own "$MAKE"
[ -f PUZ.TXT ] || fail "own: no PUZ.TXT was made"
cp PUZ.TXT "$work/made.txt"

chmod 755 "$work"
printf '#!/bin/sh\nexec %s setpriv --reuid=%s --regid=%s --clear-groups "%s" "$@"\n' \
    "${as_root[*]}" "$(id -u nobody)" "$(id -g nobody)" "$driver" >"$work/as_nobody"
chmod 755 "$work/as_nobody"
for folder_mode in 0777 1777; do
    name="shared_$folder_mode"
    fresh "$name"
    good_file >CLASS.PZF
    chmod 666 CLASS.PZF
    printf 'OLD\r\n' >PUZ.TXT
    chmod 666 PUZ.TXT
    "${as_root[@]}" chown daemon: PUZ.TXT
    "${as_root[@]}" chmod "$folder_mode" .
    inode=$(stat -c %i PUZ.TXT)
    driver="$work/as_nobody" run "$name" "$MAKE"
    [ "$(status_of "$name")" = 0 ] || fail "$name: the run ended with status $(status_of "$name"): $(errors_of "$name")"
    cmp -s PUZ.TXT "$work/made.txt" || fail "$name: PUZ.TXT is not what the keys make: $(head -c 40 PUZ.TXT | od -c | head -2)"
    [ "$(stat -c '%i %U %a' PUZ.TXT)" = "$inode daemon 666" ] ||
        fail "$name: PUZ.TXT is not the same file of daemon's, mode 666: $(stat -c '%i %U %a' PUZ.TXT), was inode $inode"
    [ "$(ls | tr '\n' ' ')" = "CLASS.PZF PUZ.TXT " ] || fail "$name: the folder holds $(ls | tr '\n' ' ')"
    "${as_root[@]}" chmod 0755 .
done

finish
