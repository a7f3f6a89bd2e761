#!/usr/bin/env bash
# The word-file tool as the build runs it: it writes both files from a small list, and it refuses,
# with a message and a non-zero status and without writing, a list beyond the look-up's reach.
set -u
. "$(dirname "$0")/../support/time_limit.sh"
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# "  emu  ": a line with blanks at both ends gives its word.
printf 'cat\nCat\ndog\ndog'"'"'s\n  emu  \nunbelievably\n' >"$work/small"
mkdir "$work/out"
"$tool" "$work/small" "$work/out" >/dev/null || fail "the small list was refused"
[ "$(cat "$work/out/WORDS10.DAT")" = "1         CAT       DOG       EMU       " ] || fail "WORDS10.DAT: [$(cat "$work/out/WORDS10.DAT")]"
[ "$(cat "$work/out/WORDS20.DAT")" = "UNBELIEVABLY        " ] || fail "WORDS20.DAT: [$(cat "$work/out/WORDS20.DAT")]"

# 16,384 words of 11 letters: one more than WORDS20.DAT can reach.
awk 'BEGIN { for (i = 0; i < 16384; i++) { w = "abcdefg"; n = i; for (k = 0; k < 4; k++) { w = w sprintf("%c", 97 + n % 26); n = int(n / 26) } print w } }' >"$work/big"
mkdir "$work/refused"
if "$tool" "$work/big" "$work/refused" 2>"$work/err" >/dev/null; then fail "a list beyond reach was accepted"; fi
grep -q "WORDS20.DAT would hold 16384 records, but the look-up reaches only 16383" "$work/err" || fail "message: $(cat "$work/err")"
[ -z "$(ls "$work/refused")" ] || fail "files were written: $(ls "$work/refused")"

[ "$failures" -eq 0 ] && echo "1 passed, 0 failed" || { echo "$failures failures"; exit 1; }
