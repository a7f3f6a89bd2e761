# A good puzzle file for the key fuzz and the soak: course Biology, two puzzles (sizes 10 and 15)
# of three and one entries. Sourced by the test scripts.
record() { printf '%-76s' "$1"; }
good_file() {
    printf '\2\0%-18s%s\0\0\0\0\0\0' "Biology" "   10MODE3 WORD  YES3 603  YESHTML1    2 FAST  YES"
    record "Find every word."
    for ((r = 3; r <= 31; r++)); do record ""; done
    printf '%-18s%-18s%-36s\12\17  ' "Animals" "Plants"
    for ((r = 33; r <= 46; r++)); do record ""; done
    printf '%-20s%-56s' "CAT" "a pet" "DOG" "barks" "EMU" ""
    for ((r = 4; r <= 60; r++)); do record ""; done
    printf '%-20s%-56s' "OAK" "a tree"
    for ((r = 2; r <= 60; r++)); do record ""; done
}
