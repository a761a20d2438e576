#!/usr/bin/env bash
# One long headless game on the demo tree, from the title through every round
# of every stage to the ending and into a new game, the way a player with the
# debug keys gets there:
#   - stage 1 round 1: the debug mode is switched on in the tutorial viewer
#     (F1, the grave key, "PELUMIAON"); the player walks into the pit and dies
#     (a restart), loses the other lives with the debug key, dies again, and
#     continues from the game-over screen;
#   - every round of stages 1 to 7 up to stage 7 round 2 is won with the
#     debug key, and round 1 of each stage is saved (stocks from the debug
#     key, the item menu's slot 3, the save menu) into the slot of its stage
#     number;
#   - stage 7 round 3 opens the boss run: the bosses of stages 1 to 6 are
#     beaten with the item menu's wide attack (stocks from the debug key),
#     the run comes back to stage 7 round 3, whose gate ends the stage;
#   - the stage bonus, the ending and the credits, and from the main menu a
#     new game into stage 1 round 1, where the window is closed.
# Checks: exit status 0, no message box, no sanitizer report, the memory
# report, each stage's save in its slot, the continue record and the
# automatic save of the new game's first round, and the frames dumped on
# the way.
#   long_run.sh <pelumia> <demodata> <work folder> [<demo tree written before>]
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/prelude.bash"
e2e_prelude tree "$@"
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$here/../../scripts/scripted_input.sh"

# A round slot of $1 frames: Enter to get through the screens before the
# round, then (when $2 names a slot) a save into that slot from the save menu,
# and at the slot's end the round is won. A slot is longer than any way from
# one round into the next, so each win lands in a round of its own.
round_slot() {
  local end=$((F + $1)) slot="${2:-0}"
  if [ "$slot" -gt 0 ]; then
    # Stocks from the debug key, then the item menu's slot 3 opens the save
    # menu; the save takes one stock.
    enter_until $((end - 160))
    F=$((end - 150))
    hold $DEBUG_STOCKS 4
    F=$((F + 6))
    press $ITEM 4
    for ((i = 0; i < 3; i++)); do press $RIGHT 4; done
    press $ENTER 20
    for ((i = 1; i < slot; i++)); do press $DOWN 8; done
    F=$((end - 30))
    press $ENTER 20
  else
    enter_until $((end - 20))
  fi
  F=$((end - 5))
  [ -n "${3:-}" ] && dump "$3"
  F=$end
  press $DEBUG_WIN_ROUND 10
}

# One pass of the fight: a few steps to the right, a life and stocks from the
# debug keys (so that the boss run never ends in a game over), then the item
# menu's slot 2, the wide attack, which takes 300 hit points off a boss in view
# and beats one that has no more. A pass takes 100 frames, longer than the
# attack's cut-scene.
fight_cycle() {
  local start=$F
  hold $RIGHT 10
  F=$((F + 14))
  press $DEBUG_LIFE_UP 6
  hold $DEBUG_STOCKS 4
  F=$((F + 6))
  press $ITEM 4
  press $RIGHT 4
  press $RIGHT 4
  press $ENTER 4
  F=$((start + 100))
}

{
  echo "watchdog 20000"
  echo "clock-step 50"
  # The title, the main menu's new game, the prologue, the world map, the
  # stage title and the briefing into stage 1 round 1.
  enter_until 840
  F=860
  dump s1r1_start
  # The debug mode, in the tutorial viewer.
  debug_mode_on
  dump debug_on
  # Into the pit, past the flat stretch and its enemies: a death and a
  # restart.
  hold $RIGHT 420
  F=$((F + 420))
  dump after_first_death
  F=$((F + 100))
  # The other lives go with the debug key; the next fall ends the game.
  press $DEBUG_LIFE_DOWN 20
  press $DEBUG_LIFE_DOWN 20
  hold $RIGHT 420
  F=$((F + 520))
  dump game_over
  press $ENTER 20
  # The continue reloads stage 1 round 1.
  F=$((F + 100))
  dump continued
  # Rounds 1 to 3 of stages 1 to 6 and rounds 1 and 2 of stage 7.
  for stage in 1 2 3 4 5 6 7; do
    round_slot 430 "$stage" "s${stage}r1"
    round_slot 190 0 "s${stage}r2"
    [ "$stage" -lt 7 ] && round_slot 190 0 "s${stage}r3"
  done
  # Stage 7 round 3 starts the boss run by itself, and its bosses are fought
  # until it comes back and the gate there ends the stage (about 50 passes;
  # the rest is room to spare).
  F=$((F + 350))
  for ((n = 0; n < 56; n++)); do
    if (( n % 8 == 4 )); then dump "boss_run_$((n / 8))"; fi
    fight_cycle
  done
  # Enter ends the stage bonus and turns the ending's pages and the credits'
  # up to the last, where each Enter only starts its wait again. Escape leaves
  # it for the main menu, where Enter picks start and new game, and goes on
  # through the prologue, the world map, the stage title and the briefing into
  # stage 1 round 1.
  enter_until $((F + 400))
  dump last_credit_page
  press $ESC 20
  enter_until $((F + 400))
  F=$((F + 60))
  dump new_game_round
  F=$((F + 10))
  echo "$F close"
} > "$work/long.script"

status=0
(cd "$work/tree" && PELUMIA_SCRIPT="$work/long.script" timeout 300 "$game" >/dev/null 2>"$work/long.err") </dev/null ||
  status=$?
[ "$status" -eq 0 ] || fail "exit status $status (see $work/long.err)"
if grep -q '^\[' "$work/long.err"; then fail "a message box was shown: $(grep '^\[' "$work/long.err" | head -1)"; fi
if grep -qE 'Sanitizer|runtime error' "$work/long.err"; then fail "a sanitizer report (see $work/long.err)"; fi
[ -s "$work/tree/Memory.log" ] || fail "Memory.log was not written"

# Field $2 (0-based) of a save's run state, which follows its 72-byte header.
save_field() { od -A n -t d4 -j $((72 + 4 * $2)) -N 4 "$work/tree/Save/$1" | tr -d ' '; }
# Each stage's first round was saved in the slot of its number.
for stage in 1 2 3 4 5 6 7; do
  file=$(printf 'Data%02d.sav' "$stage")
  [ -s "$work/tree/Save/$file" ] || fail "no save in slot $stage"
  where="$(save_field "$file" 2)-$(save_field "$file" 5)"
  [ "$where" = "$stage-1" ] || fail "slot $stage holds stage-round $where, not $stage-1"
done
# The new game after the boss run plays its intros and writes the automatic
# save of its first round (both are skipped while the boss run goes on).
where="$(save_field Data00.sav 2)-$(save_field Data00.sav 5)"
[ "$where" = "1-1" ] || fail "the automatic save holds stage-round $where, not 1-1"
continue_record=$(od -A n -t d4 -N 8 "$work/tree/Save/Auto.sav" | tr -s ' ')
[ "$continue_record" = " 1 1" ] || fail "the continue record holds stage and round$continue_record, not 1 1"
for name in s1r1_start debug_on after_first_death game_over continued s7r2 boss_run_0 boss_run_6 last_credit_page \
  new_game_round; do
  [ -s "$work/$name.png" ] || fail "no frame was dumped for $name"
done
echo "e2e long run: every stage played, saved, the boss run, the ending and a new game"
