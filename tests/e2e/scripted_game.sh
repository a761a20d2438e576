#!/usr/bin/env bash
# Plays the real game headless on the demo tree the way a player would: Enter
# through the title, the main menu's new game, the prologue, the world map, the
# briefing and the round loading, then walks right and jumps in the first
# round, and closes the window. Checks the exit status and the files the game
# writes on the way: the settings, the continue record, the automatic save of
# the round start and the memory report.
#   scripted_game.sh <pelumia> <demodata> <work folder>
set -euo pipefail
source "$(dirname "$0")/../../scripts/title_to_round.sh"
game="$1"
demodata="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
"$demodata" "$work/tree" >/dev/null
cd "$work/tree"
export PELUMIA_BACKEND=headless
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -f game.cfg Memory.log Save/Auto.sav Save/Data00.sav
{
  pelumia_title_to_round_events
  echo "1880 dump ../round.png"
  echo "1900 close"
} > ../game.script

PELUMIA_SCRIPT=../game.script "$game" 2>../game.err || fail "the scripted game exited with $? (see $work/game.err)"
[ -f game.cfg ] || fail "game.cfg was not written"
[ "$(stat -c %s game.cfg)" -eq 20 ] || fail "game.cfg is not 20 bytes"
[ -s Save/Auto.sav ] || fail "the continue record Save/Auto.sav was not written"
[ -s Save/Data00.sav ] || fail "the automatic save Save/Data00.sav was not written"
[ -s Memory.log ] || fail "Memory.log was not written"
[ -s ../round.png ] || fail "no frame was presented at frame 1880"
# No message box (every load failure shows one; headless runs print them as
# "[caption] text") was raised on the way.
if grep -q '^\[' ../game.err; then fail "a message box was shown: $(grep '^\[' ../game.err | head -1)"; fi
echo "e2e scripted game: all checks passed"
