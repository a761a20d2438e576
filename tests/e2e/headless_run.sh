#!/usr/bin/env bash
# Runs the real game headless on the demo tree: a scripted close ends it with
# status 0, a second start while one runs ends at once, and a missing data tree
# fails with a message.
#   headless_run.sh <pelumia> <demodata> <work folder>
set -euo pipefail
game="$1"
demodata="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
"$demodata" "$work/tree" >/dev/null
cd "$work/tree"
export PELUMIA_BACKEND=headless
fail() { echo "FAIL: $*" >&2; exit 1; }

# A close request ends the run normally and the settings are written.
printf 'watchdog 5000\n30 close\n' > ../close.script
PELUMIA_SCRIPT=../close.script "$game" || fail "closed run exited with $?"
[ -f game.cfg ] || fail "game.cfg was not written"
[ "$(stat -c %s game.cfg)" -eq 20 ] || fail "game.cfg is not 20 bytes"

# A second start while one runs ends at once with status 0.
printf 'watchdog 0\n' > ../long.script
PELUMIA_SCRIPT=../long.script "$game" &
first=$!
sleep 1
kill -0 "$first" 2>/dev/null || fail "the first instance did not keep running"
PELUMIA_SCRIPT=../close.script timeout 10 "$game" || fail "second instance exited with $?"
kill -0 "$first" 2>/dev/null || fail "the first instance ended early"
kill "$first"
wait "$first" 2>/dev/null || true

# A bad script is refused with the line that is wrong.
printf 'watchdog many\n' > ../bad.script
if PELUMIA_SCRIPT=../bad.script "$game" 2>../bad.err; then fail "a bad script was accepted"; fi
grep -q "script line 1" ../bad.err || fail "the script error does not name the line"

# Without the data tree the program ends with an error.
mkdir -p ../empty && cd ../empty
if PELUMIA_SCRIPT=../close.script "$game" 2>../empty.err; then fail "ran without data"; fi
grep -q "Pelumia.ini" ../empty.err || fail "no hint about the missing data"
echo "e2e headless run: all checks passed"
