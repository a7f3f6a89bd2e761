#!/usr/bin/env bash
# A file the program changes by reading it and writing a new version (USERWORD.DAT, the maps a
# USERMAPS.DAT link leads to) gives its new version the access of the very file it read, never that
# of whatever the name leads to when the new version is made: T1's list, readable by T1 alone, never
# comes out readable by others because T2, of the same class group, put another file under the name
# while T1's program read it. T1's program is stopped (strace) at its read of the file it holds
# while T2 swaps the name; it must still be stopped once the swap is done. And a link into T1's
# private home (mode 0700) to a list that the file's own bits let everyone read gives nobody access
# that the way to that list did not give: its replacement in the class folder is for T1 alone.
set -u
. "$(dirname "$0")/script_lib.sh"
. "$(dirname "$0")/good_puzzle_file.sh"
. "$(dirname "$0")/class_users.sh"
begin "$1"
need_strace
class_users

OPEN='"x" ENTER UNTIL "CLASS" ENTER UNTIL "**Start new puzzle**" ENTER'
printf '%s\n' "$OPEN F2 TAB \"ZEBU\" F1 ESC ESC \"3\" UNTIL \"Goodbye.\"" >"$work/words.keys"
# A new 5x5 map with its first row off saved as the list's last entry (after the 60 that the list
# shows, filled or not), then the end.
printf '%s\n' "\"x\" ENTER TAB \"PNEW\" ENTER \"Biology\" TAB UNTIL \"**Start new puzzle**\" ENTER F1 F5 \"5\" F4 ENTER F5 F4 $(repeat 'DOWN ' 61)ENTER \"ZEBU\" ENTER ESC ESC ESC ESC ESC \"3\" UNTIL \"Goodbye.\"" >"$work/maps.keys"
chmod 644 "$work"/*.keys

# The puzzle file and small word files, T1's, in a new class folder.
set_up() {
    class_folder "$1"
    good_file | as_t1_file CLASS.PZF 600
    printf '%-10s%-10s%-10s' 6 CAT DOG | as_t1_file WORDS10.DAT 644
    printf '%-20s' CATASTROPHES | as_t1_file WORDS20.DAT 644
}

# A USERMAPS.DAT holding one map, SECRET, as a save makes it: in $work/secret.maps.
class_folder maps_made
good_file >CLASS.PZF
sed 's/"ZEBU"/"SECRET"/' "$work/maps.keys" >"$work/secret.keys"
"$driver" "$work/secret.keys" >/dev/null 2>&1
grep -q SECRET USERMAPS.DAT 2>/dev/null || fail "no map SECRET was saved to make the test's maps"
cp USERMAPS.DAT "$work/secret.maps"

# Each case: its set-up (in its class folder, after set_up), the file T1's program holds and reads
# (its read is the one stopped), the keys and the name changed; T2's swap is swap_NAME.
set_up_words_link() {
    printf 'SECRETWORD.\r\n' | as_t1_file LIST.DAT 600
    as_t1 ln -s LIST.DAT USERWORD.DAT
}
set_up_plain_words() {
    printf 'SECRETWORD.\r\n' | as_t1_file USERWORD.DAT 600
    printf 'A PUZZLE PAGE\r\n' | as_t1_file PUZ.TXT 644
}
set_up_maps_link() {
    as_t1_file MAPS.DAT 600 <"$work/secret.maps"
    as_t1 ln -s MAPS.DAT USERMAPS.DAT
}
swap_link() {  # NAME: T2 puts a link to a file of its own, readable by all, under NAME
    printf 'T2WORD.\r\n' | as_t2 sh -c 'cat >T2.DAT && chmod 644 T2.DAT && ln -s T2.DAT .swap && mv -fT .swap "$1"' sh "$1"
}
swap_words_link() { swap_link USERWORD.DAT; }
swap_plain_words() { as_t2 mv -f PUZ.TXT USERWORD.DAT; }
swap_maps_link() { swap_link USERMAPS.DAT; }

# case: name, set-up, the file held and read, keys, the name written
cases=(
    "words_link set_up_words_link LIST.DAT words USERWORD.DAT"
    "plain_words set_up_plain_words USERWORD.DAT words USERWORD.DAT"
    "maps_link set_up_maps_link MAPS.DAT maps USERMAPS.DAT"
)

# counted_run NAME SET_UP FILE KEYS CALLS: a run of the case without a stop, its CALLS on FILE
# traced, to count the reads that come before the change's.
counted_run() {
    set_up "$1-counted"
    "$2"
    "${as_root[@]}" env ASAN_OPTIONS="${ASAN_OPTIONS:-}" strace -f -o "$work/$1-counted.trace" -P "$PWD/$3" -e trace="$5" \
        setpriv --reuid="$t1" --regid="$t1_group" --groups="$class" -- "$class_driver" "$work/$4.keys" >/dev/null 2>&1
}
# Which of a run's reads of the file held (pread64, from the start of the file) is the change's:
# the first after the first lock of that file for one copy alone.
change_read() {  # NAME SET_UP FILE KEYS
    counted_run "$@" flock,pread64
    awk '/pread64\(/ { n++; if (locked) { print n; exit } } /flock\(.*LOCK_EX/ { locked = 1 }' "$work/$1-counted.trace"
}
# The change of the map file: its read is the one of the whole file (as many bytes as the file may
# hold), the list's own reads being of a record, whichever locks come before it.
maps_read() {  # NAME SET_UP FILE KEYS
    counted_run "$@" pread64,read
    awk '/pread64\(/ { n++; if ($0 ~ /, [0-9]+, 0\) = [0-9]+$/ && $0 !~ /, 7[0-9], 0\)/) { print n; exit } }' "$work/$1-counted.trace"
}

for c in "${cases[@]}"; do
    read -r name set_up_case held keys written <<<"$c"
    if [ "$keys" = maps ]; then nth=$(maps_read "$name" "$set_up_case" "$held" "$keys"); else nth=$(change_read "$name" "$set_up_case" "$held" "$keys"); fi
    [ -n "$nth" ] || { fail "$name: the change's read of $held was not found: $(tail -5 "$work/$name-counted.trace")"; continue; }
    set_up "$name"
    "$set_up_case"
    stopped_at "pread64:when=$nth" "$PWD/$held" "$work/$name.trace" "$work/$keys.keys" || continue
    "swap_${name}"
    still_stopped || fail "$name: T1's program went on before T2's swap was done: the test shows nothing"
    go_on
    status=$?
    [ "$status" = 0 ] || fail "$name: T1's program ended with status $status: $(cat "$work/$name.trace.err")"
    [ -f "$written" ] && [ ! -L "$written" ] || fail "$name: $written is no file of its own: $(ls -l "$written")"
    as_root_cat "$written" | grep -q ZEBU || fail "$name: $written does not hold ZEBU: $(as_root_cat "$written" | od -c | head -3)"
    # The change is made to what T1's program read, or made again to what the name leads to now;
    # what only T1 could read stays for T1 alone either way.
    if as_root_cat "$written" | grep -q SECRET; then
        access=$(stat -c '%U %a' "$written")
        [ "$access" = "daemon 600" ] || fail "$name: $written, holding what T1 alone could read, is $access"
        readers=$(others_may_read "$written")
        [ -z "$readers" ] || fail "$name: $written, holding what only T1 could read, may be read by $readers"
    fi
done

# A link into T1's private home, to a list that every user could read were the home open.
set_up private_link
mkdir "$work/home1"
"${as_root[@]}" chown "$t1:$t1_group" "$work/home1"
"${as_root[@]}" chmod 700 "$work/home1"
printf 'SECRETWORD.\r\n' | as_t1_file "$work/home1/LIST.DAT" 644
as_t1 ln -s "$work/home1/LIST.DAT" USERWORD.DAT
as_t1 "$class_driver" "$work/words.keys" >"$work/private_link.out" 2>"$work/private_link.err"
status=$?
[ "$status" = 0 ] || fail "private_link: the run ended with status $status: $(cat "$work/private_link.err")"
[ -f USERWORD.DAT ] && [ ! -L USERWORD.DAT ] || fail "private_link: USERWORD.DAT is no file of its own"
as_root_cat USERWORD.DAT | grep -q "SECRETWORD.ZEBU." || fail "private_link: USERWORD.DAT holds $(as_root_cat USERWORD.DAT | od -c | head -3)"
access=$(stat -c '%U %a' USERWORD.DAT)
[ "$access" = "daemon 600" ] || fail "private_link: USERWORD.DAT is $access, not for T1 alone as the way to the list was"
readers=$(others_may_read USERWORD.DAT)
[ -z "$readers" ] || fail "private_link: USERWORD.DAT, holding what only T1 could reach, may be read by $readers"
[ "$(as_root_cat "$work/home1/LIST.DAT")" = $'SECRETWORD.\r' ] || fail "private_link: the list the link led to was written"

finish
