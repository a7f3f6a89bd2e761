#!/usr/bin/env bash
# Timed figures for the real front ends (a tool, not a test): the CPU the program uses while it
# waits at the welcome screen for 10 seconds, in the terminal (tmux) and in the window (Xvfb), and
# the time from start to the title screen drawn in the terminal.
#
#   tests/console/front/benchmark.sh [PROGRAM]     (default: build/lettermaze)
set -u
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../../../build/lettermaze}")
[ -x "$program" ] || { echo "no program at $program"; exit 2; }
work=$(mktemp -d)
sock="$work/tmux.sock"
. "$here/xvfb_lib.sh"
window_pid=
cleanup() {
    tmux -S "$sock" kill-server >/dev/null 2>&1
    [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
ticks_per_second=$(getconf CLK_TCK)

# cpu_ticks PID: user and system time used so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# idle_cpu PID SECONDS: percent of one core used over that many seconds.
idle_cpu() {
    local before after
    before=$(cpu_ticks "$1")
    sleep "$2"
    after=$(cpu_ticks "$1")
    awk -v t=$((after - before)) -v hz="$ticks_per_second" -v s="$2" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
}
now_ns() { date +%s%N; }

if command -v tmux >/dev/null; then
    # Start-up: from the exec of the program to the title's last line on the terminal.
    startups=()
    for run in 1 2 3 4 5; do
        mkdir -p "$work/t$run"
        : >"$work/out$run"
        tmux -S "$sock" -f /dev/null new-session -d -s "s$run" -x 80 -y 25 -c "$work/t$run" \
            "sleep 0.5; date +%s%N > '$work/start$run'; exec env LANG=C.UTF-8 '$program' --terminal"
        tmux -S "$sock" pipe-pane -t "s$run" -o "cat >> '$work/out$run'"
        until grep -q "Noel Varden" "$work/out$run" 2>/dev/null; do :; done
        shown=$(now_ns)
        startups+=($(((shown - $(cat "$work/start$run")) / 1000000)))
        tmux -S "$sock" kill-session -t "s$run"
    done
    echo "terminal: start-up to the title drawn: ${startups[*]} ms (5 runs)"

    mkdir -p "$work/idle"
    tmux -S "$sock" -f /dev/null new-session -d -s idle -x 80 -y 25 -c "$work/idle" \
        "exec env LANG=C.UTF-8 '$program' --terminal"
    sleep 1
    tmux -S "$sock" send-keys -t idle x
    sleep 1
    pid=$(tmux -S "$sock" display-message -p -t idle '#{pane_pid}')
    echo "terminal: CPU while waiting at the welcome screen for 10 s: $(idle_cpu "$pid" 10) % of a core"
else
    echo "terminal: tmux is not installed"
fi

if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    start_own_xvfb "$work" 1600x1200x24 || { cat "$work/xvfb.log"; exit 1; }
    mkdir -p "$work/window"
    (cd "$work/window" && exec "$program" --window) >/dev/null 2>&1 &
    window_pid=$!
    sleep 2
    window=$(xdotool search --name '^Letter Maze$' | head -1)
    xdotool windowfocus "$window" key x
    sleep 1
    echo "window: CPU while waiting at the welcome screen for 10 s: $(idle_cpu "$window_pid" 10) % of a core"
else
    echo "window: Xvfb or xdotool is not installed"
fi
