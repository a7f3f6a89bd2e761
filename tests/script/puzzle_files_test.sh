#!/usr/bin/env bash
# Whole-program runs of the puzzle-file screens: the first run that goes straight to the new-file
# dialog and creates the exact new file, the dialog's two refusals, the file chooser's sorted
# columns, the disk-error screen and its answers, a new puzzle that grows the file by one
# puzzle, the name entry's F1 and F2, the import of an older file, and copies stored with an
# exponent. Every run starts in a fresh
# directory and must leave no temporary file behind.
set -u
. "$(dirname "$0")/script_lib.sh"
begin "$1"

# The title and welcome screens.
OPEN='"x" ENTER'

# No temporary file of the listing in the current directory (QZXJJXZQ.KXQ may be a test's own
# directory, which is left alone).
expect_no_temporary_files() {
    [ -e FILENAME.XQZ ] && fail "$1: FILENAME.XQZ left behind"
    [ -f QZXJJXZQ.KXQ ] && fail "$1: QZXJJXZQ.KXQ left behind"
    return 0
}
expect_entries() {  # RUN ENTRY... : exactly these entries in the current directory
    local got want
    got=$(ls -A | sort | tr '\n' ' ')
    want=$(printf '%s\n' "${@:2}" | sort | tr '\n' ' ')
    [ "$got" = "$want" ] || fail "$1: directory holds [$got], not [$want]"
}
# new_file COURSE: the 3,496 bytes of a new puzzle file: no puzzles, the course, the default
# settings, six zero bytes, then 45 blank records.
new_file() {
    printf '\0\0%-18s%s\0\0\0\0\0\0' "$1" "   10MODE1   NO   NO3 603   NOPRINT    1 SLOW   NO"
    printf '%*s' $((45 * 76)) ''
}
size_of() { stat -c %s "$1"; }

# ---- the first run in an empty directory: straight to the new-file dialog, the exact file ----
fresh first
run first "$OPEN SNAP \"ab-1\" DOWN \"Math 7\" SNAP TAB UNTIL \"**Start new puzzle**\" SNAP"
[ "$(status_of first)" = 0 ] || fail "first run status $(status_of first)"
expect_rows first.out 1 1 <<'EOF'
                               OPENING NEW FILE.
               You may NOT use any of the file names listed below.
       File name          Use no spaces or punctuation marks.
     Course name                     (Course name is optional)
                 Press [TAB] when finished or [ESC] to cancel.
EOF
expect_row first.out 1 8 ""  # no chooser below the dialog
[ "$(snap_header first.out 1)" = "--- screen 25x80 page 0 cursor 3,18 on ---" ] ||
    fail "the dialog does not start on the file name: $(snap_header first.out 1)"
expect_row first.out 2 3 "       File name AB-1     Use no spaces or punctuation marks."
expect_row first.out 2 4 "     Course name Math 7              (Course name is optional)"
expect_row first.out 3 1 "        AB-1               Math 7                               Page 1 of 4"
expect_entries first AB-1.PZF
[ "$(size_of AB-1.PZF)" -eq 3496 ] || fail "new file of $(size_of AB-1.PZF) bytes"
cmp -s AB-1.PZF <(new_file "Math 7") || fail "the new file's bytes differ from a new puzzle file"
expect_no_temporary_files first

# ---- both refusals of the dialog, opened with TAB from the chooser; ESC goes back to it ----
fresh refusals
new_file "" >ABC.PZF
run refusals "$OPEN TAB \" abc\" TAB SNAP SPACE \"A B \" TAB SNAP SPACE SNAP ESC SNAP"
expect_row refusals.out 1 3 "     ║             The filename, ABC, is already being used.            ║ █"
expect_row refusals.out 2 3 "     ║     The filename, A B, contains a puntuation mark or space.      ║ █"
expect_row refusals.out 3 1 "                               OPENING NEW FILE."
expect_row refusals.out 3 3 "       File name A B      Use no spaces or punctuation marks."
expect_row refusals.out 4 2 "     ║        Use arrow keys to choose file, then press [ENTER].         ║ █"
expect_row refusals.out 4 8 " ║ABC                                                                        ║ █"
expect_entries refusals ABC.PZF
cmp -s ABC.PZF <(new_file "") || fail "the listed file was changed"
expect_no_temporary_files refusals

# ---- several files, sorted byte by byte into columns of 16; the chosen one is opened ----
fresh chooser
for name in ZETA alpha B12 _LAST -DASH 9NINE MIKE C D E F G H I J K L M; do new_file "" >"$name.PZF"; done
new_file "" >notes.txt
new_file "" >TOOLONGNM.PZF
new_file "" >"A B.PZF"
mkdir FOLDER.PZF
run chooser "$OPEN SNAP RIGHT DOWN ENTER UNTIL \"**Start new puzzle**\" SNAP"
expect_rows chooser.out 1 7 <<'EOF'
 ╔═══════════════════════════════════════════════════════════════════════════╗ ▄
 ║-DASH    ZETA                                                              ║ █
 ║9NINE    _LAST                                                             ║ █
 ║ALPHA                                                                      ║ █
 ║B12                                                                        ║ █
 ║C                                                                          ║ █
 ║D                                                                          ║ █
 ║E                                                                          ║ █
 ║F                                                                          ║ █
 ║G                                                                          ║ █
 ║H                                                                          ║ █
 ║I                                                                          ║ █
 ║J                                                                          ║ █
 ║K                                                                          ║ █
 ║L                                                                          ║ █
 ║M                                                                          ║ █
 ║MIKE                                                                       ║ █
 ╚═══════════════════════════════════════════════════════════════════════════╝ █
EOF
# Right from entry 0 goes to entry 16 (ZETA), Down to entry 17 (_LAST), which ENTER opens.
expect_row chooser.out 2 1 "        _LAST                                                   Page 1 of 4"
expect_no_temporary_files chooser

# ---- the disk-error screen: the write test's file cannot be made, from the first try on ----
fresh diskerror
run disk_end "FAULT OPEN 75 1 $OPEN SNAP \"9\" ESC \"1\" SNAP \"2\" SNAP SPACE" --log "$work/disk_end.log"
[ "$(status_of disk_end)" = 0 ] || fail "answer 2 ended with status $(status_of disk_end)"
[ "$(snap_header disk_end.out 1)" = "--- screen 25x80 page 2 cursor 23,1 off ---" ] ||
    fail "the disk-error screen is not on page 2: $(snap_header disk_end.out 1)"
expect_rows disk_end.out 1 2 <<'EOF'
                         ╔════════════════════════════╗
                         ║        DISK ERROR          ║
                         ║      Possible causes       ║
                         ║  1. No such disk drive ()  ║
EOF
expect_rows disk_end.out 1 18 <<'EOF'
        ╔══════════════════════════════════════════════════════════╗
        ║  1. Problem is fixed, resume disk access.                ║
        ║  2. Problem unknown or insurmountable, end disk access.  ║
        ║  3. Problem unknown or insurmountable, restart program.  ║
        ║  4. Problem unknown or insurmountable, quit program.     ║
        ╚══════════════════════════════════════════════════════════╝
EOF
# 9 and ESC do nothing; 1 tries the write test again, which fails again: a second screen.
expect_row disk_end.out 2 3 "                         ║        DISK ERROR          ║"
[ "$(grep -c '^tone 1500 1$' "$work/disk_end.log")" -eq 6 ] || fail "not two screens of three alerts each"
# 2 ends the program: the end-of-run prompt on page 0, a key, status 0.
[ "$(snap_header disk_end.out 3 | cut -d' ' -f4-5)" = "page 0" ] || fail "answer 2 left page 2 shown"
expect_row disk_end.out 3 25 "Press any key to continue"
grep -q '^end 0$' "$work/disk_end.log" || fail "answer 2 did not end the run"
grep -q '^shell' "$work/disk_end.log" && fail "the directory command ran after a failed write test"
run disk_restart "FAULT OPEN 75 1 $OPEN \"3\" UNTIL \"By Noel Varden\" SNAP $OPEN \"4\" SPACE" --log "$work/disk_restart.log"
[ "$(status_of disk_restart)" = 0 ] || fail "answer 4 ended with status $(status_of disk_restart)"
grep -q 'By Noel Varden' "$work/disk_restart.out" || fail "answer 3 did not restart at the title"
[ "$(grep -c '^tone 1500 1$' "$work/disk_restart.log")" -eq 6 ] || fail "the restarted run did not fail again"
grep -q '^end 0$' "$work/disk_restart.log" || fail "answer 4 did not end the run"
[ -z "$(ls -A)" ] || fail "diskerror: the failed runs left [$(ls -A)] behind"

# ---- a new puzzle: its name is required, and the file grows by one puzzle of 60 records ----
fresh newpuzzle
new_file "Biology" >CLASS.PZF
run newpuzzle "$OPEN ENTER UNTIL \"**Start new puzzle**\" ENTER F3 F1 SNAP F2 F3 \"Animals\" F1 SNAP"
expect_row newpuzzle.out 1 22 "║            NOT VALID NAME               (You must enter a name)              ║"
expect_row newpuzzle.out 2 1 "        CLASS              Biology             Animals          Page 1 of 4"
expect_row newpuzzle.out 2 3 "║       Hidden words    │ Clue (If no clue is typed then hidden word is used.) ║"
[ "$(size_of CLASS.PZF)" -eq $((3496 + 4560)) ] || fail "the file has $(size_of CLASS.PZF) bytes, not 8056"
[ "$(record_hex 1 | cut -c1-4)" = "0100" ] || fail "the puzzle count is not 1"
[ "$(record_hex 32 | cut -c1-36)" = "$(text_hex 'Animals           ')" ] ||
    fail "record 32 does not name the puzzle: $(record_hex 32)"
[ "$(dd if=CLASS.PZF bs=76 skip=46 2>/dev/null | tr -d ' ' | wc -c)" -eq 0 ] || fail "the new word records are not blank"
expect_no_temporary_files newpuzzle

# ---- the name entry: F1 writes the name to the file, F2 keeps it for this run only ----
fresh names
cp "$work/newpuzzle/CLASS.PZF" .
OPEN_PUZZLE="$OPEN ENTER UNTIL \"**Start new puzzle**\" ENTER"
run names_f1 "$OPEN_PUZZLE F7 SNAP F3 \"Math\" F1 F8 F3 \"Owls\" F1 SNAP ESC \"3\""
expect_rows names_f1.out 1 21 <<'EOF'
║                                      F1 = Permanent change, write to disk.   ║
║          Biology                     F2 = Use this time only.                ║
║        Enter new course name.        F3 = Clear current name.                ║
║                                     ESC = Quit, make no change.              ║
EOF
expect_row names_f1.out 2 1 "        CLASS               Math                Owls            Page 1 of 4"
[ "$(record_hex 1 | cut -c1-40)" = "0100$(text_hex 'Math              ')" ] ||
    fail "F1 did not write the course name: $(record_hex 1)"
[ "$(record_hex 32 | cut -c1-36)" = "$(text_hex 'Owls              ')" ] ||
    fail "F1 did not write the puzzle name: $(record_hex 32)"
cp CLASS.PZF before.bin
run names_f2 "$OPEN_PUZZLE F7 F3 \"Chemistry\" F2 F8 F3 \"Frogs\" F2 SNAP ESC \"3\""
expect_row names_f2.out 1 1 "        CLASS             Chemistry             Frogs           Page 1 of 4"
cmp -s CLASS.PZF before.bin || fail "F2 changed the file"
rm -f before.bin
expect_no_temporary_files names

# ---- an older file imported into the current puzzle ----
fresh import
new_file "" >CLASS.PZF
old_record() { printf '%-17s' "$1"; }
{
    old_record "a furry pet"; old_record "CAT"
    old_record "DOG"; old_record ""
    old_record "bird of night"; old_record "OWL"
    for _ in $(seq 7 84); do old_record ""; done
} >FIRST.OPF
printf 'x' >second.opf
cp FIRST.OPF first.bin
run import "$OPEN ENTER UNTIL \"**Start new puzzle**\" ENTER F1 \"TYPED\" CTRL+F5 SNAP ENTER SNAP ESC \"3\""
expect_rows import.out 1 3 <<'EOF'
║        Old Files.     │                                                      ║
╟──┬────────────────────┼──────────────────────────────────────────────────────╢
║ 1│FIRST               │                                                      ║
║ 2│SECOND              │                                                      ║
║ 3│                    │                                                      ║
EOF
expect_row import.out 1 24 "║                            Press ESC to quit.                                ║"
expect_rows import.out 2 5 <<'EOF'
║ 1│CAT                 │a furry pet                                           ║
║ 2│DOG                 │                                                      ║
║ 3│OWL                 │bird of night                                         ║
║ 4│                    │                                                      ║
EOF
cmp -s FIRST.OPF first.bin || fail "the older file was changed"
rm -f first.bin
# Leaving the puzzle writes the imported entries, 17 characters each, blank-padded.
[ "$(record_hex 47)" = "$(text_hex "$(printf '%-20s%-54s  ' CAT 'a furry pet')")" ] ||
    fail "line 1 was not saved: $(record_hex 47)"
[ "$(record_hex 48)" = "$(text_hex "$(printf '%-76s' DOG)")" ] || fail "line 2 was not saved"
expect_entries import CLASS.PZF FIRST.OPF second.opf
expect_no_temporary_files import

# ---- a copies setting written with an exponent: read within what the options menu allows, with
# no error on opening, in the menu, in the send-to box or when the pages go out ----
for stored in 1E555 9E999 1D999; do
    fresh "copies_$stored"
    new_file "Art" | sed "s/PRINT    1/PRINT$stored/" >CLASS.PZF
    mkdir pages
    run "copies_$stored" "$OPEN ENTER UNTIL \"**Start new puzzle**\" ENTER F1 \"CAT\" ENTER \"a pet\" F5 SNAP
        F3 UNTIL \"Send to...\" SNAP TAB SNAP ESC \"3\"" --printer pages
    out="copies_$stored.out"
    [ "$(status_of "copies_$stored")" = 0 ] || fail "$stored: status $(status_of "copies_$stored")"
    grep -q "Overflow\|Could not open" "$work/$out" && fail "$stored: opening or printing reported an error"
    expect_row "$out" 1 24 "║   NO Student answer sheet.│   99 Number of copies.  │UPPER Puzzle case.      ║"
    snap_row "$out" 2 17 | grep -q "║   1. PRINTER   99  ║" ||
        fail "$stored: the send-to box does not show 99 copies inside its border: $(snap_row "$out" 2 17)"
    expect_row "$out" 3 5 "║ 1│CAT                 │a pet                                                 ║"
    [ "$(ls pages | wc -l)" -ge 99 ] || fail "$stored: $(ls pages | wc -l) pages printed for 99 copies"
    [ "$(dd if=CLASS.PZF bs=1 skip=55 count=5 2>/dev/null)" = "   99" ] || fail "$stored: the copies were not saved as 99"
done

# ---- a hostile folder: links and pipes under the scratch names, a device name, and two files
# whose names differ only in case; nothing hangs, nothing is written through a link ----
fresh hostile
new_file "Art" >A.PZF
new_file "Upper" >Notes.pzf
new_file "Lower" >notes.PZF
new_file "" >CON.PZF
ln -s A.PZF QZXJJXZQ.KXQ
mkfifo FILENAME.XQZ
run hostile "$OPEN UNTIL \"Press [TAB] to start new file\" SNAP DOWN ENTER UNTIL \"**Start new puzzle**\" SNAP"
[ "$(status_of hostile)" = 0 ] || fail "hostile folder run status $(status_of hostile)"
expect_rows hostile.out 1 8 <<'EOF'
 ║A                                                                          ║ █
 ║NOTES                                                                      ║ █
 ║                                                                           ║ █
EOF
# NOTES opens the first of the two files in byte order ("Notes.pzf"), no new empty file.
snap_row hostile.out 2 1 | grep -q "NOTES  *Upper" || fail "NOTES did not open Notes.pzf: $(snap_row hostile.out 2 1)"
cmp -s A.PZF <(new_file "Art") || fail "A.PZF was changed through a link"
expect_entries hostile A.PZF CON.PZF Notes.pzf notes.PZF
expect_no_temporary_files hostile

# The new-file dialog refuses a device name with a line of its own.
run device "$OPEN UNTIL \"Press [TAB] to start new file\" TAB \"con\" TAB SNAP"
expect_row device.out 1 3 "     ║           The filename, CON, is the name of a device.            ║ █"
expect_entries device A.PZF CON.PZF Notes.pzf notes.PZF

finish
