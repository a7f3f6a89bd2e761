# Sourced by every test script, before anything else it runs.
#
# A test reads no terminal: whatever it starts that would ask a question (mv or rm over a file the
# user may not write, sudo wanting a password) reads an end of input instead of waiting for a
# person who is not there.
#
# A test ends in time: ctest gives it LETTERMAZE_TIME_LIMIT, the same number of seconds as the
# test's TIMEOUT. Shortly before that, a watch started here says which processes the script was
# still waiting on and where each one waits, ends them and the script, and so the test fails by
# name with the reason in its log, while the rest of the suite runs on.

exec </dev/null

# time_limit_margin LIMIT: how long before ctest's limit the watch speaks up: a tenth of the limit,
# at least 15 s (ctest's own end of the test would leave no word of what it waited on).
time_limit_margin() { local tenth=$(($1 / 10)); echo $((tenth > 15 ? tenth : 15)); }

# descendants_of PID: every process below PID, parents before their children.
descendants_of() {
    local child
    for child in $(pgrep -P "$1"); do
        echo "$child"
        descendants_of "$child"
    done
}

# call_name NUMBER: the name of the system call of that number on this machine, from the kernel's
# headers (the number itself where they are missing).
call_name() {
    local name
    name=$(sed -nE "s/^#define __NR_([a-z0-9_]+) $1\$/\1/p" /usr/include/*/asm/unistd_64.h /usr/include/asm/unistd_64.h 2>/dev/null | head -1)
    echo "${name:-$1}"
}

# describe_wait PID: what the process runs, its state, the kernel function it sleeps in and the
# system call it is in (where this user may see them), and what its input is.
describe_wait() {
    local pid=$1 command state wchan call input
    command=$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null) || return 0
    state=$(awk '/^State:/ { print $2, $3 }' "/proc/$pid/status" 2>/dev/null)
    wchan=$(cat "/proc/$pid/wchan" 2>/dev/null)
    call=$(cut -d' ' -f1 "/proc/$pid/syscall" 2>/dev/null)
    [[ $call =~ ^[0-9]+$ ]] && call=$(call_name "$call")
    input=$(readlink "/proc/$pid/fd/0" 2>/dev/null)
    echo "  process $pid $state, waiting in ${wchan:-?} (system call ${call:-?}), input ${input:-?}: $command"
}

# end_processes PID...: asks each to end, then ends those still there. A process of another user
# that a test started through sudo is ended through sudo.
end_processes() {
    [ $# -gt 0 ] || return 0
    kill -TERM "$@" 2>/dev/null || sudo -n kill -TERM "$@" 2>/dev/null
    sleep 2
    kill -KILL "$@" 2>/dev/null || sudo -n kill -KILL "$@" 2>/dev/null
    return 0
}

# watch_time_limit SCRIPT_PID LIMIT: sleeps in steps of a second while the script runs; once the
# script has run LIMIT less the margin, reports and ends it.
watch_time_limit() {
    local script=$1 limit=$2 deadline
    deadline=$((SECONDS + limit - $(time_limit_margin "$limit")))
    while kill -0 "$script" 2>/dev/null; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            exec >>"/proc/$script/fd/1" 2>&1 || return
            local waiting
            waiting=$(descendants_of "$script")
            echo "FAIL: the test has not ended after $((limit - $(time_limit_margin "$limit"))) s of its $limit s limit; it was waiting on:"
            local pid
            for pid in $waiting; do describe_wait "$pid"; done
            [ -n "$waiting" ] || echo "  nothing it started: the script itself ($(describe_wait "$script"))"
            # The script first, so that it goes no further once what it waits on ends; its exit
            # steps (removing its folder) run then.
            kill -TERM "$script" 2>/dev/null
            # shellcheck disable=SC2086
            end_processes $waiting
            return
        fi
        sleep 1
    done
}

# The watch runs apart from the script's own children (started from a subshell that ends at once),
# so that the script's `wait` and its look-ups of its children never meet it; it holds none of the
# script's files, so that nothing reading the script's output waits for it, and writes its report
# into the script's own output. A script sourced by another is watched once.
if [[ ${LETTERMAZE_TIME_LIMIT:-} =~ ^[0-9]+$ ]] && [ -z "${time_limit_watched:-}" ]; then
    time_limit_watched=1
    (watch_time_limit "$$" "$LETTERMAZE_TIME_LIMIT" >/dev/null 2>&1 &)
fi
