#!/usr/bin/env bash
# Tones for real: the program's OpenAL player plays a tone into OpenAL Soft's wave-file backend,
# and sox reads back its frequency and length from the recording.
set -u
. "$(dirname "$0")/front_test_lib.sh"
need sox awk
[ -x "${TONE_PROBE:-}" ] || fail "TONE_PROBE does not name the tone player"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# record FREQUENCY SECONDS: plays the tone with every OpenAL output going to $work/tone.wav.
record() {
    rm -f "$work/tone.wav"
    printf '[general]\ndrivers = wave\n[wave]\nfile = %s\n' "$work/tone.wav" >"$work/alsoft.conf"
    ALSOFT_CONF="$work/alsoft.conf" "$TONE_PROBE" "$1" "$2"
    local status=$?
    [ "$status" = 77 ] && skip "OpenAL's wave-file backend does not open here"
    [ "$status" = 0 ] || fail "the tone player failed with status $status"
    [ -s "$work/tone.wav" ] || fail "nothing was recorded"
}

# measure: "FREQUENCY SECONDS" of the sound in the recording: rising zero crossings per second
# while it sounds, and how long it sounds.
measure() {
    local rate
    rate=$(sox --i -r "$work/tone.wav" 2>/dev/null)
    sox "$work/tone.wav" -t dat -c 1 - 2>/dev/null | awk -v rate="$rate" '
        /^;/ { next }
        { loud = ($2 > 0.01 || $2 < -0.01) }
        loud { if (!first) first = NR; last = NR }
        { value[NR] = $2 }
        END {
            for (i = first + 1; i <= last; i++) if (value[i - 1] < 0 && value[i] >= 0) up++
            seconds = (last - first + 1) / rate
            printf "%.1f %.3f\n", up / seconds, seconds
        }'
}

check() {
    local want_frequency=$1 want_seconds=$2
    record "$want_frequency" "$want_seconds"
    read -r frequency seconds < <(measure)
    echo "played $want_frequency Hz for $want_seconds s; recorded $frequency Hz for $seconds s"
    awk -v f="$frequency" -v w="$want_frequency" 'BEGIN { exit !(f > w * 0.98 && f < w * 1.02) }' ||
        fail "the tone's frequency is $frequency Hz, not $want_frequency Hz"
    awk -v s="$seconds" -v w="$want_seconds" 'BEGIN { exit !(s > w - 0.03 && s < w + 0.03) }' ||
        fail "the tone lasted $seconds s, not $want_seconds s"
}

check 1500 0.5     # the sound alert's first tone
check 440 0.3
check 800 0.25     # the beep
echo "passed"
