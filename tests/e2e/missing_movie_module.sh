#!/usr/bin/env bash
# The game started from a folder without its movie module (a copy of the
# binary alone): the logo movie is skipped with the reason on stderr and the
# movie's own error boxes, and the game goes on from the title into a round.
#   missing_movie_module.sh <pelumia> <demodata> <work folder> <demo tree>
set -euo pipefail
source "$(dirname "$0")/../../scripts/title_to_round.sh"
game="$1"
work="$3"
tree="$4"
rm -rf "$work"
mkdir -p "$work/bin"
cp "$game" "$work/bin/"
cp -r "$tree" "$work/tree"
cd "$work/tree"
export PELUMIA_BACKEND=headless
fail() { echo "FAIL: $*" >&2; exit 1; }

{
  pelumia_title_to_round_events
  echo "1900 close"
} > ../game.script
PELUMIA_SCRIPT=../game.script "$work/bin/$(basename "$game")" 2>../game.err ||
  fail "the game exited with $? (see $work/game.err)"
grep -q "^Movies cannot be played: .*pelumia_movie.so" ../game.err || fail "no reason for the skipped movie on stderr"
grep -q "HRESULT(0x80040154)" ../game.err || fail "no movie error box"
[ -s Save/Data00.sav ] || fail "the game did not reach a round (see $work/game.err)"
echo "e2e missing movie module: all checks passed"
