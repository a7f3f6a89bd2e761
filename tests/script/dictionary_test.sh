#!/usr/bin/env bash
# Whole-program runs of the spell checker with small word files: the F2 menu, a look-up that finds
# and one that suggests, browsing across both word files, a misspelt clue corrected with its
# capitals kept, ESC leaving an entry as it was, the user word list in USERWORD.DAT, and F11.
set -u
. "$(dirname "$0")/script_lib.sh"
begin "$1"
clear_puzzles=1

# word_file LENGTH WORDS...: records of LENGTH bytes, each word padded with blanks.
word_file() {
    local length=$1
    shift
    local word
    for word in "$@"; do printf "%-${length}s" "$word"; done
}
word_file 10 6 CASTLE CAT CATCH DOG HOUSE MAT SAT STREET STRING STRONG ZEBRA >WORDS10.DAT
word_file 20 CATASTROPHES STRENGTHENING >WORDS20.DAT
printf 'APPLE.\r\n' >USERWORD.DAT

START='"x" ENTER "class" ENTER "Biology" TAB UNTIL "**Start new puzzle**" ENTER F1'
QUIT='ESC "3" UNTIL "Goodbye."'

# ---- the menu ----
run menu "$START F2 SNAP"
expect_rows menu.out 1 20 <<'EOF2'
╠══╧════════════════════╧══════════════════════════════════════════════════════╣
║         Spell check....   1. Current                                         ║
║                           2. All hidden        [TAB] = Dictionary            ║
║                           3. All clues         [ESC] = Cancel                ║
║                           4. Everything                                      ║
╚══════════════════════════════════════════════════════════════════════════════╝
EOF2

# ---- a look-up that finds: the browse list opens on the word, both files in one order ----
run found "$START F2 TAB \"CAT\" TAB SNAP UP SNAP DOWN DOWN DOWN SNAP"
expect_rows found.out 1 14 <<'EOF2'
║ ╔════════════════════════╡Dictionary / Spell Check╞════════════════════════╗ ║
║ ║  ╔═══╡Look up word╞═══╗  ╔══╡Scan all words╞══╗  ╔════╡Suggested╞═════╗  ║ ║
║ ║  ║CAT                 ║  ║CAT                 ║  ║                    ║  ║ ║
║ ║  ╚════════════════════╝  ║CATASTROPHES        ║  ║                    ║  ║ ║
║ ║ [F1] Add to user list    ║CATCH               ║  ║                    ║  ║ ║
║ ║ [F2] Edit user list      ║DOG                 ║  ║                    ║  ║ ║
╠ ║ [F3] Restore word        ║HOUSE               ║  ║                    ║  ║ ╣
║ ║ [F4] Use highlighted word║MAT                 ║  ║                    ║  ║ ║
║ ║ [F5] Skip / No change    ║SAT                 ║  ║                    ║  ║ ║
║ ║[ESC] Cancel spell check  ║STREET              ║  ║                    ║  ║ ║
║ ║[↑] [↓] [UP] [DOWN] [TAB] ╚════════════════════╝  ╚════════════════════╝  ║ ║
╚ ╚══════════════════════════════════════╡Word list Version 6╞═══════════════╝ ╝
EOF2
expect_row found.out 2 16 "║ ║  ║CAT                 ║  ║CASTLE              ║  ║                    ║  ║ ║"
expect_row found.out 2 23 "║ ║[ESC] Cancel spell check  ║SAT                 ║  ║                    ║  ║ ║"
# Down three times from CASTLE: CATCH on top, STRENGTHENING (the long file) after STREET.
expect_row found.out 3 16 "║ ║  ║CAT                 ║  ║CATCH               ║  ║                    ║  ║ ║"
expect_row found.out 3 21 "║ ║ [F4] Use highlighted word║STREET              ║  ║                    ║  ║ ║"
expect_row found.out 3 22 "║ ║ [F5] Skip / No change    ║STRENGTHENING       ║  ║                    ║  ║ ║"
expect_row found.out 3 23 "║ ║[ESC] Cancel spell check  ║STRING              ║  ║                    ║  ║ ║"

# ---- a word after every word: the last words of both files in one stretch ----
# ZEBRA, the last short word, sorts after STRENGTHENING, the last long one, as in the real files.
run past_every "$START F2 TAB \"ZZZ\" TAB SNAP UP SNAP"
expect_rows past_every.out 1 16 <<'EOF2'
║ ║  ║ZZZ                 ║  ║STRENGTHENING       ║  ║                    ║  ║ ║
║ ║  ╚════════════════════╝  ║STRING              ║  ║                    ║  ║ ║
║ ║ [F1] Add to user list    ║STRONG              ║  ║                    ║  ║ ║
║ ║ [F2] Edit user list      ║ZEBRA               ║  ║                    ║  ║ ║
╠ ║ [F3] Restore word        ║                    ║  ║                    ║  ║ ╣
EOF2
expect_row past_every.out 2 16 "║ ║  ║ZZZ                 ║  ║STREET              ║  ║                    ║  ║ ║"
expect_row past_every.out 2 20 "╠ ║ [F3] Restore word        ║ZEBRA               ║  ║                    ║  ║ ╣"

# ---- word files padded to 8 GB after their words (sparse files): the look-up and its lists
# stop at the first padding record, zeros or blanks ----
fresh padded
cp ../WORDS10.DAT ../WORDS20.DAT ../USERWORD.DAT .
truncate -s 8G WORDS10.DAT
{ cat ../WORDS20.DAT; repeat "                    " 100; } >WORDS20.DAT
run padded "$START \"CAT\" F2 TAB \"CAT\" TAB SNAP ESC F2 \"1\" SNAP"
expect_rows padded.out 1 16 <<'EOF2'
║ ║  ║CAT                 ║  ║CAT                 ║  ║                    ║  ║ ║
║ ║  ╚════════════════════╝  ║CATASTROPHES        ║  ║                    ║  ║ ║
║ ║ [F1] Add to user list    ║CATCH               ║  ║                    ║  ║ ║
EOF2
# The spell check of the entry finds CAT in the padded file: no box opens over line 11.
expect_row padded.out 2 15 "║11│                    │                                                      ║"
cd "$work" || exit 1

# ---- a look-up that suggests, sorted ----
run suggests "$START F2 TAB \"STRENGTH\" TAB TAB SNAP"
expect_rows suggests.out 1 16 <<'EOF2'
║ ║  ║STRENGTH            ║  ║STRENGTHENING       ║  ║STRENGTHENING       █  ║ ║
║ ║  ╚════════════════════╝  ║STRING              ║  ║STRING              ░  ║ ║
║ ║ [F1] Add to user list    ║STRONG              ║  ║STRONG              ░  ║ ║
║ ║ [F2] Edit user list      ║ZEBRA               ║  ║                    ░  ║ ║
EOF2

# ---- a misspelt clue corrected with its capitals; F4 here, the rest of the clue unchanged ----
run corrected "$START \"CAT\" ENTER \"The Dgo sat on the mta.\" F2 \"1\" SNAP \"DOG \" F4 SNAP \"MAT\" F4 SNAP $QUIT"
expect_row corrected.out 1 5 "║ 1│CAT                 │The Dgo sat on the mta.                               ║"
expect_row corrected.out 1 15 "║ ║  ╔═══╡Did not find╞═══╗  ╔══╡Scan all words╞══╗  ╔════╡Suggested╞═════╗  ║ ║"
expect_row corrected.out 1 16 "║ ║  ║DGO                 ║  ║                    ║  ║                    ║  ║ ║"
expect_row corrected.out 2 16 "║ ║  ║MTA                 ║  ║                    ║  ║                    ║  ║ ║"
expect_row corrected.out 3 5 "║ 1│CAT                 │The Dog sat on the mat.                               ║"
[ "$(record_hex 47 20 54)" = "$(text_hex "$(printf '%-54s' 'The Dog sat on the mat.')")" ] ||
    fail "the corrected clue is not saved: $(record_hex 47 20 54)"

# ---- ESC in the box leaves the entry as it was, also after a word of it was replaced ----
run cancelled "$START \"CAT\" ENTER \"Teh dgo\" F2 \"1\" \"THE\" F4 ESC SNAP $QUIT"
expect_row cancelled.out 1 5 "║ 1│CAT                 │Teh dgo                                               ║"

# ---- the user word list: two words added, in order, and one removed ----
run added "$START F2 TAB \"ZEBU\" F1 \"GNU \" F1 ESC $QUIT"
[ "$(hex <USERWORD.DAT)" = "$(text_hex $'APPLE.GNU.ZEBU.\r\n')" ] || fail "USERWORD.DAT after adding: $(hex <USERWORD.DAT)"
run listed "$START F2 TAB \"GNU\" F2 SNAP DEL SNAP ESC ESC $QUIT"
expect_row listed.out 1 15 "║ ║  ╔═══╡Look up word╞═══╗  ╔══╡Scan all words╞══╗  ╔════╡User words╞════╗  ║ ║"
expect_row listed.out 1 16 "║ ║  ║GNU                 ║  ║                    ║  ║GNU                 ░  ║ ║"
expect_row listed.out 1 17 "║ ║  ╚════════════════════╝  ║                    ║  ║ZEBU                ░  ║ ║"
expect_row listed.out 1 24 "║ ║[↑] [↓] [UP] [DOWN] [TAB] ╚════════════════════╝  ╚═══╡[DEL]  [ESC]╞═══╝  ║ ║"
expect_row listed.out 2 16 "║ ║  ║GNU                 ║  ║                    ║  ║ZEBU                ░  ║ ║"
[ "$(hex <USERWORD.DAT)" = "$(text_hex $'APPLE.ZEBU.\r\n')" ] || fail "USERWORD.DAT after removing: $(hex <USERWORD.DAT)"

# ---- a hand-edited line: a comma ends no word, and a list opened and left unchanged is not written
# (not even with the same bytes: the file keeps its inode and its time) ----
printf 'AAQ.BBQ,CCQ.DDQ.\r\n' >USERWORD.DAT
touch -d '2001-02-03 04:05:06' USERWORD.DAT
untouched=$(stat -c '%i %Y' USERWORD.DAT)
run hand_edited "$START F2 TAB F2 SNAP ESC ESC $QUIT"
[ "$(stat -c '%i %Y' USERWORD.DAT)" = "$untouched" ] ||
    fail "USERWORD.DAT was written again: inode and time $(stat -c '%i %Y' USERWORD.DAT), before $untouched"
expect_row hand_edited.out 1 16 "║ ║  ║                    ║  ║                    ║  ║AAQ                 █  ║ ║"
expect_row hand_edited.out 1 17 "║ ║  ╚════════════════════╝  ║                    ║  ║BBQ,CCQ             ░  ║ ║"
expect_row hand_edited.out 1 18 "║ ║ [F1] Add to user list    ║                    ║  ║DDQ                 ░  ║ ║"
[ "$(hex <USERWORD.DAT)" = "$(text_hex $'AAQ.BBQ,CCQ.DDQ.\r\n')" ] || fail "USERWORD.DAT left unchanged: $(hex <USERWORD.DAT)"

# ---- a hand-made list of several lines: the words of every line are read and kept ----
printf 'APPLE.\r\nBANANA.\r\nCHERRY.\r\n' >USERWORD.DAT
run lines "$START F2 TAB \"ZEBU\" F1 ESC $QUIT"
[ "$(hex <USERWORD.DAT)" = "$(text_hex $'APPLE.BANANA.CHERRY.ZEBU.\r\n')" ] ||
    fail "USERWORD.DAT of three lines after adding: $(hex <USERWORD.DAT)"

# ---- a list longer than the program holds (120,000 words, 1.32 MB): a deletion and an addition
# are refused and say so, the file is left as it is, and the words read are still known ----
fresh too_long
cp ../WORDS10.DAT ../WORDS20.DAT .
{ seq -f 'WORD%06g.' 1 120000 | tr -d '\n' | tr '0-9' 'A-J'; printf '\r\n'; } >USERWORD.DAT
cp USERWORD.DAT "$work/long_list"
run too_long "$START \"WORDAAAAAC\" F2 \"1\" SNAP F2 TAB F2 DEL SNAP \"x\" SNAP ESC \"ZEBU\" F1 SNAP \"x\" ESC $QUIT"
# The spell check of the entry knows WORDAAAAAC: no box opens over line 11.
expect_row too_long.out 1 15 "║11│                    │                                                      ║"
too_long_notice=$(cat <<'EOF2'
║ 6│ ║           The user word list is too long to change here:           ║ █  ║
║ 7│ ║      USERWORD.DAT is longer than the program can read whole.       ║ █  ║
║ 8│ ║ The file is left as it is; the words read from it are still known. ║ █  ║
EOF2
)
expect_rows too_long.out 2 10 <<<"$too_long_notice"
# After a key the list is as it was: the word on the top line was not deleted.
expect_row too_long.out 3 16 "║ ║  ║                    ║  ║                    ║  ║WORDAAAAAB          █  ║ ║"
expect_rows too_long.out 4 10 <<<"$too_long_notice"
cmp -s USERWORD.DAT "$work/long_list" || fail "the long USERWORD.DAT was changed: $(wc -c <USERWORD.DAT) bytes"
cd "$work" || exit 1

# ---- a USERWORD.DAT that cannot be written (its new copy cannot be made, from the first try on):
# the file and the cause are named, and the list stays as it was ----
fresh unwritable
cp ../WORDS10.DAT ../WORDS20.DAT .
run unwritable "$START F2 TAB \"GNU\" FAULT OPEN 75 1 F1 SNAP \"x\" SNAP F1 SNAP"
expect_rows unwritable.out 1 10 <<'EOF2'
║ 6│ ║       The user word list could not be saved to USERWORD.DAT:       ║ █  ║
║ 7│ ║                      Path/File access error.                       ║ █  ║
║ 8│ ║    The list stays as it was; put the cause right and try again.    ║ █  ║
EOF2
# A key puts the box back with its word; GNU is not known, so F1 tries again and says so again.
expect_row unwritable.out 2 16 "║ ║  ║GNU                 ║  ║                    ║  ║                    ║  ║ ║"
expect_row unwritable.out 3 10 "║ 6│ ║       The user word list could not be saved to USERWORD.DAT:       ║ █  ║"
cd "$work" || exit 1

# ---- F11 inserts the picked word, F12 in capitals ----
run picked "$START F2 TAB \"HOUSE\" F4 SNAP F11 ENTER F12 SNAP"
expect_row picked.out 1 25 "╚═══════════╡[F11] = house╞╧════════════════════════╡[F12] = HOUSE╞════════════╝"
expect_row picked.out 2 5 "║ 1│house               │HOUSE                                                 ║"

finish
