#!/usr/bin/env bash
# The program learns three ways that another program destroyed its window (`xdotool windowclose`),
# and each must do alone: the notice of the destruction coming from the display, a request into
# the window that the display refuses, and the question about the window's size asked once a
# second while nothing is drawn. In each run the other two are kept out of the way by the screen
# that is open and by a library loaded into the program; the program must still end by itself, as
# a hang-up ends it: status 129, nothing on standard error. The library notes that it was at work:
# the program's handler of refusals replaced, or the notice dropped as Xlib took it in (which
# happens however soon or late the program reads its queue, so the note is there in every run).
#   notice:   the title screen (nothing blinks, nothing is drawn: no drawing request to refuse);
#             the display's refusals are let pass, the one the question meets included;
#   refusal:  the new-file dialog, its cursor blinking: the window is drawn every eighth of a
#             second, so the question is never asked; the notice is hidden from the program;
#   question: the title screen (nothing drawn); the notice is hidden from the program.
# Saving what was typed on the way out is the destroyed-window test's business.
set -u
. "$(dirname "$0")/front_test_lib.sh"
. "$(dirname "$0")/window_test_lib.sh"
[ -f "${HIDE_DESTROY_NOTICE:-}" ] || fail "HIDE_DESTROY_NOTICE does not name the library that hides the notice"
[ -f "${IGNORE_REFUSALS:-}" ] || fail "IGNORE_REFUSALS does not name the library that lets refusals pass"

work=$(mktemp -d)
trap end_window_test EXIT

# open_screen SCREEN WAY: from the title screen, SCREEN, checked on the window.
open_screen() {
    expect_screen "title screen ($2)"
    [ "$1" = title ] && return
    key x
    expect_screen "welcome screen ($2)" '"x"'
    key Return
    expect_screen "new-file dialog ($2)" '"x" ENTER'
}

start_xvfb
# way:screen:library:its note
for case in "notice:title:$IGNORE_REFUSALS:refusals let pass" \
    "refusal:new-file-dialog:$HIDE_DESTROY_NOTICE:notice hidden" \
    "question:title:$HIDE_DESTROY_NOTICE:notice hidden"; do
    IFS=: read -r way screen library note <<<"$case"
    mkdir -p "$work/run-$way"
    (
        cd "$work/run-$way" || exit 1
        export LD_PRELOAD=$library PRELOAD_NOTES=$work/notes-$way
        # The library comes before the sanitizers' runtime, which is then told not to mind.
        export ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
        exec "$LETTERMAZE" --window
    ) >"$work/program-$way.out" 2>"$work/program-$way.err" &
    program_pid=$!
    wait_for_window "$work/program-$way.err"
    open_screen "$screen" "$way"
    xdotool windowclose "$window"
    expect_status "window destroyed over the $screen, noticed by the $way alone" 129 "$work/program-$way.err"
    [ -s "$work/program-$way.err" ] && { cat "$work/program-$way.err"; fail "$way: standard error is not empty"; }
    grep -qx "$note" "$work/notes-$way" 2>/dev/null ||
        fail "$way: the library loaded into the program did not report \"$note\""
    echo "ok: the $way alone ends the program with status 129"
done
echo "passed"
