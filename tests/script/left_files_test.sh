#!/usr/bin/env bash
# What copies killed while writing left in the folder goes at the start of the next run there: a
# new version "NAME.~PID-n" whose copy is not running and that nobody holds locked is removed; one
# whose copy runs, or that is locked (by a copy on another machine, say), stays. An old file moved
# aside by an earlier version, "NAME.~PID-old-n", takes its name back when NAME is missing, and
# is removed otherwise. Nothing else is touched, whatever its name.
set -u
. "$(dirname "$0")/script_lib.sh"
begin "$1"

# A process number that no process has: a child's, once it has ended.
(exit 0) &
dead=$!
wait "$dead"
kill -0 "$dead" 2>/dev/null && fail "process $dead is still running"
alive=$$

fresh folder
printf 'new version' >"PUZ.TXT.~$dead-0"
printf 'new version' >"USERWORD.DAT.~$dead-12"
printf 'being written' >"PUZ.TXT.~$alive-0"
printf 'written elsewhere' >"PUZ.HTM.~$dead-1"
printf 'old web page' >"PUZ.HTM.~$dead-old-0"  # PUZ.HTM is missing
printf 'current' >PUZ.TXT
printf 'old sheet' >"PUZ.TXT.~$dead-old-3"  # PUZ.TXT is there
kept=("PUZ.TXT.~$alive-0" "PUZ.HTM.~$dead-1" "PUZ.TXT.~0$dead-0" "PUZ.TXT.~$dead-" "PUZ.TXT.~$dead-0.BAK"
      "PUZ.TXT~$dead-0" "PUZ.TXT.~$dead-new-0" "LONGERNAME.TXT.~$dead-0" ".~$dead-0" "MAPS.DAT.~$dead-2")
for name in "${kept[@]:2}"; do printf 'other' >"$name"; done
rm -f "MAPS.DAT.~$dead-2"
mkdir "MAPS.DAT.~$dead-2"  # no plain file

# PUZ.HTM.~DEAD-1 is held locked by this shell, as a copy writing it on another machine would.
exec {held}<"PUZ.HTM.~$dead-1"
flock -n "$held" || fail "the lock could not be taken"
run start 'SNAP'
exec {held}<&-

[ "$(status_of start)" = 0 ] || fail "the run ended with status $(status_of start)"
for name in "PUZ.TXT.~$dead-0" "USERWORD.DAT.~$dead-12" "PUZ.HTM.~$dead-old-0" "PUZ.TXT.~$dead-old-3"; do
    [ -e "$name" ] && fail "$name is still there"
done
for name in "${kept[@]}"; do [ -e "$name" ] || fail "$name was removed"; done
[ "$(cat "PUZ.TXT.~$alive-0")" = "being written" ] || fail "the file of a running copy changed"
[ "$(cat PUZ.HTM 2>/dev/null)" = "old web page" ] || fail "the old PUZ.HTM did not take its name back"
[ "$(cat PUZ.TXT)" = current ] || fail "PUZ.TXT changed: $(cat PUZ.TXT)"

finish
