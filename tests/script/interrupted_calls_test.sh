#!/usr/bin/env bash
# A call of the file layer that a signal interrupts (EINTR, injected by strace) is made again, and
# the run ends as it does without the signal: the same screens, the same files, no error shown.
# Each case is one call in one of these runs:
# - page: the puzzle file opened from the file chooser (the folder opened and read at the start for
#   files left beside, two reads: its entries, then their end; opened again to be held; opened and
#   read for the chooser's listing) and a page made into PUZ.TXT (its new version made without a
#   name, locked, linked in beside the old file, written, synced and renamed over it);
# - words: a look-up in the word files and ZEBU added to USERWORD.DAT, which is replaced;
# - first_word: the same where there is no USERWORD.DAT yet, which then takes the name only while
#   it is free;
# - full_disk: a puzzle added to the puzzle file on a disk that fills up part way (a library loaded
#   into the driver makes it so): the save is refused and the file cut back to its old length.
# For each case a run without the fault finds which call of the driver's it is; the run with the
# fault must fail that call and then make it again at once, or, for a close (which the system
# carries out even when a signal interrupts it, so that making it again could close another
# file), go on without it. (A file made without a name keeps the name "#INODE (deleted)" in the
# trace, even once it is linked in.)
set -u
. "$(dirname "$0")/script_lib.sh"
. "$(dirname "$0")/good_puzzle_file.sh"
begin "$1"
need_strace
short_write=${SHORT_WRITE_LIBRARY:-}
[ -f "$short_write" ] || fail "SHORT_WRITE_LIBRARY must name the library that makes a write stop part way"

# ---- the runs: set_up_SCENE fills the current folder, $work/SCENE.keys are the keys ----
printf '%s\n' '"x" ENTER UNTIL "CLASS" ENTER UNTIL "**Start new puzzle**" ENTER F5 F3 UNTIL "Send to..." "3" ENTER "puz" ENTER SNAP ESC "3"' >"$work/page.keys"
set_up_page() {
    good_file >CLASS.PZF
    printf 'OLD\r\n' >PUZ.TXT
}

printf '%s\n' '"x" ENTER "class" ENTER "Biology" TAB UNTIL "**Start new puzzle**" ENTER F1 F2 TAB "ZEBU" TAB SNAP TAB TAB F1 SNAP ESC ESC ESC "3" UNTIL "Goodbye."' >"$work/words.keys"
cp "$work/words.keys" "$work/first_word.keys"
set_up_first_word() {
    printf '%-10s%-10s%-10s' 6 CAT DOG >WORDS10.DAT
    printf '%-20s' CATASTROPHES >WORDS20.DAT
}
set_up_words() {
    set_up_first_word
    printf 'APPLE.\r\n' >USERWORD.DAT
}

# A file of one puzzle holding ANT (8,056 bytes); puzzle 2 is added (4,560 bytes more), its box
# shown, and the run leaves without saving it (Y at the question).
fresh ant
printf '%s\n' '"x" ENTER "class" ENTER "Biology" TAB UNTIL "**Start new puzzle**" ENTER F1 "ANT" ESC "3"' | "$driver" - >/dev/null 2>&1
cp CLASS.PZF "$work/ant.pzf"
printf '%s\n' '"x" ENTER UNTIL "CLASS" ENTER UNTIL "**Start new puzzle**" ENTER F4 DOWN ENTER F3 "Mammals" F1 SNAP SPACE ESC "3" "Y"' >"$work/full_disk.keys"
set_up_full_disk() { cp "$work/ant.pzf" CLASS.PZF; }
full_disk_options=(-E LD_PRELOAD="$short_write" -E SHORT_WRITE_NAME=CLASS.PZF -E SHORT_WRITE_GROWING=1
    -E ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")

# run_traced NAME SCENE CALLS [INJECTION]: in a new folder NAME set up for SCENE, the driver on the
# scene's keys with its calls CALLS traced into $work/NAME.trace, the files of descriptors named (-y).
# With $only_file set, only the calls on that file of the folder are traced and counted for the
# injection (-P): the sanitizers' own reads vary in number from run to run.
only_file=-
run_traced() {
    local name=$1 scene=$2 calls=$3 injection=${4:-}
    fresh "$name"
    "set_up_$scene"
    local options=()
    [ "$scene" = full_disk ] && options=("${full_disk_options[@]}" -E SHORT_WRITE_LOADED="$work/$name.loaded")
    [ "$only_file" != - ] && options+=(-P "$work/$name/$only_file")
    : >"$work/$name.loaded"
    strace -f -y -o "$work/$name.trace" -e trace="$calls" ${injection:+-e "inject=$injection"} "${options[@]}" \
        "$driver" "$work/$scene.keys" >"$work/$name.out" 2>"$work/$name.err"
    echo $? >"$work/$name.status"
    # A library the loader left out would make the full disk's cases test nothing.
    [ "$scene" != full_disk ] || grep -qxF "$(readlink -f "$driver")" "$work/$name.loaded" ||
        fail "$name: the driver did not load $short_write"
}

# What each run makes when nothing interrupts it: its screens and its folder.
for scene in page words first_word full_disk; do
    run_traced "$scene" "$scene" openat
    [ "$(status_of "$scene")" = 0 ] || fail "$scene: the run ended with status $(status_of "$scene"): $(errors_of "$scene")"
done
grep -q CAT "$work/page/PUZ.TXT" || fail "page: PUZ.TXT was not made: $(head -c 40 "$work/page/PUZ.TXT" | od -c | head -2)"
[ "$(tr -d '\r\n' <"$work/words/USERWORD.DAT")" = APPLE.ZEBU. ] || fail "words: ZEBU was not added"
[ "$(tr -d '\r\n' <"$work/first_word/USERWORD.DAT")" = ZEBU. ] || fail "first_word: ZEBU was not added"
grep -qF "could not be added to CLASS.PZF:" "$work/full_disk.out" || fail "full_disk: the save was not refused"
cmp -s "$work/full_disk/CLASS.PZF" "$work/ant.pzf" || fail "full_disk: CLASS.PZF is not as it was"
unnamed_files=yes
grep -q 'O_TMPFILE.* = -1' "$work/page.trace" && unnamed_files=no

# Each case: the run, the call, whether it is made again ("again") or not ("once"), the file of
# the folder whose calls alone are counted ("-": every call of the process), which of the calls
# that match the pattern is interrupted (1: the first), and the pattern. The folder's first open
# has no case: the open that holds it comes next, and would pass for that open made again.
case_number=0
while read -r scene call again only_file which pattern; do
    name="${scene}_${call}_$((++case_number))"
    if [ "$unnamed_files" = no ] && [[ "$call" == linkat || "$pattern" == *O_TMPFILE* ]]; then
        echo "$name: this file system makes no unnamed files"
        continue
    fi
    # Which call of the driver's process it is.
    run_traced "${name}_counted" "$scene" "$call"
    found=$(grep -nE "^[0-9]+ +$call\(.*($pattern)" "$work/${name}_counted.trace" | sed -n "${which}p")
    [ -n "$found" ] || { fail "$name: no call $call [$pattern] number $which in the trace"; continue; }
    line=${found%%:*}
    process=$(sed -n "${line}p" "$work/${name}_counted.trace" | cut -d' ' -f1)
    nth=$(head -n "$line" "$work/${name}_counted.trace" | grep -c "^$process \+$call(")

    # The closes and seeks are traced too, so that the same call made later (on a file opened
    # anew, or a read from a record sought again) is not taken for the call made again at once.
    run_traced "$name" "$scene" "$call,close,lseek" "$call:error=EINTR:when=$nth"
    [ "$(status_of "$name")" = 0 ] || fail "$name: the run ended with status $(status_of "$name"): $(errors_of "$name")"
    cmp -s "$work/$name.out" "$work/$scene.out" ||
        fail "$name: the screens are not those of the run without the signal: $(diff "$work/$scene.out" "$work/$name.out" | grep '^>' | grep -v '^> *$' | head -8)"
    diff -r "$work/$scene" . >"$work/$name.diff" 2>&1 || fail "$name: the folder is not what the keys make: $(head -5 "$work/$name.diff")"
    # The interrupted call, then the next call of that process.
    interrupted=$(grep -E "^[0-9]+ +$call\(.*($pattern).* = -1 EINTR .*INJECTED" "$work/$name.trace" | head -1)
    [ -n "$interrupted" ] || { fail "$name: the call was not interrupted: $(grep -E "$pattern" "$work/$name.trace" | head -3)"; continue; }
    mapfile -t made < <(grep "^${interrupted%% *} " "$work/$name.trace" | grep -A1 -F -x -- "$interrupted")
    # Made again: the same call on the same file (a stream's read may ask for another count), and
    # it goes through.
    first=${made[0]%% = *} next=${made[1]:-}
    next=${next%% = *}
    if [ "$again" = again ]; then
        [ "${next%%,*}" = "${first%%,*}" ] && [[ "${made[1]}" =~ $call\(.*($pattern) ]] &&
            [[ "${made[1]}" != *" = -1 "* ]] ||
            fail "$name: the call was not made again at once: $(printf '[%s] ' "${made[@]}")"
    elif [ "${next%%,*}" = "${first%%,*}" ]; then
        fail "$name: the call was made again: $(printf '[%s] ' "${made[@]}")"
    fi
done <<'CASES'
page getdents64 again - 1 [0-9]+<[^>]*/page_[^/>]*>
page openat again - 3 AT_FDCWD<[^>]*>, "\.", O_RDONLY[^)]*O_DIRECTORY\)
page getdents64 again - 3 [0-9]+<[^>]*/page_[^/>]*>
page openat again - 1 O_TMPFILE
page flock again - 1 #[0-9]+>\(deleted\)|PUZ\.TXT\.~[0-9]+-[0-9]+>
page linkat again - 1 /proc/self/fd/[0-9]+", AT_FDCWD<[^>]*>, "[^"]*PUZ\.TXT\.~
page write again - 1 [0-9]+<[^>]*/(#[0-9]+>\(deleted\)|PUZ\.TXT\.~[0-9]+-[0-9]+>)
page fsync again - 1 [0-9]+<[^>]*/(#[0-9]+>\(deleted\)|PUZ\.TXT\.~[0-9]+-[0-9]+>)
page rename again - 1 PUZ\.TXT\.~[0-9]+-[0-9]+", "[^"]*PUZ\.TXT"
page close once - 1 (#[0-9]+>\(deleted\)|PUZ\.TXT\.~[0-9]+-[0-9]+>)\)
page pwrite64 again - 1 CLASS\.PZF>
page openat again - 1 CLASS\.PZF", O_RDWR
page flock again - 1 CLASS\.PZF>
page read again CLASS.PZF 1 CLASS\.PZF>, .*, 4096\)
page write again - 1 FILENAME\.XQZ>
page close once - 1 FILENAME\.XQZ>\)
page read again FILENAME.XQZ 1 FILENAME\.XQZ>
words read again WORDS10.DAT 1 WORDS10\.DAT>, .*, 4096\)
words rename again - 1 USERWORD\.DAT\.~[0-9]+-[0-9]+", "[^"]*USERWORD\.DAT"
first_word renameat2 again - 1 USERWORD\.DAT\.~[0-9]+-[0-9]+", AT_FDCWD<[^>]*>, "[^"]*USERWORD\.DAT"
full_disk ftruncate again - 1 CLASS\.PZF>
CASES

finish
