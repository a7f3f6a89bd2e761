# Shared by the scripts that kill a run at each of its writes (kill -9 as the write begins, by
# strace), sourced after script_lib.sh; such a script starts with begin_killed_runs. It runs its
# keys once without a kill, for the saved files and the list of the writes the run makes (the runs
# are the same each time: a virtual clock, no other input), then once for each of those writes,
# killed at it.

# begin_killed_runs DRIVER: `begin`, stopping at the first failure (every later run would repeat
# it), with strace (need_strace).
begin_killed_runs() {
    begin "$1"
    stop_at_first_failure=1
    need_strace
}

KILLED=$((128 + 9))
WRITE_CALLS=write,pwrite64,pwritev,pwritev2,writev

# traced_writes KEYS_FILE [CALLS]: the driver run on KEYS_FILE in the current folder, without a
# kill; each write call it made (or each call of CALLS, strace's list) goes into the array `writes`
# as "NAME INDEX" (the INDEX-th call of that name), in the order made, and the trace into
# $work/trace.txt. The driver's status.
traced_writes() {
    local status
    strace -f -o "$work/trace.txt" -e trace="${2:-$WRITE_CALLS}" "$driver" "$1" >/dev/null
    status=$?
    mapfile -t writes < <(sed -nE 's/^[0-9]+ +([a-z0-9]+)\(.*/\1/p' "$work/trace.txt" | awk '{print $1, ++seen[$1]}')
    return $status
}

# killed_at WRITE KEYS_FILE [CALLS]: the driver run on KEYS_FILE, killed as it begins WRITE (an
# element of `writes`, traced with the same CALLS); prints its exit status.
killed_at() {
    strace -f -o /dev/null -e trace="${3:-$WRITE_CALLS}" -e inject="${1% *}:signal=SIGKILL:when=${1#* }" \
        "$driver" "$2" >/dev/null 2>&1
    echo $?
}
