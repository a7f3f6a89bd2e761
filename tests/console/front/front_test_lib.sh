# Shared by the front ends' test scripts (sourced). A script exits 77 when a tool it needs cannot
# start on this machine, which ctest reports as skipped.

. "$(dirname "${BASH_SOURCE[0]}")/../../support/time_limit.sh"

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }
need() {
    local tool
    for tool in "$@"; do command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"; done
}

[ -x "${LETTERMAZE:-}" ] || fail "LETTERMAZE does not name the program"
[ -x "${LETTERMAZE_SCRIPT:-}" ] || fail "LETTERMAZE_SCRIPT does not name the script driver"

# The rows of the last screen in the script driver's output, trailing empty rows removed.
last_screen_rows() {
    awk '/^--- screen .* attrs ---$/ { keep = 0; next }
         /^--- screen / { n = 0; keep = 1; next }
         keep { rows[++n] = $0 }
         END { while (n > 0 && rows[n] == "") n--; for (i = 1; i <= n; i++) print rows[i] }'
}

# Drops trailing blanks on each line and trailing empty lines.
trim_screen() {
    sed 's/[[:space:]]*$//' | awk '{ rows[NR] = $0 } END { n = NR; while (n > 0 && rows[n] == "") n--; for (i = 1; i <= n; i++) print rows[i] }'
}

# run_script DIR TOKENS: the script driver's whole output after the tokens, run in a fresh DIR.
run_script() {
    local dir=$1
    shift
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && printf '%s\n' "$*" | "$LETTERMAZE_SCRIPT" -)
}

# wait_until SECONDS COMMAND...: runs the command every 0.1 s until it succeeds; fails after SECONDS.
wait_until() {
    local limit=$1
    shift
    local deadline=$((SECONDS + limit))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}
