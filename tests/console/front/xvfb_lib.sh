# Shared by every script that starts an X server of its own (sourced): Xvfb picks the display
# number itself (-displayfd), the first one on which it can listen. A number whose socket and lock
# files are missing from /tmp may still be taken: a server started with another /tmp (in a
# container, a chroot, a second checkout's tests with a private /tmp) listens on the abstract
# socket of that number too, which every program on the same network namespace reaches.

xvfb_pid=
# The options that make a server take the run's cookie (own_cookie), for a script that starts a
# server of its own without start_own_xvfb.
xvfb_auth=()

# own_cookie FOLDER: the run's cookie, made on the first call in FOLDER/xauthority (for this user
# alone), named by XAUTHORITY from then on for every client the script starts; a server started
# with "${xvfb_auth[@]}" lets in only the clients that show it. Its one entry stands for every
# display (any family, no display number): a display's number is known only once its server is up,
# and each server of the run takes the same cookie. Fails when the cookie cannot be made.
own_cookie() {
    [ ${#xvfb_auth[@]} -gt 0 ] && return 0
    local file="$1/xauthority" protocol cookie
    command -v xauth >/dev/null && command -v mcookie >/dev/null || { echo "xauth or mcookie is not installed"; return 1; }
    (umask 077 && : >"$file") || return 1
    protocol=$(printf MIT-MAGIC-COOKIE-1 | od -An -tx1 | tr -d ' \n')
    cookie=$(mcookie) || return 1
    # xauth's numeric form: family, then address, display number, protocol name and cookie, each
    # a length and its bytes in hex; family ffff with an empty address and number matches any.
    printf 'ffff 0000  0000  %04x %s %04x %s\n' $((${#protocol} / 2)) "$protocol" $((${#cookie} / 2)) "$cookie" |
        xauth -q -f "$file" nmerge - || return 1
    [ "$(xauth -f "$file" nlist | wc -l)" = 1 ] || { echo "$file does not hold the cookie"; return 1; }
    export XAUTHORITY=$file
    xvfb_auth=(-auth "$file")
}

# start_own_xvfb FOLDER SCREEN [OPTION...]: an Xvfb with one screen of SCREEN (WIDTHxHEIGHTxDEPTH)
# and the options, its log in FOLDER, as DISPLAY, with its process in xvfb_pid. Fails, saying why,
# when it ends or does not come up in XVFB_START_SECONDS: on a machine loaded far past its
# processors a server took 44 s to give its number. Only the script's clients reach it, through the run's cookie
# (own_cookie): a program elsewhere on the machine with a stale DISPLAY is refused. The server
# never resets: by default it resets whenever its last client leaves (every xdotool call, every run
# of the program), making its listening sockets anew, and a program that connects in that moment
# finds no display (seen under load).
XVFB_START_SECONDS=180
start_own_xvfb() {
    local number="$1/xvfb.display" deadline=$((SECONDS + XVFB_START_SECONDS))
    own_cookie "$1" >"$1/xvfb.log" 2>&1 || return 1
    : >"$number"
    Xvfb -displayfd 3 -screen 0 "$2" -nolisten tcp -noreset "${xvfb_auth[@]}" "${@:3}" 3>"$number" >"$1/xvfb.log" 2>&1 &
    xvfb_pid=$!
    # The number and a line end come once clients can connect.
    until [ "$(wc -l <"$number")" = 1 ]; do
        kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb ended before it gave its display number"; return 1; }
        [ "$SECONDS" -lt "$deadline" ] || { echo "Xvfb gave no display number in $XVFB_START_SECONDS s"; return 1; }
        sleep 0.1
    done
    export DISPLAY=":$(cat "$number")"
}

# xvfb_did_not_start FOLDER: the test fails with the server's log from FOLDER. Xvfb is installed
# (the script checked), so a server that does not come up is a fault to see, not a reason to skip.
xvfb_did_not_start() {
    echo "Xvfb's log:"
    cat "$1/xvfb.log"
    fail "Xvfb is installed but did not come up"
}
