#!/usr/bin/env bash
# PUZ.TXT or PUZ.HTM of another teacher in a shared class folder (the user daemon's, mode 0666),
# made again by a third user (nobody): the program writes it in place. The old file is longer than
# the new one (an older page with more answer-key rows), so its rest would follow the new bytes
# until the cut takes it off: a browser would show the old answers below the new page.
# - killed (kill -9, by strace) as the cut begins, the file holds the new page followed by white
#   space (lines of blanks) alone, nothing of the old file;
# - when the cut fails (EIO, by strace), the box says that the old file was overwritten, and the
#   file holds the same: the new page and white space;
# - when a signal interrupts the cut (EINTR, by strace), it is made again: the new page alone.
# Taking another user's identity takes root, or sudo without a password.
set -u
. "$(dirname "$0")/script_lib.sh"
. "$(dirname "$0")/good_puzzle_file.sh"
begin "$1"

need_other_users
need_strace

# make_keys CHOICE: the keys that make the puzzle to the destination CHOICE (3 " DISK", 5 "HTML2").
make_keys() {
    printf '%s' "\"x\" ENTER UNTIL \"CLASS\" ENTER UNTIL \"**Start new puzzle**\" ENTER F5 F3 UNTIL \"Send to...\" \"$1\" ENTER \"puz\" ENTER"
}
END='ESC "3"'

# as_nobody NAME SCRIPT STRACE_OPTIONS...: the driver run on SCRIPT as nobody, traced into
# $work/NAME.trace with the options; its snapshots in $work/NAME.out, its status in NAME.status.
as_nobody() {
    local name=$1 script=$2
    shift 2
    (printf '%s\n' "$script" | "${as_root[@]}" env ASAN_OPTIONS="${ASAN_OPTIONS:-}" strace -f -y -o "$work/$name.trace" "$@" \
        setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups "$driver" - \
        >"$work/$name.out" 2>"$work/$name.err") 2>/dev/null
    echo $? >"$work/$name.status"
}

# set_up NAME FILE: a fresh shared folder NAME with the puzzle file and daemon's FILE, which holds
# the page the keys make followed by the rows of an older, longer one.
set_up() {
    "${as_root[@]}" chmod 0755 "$work"
    fresh "$1"
    good_file >CLASS.PZF
    chmod 666 CLASS.PZF
    { cat "$work/made_$2"; for row in $(seq 1 120); do printf '<tr><td>OLD ANSWER %03d</td><td>KEY</td></tr>\r\n' "$row"; done; } >"$2"
    chmod 666 "$2"
    "${as_root[@]}" chown daemon: "$2"
    "${as_root[@]}" chmod 0777 .
}

# only_new_page_and_white_space NAME FILE: FILE holds the page the keys make, then only blanks
# and line ends up to the old file's length.
only_new_page_and_white_space() {
    local made="$work/made_$2" size
    size=$(stat -c %s "$made")
    cmp -s -n "$size" "$2" "$made" || fail "$1: $2 does not begin with the new page"
    [ "$(stat -c %s "$2")" -gt "$size" ] || fail "$1: $2 was cut all the same: no filler to see"
    [ "$(tail -c +$((size + 1)) "$2" | tr -d ' \r\n' | wc -c)" = 0 ] ||
        fail "$1: after the new page $2 holds $(tail -c +$((size + 1)) "$2" | tr -s ' \r\n' | head -c 80)"
    ! grep -q "OLD ANSWER" "$2" || fail "$1: $2 still holds the old answer key"
    [ "$(stat -c %U "$2")" = daemon ] || fail "$1: $2 is no longer daemon's file"
}

for choice in 3:PUZ.TXT 5:PUZ.HTM; do
    file=${choice#*:}
    keys=$(make_keys "${choice%%:*}")
    # What the keys make in a folder of the user's own.
    fresh "own_$file"
    good_file >CLASS.PZF
    run "own_$file" "$keys $END"
    [ -s "$file" ] || fail "own: no $file was made"
    cp "$file" "$work/made_$file"
    [ "$file" != PUZ.HTM ] || grep -q -- '-->' "$file" || fail "own: the HTML2 page holds no answer key in a comment"

    # Which ftruncate call is the cut of the file written in place.
    set_up "traced_$file" "$file"
    as_nobody "traced_$file" "$keys $END" -e trace=ftruncate
    [ "$(status_of "traced_$file")" = 0 ] || fail "traced_$file: status $(status_of "traced_$file"): $(errors_of "traced_$file")"
    cmp -s "$file" "$work/made_$file" || fail "traced_$file: $file is not what the keys make"
    cut=$(grep -E '^[0-9]+ +ftruncate\(' "$work/traced_$file.trace" | grep -n "/$file>" | head -1 | cut -d: -f1)
    [ -n "$cut" ] || { fail "traced_$file: no cut of $file was traced"; continue; }

    name="killed_at_cut_$file"
    set_up "$name" "$file"
    as_nobody "$name" "$keys $END" -e trace=ftruncate -e inject="ftruncate:signal=SIGKILL:when=$cut"
    [ "$(status_of "$name")" = $((128 + 9)) ] || fail "$name: the run was not killed at the cut: status $(status_of "$name")"
    only_new_page_and_white_space "$name" "$file"

    name="cut_failed_$file"
    set_up "$name" "$file"
    as_nobody "$name" "$keys UNTIL \"Choose again.\" SNAP $END" -e trace=ftruncate -e inject="ftruncate:error=EIO:when=$cut"
    for row in "Cannot finish file" "$file" "Device I/O error." "Old file overwritten" "Choose again."; do
        grep -q "║ *$row *║" "$work/$name.out" || fail "$name: the box does not say [$row]: $(sed -n 2,12p "$work/$name.out")"
    done
    only_new_page_and_white_space "$name" "$file"

    name="cut_interrupted_$file"
    set_up "$name" "$file"
    as_nobody "$name" "$keys $END" -e trace=ftruncate -e inject="ftruncate:error=EINTR:when=$cut"
    [ "$(status_of "$name")" = 0 ] || fail "$name: status $(status_of "$name"): $(errors_of "$name")"
    cmp -s "$file" "$work/made_$file" || fail "$name: $file is not what the keys make, alone"
    mapfile -t cuts_made < <(grep -E "^[0-9]+ +ftruncate\(.*/$file>" "$work/$name.trace" | head -2)
    [[ "${cuts_made[0]:-}" == *" = -1 EINTR"* ]] && [[ "${cuts_made[1]:-}" == *" = 0" ]] ||
        fail "$name: the cut was not made again: $(printf '[%s] ' "${cuts_made[@]}")"
done

"${as_root[@]}" chmod 0755 "$work"
finish
