#!/usr/bin/env bash
# Round 1-1 crossed by a simple rule: walk right, and jump (left Ctrl) 60
# pixels before the edge of each gap; with the door key the hero walks out
# through the exit door. The first gap is jumped by the start that every play
# of the round shares (tests/e2e/lib/first_round.bash, which also beats the
# enemies and takes the door key); the rest of the round is walked by the rule
# from where that start leaves the hero. That place depends on the fights, so
# the game runs twice: the first run saves there (as the README tells) and
# the hero's x is read from the save; the second run, the same up to there,
# walks on. The hero walks 4 pixels a frame: the second gap's edge lies at
# x 2816, the exit door at 3040.
# Checks: exit status 0, no message box, no sanitizer report in both runs;
# the round was won without a life lost: the automatic save of the next round
# start holds stage 1 round 2 and three lives. Frames of each crossing are
# dumped into the work folder.
#   first_round_walk.sh <pelumia> <demodata> <work folder> [<demo tree written before>]
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/prelude.bash"
e2e_prelude tree "$@"
export LC_ALL=C
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$here/../../scripts/scripted_input.sh"
source "$here/lib/first_round.bash"

# First run: where the start leaves the hero.
{ first_round_events 3200; first_round_save; echo "$((F + 20)) close"; } > "$work/first.script"
first_round_run first
[ -s "$work/first/Save/Data01.sav" ] || fail "the first run saved nothing"
x0=$(save_hero_x "$work/first/Save/Data01.sav")
[ "$x0" -gt 1344 ] && [ "$x0" -lt 2700 ] || fail "the start left the hero at x $x0, not between the gaps"

# Second run: the same start, then the rule.
{
  first_round_events 3800
  dump the_walk_starts
  start=$F
  hold $RIGHT 500
  F=$((start + (2816 - 60 - x0) / 4))
  dump before_the_gap
  press $CTRL 20
  dump over_the_gap
  F=$((F + 30))
  dump past_the_gap
  F=$((start + (3040 - x0) / 4))
  dump at_the_exit_door
  F=$((start + 500))
  enter_until $((F + 350))
  dump next_round
  echo "$((F + 20)) close"
} > "$work/second.script"
first_round_run second

save="$work/second/Save/Data00.sav"
[ -s "$save" ] || fail "no automatic save was written"
got="$(save_field "$save" 2)-$(save_field "$save" 5)|$(save_field "$save" 7)"
[ "$got" = "1-2|3" ] || fail "the last round start was stage-round|lives $got, not 1-2|3: round 1-1 was not won without a death"
rm -rf "$work/first"
echo "e2e first round walk: round 1-1 crossed by walking right and jumping at each gap, won with every life"
