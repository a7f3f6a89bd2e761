#!/usr/bin/env bash
# Copies of the program in one folder at the same time: a puzzle file that another copy has open is
# not opened (the user is told, by name, and stays with the file chooser), many copies started
# together each list the files cleanly, a copy that keeps the folder for ever holds up nobody and
# loses none of its scratch files, and the listing's scratch files are never written or read
# through a link put under their names. "Another copy" holding a file or the folder is this script
# holding the same lock on it that a copy of the program takes, so each case is exact.
set -u
. "$(dirname "$0")/script_lib.sh"
begin "$1"

OPEN='"x" ENTER'
new_file() {  # COURSE: the bytes of a new puzzle file
    printf '\0\0%-18s%s\0\0\0\0\0\0' "$1" "   10MODE1   NO   NO3 603   NOPRINT    1 SLOW   NO"
    printf '%*s' $((45 * 76)) ''
}
expect_no_temporary_files() {
    [ -e FILENAME.XQZ ] || [ -L FILENAME.XQZ ] && fail "$1: FILENAME.XQZ left behind"
    [ -e QZXJJXZQ.KXQ ] || [ -L QZXJJXZQ.KXQ ] && fail "$1: QZXJJXZQ.KXQ left behind"
    return 0
}
# hold NAME: this script holds NAME as a copy of the program that works on it does, on descriptor
# 9, until `let_go`. The driver runs without descriptor 9 (run_closed).
hold() { exec 9<"$1" && flock -x -n 9 || fail "cannot hold $1"; }
let_go() { exec 9<&-; }
run_closed() { run "$@" 9<&-; }

# ---- a puzzle file open in another copy: told by name, back in the chooser, the file untouched ----
fresh held
new_file "Class" >CLASS.PZF
new_file "Math" >MATH.PZF
cp CLASS.PZF class.before
hold CLASS.PZF
# ENTER on CLASS (the first name), the notice, a key; then MATH opens as usual.
run_closed held "$OPEN ENTER UNTIL \"is open in another\" SNAP SPACE UNTIL \"choose file\" SNAP DOWN ENTER UNTIL \"Start new puzzle\" SNAP"
[ "$(status_of held)" = 0 ] || fail "held: status $(status_of held)"
expect_rows held.out 1 10 <<'EOF'
     ║         CLASS.PZF is open in another copy of the program.          ║ █
     ║ A file is worked on in one copy at a time: it was not opened here. ║ █
     ║         Choose another file, or end the other copy first.          ║ █
     ║                                                                    ║ █
     ║                           Press any key.                           ║ █
EOF
expect_row held.out 2 2 "     ║        Use arrow keys to choose file, then press [ENTER].         ║ █"
expect_row held.out 2 8 " ║CLASS                                                                      ║ █"
expect_row held.out 2 9 " ║MATH                                                                       ║ █"
expect_row held.out 3 1 "        MATH                Math                                Page 1 of 4"
cmp -s CLASS.PZF class.before || fail "held: the file open in the other copy was changed"
expect_no_temporary_files held
# Once the other copy has let it go, it opens.
let_go
run_closed released "$OPEN ENTER UNTIL \"Start new puzzle\" SNAP"
expect_row released.out 1 1 "        CLASS               Class                               Page 1 of 4"

# ---- many copies started together in one folder: each lists every file, none sees an error ----
fresh together
for name in ALPHA BETA GAMMA; do new_file "" >"$name.PZF"; done
copies=40
listed=" ║ALPHA                                                                      ║ █
 ║BETA                                                                       ║ █
 ║GAMMA                                                                      ║ █"
for round in 1 2 3; do
    for ((i = 1; i <= copies; i++)); do
        printf '%s\n' "$OPEN SNAP" | "$driver" - >"$work/together-$round-$i.out" 2>&1 &
    done
    wait
    for ((i = 1; i <= copies; i++)); do
        out="together-$round-$i.out"
        if [ "$(snap_row "$out" 1 8; snap_row "$out" 1 9; snap_row "$out" 1 10)" != "$listed" ]; then
            fail "round $round copy $i did not list the files cleanly:"
            grep -v '^ *$' "$work/$out" | head -20
        fi
    done
    expect_no_temporary_files "round $round"
done

# ---- a copy that keeps the folder and never lets go (stopped) blocks nobody for long ----
# It is in the middle of its own listing: its scratch files lie under the names every copy uses.
# A copy started now waits a little, then lists the folder without those names: no disk error,
# and the stopped copy's files are as it left them.
fresh stopped
for name in ALPHA BETA GAMMA; do new_file "" >"$name.PZF"; done
printf 'OTHER.PZF\r\n' >FILENAME.XQZ
: >QZXJJXZQ.KXQ
cp FILENAME.XQZ listing.before
hold .
started=$SECONDS
run_closed stopped "$OPEN SNAP"
# One short wait for the folder, not one a step nor one without end (a bound that only catches a hang).
[ $((SECONDS - started)) -le 15 ] || fail "stopped: the listing took $((SECONDS - started)) s"
[ "$(snap_row stopped.out 1 8; snap_row stopped.out 1 9; snap_row stopped.out 1 10)" = "$listed" ] ||
    fail "stopped: the files were not listed cleanly: $(grep -v '^ *$' "$work/stopped.out" | head -20)"
grep -q "DISK ERROR" "$work/stopped.out" && fail "stopped: a disk error was shown"
cmp -s FILENAME.XQZ listing.before || fail "stopped: the other copy's listing was changed or removed"
[ -f QZXJJXZQ.KXQ ] || fail "stopped: the other copy's write test file was removed"
let_go
rm -f FILENAME.XQZ QZXJJXZQ.KXQ listing.before
[ "$(ls)" = "$(printf 'ALPHA.PZF\nBETA.PZF\nGAMMA.PZF')" ] || fail "stopped: files left behind: $(ls)"

# ---- the listing's scratch files are never written or read through a link under their names ----
fresh links
new_file "" >ONLY.PZF
printf 'keep me\r\n' >target.txt
ln -s target.txt FILENAME.XQZ
ln -s target.txt QZXJJXZQ.KXQ
ln -s made-by-a-link.PZF NEW.PZF  # a dangling link listed nowhere
run links "$OPEN SNAP"
expect_row links.out 1 8 " ║ONLY                                                                       ║ █"
[ "$(cat target.txt)" = $'keep me\r' ] || fail "links: a link's target was written"
[ -e made-by-a-link.PZF ] && fail "links: a dangling link's target was made"
expect_no_temporary_files links

finish
