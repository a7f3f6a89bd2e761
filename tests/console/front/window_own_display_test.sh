#!/usr/bin/env bash
# The window tests drive an X server of their own, also beside servers whose socket and lock files
# are not in /tmp: a server started with another /tmp (a container, a chroot, a second checkout's
# tests with a private /tmp) still listens on its number's abstract socket, which every program on
# the same network namespace reaches. Two such servers of 640 x 480 stand in, their files taken
# away: one on the lowest number a server can listen on, one on the first number from 90 up that
# has no files (where a choice by the files in /tmp lands). The test's display must then be its own
# 1600 x 1200 one, and the program's window must open and be photographed there.
set -u
. "$(dirname "$0")/front_test_lib.sh"
. "$(dirname "$0")/window_test_lib.sh"

work=$(mktemp -d)
others=()
cleanup() {
    [ ${#others[@]} -gt 0 ] && kill "${others[@]}" 2>/dev/null
    end_window_test
}
trap cleanup EXIT

# hide_files N: the server on display N looks, from this /tmp, like one in another. The servers
# run with -noreset: a server that resets when its last client leaves makes its socket file anew.
hide_files() { rm -f "/tmp/.X11-unix/X$1" "/tmp/.X$1-lock"; }

# The lowest number: Xvfb picks it.
mkdir -p "$work/lowest"
start_own_xvfb "$work/lowest" 640x480x24 || xvfb_did_not_start "$work/lowest"
others+=("$xvfb_pid")
lowest=${DISPLAY#:}
hide_files "$lowest"

# The first number from 90 up with no files in /tmp, on which a server of 640 x 480 answers.
answers_small() { [ "$(DISPLAY=":$1" xdotool getdisplaygeometry 2>/dev/null)" = "640 480" ]; }
up_or_ended() { answers_small "$1" || ! kill -0 "$2" 2>/dev/null; }
by_files=
for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 640x480x24 -nolisten tcp -noreset "${xvfb_auth[@]}" >"$work/by-files.log" 2>&1 &
    pid=$!
    wait_until 10 up_or_ended "$n" "$pid"
    if kill -0 "$pid" 2>/dev/null && answers_small "$n"; then
        others+=("$pid")
        by_files=$n
        break
    fi
    kill "$pid" 2>/dev/null
done
[ -n "$by_files" ] || { cat "$work/by-files.log"; skip "no other server could be started from display 90 up"; }
hide_files "$by_files"
for n in "$lowest" "$by_files"; do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && fail "the files of the server on :$n came back"
done
echo "ok: other servers on :$lowest and :$by_files, their files taken away"

start_xvfb
kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log"; fail "the test's own Xvfb ended"; }
[ "$(xdotool getdisplaygeometry)" = "1600 1200" ] ||
    fail "$DISPLAY answers with a screen of $(xdotool getdisplaygeometry), not the test's 1600 x 1200"
echo "ok: the test's own server on $DISPLAY"

mkdir -p "$work/run"
(cd "$work/run" && exec "$LETTERMAZE" --window) >"$work/program.log" 2>&1 &
program_pid=$!
wait_for_window "$work/program.log"
expect_screen "title screen on the test's own display"
echo "passed"
