# Helpers shared by the whole-program test scripts, each run as `SCRIPT DRIVER` with DRIVER the
# script driver. A script sources this file, calls `begin "$1"`, makes its checks with `fail` and
# the expect_ helpers, and ends with `finish`:
#
#   set -u
#   . "$(dirname "$0")/script_lib.sh"
#   begin "$1"
#   run screen '"x" SNAP'
#   expect_row screen.out 1 18 "..."
#   finish
#
# Settings a script may change after sourcing:
#   stop_at_first_failure=1  the first failed check ends the script (when later checks would only
#                            repeat its cause)
#   clear_puzzles=1          each run first removes the puzzle files (*.PZF) the runs before it left
#                            in the current directory; `KEEP=1 run ...` keeps them for one run
#   log_runs=1               each run also writes the driver's platform log to $work/NAME.log

# The driver's snapshot rows are UTF-8 text (box and block characters are three bytes each), and
# the scripts slice and measure them in characters: bash counts characters only under a UTF-8
# locale. A fresh machine has no locale set, so the scripts choose the one every Debian has.
export LC_ALL=C.UTF-8

. "$(dirname "${BASH_SOURCE[0]}")/../support/time_limit.sh"

failures=0
stop_at_first_failure=0
clear_puzzles=0
log_runs=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
    [ "$stop_at_first_failure" = 1 ] && exit 1
    return 0
}

# The script's summary line; a non-zero status after any failure.
finish() {
    if [ "$failures" -eq 0 ]; then echo "1 passed, 0 failed"; else echo "$failures failures"; exit 1; fi
}

# begin DRIVER: the driver under test in $driver, and a new temporary directory $work, removed on
# exit, made the current directory.
begin() {
    driver=$1
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cd "$work" || exit 1
}

# skip REASON: the script's checks cannot be made here; it says why and ends with status 77, which
# ctest counts as skipped, not passed; failed instead when a check failed before.
skip() {
    echo "SKIP: $*"
    [ "$failures" -eq 0 ] || finish
    exit 77
}

# need_strace: for a script that traces the driver's system calls. strace must be installed and may
# trace here, or the script fails. LeakSanitizer cannot run under ptrace: in the sanitizer build the
# leak check is left to the other tests, and the address and behaviour checks stay on.
need_strace() {
    command -v strace >/dev/null || fail "strace is not installed (make test installs it with the test packages)"
    strace -f -o /dev/null true 2>"$work/strace.err" ||
        fail "strace cannot trace a program here (ptrace refused?): $(cat "$work/strace.err")"
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}

# may_act_as_root: for a script whose steps that take root are prefixed with "${as_root[@]}":
# nothing as root, `sudo -n` for a user whom sudo asks for no password. Fails when neither.
may_act_as_root() {
    if [ "$(id -u)" = 0 ]; then
        as_root=()
    elif sudo -n true 2>/dev/null; then
        as_root=(sudo -n)
    else
        return 1
    fi
}

# need_other_users: for a script that writes the files of the user daemon as the user nobody, as
# teachers sharing a class folder do. That takes root, or sudo without a password (the commands
# that must run as root are then prefixed with "${as_root[@]}"), and both users; else the script
# is skipped. The build tree may lie where those users cannot enter (a clone in a home of mode
# 0700), so from here on $driver names a copy of the driver that they can run (reachable_by_all),
# and $work may be entered by all, as the folders the script makes in it for their runs must be.
need_other_users() {
    may_act_as_root ||
        skip "another user's file can be made and written as a third user only as root or with sudo without a password"
    getent passwd daemon >/dev/null && getent passwd nobody >/dev/null || skip "the users daemon and nobody are needed"
    reachable_by_all "$driver" || exit 1
    driver=$reachable
    local user
    for user in daemon nobody; do
        "${as_root[@]}" setpriv --reuid="$(id -u "$user")" --regid="$(id -g "$user")" --clear-groups test -x "$driver" ||
            { fail "the user $user cannot run $driver: $work lies in a folder that $user may not enter (TMPDIR?)"; exit 1; }
    done
}

# reachable_by_all FILE: a copy of FILE (its mode kept), its name in $reachable, in $work/for-all:
# a folder that every user may enter and none but this one may change, made on the first call with
# $work opened to all for it. A program or library that a run as another user needs goes there:
# where the build tree lies is no business of the test.
reachable_by_all() {
    local folder="$work/for-all"
    if [ ! -d "$folder" ]; then
        chmod 755 "$work" && mkdir -m 755 "$folder" || { fail "$folder could not be made"; return 1; }
    fi
    cp -p "$1" "$folder/" || { fail "$1 could not be copied to $folder"; return 1; }
    reachable="$folder/$(basename "$1")"
}

# fresh NAME: a new empty directory $work/NAME, made the current directory for the runs after it.
fresh() {
    mkdir "$work/$1"
    cd "$work/$1" || exit 1
}

# run NAME SCRIPT [DRIVER OPTIONS...]: SCRIPT fed to the driver in the current directory; the
# snapshots in $work/NAME.out, what it wrote to standard error in $work/NAME.err, the driver's
# exit status in $work/NAME.status.
run() {
    local name=$1 script=$2
    shift 2
    [ "$clear_puzzles" = 1 ] && [ "${KEEP:-0}" != 1 ] && rm -f ./*.PZF
    local options=("$@")
    [ "$log_runs" = 1 ] && options=(--log "$work/$name.log" "$@")
    printf '%s\n' "$script" | "$driver" "${options[@]}" - >"$work/$name.out" 2>"$work/$name.err"
    echo $? >"$work/$name.status"
}
status_of() { cat "$work/$1.status"; }
errors_of() { cat "$work/$1.err"; }

# ---- snapshots: FILE is a run's NAME.out in $work; ATTRS snapshots count like the others ----
# snap_row FILE K N: row N of the K-th snapshot.
snap_row() { awk -v k="$2" -v n="$3" '/^--- screen/ {s++; r=0; next} s==k {r++; if (r==n) print}' "$work/$1"; }
# snap_header FILE K: the K-th snapshot's header line.
snap_header() { grep '^--- screen' "$work/$1" | sed -n "${2}p"; }
expect_row() {  # FILE K N TEXT
    local got
    got=$(snap_row "$1" "$2" "$3")
    [ "$got" = "$4" ] || fail "$1 snapshot $2 row $3: [$got] is not [$4]"
}
expect_rows() {  # FILE K FIRST, then the rows from row FIRST on, on standard input
    local n=$3 line
    while IFS= read -r line; do
        expect_row "$1" "$2" "$n" "$line"
        n=$((n + 1))
    done
}
# expect_attrs FILE K N FIRST_COL ATTRS: the attributes of row N of an ATTRS snapshot from column
# FIRST_COL on, two hex digits a column.
expect_attrs() {
    local got
    got=$(snap_row "$1" "$2" "$3" | cut -c$((2 * $4 - 1))-$((2 * $4 - 2 + ${#5})))
    [ "$got" = "$5" ] || fail "$1 snapshot $2 row $3 from column $4: [$got] is not [$5]"
}

# ---- bytes in hex: two lowercase digits a byte, nothing between ----
hex() { od -An -tx1 -v | tr -d ' \n'; }
text_hex() { printf '%s' "$1" | hex; }
# record_hex N [FROM COUNT]: record N (76 bytes, from 1) of CLASS.PZF in the current directory,
# the puzzle file the runs make, or COUNT of its bytes from byte FROM (from 0).
record_hex() {
    dd if=CLASS.PZF bs=76 skip=$(($1 - 1)) count=1 2>/dev/null | hex |
        cut -c$((${2:-0} * 2 + 1))-$(((${2:-0} + ${3:-76}) * 2))
}

# repeat TEXT N: TEXT N times over.
repeat() { local out="" i; for ((i = 0; i < $2; i++)); do out+=$1; done; printf '%s' "$out"; }

# ---- runs that another user's files take, and runs stopped or held up part way ----
# number_of CALL: the system call's number on this machine.
number_of() { echo "SYS_$1" | gcc -E -P -include sys/syscall.h - | tail -1; }
# child_running PARENT PROGRAM: the child of PARENT that runs PROGRAM (a path or a name), once it
# does. The child of a tracer is not simply its only child: strace forks short-lived children of its
# own as it starts, to learn what the kernel lets it do, and the program's own child runs strace's
# code until its exec. The kernel keeps 15 characters of a program's name.
child_running() { pgrep -P "$1" -x "$(basename "$2" | cut -c1-15)"; }
# stalled_in PID CALL: the process is held at the entry of system call CALL.
stalled_in() { [ "$(cut -d' ' -f1 "/proc/$1/syscall" 2>/dev/null)" = "$(number_of "$2")" ]; }
# wait_for_stop TRACE: waits until the run that strace, started in the background as $tracer,
# traces into TRACE is stopped by the SIGSTOP injected into it; the stopped process then in
# $stopped, which the script's exit lets go on first. go_on_after_stop lets it go on and returns
# the traced run's status.
wait_for_stop() {
    until grep -q "stopped by SIGSTOP" "$1" 2>/dev/null; do
        kill -0 "$tracer" 2>/dev/null || { fail "the traced run ended without stopping: $(tail -3 "$1")"; return 1; }
        sleep 0.05
    done
    stopped=$(grep "stopped by SIGSTOP" "$1" | cut -d' ' -f1)
    trap 'kill -CONT "$stopped" 2>/dev/null; wait; rm -rf "$work"' EXIT
}
go_on_after_stop() {
    kill -CONT "$stopped"
    wait "$tracer"
    local status=$?
    trap 'rm -rf "$work"' EXIT
    return "$status"
}
