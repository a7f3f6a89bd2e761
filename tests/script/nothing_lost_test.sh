#!/usr/bin/env bash
# Every way out saves what was typed: Ctrl+C, a terminal that hangs up and the window's close
# button go through the program's own quit, which saves the entries (the field being edited
# included) and ends with the status of the request; N at the console's error box does the same,
# ESC there goes on.
set -u
. "$(dirname "$0")/script_lib.sh"
begin "$1"

START='"x" ENTER "class" ENTER "Biology" TAB UNTIL "**Start new puzzle**" ENTER F1'

# shows FILE K TEXT: the K-th snapshot of FILE shows TEXT somewhere.
shows() {
    awk -v k="$2" '/^--- screen/ {s++; next} s==k' "$work/$1" | grep -qF -- "$3" || fail "$1 snapshot $2 does not show [$3]"
}

# expect_record N HIDDEN CLUE: the word record holds both, blank-padded.
expect_record() {
    local want
    want=$(text_hex "$(printf '%-20s%-54s' "$2" "$3")")
    [ "$(record_hex "$1" 0 74)" = "$want" ] || fail "$4: record $1 is $(record_hex "$1" 0 74), not $want"
}

# ---- the ways out from outside: nothing saved before, all of it in the file after ----
for way in INTERRUPT:130 HANGUP:129 CLOSE:0; do
    request=${way%%:*}
    fresh "$request"
    run "$request" "$START \"CAT\" ENTER \"a pet\" ENTER \"DO\" $request"
    [ "$(status_of "$request")" = "${way##*:}" ] || fail "$request ended with status $(status_of "$request")"
    expect_record 47 "CAT" "a pet" "$request"
    expect_record 48 "DO" "" "$request"
done

# A request while another screen is up (the options menu) saves the entries stored before it.
fresh options
run options "$START \"OWL\" ENTER \"hoots\" F5 CLOSE"
[ "$(status_of options)" = 0 ] || fail "a close in the options menu ended with status $(status_of options)"
expect_record 47 "OWL" "hoots" "options"

# A request in the puzzle chooser of F4 saves the entries into their own puzzle, not the one the
# chooser shows.
fresh chooser
run chooser "$START \"ANT\" F4 DOWN CLOSE"
expect_record 47 "ANT" "" "chooser"
[ "$(dd if=CLASS.PZF bs=76 skip=106 count=1 2>/dev/null | wc -c)" = 0 ] || fail "the chooser's second entry was written"

# A request while a screen is open over the field being typed (help, the spell-check menu, its
# message that the word files are missing) saves that field too.
for screen in 'F1' 'F2' 'F2 "1"'; do
    for way in INTERRUPT HANGUP CLOSE; do
        name="over_$(printf '%s' "$screen" | tr -dc 'A-Z0-9')_$way"
        fresh "$name"
        run "$name" "$START \"CAT\" ENTER \"a pet\" ENTER \"DOG\" $screen $way"
        expect_record 47 "CAT" "a pet" "$name"
        expect_record 48 "DOG" "" "$name"
    done
done

# ---- a file with two puzzles: ANT, lines 2 to 9 and ZEBRA on line 20 in puzzle 1; BEE and other
# words on lines 2 to 9 in puzzle 2 ----
FIRST_WORDS=(ANT APE ASP AUK ELK EMU GNU HEN YAK)
SECOND_WORDS=(BEE BAT BOA BUG COD COW DOE EWE FOX)
typed_lines() { local keys="" word; for word in "$@"; do keys="$keys \"$word\" DOWN"; done; printf '%s' "$keys"; }
fresh two_puzzles
run two_puzzles "$START $(typed_lines "${FIRST_WORDS[@]}") DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN \"ZEBRA\"
    F4 DOWN ENTER F1 $(typed_lines "${SECOND_WORDS[@]}") ESC \"3\""
expect_record 66 "ZEBRA" "" "two puzzles"
expect_record 107 "BEE" "" "two puzzles"
for line in 2 3 4 5 6 7 8 9; do
    expect_record $((46 + line)) "${FIRST_WORDS[line - 1]}" "" "two puzzles"
    expect_record $((106 + line)) "${SECOND_WORDS[line - 1]}" "" "two puzzles"
done
cp CLASS.PZF "$work/two.pzf"
# The title, the welcome screen, the file, puzzle 1.
OPEN_FIRST='"x" ENTER UNTIL "CLASS" ENTER UNTIL "**Start new puzzle**" ENTER'

# A save that fails before F4 loads another puzzle: the exit menu's question, and N stays on the
# puzzle with what was typed, which the next save keeps; Y leaves it and loads the other puzzle.
fresh f4_stay
cp "$work/two.pzf" CLASS.PZF
run f4_stay "$OPEN_FIRST \"EEL\" ENTER \"slimy\" FAULT WRITE 61 1 F4 DOWN ENTER SNAP SPACE SNAP \"n\" SNAP FAULT OFF ESC \"3\""
grep -q "The entries could not be saved to CLASS.PZF:" "$work/f4_stay.out" || fail "f4_stay: the failed save was not told"
shows f4_stay.out 2 "║    Typed changes to this puzzle are not all saved in CLASS.PZF.    ║"
shows f4_stay.out 2 "║         Leave without saving them?   Y = leave,   N = back         ║"
expect_row f4_stay.out 3 1 "        CLASS              Biology          Puzzle no. 1        Page 1 of 4"
expect_row f4_stay.out 3 5 "║ 1│EEL                 │slimy                                                 ║"
expect_record 47 "EEL" "slimy" "f4_stay"
expect_record 107 "BEE" "" "f4_stay"

fresh f4_leave
cp "$work/two.pzf" CLASS.PZF
run f4_leave "$OPEN_FIRST \"EEL\" FAULT WRITE 61 1 F4 DOWN ENTER SPACE FAULT OFF \"y\" SNAP ESC \"3\""
expect_row f4_leave.out 1 5 "║ 1│BEE                 │                                                      ║"
expect_record 47 "ANT" "" "f4_leave"
expect_record 107 "BEE" "" "f4_leave"

# A request to end at that question saves the entries into their own puzzle, not the chosen one.
fresh f4_quit
cp "$work/two.pzf" CLASS.PZF
run f4_quit "$OPEN_FIRST \"EEL\" FAULT WRITE 61 1 F4 DOWN ENTER SPACE FAULT OFF CLOSE"
expect_record 47 "EEL" "" "f4_quit"
expect_record 107 "BEE" "" "f4_quit"

# A puzzle that cannot be read whole (the 10th read on fails) is not loaded: the entries in
# memory stay those of the puzzle they belong to, and the file's puzzle is never written over
# with part of it. Y reads it again; N stays on the puzzle being edited.
fresh half_read
cp "$work/two.pzf" CLASS.PZF
run half_read "$OPEN_FIRST \"EEL\" F4 DOWN FAULT READ 57 10 ENTER SNAP SPACE SNAP \"y\" SPACE \"n\" SNAP ESC \"3\""
shows half_read.out 1 "║            The puzzle could not be read from CLASS.PZF:            ║"
shows half_read.out 1 "║                         Device I/O error.                          ║"
shows half_read.out 1 "║  None of it was loaded; the puzzle in the file is left as it is.   ║"
expect_row half_read.out 2 21 "║          The puzzle could not be read whole, so it was not loaded.           ║"
expect_row half_read.out 2 23 "║        Read it again?   Y = read again,   N = back to the puzzle             ║"
expect_row half_read.out 3 1 "        CLASS              Biology          Puzzle no. 1        Page 1 of 4"
expect_row half_read.out 3 5 "║ 1│EEL                 │                                                      ║"
expect_record 47 "EEL" "" "half_read"
expect_record 66 "ZEBRA" "" "half_read"
expect_record 107 "BEE" "" "half_read"
expect_record 126 "" "" "half_read"
# Lines 2 to 9 of the other puzzle were read before the failure: none of them reached the entries
# on the screen or, by the save at the end, puzzle 1 in the file.
for line in 2 3 4 5 6 7 8 9; do
    expect_row half_read.out 3 $((4 + line)) "$(printf '║%2d│%-20s│%54s║' "$line" "${FIRST_WORDS[line - 1]}" '')"
    expect_record $((46 + line)) "${FIRST_WORDS[line - 1]}" "" "half_read"
    expect_record $((106 + line)) "${SECOND_WORDS[line - 1]}" "" "half_read"
done

fresh read_again
cp "$work/two.pzf" CLASS.PZF
run read_again "$OPEN_FIRST \"EEL\" F4 DOWN FAULT READ 57 10 ENTER SPACE FAULT OFF \"y\" SNAP \"FLY\" ESC \"3\""
expect_row read_again.out 1 5 "║ 1│BEE                 │                                                      ║"
expect_record 47 "EEL" "" "read_again"
expect_record 107 "FLY" "" "read_again"

# At the start the same: N goes back to the puzzle chooser.
fresh start_read
cp "$work/two.pzf" CLASS.PZF
run start_read "\"x\" ENTER UNTIL \"CLASS\" ENTER UNTIL \"**Start new puzzle**\" FAULT READ 57 10 ENTER SPACE SNAP \"n\" FAULT OFF SNAP ENTER SNAP ESC \"3\""
expect_row start_read.out 1 23 "║        Read it again?   Y = read again,   N = choose another puzzle          ║"
snap_row start_read.out 2 5 | grep -q "Puzzle no. 1" || fail "start_read: N did not go back to the puzzle chooser"
expect_row start_read.out 3 5 "║ 1│ANT                 │                                                      ║"
expect_record 66 "ZEBRA" "" "start_read"

# A read that fails once is tried again at once: the puzzle loads whole, and nothing is told.
fresh passing_fault
cp "$work/two.pzf" CLASS.PZF
run passing_fault "$OPEN_FIRST \"EEL\" F4 DOWN FAULT READ 57 5 ONCE ENTER SNAP ESC \"3\""
grep -q "could not be read" "$work/passing_fault.out" && fail "passing_fault: a read that went through on the second try was told"
for line in 1 2 3 4 5 6 7 8 9; do
    expect_row passing_fault.out 1 $((4 + line)) "$(printf '║%2d│%-20s│%54s║' "$line" "${SECOND_WORDS[line - 1]}" '')"
done
expect_record 47 "EEL" "" "passing_fault"

# After a first load that could not be read, N brings the chooser back over a message area holding
# only its own two lines, as after F4.
fresh chooser_again
cp "$work/two.pzf" CLASS.PZF
run chooser_again "\"x\" UNTIL \"ENTER to start.\" ENTER UNTIL \"Use arrow keys\" ENTER UNTIL \"CHOOSE PUZZLE\" FAULT READ 57 1 ENTER UNTIL \"Press any key.\" \"k\" UNTIL \"Read it again?\" \"N\" WAIT 1 SNAP"
expect_rows chooser_again.out 1 20 <<'EOF'
╠══╧════════════════════╧══════════════════════════════════════════════════════╣
║                                                                              ║
║                            --> CHOOSE PUZZLE <--                             ║
║             Use arrow keys and PAGE UP/PAGE DOWN, then press ENTER.          ║
║                                                                              ║
╚══════════════════════════════════════════════════════════════════════════════╝
EOF

# An older file imported over entries that could not be saved: the same question; N keeps them.
fresh import_stay
cp "$work/two.pzf" CLASS.PZF
{ printf '%-17s' "a furry pet" "CAT"; printf '%*s' $((166 * 17)) ''; } >FIRST.OPF
run import_stay "$OPEN_FIRST \"EEL\" FAULT WRITE 61 1 CTRL+F5 SPACE ENTER SNAP \"n\" FAULT OFF SNAP ESC \"3\""
shows import_stay.out 1 "║    Typed changes to this puzzle are not all saved in CLASS.PZF.    ║"
shows import_stay.out 1 "║         Leave without saving them?   Y = leave,   N = back         ║"
expect_row import_stay.out 2 5 "║ 1│EEL                 │                                                      ║"
expect_record 47 "EEL" "" "import_stay"

# The disk-error screen over the editor (the listing of older files, CTRL+F5): a restart or an end
# chosen there saves the entries first; when that fails, the same question, and N asks again.
fresh disk_restart
cp "$work/two.pzf" CLASS.PZF
run disk_restart "$OPEN_FIRST \"EEL\" FAULT WRITE 61 1 FAULT OPEN 53 1 CTRL+F5 SPACE \"3\" SNAP \"n\" SNAP FAULT OFF \"3\" UNTIL \"By Noel Varden\""
shows disk_restart.out 1 "║    Typed changes to this puzzle are not all saved in CLASS.PZF.    ║"
shows disk_restart.out 1 "║         Leave without saving them?   Y = leave,   N = back         ║"
shows disk_restart.out 2 "3. Problem unknown or insurmountable, restart program."
grep -q "By Noel Varden" "$work/disk_restart.out" || fail "disk_restart: answer 3 did not restart"
expect_record 47 "EEL" "" "disk_restart"

fresh disk_quit
cp "$work/two.pzf" CLASS.PZF
run disk_quit "$OPEN_FIRST \"EEL\" FAULT WRITE 61 1 FAULT OPEN 53 1 CTRL+F5 SPACE \"4\" \"y\" SNAP SPACE"
expect_row disk_quit.out 1 25 "Press any key to continue"
[ "$(status_of disk_quit)" = 0 ] || fail "disk_quit ended with status $(status_of disk_quit)"
expect_record 47 "ANT" "" "disk_quit"

# ---- a request to end that cannot save says so, naming the file, and never that nothing is lost;
# the run ends with status 74, and says so again on standard error once the screen is gone ----
UNSAVED_NOTE="lettermaze: the entries typed since the last save could not be kept in CLASS.PZF (Disk full)."
fresh end_unsaved
run end_unsaved "$START \"CAT\" FAULT WRITE 61 1 INTERRUPT SNAP SPACE"
[ "$(status_of end_unsaved)" = 74 ] || fail "end_unsaved ended with status $(status_of end_unsaved)"
shows end_unsaved.out 1 "║            The entries could not be saved to CLASS.PZF:            ║"
shows end_unsaved.out 1 "║                             Disk full.                             ║"
shows end_unsaved.out 1 "║    The program ends now: the entries typed since the last save     ║"
shows end_unsaved.out 1 "║                  could not be kept in CLASS.PZF.                   ║"
grep -q "Nothing you typed is lost" "$work/end_unsaved.out" && fail "end_unsaved: the program said that nothing is lost"
[ "$(errors_of end_unsaved)" = "$UNSAVED_NOTE" ] || fail "end_unsaved: standard error holds [$(errors_of end_unsaved)]"

# Nobody answers a hang-up, and nobody is left to answer once one comes after Ctrl+C: the box
# goes by unread, so the status and standard error tell.
for way in HANGUP 'INTERRUPT HANGUP'; do
    name="unsaved_$(printf '%s' "$way" | tr ' ' _)"
    fresh "$name"
    run "$name" "$START \"CAT\" FAULT WRITE 61 1 $way"
    [ "$(status_of "$name")" = 74 ] || fail "$name ended with status $(status_of "$name")"
    [ "$(errors_of "$name")" = "$UNSAVED_NOTE" ] || fail "$name: standard error holds [$(errors_of "$name")]"
done

# A good save ends with the request's own status and nothing on standard error.
fresh hangup_saved
run hangup_saved "$START \"CAT\" HANGUP"
[ "$(status_of hangup_saved)" = 129 ] || fail "hangup_saved ended with status $(status_of hangup_saved)"
[ -z "$(errors_of hangup_saved)" ] || fail "hangup_saved: standard error holds [$(errors_of hangup_saved)]"

# A puzzle file that cannot be closed as the program ends: the box promises no later save.
fresh close_fails
run close_fails "$START \"CAT\" FAULT CLOSE 57 1 INTERRUPT SNAP SPACE"
[ "$(status_of close_fails)" = 74 ] || fail "close_fails ended with status $(status_of close_fails)"
shows close_fails.out 1 "║                     Could not close CLASS.PZF:                     ║"
shows close_fails.out 1 "║                         Device I/O error.                          ║"
shows close_fails.out 1 "║         Everything saved was written to it, but the system         ║"
shows close_fails.out 1 "║                    may not have kept all of it.                    ║"
grep -q "next save" "$work/close_fails.out" && fail "close_fails: a box shown as the program ends promises a next save"
[ "$(errors_of close_fails)" = "lettermaze: CLASS.PZF could not be closed (Device I/O error): what was saved in it may not all have been kept." ] ||
    fail "close_fails: standard error holds [$(errors_of close_fails)]"
expect_record 47 "CAT" "" "close_fails"

# ---- the window's close button after a failed save asks, as the exit menu's quit does: N goes
# back to the field being typed in, as it was, and Y leaves ----
fresh close_back
run close_back "$START \"CAT\" ENTER \"a pet\" ENTER \"DOG\" SNAP FAULT WRITE 61 1 CLOSE SNAP SPACE SNAP \"n\" SNAP FAULT OFF \"S\" ESC \"3\""
[ "$(status_of close_back)" = 0 ] || fail "close_back ended with status $(status_of close_back)"
shows close_back.out 2 "║            The entries could not be saved to CLASS.PZF:            ║"
shows close_back.out 2 "║                             Disk full.                             ║"
shows close_back.out 3 "║    Typed changes to this puzzle are not all saved in CLASS.PZF.    ║"
shows close_back.out 3 "║         Leave without saving them?   Y = leave,   N = back         ║"
[ "$(awk '/^--- screen/ {s++} s==1' "$work/close_back.out")" = "$(awk '/^--- screen/ {s++} s==4' "$work/close_back.out")" ] ||
    fail "close_back: N did not bring the screen back as it was"
expect_record 47 "CAT" "a pet" "close_back"
expect_record 48 "DOGS" "" "close_back"
[ -z "$(errors_of close_back)" ] || fail "close_back: standard error holds [$(errors_of close_back)]"

# The help topics are drawn on the page where the question's box goes: N brings them back as they
# were all the same.
fresh close_back_in_help
run close_back_in_help "$START \"CAT\" F1 SNAP FAULT WRITE 61 1 CLOSE SPACE \"n\" SNAP FAULT OFF ESC ESC \"3\""
[ "$(status_of close_back_in_help)" = 0 ] || fail "close_back_in_help ended with status $(status_of close_back_in_help)"
shows close_back_in_help.out 1 "Choose help topic."
[ "$(awk '/^--- screen/ {s++} s==1' "$work/close_back_in_help.out")" = "$(awk '/^--- screen/ {s++} s==2' "$work/close_back_in_help.out")" ] ||
    fail "close_back_in_help: N did not bring the help topics back as they were"
expect_record 47 "CAT" "" "close_back_in_help"

fresh close_leave
run close_leave "$START \"CAT\" FAULT WRITE 61 1 CLOSE SPACE \"y\""
[ "$(status_of close_leave)" = 0 ] || fail "close_leave ended with status $(status_of close_leave)"
[ -s "$work/close_leave.out" ] && fail "close_leave: the program did not end at Y"
expect_record 47 "" "" "close_leave"

# A hang-up while the question is up: nobody can answer it any more, so the entries stay and the
# hang-up ends the run as a failed save.
fresh close_hangup
run close_hangup "$START \"CAT\" FAULT WRITE 61 1 CLOSE SPACE HANGUP"
[ "$(status_of close_hangup)" = 74 ] || fail "close_hangup ended with status $(status_of close_hangup)"
[ "$(errors_of close_hangup)" = "$UNSAVED_NOTE" ] || fail "close_hangup: standard error holds [$(errors_of close_hangup)]"

# ---- the console's error box: ESC goes on, N ends through the program's own quit ----
fresh dialog_escape
run dialog_escape "$START \"CAT\" ENTER \"a pet\" F6 TAB UNTIL \"Continue?\" ESC SNAP ESC \"3\"" --printer "$work/no/such/folder"
[ "$(status_of dialog_escape)" = 0 ] || fail "ESC at the error box ended the program with status $(status_of dialog_escape)"
snap_row dialog_escape.out 1 5 | grep -q "CAT" || fail "ESC at the error box did not go back to the editor"
expect_record 47 "CAT" "a pet" "dialog_escape"

fresh dialog_no
run dialog_no "$START \"CAT\" ENTER \"a pet\" ENTER \"DOG\" F6 TAB UNTIL \"Continue?\" \"n\"" --printer "$work/no/such/folder"
[ "$(status_of dialog_no)" = 1 ] || fail "N at the error box ended with status $(status_of dialog_no)"
expect_record 47 "CAT" "a pet" "dialog_no"
expect_record 48 "DOG" "" "dialog_no"

finish
