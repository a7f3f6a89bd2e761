#!/usr/bin/env bash
# A save that would make the puzzle file larger than the file-size limit (ulimit -f) fails as on a
# full disk and is told with its own cause, "File too large": the program is not ended by the
# signal such a write raises, and the file keeps every byte it had (nothing is written up to the
# limit). A disk that fills up while a save adds to the file leaves the file as long as it was.
set -u
. "$(dirname "$0")/script_lib.sh"
begin "$1"

# shows FILE K TEXT: the K-th snapshot of FILE shows TEXT somewhere.
shows() {
    awk -v k="$2" '/^--- screen/ {s++; next} s==k' "$work/$1" | grep -qF -- "$3" || fail "$1 snapshot $2 does not show [$3]"
}
# The same box for a save that fails while puzzle 2 is added, whatever the cause.
expect_add_refused() {  # NAME CAUSE
    shows "$1.out" 1 "The new puzzle could not be added to CLASS.PZF:"
    shows "$1.out" 1 "$2."
    [ "$(status_of "$1")" = 0 ] || fail "$1: the run ended with status $(status_of "$1") ($(errors_of "$1"))"
}

# A file of one puzzle holding ANT: 46 + 60 records of 76 bytes.
fresh made
run made '"x" ENTER "class" ENTER "Biology" TAB UNTIL "**Start new puzzle**" ENTER F1 "ANT" ESC "3"'
cp CLASS.PZF "$work/ant.pzf"
[ "$(stat -c %s CLASS.PZF)" = 8056 ] || fail "the first file is $(stat -c %s CLASS.PZF) bytes, not 8,056"
OPEN='"x" ENTER UNTIL "CLASS" ENTER UNTIL "**Start new puzzle**" ENTER'
# Puzzle 2 is added (its 60 entries, 4,560 bytes more), its box is shown, and the run leaves
# without saving it (Y at the question).
ADD="$OPEN F4 DOWN ENTER F3 \"Mammals\" F1 SNAP SPACE ESC \"3\" \"Y\""

# ---- the file-size limit: 10,240 bytes, the file 8,056, the puzzle added would end at 12,616 ----
# The driver runs under the limit; its snapshots pass through a pipe, which has none.
printf '#!/usr/bin/env bash\nprlimit --fsize=10240 "%s" "$@" | cat\nexit ${PIPESTATUS[0]}\n' "$driver" >"$work/limited"
chmod 755 "$work/limited"
fresh limit
cp "$work/ant.pzf" CLASS.PZF
driver="$work/limited" run limit "$ADD"
expect_add_refused limit "File too large"
cmp -s CLASS.PZF "$work/ant.pzf" || fail "limit: the puzzle file changed ($(stat -c %s CLASS.PZF) bytes)"
# A save that fits goes on working under the limit.
driver="$work/limited" run fits "$OPEN \"BEE\" ESC \"3\""
[ "$(status_of fits)" = 0 ] || fail "fits: the run ended with status $(status_of fits)"
[ "$(record_hex 47 0 3)" = "$(text_hex BEE)" ] || fail "fits: BEE was not saved: $(record_hex 47 0 6)"

# ---- a full disk part way through the same save (a small RAM disk) ----
# It is mounted as root or through sudo, and is this user's, as the folders the runs above wrote in.
disk="$work/disk"
mkdir "$disk"
# Where it cannot be mounted, the checks above have run, and the test is shown as skipped.
may_act_as_root || skip "the full disk needs root or sudo without a password, to mount a small RAM disk"
"${as_root[@]}" mount -t tmpfs -o "size=12k,mode=755,uid=$(id -u),gid=$(id -g)" tmpfs "$disk" 2>"$work/mount.err" ||
    skip "no RAM disk could be mounted here: $(cat "$work/mount.err")"
trap 'cd / && "${as_root[@]}" umount "$disk"; rm -rf "$work"' EXIT
cd "$disk" || exit 1
# Three pages of 4 KiB: the file takes two, the added puzzle would need a fourth.
cp "$work/ant.pzf" CLASS.PZF
run full "$ADD"
expect_add_refused full "Disk full"
cmp -s CLASS.PZF "$work/ant.pzf" || fail "full: the puzzle file changed ($(stat -c %s CLASS.PZF) bytes)"

finish
