# Shared by every script that starts an X server of its own (sourced): Xvfb picks the display
# number itself (-displayfd), the first one on which it can listen. A number whose socket and lock
# files are missing from /tmp may still be taken: a server started with another /tmp (in a
# container, a chroot, a second checkout's tests with a private /tmp) listens on the abstract
# socket of that number too, which every program on the same network namespace reaches.

xvfb_pid=

# start_own_xvfb FOLDER SCREEN [OPTION...]: an Xvfb with one screen of SCREEN (WIDTHxHEIGHTxDEPTH)
# and the options, its log in FOLDER, as DISPLAY, with its process in xvfb_pid. Fails when it does
# not come up in 10 seconds. The server never resets: by default it resets whenever its last client
# leaves (every xdotool call, every run of the program), making its listening sockets anew, and a
# program that connects in that moment finds no display (seen under load).
start_own_xvfb() {
    local number="$1/xvfb.display" deadline=$((SECONDS + 10))
    : >"$number"
    Xvfb -displayfd 3 -screen 0 "$2" -nolisten tcp -noreset "${@:3}" 3>"$number" >"$1/xvfb.log" 2>&1 &
    xvfb_pid=$!
    # The number and a line end come once clients can connect.
    until [ "$(wc -l <"$number")" = 1 ]; do
        kill -0 "$xvfb_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
    export DISPLAY=":$(cat "$number")"
}
