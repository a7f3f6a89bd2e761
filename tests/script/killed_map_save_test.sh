#!/usr/bin/env bash
# A grid-map save killed at any of its writes (kill -9 as the write begins, by strace) leaves every
# map of USERMAPS.DAT as it was before the save or as saved, never a new name or size with the old
# cells: saved over an existing map under a new name, and added as a new map. The file is written
# in place: it stays the same file (its inode). A map added after the last one has its cells in
# the file before the write that brings the new count begins, so that write only goes over bytes
# the file holds already, and a disk that fills cannot cut it short after the count. Each scenario
# runs once without a kill, then once killed at each of its writes (killed_runs_lib.sh).
set -u
. "$(dirname "$0")/script_lib.sh"
. "$(dirname "$0")/good_puzzle_file.sh"
. "$(dirname "$0")/killed_runs_lib.sh"
begin_killed_runs "$1"

# The grid-map editor at size N over puzzle 1 of the good puzzle file: the size typed into the
# options menu, F4, any key past the concept screen.
editor_at() { printf '"x" ENTER UNTIL "CLASS" ENTER UNTIL "**Start new puzzle**" ENTER F5 "%s" F4 ENTER' "$1"; }

# The maps before: FIRST (5 x 5, its top row off) as entry 2 and SECOND (7 x 7, its first column
# off) as entry 3.
fresh setup
good_file >CLASS.PZF
for keys in "$(editor_at 5) F5 F4 DOWN ENTER \"first\" ENTER" "$(editor_at 7) F6 F4 DOWN DOWN ENTER \"second\" ENTER"; do
    printf '%s\n' "$keys" | "$driver" - >/dev/null || fail "the maps before could not be saved"
done
cp USERMAPS.DAT "$work/maps_before.dat"
cp CLASS.PZF "$work/class.pzf"

# Each run then leaves the editor and the program, whose own save of the entries writes after
# the map's: some kills fall after the save.
QUIT='ESC ESC ESC "3"'
SCENARIOS=(
    # Over entry 2 under a new name, with another size and other cells.
    "over:$(editor_at 9) F7 F4 DOWN ENTER F3 \"redone\" ENTER $QUIT"
    # A new entry 4.
    "added:$(editor_at 6) F8 F4 DOWN DOWN DOWN ENTER \"third\" ENTER $QUIT"
)

# count FILE: the count of list entries in use (record 1's first byte; 0 in a new file reads as 1).
count() { local c; c=$(od -An -tu1 -N1 "$1" | tr -d ' '); echo $((c < 1 ? 1 : c)); }
# map FILE K: entry K in hex: its name, its size byte, its two bits records.
map() {
    local file=$1 k=$2
    local name_at=$((((k - 1) / 5 + 1) * 100 + (k - 1) % 5 * 20))
    { dd if="$file" bs=1 skip="$name_at" count=20; dd if="$file" bs=1 skip=$((1300 + k - 1)) count=1
      dd if="$file" bs=100 skip=$((2 * k + 12)) count=2; } 2>/dev/null | hex
}
# cells FILE K: entry K's two bits records in hex.
cells() { dd if="$1" bs=100 skip=$((2 * $2 + 12)) count=2 2>/dev/null | hex; }
# maps FILE: the count and every map it covers.
maps() {
    local k n
    n=$(count "$1")
    echo "$n"
    for ((k = 2; k <= n; k++)); do map "$1" "$k"; done
}

for scenario in "${SCENARIOS[@]}"; do
    name=${scenario%%:*}
    keys=${scenario#*:}
    fresh "$name"
    printf '%s\n' "$keys" >keys.txt
    # The run without a kill: the saved file, and the writes the run makes.
    cp "$work/class.pzf" CLASS.PZF
    cp "$work/maps_before.dat" USERMAPS.DAT
    traced_writes keys.txt || fail "$name: the run without a kill failed"
    cp USERMAPS.DAT saved.dat
    [ "$(maps saved.dat)" != "$(maps "$work/maps_before.dat")" ] || fail "$name: the run saved no map"

    as_before=0
    as_saved=0
    # The entry a save that adds a map writes, and whether a kill found its cells in the file
    # while the count was still as before.
    added=$(count saved.dat)
    cells_before_count=0
    for write in "${writes[@]}"; do
        cp "$work/class.pzf" CLASS.PZF
        cp "$work/maps_before.dat" USERMAPS.DAT
        inode=$(stat -c %i USERMAPS.DAT)
        status=$(killed_at "$write" keys.txt)
        n="${write% *} no. ${write#* }"
        [ "$status" = "$KILLED" ] || fail "$name: the run to be killed at $n ended with status $status"
        [ "$(stat -c %i USERMAPS.DAT)" = "$inode" ] || fail "$name, killed at $n: USERMAPS.DAT is another file"
        # The count as before or as saved, and every map it covers as before or as saved.
        killed_count=$(count USERMAPS.DAT)
        [ "$killed_count" = "$(count "$work/maps_before.dat")" ] || [ "$killed_count" = "$(count saved.dat)" ] ||
            fail "$name, killed at $n: the count is $killed_count"
        for ((k = 2; k <= killed_count; k++)); do
            got=$(map USERMAPS.DAT "$k")
            [ "$got" = "$(map saved.dat "$k")" ] && continue
            [ "$k" -le "$(count "$work/maps_before.dat")" ] && [ "$got" = "$(map "$work/maps_before.dat" "$k")" ] && continue
            fail "$name, killed at $n: map $k is neither as before nor as saved"
        done
        [ "$killed_count" = "$(count "$work/maps_before.dat")" ] &&
            [ "$(cells USERMAPS.DAT "$added")" = "$(cells saved.dat "$added")" ] && cells_before_count=1
        case "$(maps USERMAPS.DAT)" in
            "$(maps "$work/maps_before.dat")") as_before=1 ;;
            "$(maps saved.dat)") as_saved=1 ;;
        esac
    done
    # The kills must fall on both sides of the save.
    [ "$as_before" = 1 ] && [ "$as_saved" = 1 ] || fail "$name: no kill fell before the save and after it"
    if [ "$added" -gt "$(count "$work/maps_before.dat")" ] && [ "$cells_before_count" = 0 ]; then
        fail "$name: no kill found the new map's cells in the file before its count: the write of the count also lengthens the file, and a full disk could cut it short after the count"
    fi
done

finish
