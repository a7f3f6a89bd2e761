# Teachers of one class on a shared machine, for the scripts that check who may read what the
# program writes: T1 (the user daemon) runs the program, T2 (the user nobody) is a member of the
# class group too and changes names in the class folder while T1's program works, and a watcher
# outside the group looks on. The class group and the watcher are numbers made for the run, used by
# nobody else; the users are given them with setpriv, never written into the system's lists.
# Source after script_lib.sh, then call `class_users` (it skips where the machine cannot give them).
#
# Every user reaches what it needs from $work: the script's own folder (a 0700 home may hold the
# build tree, which the others cannot enter), made reachable by everyone, with a copy of the driver
# in it ($class_driver).

# A number that no user or group of the system has.
unused_id() {
    local id
    for ((id = 61000; id < 62000; id++)); do
        getent passwd "$id" >/dev/null || getent group "$id" >/dev/null || { echo "$id"; return; }
    done
}

class_users() {
    need_other_users
    command -v setpriv >/dev/null || skip "setpriv is needed to run the program as other users"
    t1=$(id -u daemon) t1_group=$(id -g daemon)
    t2=$(id -u nobody) t2_group=$(id -g nobody)
    class=$(unused_id)
    watcher=$((class + 1))
    chmod 755 "$work"
    mkdir "$work/bin"
    cp "$driver" "$work/bin/lettermaze-script"
    chmod 755 "$work/bin" "$work/bin/lettermaze-script"
    class_driver="$work/bin/lettermaze-script"
    trap '"${as_root[@]}" rm -rf "$work"' EXIT
}

# as_t1 / as_t2 / as_watcher COMMAND...: COMMAND run as that user.
as_t1() { "${as_root[@]}" setpriv --reuid="$t1" --regid="$t1_group" --groups="$class" -- "$@"; }
as_t2() { "${as_root[@]}" setpriv --reuid="$t2" --regid="$t2_group" --groups="$class" -- "$@"; }
as_watcher() { "${as_root[@]}" setpriv --reuid="$watcher" --regid="$watcher" --clear-groups -- "$@"; }

# class_folder NAME: a new class folder $work/NAME (mode 2775, group the class's, owned by root)
# made the current directory.
class_folder() {
    fresh "$1"
    "${as_root[@]}" chgrp "$class" .
    "${as_root[@]}" chmod 2775 .
}

# as_t1_file PATH MODE: what is on standard input as PATH, a file of T1's with MODE.
as_t1_file() {
    as_t1 sh -c 'umask 077 && cat >"$1" && chmod "$2" "$1"' sh "$1" "$2"
}

# as_root_cat FILE: FILE's bytes, whoever may read it.
as_root_cat() { "${as_root[@]}" cat "$1"; }

# others_may_read FILE: says who of T2 and the watcher may read FILE ("" for nobody).
others_may_read() {
    local who=""
    as_t2 cat "$1" >/dev/null 2>&1 && who+="T2 "
    as_watcher cat "$1" >/dev/null 2>&1 && who+="watcher"
    echo "$who"
}

# stopped_at CALL[:when=N] PATH TRACE KEYS: T1's program, fed KEYS (a file) in the current folder,
# stopped (a SIGSTOP injected by strace, traced into TRACE, the screens in TRACE.out) at its first
# (or N-th) call CALL on the file PATH; runs in the background as $tracer, and this returns once it
# is stopped there, its process in $stopped. go_on lets it go on and returns its status.
stopped_at() {
    local call=${1%%:*} when=${1#"${1%%:*}"} path=$2 trace=$3 keys=$4
    [ -n "$when" ] || when=:when=1
    "${as_root[@]}" env ASAN_OPTIONS="${ASAN_OPTIONS:-}" strace -f -o "$trace" -P "$path" -e trace="$call" -e "inject=$call:signal=SIGSTOP$when" \
        setpriv --reuid="$t1" --regid="$t1_group" --groups="$class" -- "$class_driver" "$keys" \
        >"$trace.out" 2>"$trace.err" 9<&- &
    tracer=$!
    stopped=""
    until grep -q "stopped by SIGSTOP" "$trace" 2>/dev/null; do
        [ -d "/proc/$tracer" ] || { fail "T1's program ended without stopping: $(tail -3 "$trace")"; return 1; }
        sleep 0.05
    done
    stopped=$(grep "stopped by SIGSTOP" "$trace" | cut -d' ' -f1)
    trap '"${as_root[@]}" kill -CONT "$stopped" 2>/dev/null; wait; "${as_root[@]}" rm -rf "$work"' EXIT
}
# still_stopped: T1's program is still stopped where stopped_at left it.
still_stopped() { [[ "$(cut -d' ' -f3 "/proc/$stopped/stat" 2>/dev/null)" = [tT] ]]; }
go_on() {
    "${as_root[@]}" kill -CONT "$stopped"
    wait "$tracer"
    local status=$?
    trap '"${as_root[@]}" rm -rf "$work"' EXIT
    return "$status"
}
