#!/usr/bin/env bash
# A new player saves in round 1-1 the way the README tells it, without the
# debug mode: the first gap jumped, the enemies beyond it beaten, their keys
# open the boxes, the save item taken (tests/e2e/lib/first_round.bash); then
# the item key (Z) opens the item menu, Right three times chooses its last
# slot, Enter uses it and opens the save menu, and Enter writes the save into
# its first slot.
# Checks: exit status 0, no message box, no sanitizer report; Save/Data01.sav
# holds stage 1 round 1 with the three lives of a new game.
#   first_round_save.sh <pelumia> <demodata> <work folder> [<demo tree written before>]
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/prelude.bash"
e2e_prelude tree "$@"
export LC_ALL=C
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$here/../../scripts/scripted_input.sh"
source "$here/lib/first_round.bash"

{
  first_round_events 3200
  dump save_item_taken
  first_round_save dump
  echo "$((F + 20)) close"
} > "$work/game.script"

first_round_run game

save="$work/game/Save/Data01.sav"
[ -s "$save" ] || fail "no save was written into slot 1"
got="$(save_field "$save" 2)-$(save_field "$save" 5)|$(save_field "$save" 7)"
[ "$got" = "1-1|3" ] || fail "slot 1 holds stage-round|lives $got, not 1-1|3"
echo "e2e first round save: the save item of round 1-1 saved the game into slot 1"
