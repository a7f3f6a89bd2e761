#!/usr/bin/env bash
# The program learns three ways that another program destroyed its window (`xdotool windowclose`),
# and each must do alone: the notice of the destruction found in its event queue, a request into
# the window that the display refuses, and the question about the window's size asked once a
# second while nothing is drawn. In each run the other two are kept out of the way by what is
# open and by a library loaded into the program; the program must still end with status 129,
# DOG saved.
#   notice:   help is open (nothing drawn, so no drawing request to refuse) and the display's
#             refusals are let pass, the answer to the question included;
#   refusal:  the field is open, its cursor blinking: the window is drawn every eighth of a
#             second, so the question is never asked; the notice is hidden from the program;
#   question: help is open (nothing drawn) and the notice is hidden from the program.
set -u
. "$(dirname "$0")/front_test_lib.sh"
. "$(dirname "$0")/window_test_lib.sh"
[ -f "${HIDE_DESTROY_NOTICE:-}" ] || fail "HIDE_DESTROY_NOTICE does not name the library that hides the notice"
[ -f "${IGNORE_REFUSALS:-}" ] || fail "IGNORE_REFUSALS does not name the library that lets refusals pass"

work=$(mktemp -d)
trap end_window_test EXIT

start_xvfb
# way:screen:library:its note
for case in "notice:help:$IGNORE_REFUSALS:refusals let pass" \
    "refusal:field:$HIDE_DESTROY_NOTICE:notice hidden" \
    "question:help:$HIDE_DESTROY_NOTICE:notice hidden"; do
    IFS=: read -r way screen library note <<<"$case"
    run="$work/run-$way"
    mkdir -p "$run"
    (
        cd "$run" || exit 1
        export LD_PRELOAD=$library PRELOAD_NOTES=$work/notes-$way
        # The library comes before the sanitizers' runtime, which is then told not to mind.
        export ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
        exec "$LETTERMAZE" --window
    ) >"$work/program-$way.out" 2>"$work/program-$way.err" &
    program_pid=$!
    wait_for_window "$work/program-$way.err"
    type_dog "$way"
    if [ "$screen" = help ]; then
        key F1
        expect_screen "help over DOG ($way)" "$DOG_KEYS F1"
    fi
    xdotool windowclose "$window"
    expect_end "window destroyed, noticed by the $way alone" 129 "$run" "$work/program-$way.err"
    grep -qx "$note" "$work/notes-$way" 2>/dev/null ||
        fail "$way: the library loaded into the program did not report \"$note\""
done
echo "passed"
