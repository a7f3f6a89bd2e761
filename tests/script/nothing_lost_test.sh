#!/usr/bin/env bash
# Every way out saves what was typed: Ctrl+C, a terminal that hangs up and the window's close
# button go through the program's own quit, which saves the entries (the field being edited
# included) and ends with the status of the request; N at the console's error box does the same,
# ESC there goes on.
set -u
. "$(dirname "$0")/script_lib.sh"
begin "$1"

START='"x" ENTER "class" ENTER "Biology" TAB UNTIL "**Start new puzzle**" ENTER F1'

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
