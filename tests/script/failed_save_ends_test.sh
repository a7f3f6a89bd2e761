#!/usr/bin/env bash
# A run whose last save failed never ends as if it had kept what was typed: whichever way it ends
# (N at the console's error box in any screen, the exit menu's quit, Ctrl+C, a hang-up, the close
# button, the end or the restart chosen on the disk-error screen), it ends with status 74 and a
# line on standard error that names the file and the cause. A puzzle file that then cannot be
# closed is told on every way out, the restarts included. An error box shown while the run ends
# (a word file that cannot be closed, as on a USB stick pulled out) only tells: its N cannot turn
# that end into another one.
set -u
. "$(dirname "$0")/script_lib.sh"
begin "$1"

# word_file LENGTH WORDS...: records of LENGTH bytes, each word padded with blanks.
word_file() {
    local length=$1
    shift
    local word
    for word in "$@"; do printf "%-${length}s" "$word"; done
}

START='"x" ENTER "class" ENTER "Biology" TAB UNTIL "**Start new puzzle**" ENTER F1 "CAT" ENTER "pet" ENTER'
# The spell checker opens both word files and leaves them open.
SPELL='F3 "n" F2 TAB ESC'
# From here on every write and every close fails, as on a device that is gone.
DEVICE_GONE='FAULT CLOSE 57 1 FAULT WRITE 57 1'
# The write test of the older files' listing fails: the disk-error screen comes over the editor.
DISK_ERROR='FAULT OPEN 53 1 CTRL+F5 SPACE'
BOX='UNTIL "Continue?"'
# The box that tells of a puzzle file that could not be closed.
CLOSE_TOLD='UNTIL "Could not close CLASS.PZF:"'
# Every box shown as the run ends (the word files' closes) answered with N.
LATE_NS='"n" "n" "n"'

UNSAVED="lettermaze: the entries typed since the last save could not be kept in CLASS.PZF (Device I/O error)."
NOT_CLOSED="lettermaze: CLASS.PZF could not be closed (Device I/O error): what was saved in it may not all have been kept."

# name | keys after START | driver options | status | standard error | DOG in the file (1) or not (0)
CASES=(
    "exit_menu_box_no|$SPELL \"DOG\" ENTER \"barks\" ENTER $DEVICE_GONE ESC \"n\" ENTER \"n\"||74|$UNSAVED|0"
    "interrupt|$SPELL \"DOG\" ENTER $DEVICE_GONE INTERRUPT SPACE $LATE_NS||74|$UNSAVED|0"
    "hangup|$SPELL \"DOG\" ENTER $DEVICE_GONE HANGUP||74|$UNSAVED|0"
    "close_button_left|$SPELL \"DOG\" ENTER $DEVICE_GONE CLOSE SPACE \"y\" $LATE_NS||74|$NOT_CLOSED|0"
    "exit_menu_quit_close_fails|\"DOG\" ENTER FAULT CLOSE 57 1 ESC \"3\" SPACE||74|$NOT_CLOSED|1"
    "exit_menu_quit_after_spell|$SPELL \"DOG\" ENTER FAULT CLOSE 57 1 ESC \"y\" \"y\" \"3\" SPACE $LATE_NS||74|$NOT_CLOSED|1"
    "disk_error_end|\"DOG\" FAULT CLOSE 57 1 $DISK_ERROR \"4\" SPACE SPACE||74|$NOT_CLOSED|1"
    "disk_error_listing_end|\"DOG\" FAULT CLOSE 57 1 $DISK_ERROR \"2\" SPACE SPACE||74|$NOT_CLOSED|1"
    # A close that fails after a failed save (told, and the entries left with Y) is told all the
    # same: in its own box before a restart, which later ends the run as usual; by the status and
    # the line when the run ends.
    "exit_menu_new_file_after_failed_save|\"DOG\" ENTER $DEVICE_GONE ESC \"1\" SPACE \"y\" $CLOSE_TOLD SPACE \"x\" ESC||0||0"
    "disk_error_restart_after_failed_save|\"DOG\" ENTER $DEVICE_GONE $DISK_ERROR \"3\" \"y\" $CLOSE_TOLD SPACE \"x\" ESC||0||0"
    "exit_menu_quit_after_failed_save|\"DOG\" ENTER $DEVICE_GONE ESC \"3\" SPACE \"y\"||74|$NOT_CLOSED|0"
    "disk_error_end_after_failed_save|\"DOG\" ENTER $DEVICE_GONE $DISK_ERROR \"4\" \"y\" SPACE||74|$NOT_CLOSED|0"
    "disk_error_listing_end_after_failed_save|\"DOG\" ENTER $DEVICE_GONE $DISK_ERROR \"2\" \"y\" SPACE||74|$NOT_CLOSED|0"
    "editor_box_no|\"DOG\" FAULT WRITE 57 1 F6 TAB $BOX \"n\" SPACE|--printer $work/no/such/folder|74|$UNSAVED|0"
    "spell_checker_box_no|\"DOG\" F2 TAB FAULT READ 57 1 FAULT WRITE 57 1 \"CAT\" TAB $BOX \"n\" SPACE||74|$UNSAVED|0"
    "maker_box_no|\"DOG\" F5 F3 UNTIL \"Send to...\" FAULT WRITE 57 1 \"1\" TAB $BOX \"n\" SPACE|--printer $work/no/such/folder|74|$UNSAVED|0"
    "options_interrupt|\"DOG\" F5 FAULT WRITE 57 1 INTERRUPT SPACE||74|$UNSAVED|0"
    "grid_map_editor_interrupt|\"DOG\" F5 F4 FAULT WRITE 57 1 INTERRUPT SPACE||74|$UNSAVED|0"
)

for case in "${CASES[@]}"; do
    IFS='|' read -r name keys options want_status want_error want_dog <<<"$case"
    fresh "$name"
    word_file 10 6 CASTLE CAT CATCH DOG HOUSE MAT SAT STREET STRING STRONG ZEBRA >WORDS10.DAT
    word_file 20 CATASTROPHES STRENGTHENING >WORDS20.DAT
    # shellcheck disable=SC2086 # the options are words
    run "$name" "$START $keys" $options
    [ "$(status_of "$name")" = "$want_status" ] || fail "$name ended with status $(status_of "$name"), not $want_status"
    [ "$(errors_of "$name")" = "$want_error" ] || fail "$name: standard error holds [$(errors_of "$name")]"
    [ -s "$work/$name.out" ] && fail "$name: the run did not end where expected (it waited for a key)"
    dog=0
    grep -qs DOG CLASS.PZF && dog=1
    [ "$dog" = "$want_dog" ] || fail "$name: DOG in CLASS.PZF is $dog, not $want_dog"
done

# A box shown as the run ends says that it ends, and asks nothing.
fresh late_box
word_file 10 6 CAT DOG >WORDS10.DAT
word_file 20 CATASTROPHES >WORDS20.DAT
run late_box "$START $SPELL \"DOG\" ENTER $DEVICE_GONE INTERRUPT SPACE SNAP"
grep -qF "Error 57: Device I/O error" "$work/late_box.out" || fail "late_box: the failed close was not shown"
grep -qF "The program ends.  Press any key." "$work/late_box.out" || fail "late_box: the box does not say that the program ends"
grep -qF "Continue?" "$work/late_box.out" && fail "late_box: the box asks whether to go on as the program ends"

finish
