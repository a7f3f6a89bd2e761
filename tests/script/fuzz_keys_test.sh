#!/usr/bin/env bash
# Long random key sequences through the whole program, each in a fresh working directory: empty,
# with good puzzle files, or with a damaged one (cut short, random bytes, a puzzle count of 200,
# NUL settings, grid-size bytes 0 and 255), an older ".OPF" file, or a directory named like a
# puzzle file. The keys lean towards what reaches the deep screens, and now and then make a puzzle
# with odd options. Each seed runs a few sessions in its directory, so later sessions open what
# earlier ones wrote. A run fails on a status other than 0, a crash, a hang, a sanitizer report, a
# snapshot whose cursor lies off the screen, or a word-list screen whose frame is broken.
#
#   fuzz_keys_test.sh DRIVER [FIRST_SEED RUNS KEYS SESSIONS [KEEP_DIR]]
#
# Without the optional arguments it runs seeds 1 to 30, two sessions of 1,200 keys each. The key
# sequence of a seed is the same on every machine (a Park-Miller generator written out in awk), so
# a failing seed can be replayed: the script of a failed run is kept in KEEP_DIR (default: the
# temporary directory, which is then left in place).
set -u
. "$(dirname "$0")/../support/time_limit.sh"
driver=$1
first_seed=${2:-1}
runs=${3:-30}
keys=${4:-1200}
sessions=${5:-2}
work=$(mktemp -d)
keep_dir=${6:-$work}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export LC_ALL=C
# A sanitizer report must fail the run even where the build leaves the defaults alone.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:exitcode=86}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:exitcode=87}

# ---- the generator: awk -v seed=N -v keys=K -v start=KIND ----
# start: "new" (an empty directory: the new-file dialog opens at once), "list" (the file chooser
# opens), or "none" (no prepared opening: the keys alone decide how far the run gets).
GENERATOR=$(cat "$(dirname "$0")/key_generator.awk")

# ---- prepared files ----
# A new puzzle file: no puzzles yet.
new_file() {
    printf '\0\0%-18s%s\0\0\0\0\0\0' "" "   10MODE1   NO   NO3 603   NOPRINT    1 SLOW   NO"
    printf '%*s' $((45 * 76)) ''
}
. "$(dirname "$0")/good_puzzle_file.sh"  # record and good_file
# random_bytes SEED COUNT
random_bytes() {
    awk -v seed="$1" -v n="$2" 'BEGIN { s = seed * 31 + 7; for (i = 0; i < n; i++) { s = (s * 16807) % 2147483647; printf "%c", s % 256 } }'
}
# patch FILE OFFSET BYTES...: bytes (octal escapes) written over FILE at OFFSET.
patch() {
    local file=$1 offset=$2
    shift 2
    printf "$*" | dd of="$file" bs=1 seek="$offset" conv=notrunc 2>/dev/null
}
# prepare SEED: fills the current directory for the run; prints the generator's start kind.
prepare() {
    case $(($1 % 15)) in
        0) echo new ;;
        1) good_file >CLASS.PZF; echo list ;;
        2) good_file >CLASS.PZF; good_file >ZOO.PZF; random_bytes "$1" 900 >OLD.OPF; echo list ;;
        3) good_file | head -c $((76 * (1 + $1 % 50) + $1 % 7)) >CUT.PZF; echo list ;;
        4) random_bytes "$1" $((3496 + 76 * ($1 % 130))) >NOISE.PZF; echo list ;;
        5) good_file >MANY.PZF; patch MANY.PZF 0 '\310\0'; echo list ;;
        6) good_file >NULS.PZF; patch NULS.PZF 20 "$(printf '\\0%.0s' {1..56})"; echo list ;;
        7) good_file >SIZES.PZF; patch SIZES.PZF $((31 * 76 + 72)) '\0\377'; echo list ;;
        8) good_file >CLASS.PZF
           printf '%-17s%-17s' "CAT" "a pet" "DOG" "" "WOLF" "howls" >ANIMALS.OPF
           random_bytes "$1" 2000 >NOISE.OPF; : >EMPTY.OPF; echo list ;;
        9) mkdir FOLDER.PZF; echo new ;;
        10) mkdir FOLDER.PZF; good_file >CLASS.PZF; mkdir QZXJJXZQ.KXQ; echo list ;;
        11) echo none ;;
        12) local i
            good_file >F0.PZF
            for ((i = 1; i < 70; i++)); do cp F0.PZF "F$i.PZF"; printf '%-17s' "W$i" >"OLD$i.OPF"; done
            echo list ;;
        13) new_file >FULL.PZF; patch FULL.PZF 0 '\74\0'; good_file >MINUS.PZF; patch MINUS.PZF 0 '\377\377'
            echo list ;;
        14) good_file >CLASS.PZF; mkdir OUT.TXT OUT.HTM; echo list ;;
    esac
}

# Every snapshot header names a visible page 0-3 and a cursor on the screen, and the word-list
# screen, whenever its headings show, stands in its whole frame (a text printed from a file must
# never move the cursor, scroll or clear the screen).
check_snapshots() {
    awk '
    function starts(text, prefix) { return substr(text, 1, length(prefix)) == prefix }
    function ends(text, suffix) {
        return length(text) >= length(suffix) && substr(text, length(text) - length(suffix) + 1) == suffix
    }
    function check(   ok) {
        split(header, h, " "); split(h[3], size, "x"); split(h[7], at, ",")
        if ((size[1] != 25 && size[1] != 43) || size[2] != 80 || h[5] < 0 || h[5] > 3 ||
            at[1] < 1 || at[1] > size[1] || at[2] < 1 || at[2] > 80) { print "bad snapshot: " header; bad = 1 }
        if (index(row[3], "Hidden words") == 0 && index(row[3], "Puzzle names") == 0) return
        ok = starts(row[2], "╔══") && ends(row[2], "╗") && starts(row[4], "╟──┬") && ends(row[4], "╢") &&
             starts(row[20], "╠══╧") && starts(row[25], "╚══") && ends(row[25], "╝")
        if (!ok) { print "word-list frame broken: " header; bad = 1 }
    }
    /^--- screen/ { if (header != "") check(); header = $0; n = 0; split("", row); next }
    { row[++n] = $0 }
    END { if (header != "") check(); exit bad }' "$1"
}

# start_kind: how the next session opens in the current directory.
start_kind() {
    local f
    for f in *.PZF *.pzf; do
        [ -f "$f" ] && { echo list; return; }
    done
    echo new
}

# run_session SEED SESSION KIND: one run of the driver; prints what went wrong, if anything.
run_session() {
    local name="$1-$2"
    awk -v seed=$(($1 * 16 + $2)) -v keys="$keys" -v start="$3" "$GENERATOR" >"$work/script-$name.txt"
    total_keys=$((total_keys + $(wc -w <"$work/script-$name.txt")))
    timeout 60 "$driver" --log "$work/log-$name.txt" --printer "$work/pages" "$work/script-$name.txt" \
        >"$work/out-$name.txt" 2>"$work/err-$name.txt"
    local status=$?
    if [ $status -eq 124 ]; then
        problem="hang (no end after 60 s)"
    elif [ $status -ne 0 ]; then
        problem="status $status"
    elif grep -qE 'Sanitizer|runtime error:' "$work/err-$name.txt"; then
        problem="sanitizer report"
    elif ! check_snapshots "$work/out-$name.txt" >>"$work/err-$name.txt"; then
        problem="a bad snapshot"
    fi
    if [ -n "$problem" ]; then
        fail "seed $1 session $2 ($3): $problem; script kept in $keep_dir/script-$name.txt"
        [ "$keep_dir" != "$work" ] && cp "$work/script-$name.txt" "$work/err-$name.txt" "$keep_dir/"
        head -20 "$work/err-$name.txt"
    fi
    rm -f "$work/log-$name.txt"
    [ "$keep_dir" = "$work" ] && [ -z "$problem" ] && rm -f "$work"/*-"$name".txt
}

total_keys=0
for ((seed = first_seed; seed < first_seed + runs; seed++)); do
    dir="$work/run-$seed"
    mkdir -p "$dir" "$work/pages"
    cd "$dir" || exit 1
    kind=$(prepare "$seed")
    for ((session = 1; session <= sessions; session++)); do
        problem=""
        run_session "$seed" "$session" "$kind"
        [ -n "$problem" ] && break
        kind=$(start_kind)
    done
    cd "$work" && rm -rf "$dir" "$work/pages"
done

echo "$runs seeds of $sessions sessions, $total_keys script words"
if [ $failures -ne 0 ]; then
    echo "$failures failures"
    [ "$keep_dir" = "$work" ] && echo "scripts kept in $work" && exit 1
    rm -rf "$work"
    exit 1
fi
rm -rf "$work"
