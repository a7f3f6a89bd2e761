#!/usr/bin/env bash
# Whole-program runs of the grid-map editor (F4 of the options menu): the concept screen, the
# editor at sizes 5, 10, 25 and 30 (on 43 rows, and with 43 rows refused), the ring letters of
# sizes 5, 6 and 7, drawing with the path, rows and columns, resize, move and flip with their
# refusals, a printed map, a standard map loaded, the first and second saves into "USERMAPS.DAT"
# byte for byte and a load back, damaged files refused without harm, a linked USERMAPS.DAT read
# through but never written through, saves on a full disk refused with the cause, and a puzzle
# made on a map.
set -u
. "$(dirname "$0")/script_lib.sh"
begin "$1"
clear_puzzles=1
log_runs=1

# Title, welcome, a first file CLASS for the course Biology, its first puzzle, the options menu.
START='"x" ENTER "class" ENTER "Biology" TAB UNTIL "**Start new puzzle**" ENTER F1 F5'
# The editor at size N: the size typed into the grid-size field, F4, any key past the concept screen.
editor_at() { printf '%s "%s" F4 ENTER' "$START" "$1"; }

alerts() { grep -c '^tone 1500 1$' "$work/$1.log"; }
# snap_text FILE K ROW COL COUNT: COUNT characters of a snapshot row from column COL.
snap_text() {
    local line
    line="$(snap_row "$1" "$2" "$3")$(printf '%80s' '')"
    LC_ALL=C.UTF-8 bash -c 'printf "%s" "${1:$2:$3}"' _ "$line" "$(($4 - 1))" "$5"
}
expect_text() {  # FILE K ROW COL TEXT
    local got
    got=$(snap_text "$1" "$2" "$3" "$4" "$(LC_ALL=C.UTF-8 bash -c 'printf "%s" "${#1}"' _ "$5")")
    [ "$got" = "$5" ] || fail "$1 snapshot $2 row $3 column $4: [$got] is not [$5]"
}

# ---- the concept screen, and ESC on it: nothing changes, the options screen comes back ----
run concept "$START \"12\" F4 SNAP ESC SNAP"
expect_rows concept.out 1 2 <<'EOF2'
  ║                      GRID MAPPING - - THE CONCEPT                       ║ █
  ║    Grid mapping allows you to make puzzles in shapes other than squares.║ █
  ║ This map will be as tall and wide as the current SIZE setting. It is    ║ █
  ║ possible to turn each letter ON or OFF. When you use a grid map to make ║ █
  ║ a puzzle, only the locations in the map that have the letter ON will    ║ █
  ║ hold puzzle letters. Grid mapping greatly reduces the capacity of a     ║ █
  ║ puzzle to hold words, make your SIZE large enough. Puzzles with mostly  ║ █
  ║ horizontal and vertical areas should be made in difficulty modes 1 - 3. ║ █
  ║                ╔═══════════╗                 ╔═══════════╗              ║ █
  ║                ║- - A A - -║                 ║    H F    ║              ║ █
  ║           This ║- c b b c -║           Makes ║  M A K E  ║              ║ █
  ║       grid map ║A b C C b A║     this puzzle ║P U Z Z L E║              ║ █
  ║                ║A b C C b A║                 ║K M L I K E║              ║ █
  ║                ║- c b b c -║                 ║  T H I S  ║              ║ █
  ║                ║- - A A - -║                 ║    Y S    ║              ║ █
  ║                ╚═══════════╝                 ╚═══════════╝              ║ █
  ║    A grid map may appear on the screen as a rectangle but will print out║ █
  ║ as a square. A real good idea is to print out the grid map, trace your  ║ █
  ║ shape on the printout, then edit the grid map on the screen.            ║ █
  ║    You may save up to 59 grid maps to a disk file plus there are also   ║ █
  ║ 57 standard grid maps already in the program that you can load.         ║ █
  ║              [ANY KEY] = Continue        [ESC] = Cancel                 ║ █
EOF2
expect_row concept.out 2 17 "║is 5 X 5, the largest  │      3. Anomaly       8. Fallow        │    (NOW OFF)║"
expect_row concept.out 2 21 "║   12 Grid size.   5 to 39 │3 60 3 Printer setup.    │ SLOW Speed.            ║"

# ---- sizes 5 and 10 in a box on 25 rows, with the ring letters ----
run size5 "$(editor_at 5) SNAP"
grep -q '^--- screen 25x80 ' size5.out || fail "size 5 is not on 25 rows"
expect_rows size5.out 1 10 <<'EOF2'
                   ╔═══════════╗ ▄                  ║      [F7] = Row on    ║ █
                   ║ c b a b c ║ █                  ║      [F8] = Column on ║ █
                   ║ b C B C b ║ █                  ║      [F9] = Path off  ║ █
                   ║ a B c B a ║ █                  ║     [F10] = Path on   ║ █
                   ║ b C B C b ║ █                  ║     [F11] = No path   ║ █
                   ║ c b a b c ║ █                  ║     [F12] = Print map ║ █
                   ╚═══════════╝ █                  ║[SPACEBAR] = On / Off  ║ █
EOF2
expect_row size5.out 1 5 "                                                    ║ [ 5] [F2] = Resize    ║ █"
run size6 "$(editor_at 6) SNAP"
for r in 1 2 3 4 5 6; do
    want=("C B A A B C" "B c b b c B" "A b C C b A" "A b C C b A" "B c b b c B" "C B A A B C")
    expect_text size6.out 1 $((9 + r)) 21 "${want[r - 1]}"
done
run size7 "$(editor_at 7) SNAP"
want=("d c b a b c d" "c D C B C D c" "b C d c d C b" "a B c D c B a" "b C d c d C b" "c D C B C D c" "d c b a b c d")
for r in 1 2 3 4 5 6 7; do expect_text size7.out 1 $((9 + r)) 20 "${want[r - 1]}"; done

run size10 "$(editor_at 10) SNAP ATTRS"
expect_row size10.out 1 7 "              ╔═════════════════════╗ ▄             ║      [F4] = Save map  ║ █"
expect_row size10.out 1 8 "              ║ E D C B A A B C D E ║ █             ║      [F5] = Row off   ║ █"
expect_row size10.out 1 18 "              ╚═════════════════════╝ █             ║       [/] = Flip map  ║ █"
# The cursor on cell (1, 1) blinking white on cyan, the other cells white on blue, "No path" yellow.
expect_attrs size10.out 2 8 17 "BF"
expect_attrs size10.out 2 8 19 "1F"
expect_attrs size10.out 2 14 59 "1E1E"
expect_attrs size10.out 2 12 59 "1919"

# ---- size 25 fills the rows; size 30 gets 43 rows, or the scroll layout when they are refused ----
run size25 "$(editor_at 25) SNAP"
expect_text size25.out 1 1 1 "║m l k j i"
expect_text size25.out 1 25 1 "║m l k j i"
expect_text size25.out 1 13 51 "║"
run size30 "$(editor_at 30) SNAP"
grep -q '^--- screen 43x80 ' size30.out || fail "size 30 is not on 43 rows"
expect_text size30.out 1 6 10 "╔══════════════════════════════╗"
expect_text size30.out 1 7 10 "║ONMLKJIHGFEDCBAABCDEFGHIJKLMNO║"
expect_text size30.out 1 37 10 "╚══════════════════════════════╝"
run scroll "$(editor_at 30) SNAP PGDN SNAP" --no-43-rows
grep -q '^--- screen 25x80 ' scroll.out || fail "the scroll layout is not on 25 rows"
expect_text scroll.out 1 1 7 " 1 ║ONMLKJIHGFEDCBAABCDEFGHIJKLMNO║"
expect_text scroll.out 1 25 7 "25 ║JkLmNonmlkjihgffghijklmnoNmL"
expect_text scroll.out 2 1 7 " 6 ║"
expect_text scroll.out 2 25 7 "30 ║ONMLKJIHGFEDCBAABCDEFGHIJKLMNO║"
expect_row scroll.out 2 5 "      10 ║FgHiJkLmNonmlkjjklmnoNmLkJiHgF║           ║ [30] [F2] = Resize    ║ █"
[ "$(grep -c '^tone 1000 0.2$' "$work/scroll.log")" -eq 1 ] || fail "PgDn did not click once"

# ---- the path, rows and columns ----
run path "$(editor_at 10) F9 RIGHT RIGHT RIGHT END SNAP F11 DOWN DOWN F5 HOME DOWN F6 SNAP F7 F8 SNAP"
expect_text path.out 1 8 17 "- - - - A A B C D -"
expect_text path.out 2 10 17 "- - - - - - - - - -"
expect_text path.out 2 11 17 "- c D e d d e D c B"
expect_text path.out 2 8 17 "- - - - A A B C D -"
expect_text path.out 3 10 17 "C - - - - - - - - -"
expect_text path.out 3 11 17 "B c D e d d e D c B"
expect_text path.out 3 8 17 "E - - - A A B C D -"

# ---- resize, move and flip, with their refusals ----
run resize "$(editor_at 10) F2 \"40\" ENTER SNAP \"20\" ENTER SNAP"
[ "$(alerts resize)" -eq 2 ] || fail "a size of 40 sounded $(alerts resize) alerts"
expect_text resize.out 1 8 55 "Enter new size 5 - 39"
expect_text resize.out 1 10 65 "40"
expect_text resize.out 2 5 54 " [20] [F2] = Resize"
expect_text resize.out 2 2 5 "╔═"
run move "$(editor_at 10) SPACE BKSP \"2\" TAB SNAP RIGHT \"10\" TAB SNAP HOME \"-1\" TAB SNAP HOME \"2\" TAB SNAP"
expect_text move.out 1 6 59 "WHICH WAY!!!!"
expect_text move.out 2 9 64 "[→]"
expect_text move.out 2 11 60 "TOO FAR!!!!"
expect_text move.out 3 13 65 "-1"
[ "$(alerts move)" -eq 3 ] || fail "the move refusals sounded $(alerts move) alerts"
expect_text move.out 4 8 17 "- - - B A A B C D E"
run flip "$(editor_at 10) SPACE \"/\" SNAP \"9\" \"2\" SNAP"
expect_text flip.out 1 5 56 "Choose axis to flip."
expect_text flip.out 1 9 63 "2. ───"
expect_text flip.out 2 17 17 "- D C B A A B C D E"
expect_text flip.out 2 8 17 "E D C B A A B C D E"

# ---- a printed map, on the puzzle's printer setup 3 60 3: 67 lines, of which the 7 past the first
# sheet are blank, so only one sheet goes out ----
mkdir -p "$work/pages"
run print "$(editor_at 5) SPACE F12 TAB SNAP ESC ESC ESC \"3\"" --printer "$work/pages"
expect_text print.out 1 4 54 "      [F1] = Help"
[ -f "$work/pages/page-001.txt" ] || fail "the map did not print"
[ ! -e "$work/pages/page-002.txt" ] || fail "a blank second sheet was sent"
printed=$(sed '/^$/d' "$work/pages/page-001.txt")
[ "$printed" = ".
  b a b c
b C B C b
a B c B a
b C B C b
c b a b c" ] || fail "printed map: [$printed]"
[ "$(wc -l <"$work/pages/page-001.txt")" -eq 60 ] || fail "the first sheet is not full"
[ "$(sed -n 4p "$work/pages/page-001.txt")" = "." ] || fail "no three-line top margin"

# ---- a standard map, the diamond (entry 19), loaded over the size 10 map ----
run diamond "$(editor_at 10) F3 PGDN DOWN DOWN DOWN SNAP ENTER SNAP TAB SNAP"
expect_row diamond.out 1 8 "║19│25 - DIAMOND        │                                                      ║"
expect_text diamond.out 2 1 1 "║- - - - - - - - - - - - a - - - - - - - - - - - -║"
expect_text diamond.out 2 13 1 "║a B c D e F g H i J k L m L k J i H g F e D c B a║"
expect_text diamond.out 2 5 54 " [25] [F2] = Resize"
expect_row diamond.out 3 17 "║is 5 X 5, the largest  │      3. Anomaly       8. Fallow        │     (NOW ON)║"
expect_row diamond.out 3 21 "║   25 Grid size.   5 to 39 │3 60 3 Printer setup.    │ SLOW Speed.            ║"
grep -q '^--- screen 25x80 ' <(sed -n '/^--- screen/p' diamond.out | tail -1) || fail "the options menu is not back on 25 rows"

# ---- the first save of a 5 x 5 map with its top row off, then a second map, then a load back ----
fresh saves
run save1 "$(editor_at 5) F5 F4 SNAP DOWN ENTER \"first\" ENTER SNAP"
expect_row save1.out 1 5 "║ 1│CANCEL              │   You can save your map by writing over a current map║"
expect_row save1.out 1 6 "║ 2│****Save new map****│file or you can save your map to a new map file.      ║"
[ "$(stat -c %s USERMAPS.DAT)" -eq 1800 ] || fail "USERMAPS.DAT is $(stat -c %s USERMAPS.DAT) bytes, not 1800"
want="02$(repeat 20 99)$(repeat 00 20)$(text_hex 'FIRST               ')$(repeat 00 60)$(repeat 00 1100)"
want+="0005$(repeat 00 98)$(repeat 00 200)21841000$(repeat 00 196)"
[ "$(hex <USERMAPS.DAT)" = "$want" ] || fail "USERMAPS.DAT after the first save: $(hex <USERMAPS.DAT)"
run save2 "$(editor_at 7) F6 F4 DOWN DOWN ENTER \"second\" ENTER"
[ "$(stat -c %s USERMAPS.DAT)" -eq 2000 ] || fail "USERMAPS.DAT is $(stat -c %s USERMAPS.DAT) bytes after the second save"
[ "$(head -c 1 USERMAPS.DAT | hex)" = "03" ] || fail "the count after two saves is not 3"
run load1 "$(editor_at 30) F3 ENTER SNAP DOWN ENTER SNAP"
expect_row load1.out 1 6 "║ 2│FIRST               │                                                      ║"
expect_row load1.out 1 7 "║ 3│SECOND              │                                                      ║"
expect_text load1.out 2 11 22 "- - - - -"
expect_text load1.out 2 12 22 "b C B C b"
expect_text load1.out 2 5 54 " [ 5] [F2] = Resize"
run load2 "$(editor_at 10) F3 ENTER DOWN DOWN ENTER SNAP"
expect_text load2.out 1 10 20 "- c b a b c d"
expect_text load2.out 1 16 20 "- c b a b c d"

# ---- damaged files: size bytes 0 and 200 refused, a count of 255 read as 60 ----
for size_byte in 00 c8; do
    cp USERMAPS.DAT good.dat
    printf "\\x$size_byte" | dd of=USERMAPS.DAT bs=1 seek=1301 conv=notrunc 2>/dev/null
    cp USERMAPS.DAT damaged.dat
    run "damaged$size_byte" "$(editor_at 10) SPACE F3 ENTER DOWN ENTER SNAP ENTER TAB SNAP"
    expect_text "damaged$size_byte.out" 1 8 54 "Map not loaded:"
    expect_text "damaged$size_byte.out" 1 9 54 "its size is damaged."
    expect_text "damaged$size_byte.out" 1 8 17 "- D C B A A B C D E"
    expect_row "damaged$size_byte.out" 2 21 "║   10 Grid size.   5 to 39 │3 60 3 Printer setup.    │ SLOW Speed.            ║"
    cmp -s USERMAPS.DAT damaged.dat || fail "a refused load changed USERMAPS.DAT"
    cp good.dat USERMAPS.DAT
done
printf '\xff' | dd of=USERMAPS.DAT bs=1 count=1 conv=notrunc 2>/dev/null
run count255 "$(editor_at 10) F4 PGDN PGDN PGDN PGDN SNAP UP UP UP UP UP UP UP UP UP UP UP UP UP UP ENTER ENTER"
expect_row count255.out 1 19 "║60│                    │                  ***Save new map***                  ║"
[ "$(head -c 1 USERMAPS.DAT | hex)" = "3c" ] || fail "the count was written back as $(head -c 1 USERMAPS.DAT | hex), not 60"

# ---- a USERMAPS.DAT that is a symbolic link is read through but never written through: a save
# puts a file of its own in its place, holding the maps the link led to; a link that leads nowhere
# is replaced like a missing file; a link to what cannot be read stays and the save is refused;
# anything else that is not a plain file is refused ----
maps_with_two=$PWD/good.dat
mkdir "$work/elsewhere"
printf 'The notes of the class.\nNothing here is a map.\n' >"$work/elsewhere/notes.txt"
cp "$work/elsewhere/notes.txt" "$work/notes.before"
cp "$maps_with_two" "$work/elsewhere/maps.dat"
fresh linked_text
ln -s "$work/elsewhere/notes.txt" USERMAPS.DAT
run linked_text "$(editor_at 5) F5 F4 DOWN ENTER \"over\" ENTER SNAP"
cmp -s "$work/elsewhere/notes.txt" "$work/notes.before" || fail "a save wrote through the link into the text file"
[ ! -L USERMAPS.DAT ] && [ -f USERMAPS.DAT ] || fail "USERMAPS.DAT is still a link after a save"
[ "$(dd if=USERMAPS.DAT bs=1 skip=120 count=20 2>/dev/null)" = "OVER                " ] ||
    fail "the map's name is not in the file that took the link's place"
fresh linked_maps
ln -s "$work/elsewhere/maps.dat" USERMAPS.DAT
run linked_maps "$(editor_at 5) F5 F3 ENTER SNAP ESC F4 DOWN DOWN DOWN SNAP ENTER \"third\" ENTER"
expect_row linked_maps.out 1 6 "║ 2│FIRST               │                                                      ║"
expect_row linked_maps.out 2 8 "║ 4│****Save new map****│                                                      ║"
cmp -s "$work/elsewhere/maps.dat" "$maps_with_two" || fail "a save wrote through the link into the map file it leads to"
[ ! -L USERMAPS.DAT ] || fail "USERMAPS.DAT is still a link after a save"
[ "$(head -c 1 USERMAPS.DAT | hex)" = "04" ] || fail "the count after the save through a link is $(head -c 1 USERMAPS.DAT | hex), not 4"
[ "$(dd if=USERMAPS.DAT bs=1 skip=120 count=40 2>/dev/null)" = "FIRST               SECOND              " ] ||
    fail "the maps the link led to were not kept"
[ "$(dd if=USERMAPS.DAT bs=1 skip=160 count=20 2>/dev/null)" = "THIRD               " ] ||
    fail "the new map's name is not in the file"
fresh linked_nowhere
ln -s "$work/elsewhere/missing.dat" USERMAPS.DAT
run linked_nowhere "$(editor_at 5) F5 F4 DOWN ENTER \"first\" ENTER"
[ ! -L USERMAPS.DAT ] && [ "$(stat -c %s USERMAPS.DAT)" -eq 1800 ] ||
    fail "a link that leads nowhere was not replaced by a new map file"
[ ! -e "$work/elsewhere/missing.dat" ] || fail "a save made the file a dangling link names"
# A save through such a link that fails (the disk full at the map's write, after its file has taken
# the link's place) gives the name back as it found it: the link, and no file beside it.
fresh linked_nowhere_full
ln -s "$work/elsewhere/missing.dat" USERMAPS.DAT
run linked_nowhere_full "$(editor_at 5) F5 F4 DOWN ENTER \"first\" FAULT WRITE 61 2 ENTER SNAP"
expect_text linked_nowhere_full.out 1 8 54 "Map not saved:"
[ "$(readlink USERMAPS.DAT)" = "$work/elsewhere/missing.dat" ] ||
    fail "a failed save through a link that leads nowhere left [$(ls -l USERMAPS.DAT 2>&1)], not the link"
[ "$(ls -A | grep -vx CLASS.PZF)" = USERMAPS.DAT ] || fail "a failed save through a link that leads nowhere left [$(ls -A | paste -sd ' ')]"
# A link to maps this user may not read (another user's private file; as a plain user, a file no
# one may read): the save is refused as for an unreadable map file, and the link stays, so the maps
# behind it are still there under the name. Root reads every file, so as root the program runs as
# the user nobody, from a copy of the driver that nobody can reach wherever the build tree lies.
unreadable_run() {  # NAME SCRIPT
    if [ "$(id -u)" = 0 ]; then
        reachable_by_all "$driver" || return
        chmod 777 .
        printf '#!/bin/sh\nexec setpriv --reuid=65534 --regid=65534 --clear-groups "%s" "$@"\n' "$reachable" >"$work/as_nobody"
        chmod 755 "$work/as_nobody"
        touch "$work/$1.log" && chmod 666 "$work/$1.log"
        driver="$work/as_nobody" run "$1" "$2"
    else
        run "$1" "$2"
    fi
}
fresh linked_unreadable
cp "$maps_with_two" "$work/elsewhere/private.dat"
chmod 600 "$work/elsewhere/private.dat"
[ "$(id -u)" = 0 ] || chmod 000 "$work/elsewhere/private.dat"
ln -s "$work/elsewhere/private.dat" USERMAPS.DAT
unreadable_run linked_unreadable "$(editor_at 5) F5 F4 SNAP"
expect_text linked_unreadable.out 1 8 54 "Map not saved:"
expect_text linked_unreadable.out 1 9 54 "USERMAPS.DAT could not"
expect_text linked_unreadable.out 1 10 54 "be read:"
expect_text linked_unreadable.out 1 11 54 "Permission denied."
[ -L USERMAPS.DAT ] || fail "a save dropped the link to maps it could not read"
chmod 644 "$work/elsewhere/private.dat"
cmp -s "$work/elsewhere/private.dat" "$maps_with_two" || fail "a refused save changed the maps behind the link"
for kind in folder pipe; do
    fresh "not_a_file_$kind"
    if [ $kind = folder ]; then mkdir USERMAPS.DAT; else mkfifo USERMAPS.DAT; fi
    run "not_a_file_$kind" "$(editor_at 5) F5 F4 SNAP"
    expect_text "not_a_file_$kind.out" 1 8 54 "Map not saved:"
    expect_text "not_a_file_$kind.out" 1 9 54 "USERMAPS.DAT could not"
    expect_text "not_a_file_$kind.out" 1 10 54 "be made:"
    expect_text "not_a_file_$kind.out" 1 11 54 "Path/File access error."
done
[ -p USERMAPS.DAT ] || fail "a refused save removed the pipe"

# ---- a save on a full disk says so, naming the cause; a file the save made goes again, one that
# was there before stays as it was ----
# expect_refusal NAME WHAT: the key panel says that USERMAPS.DAT could not be WHAT, for a full disk.
expect_refusal() {
    expect_text "$1.out" 1 8 54 "Map not saved:"
    expect_text "$1.out" 1 9 54 "USERMAPS.DAT could not"
    expect_text "$1.out" 1 10 54 "be $2:"
    expect_text "$1.out" 1 11 54 "Disk full."
}
fresh first_full
run first_full "$(editor_at 5) F5 FAULT WRITE 61 1 F4 SNAP"
expect_refusal first_full made
[ ! -e USERMAPS.DAT ] || fail "a first save on a full disk left a USERMAPS.DAT of $(stat -c %s USERMAPS.DAT) bytes"
fresh first_unwritten
run first_unwritten "$(editor_at 5) F5 FAULT WRITE 61 2 F4 DOWN ENTER \"first\" ENTER SNAP"
expect_refusal first_unwritten written
[ ! -e USERMAPS.DAT ] || fail "a first save whose map could not be written left a USERMAPS.DAT"
head -c 1500 /dev/zero >"$work/no_maps.dat"
for before in "$maps_with_two" "$work/no_maps.dat"; do
    name="over_full_$(basename "$before" .dat)"
    fresh "$name"
    cp "$before" USERMAPS.DAT
    run "$name" "$(editor_at 5) F5 FAULT WRITE 61 1 F4 DOWN ENTER \"over\" ENTER SNAP"
    expect_refusal "$name" written
    cmp -s USERMAPS.DAT "$before" || fail "$name: a failed save changed or removed the USERMAPS.DAT that was there"
done

# ---- a puzzle made on a map: row 5 and cell (3, 3) off ----
fresh puzzle
run puzzle "\"x\" ENTER \"class\" ENTER \"Biology\" TAB UNTIL \"**Start new puzzle**\" ENTER F1
    \"CAT\" ENTER ENTER \"DOG\" ENTER ENTER \"EMU\" ENTER ENTER \"HORSE\" ENTER ENTER
    F5 \"10\" F4 ENTER DOWN DOWN DOWN DOWN F5 UP UP RIGHT RIGHT SPACE TAB SNAP
    F3 UNTIL \"Send to...\" \"3\" ENTER \"puz\" ENTER ESC \"3\""
expect_row puzzle.out 1 17 "║is 5 X 5, the largest  │      3. Anomaly       8. Fallow        │     (NOW ON)║"
[ -f PUZ.TXT ] || { fail "PUZ.TXT was not written"; finish; }
mapfile -t lines < <(tr -d '\r' <PUZ.TXT)
first=-1
for i in "${!lines[@]}"; do
    [[ "${lines[i]}" =~ ^\ {31}[A-Z]( [A-Z ]){9}$ ]] && { first=$i; break; }
done
[ "$first" -ge 0 ] || { fail "no grid in PUZ.TXT"; finish; }
grid=("${lines[@]:first:10}")
cell() {  # ROW COL (1-based): the grid's character there, blank outside
    local r=$1 c=$2
    ((r < 1 || r > 10 || c < 1 || c > 10)) && { printf ' '; return; }
    local row="${grid[r - 1]}$(blanks=""; printf '%50s' '')"
    printf '%s' "${row:$((31 + 2 * (c - 1))):1}"
}
for r in $(seq 1 10); do
    for c in $(seq 1 10); do
        ch=$(cell "$r" "$c")
        if ((r == 5)) || ((r == 3 && c == 3)); then
            [ "$ch" = " " ] || fail "off cell ($c, $r) holds [$ch]"
        else
            [[ "$ch" =~ ^[A-Z]$ ]] || fail "on cell ($c, $r) holds [$ch]"
        fi
    done
done
found() {
    local word=$1 r c dr dc i
    for r in $(seq 1 10); do for c in $(seq 1 10); do
        for dr in -1 0 1; do for dc in -1 0 1; do
            ((dr == 0 && dc == 0)) && continue
            for ((i = 0; i < ${#word}; i++)); do
                [ "$(cell $((r + i * dr)) $((c + i * dc)))" = "${word:i:1}" ] || break
            done
            ((i == ${#word})) && return 0
        done; done
    done; done
    return 1
}
for word in CAT DOG EMU HORSE; do found "$word" || fail "$word is not in the grid"; done

finish
