#!/usr/bin/env bash
# A display the tests start is theirs alone: the server lets in a client that shows the run's
# cookie and turns away every other one (no cookie, another cookie, another user), so a program
# elsewhere on the machine with a stale DISPLAY cannot type into the test's window. The cookie is
# readable by the user that runs the test alone.
set -u
. "$(dirname "$0")/front_test_lib.sh"
need Xvfb xauth xdotool
. "$(dirname "$0")/xvfb_lib.sh"

work=$(mktemp -d)
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

start_own_xvfb "$work" 640x480x24 || xvfb_did_not_start "$work"

# let_in: a client of the script (the run's cookie in XAUTHORITY) reaches the display.
let_in() {
    local geometry
    geometry=$(xdotool getdisplaygeometry 2>"$work/client.err")
    [ "$geometry" = "640 480" ] || fail "a client with the run's cookie was not let in: $geometry $(cat "$work/client.err")"
}
let_in
echo "ok: a client with the run's cookie reaches $DISPLAY"

# refused WHAT [COMMAND...]: xdotool, run through COMMAND with neither XAUTHORITY nor a home with a
# cookie of its own, is turned away by the server for want of the cookie.
mkdir -m 700 "$work/home"
refused() {
    local what=$1 geometry
    shift
    if geometry=$("$@" env -u XAUTHORITY HOME="$work/home" xdotool getdisplaygeometry 2>"$work/refused.err"); then
        fail "$what reached the test's display $DISPLAY ($geometry)"
    fi
    grep -qE "Authorization required|Invalid MIT-MAGIC-COOKIE-1 key" "$work/refused.err" ||
        fail "$what was not turned away for want of the cookie: $(cat "$work/refused.err")"
    echo "ok: $what is refused: $(head -1 "$work/refused.err")"
}

refused "a client without a cookie"

# The same user with a cookie of another run, in the place a client looks when XAUTHORITY is unset.
: >"$work/home/.Xauthority"
xauth -q -f "$work/home/.Xauthority" add "$DISPLAY" . "$(mcookie)" || fail "no other cookie could be made"
refused "a client with another cookie"

if [ "$(id -u)" = 0 ] && getent passwd nobody >/dev/null; then
    refused "a client run as the user nobody" setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups
else
    echo "not checked: a client run as another user (that takes root and the user nobody)"
fi

[ "$(stat -c '%U %a' "$XAUTHORITY")" = "$(id -un) 600" ] ||
    fail "the run's cookie $XAUTHORITY is $(stat -c '%U %a' "$XAUTHORITY"), not for this user alone"
let_in
echo "passed"
