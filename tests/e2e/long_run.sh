#!/usr/bin/env bash
# One long headless session on the demo tree: a game from the title through
# every round of every stage to the ending, a second game after it, and a
# saved round loaded after that, the way a player with the debug keys gets
# there:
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
#     new game: the next-stage debug key takes it from stage 1 to stage 7,
#     whose rounds 1 and 2 are won with the debug key; its stage 7 round 3
#     opens the boss run again, which comes back, and the gate ends the stage;
#   - after the second ending, the main menu loads the automatic save, the
#     start of the second game's stage 7 round 3. Its boss run has been
#     played, so boss 8 is the round's fight: the player walks up to it and
#     it flees; the player walks on into the pit and dies while it is on its
#     way; after the restart the player walks up to it again and it flees
#     again.
# Checks: exit status 0, no message box, no sanitizer report, the memory
# report, each stage's save in its slot, the automatic save and the continue
# record of the second game's stage 7 round 3, the screenshots taken on the
# way (the second boss run opens with the first stage's boss as the first
# did; boss 8 flees into view before the death and after it), and the frames
# dumped on the way.
#   long_run.sh <pelumia> <demodata> <work folder> [<demo tree written before>]
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/prelude.bash"
e2e_prelude tree "$@"
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$here/../../scripts/scripted_input.sh"
DEBUG_NEXT_STAGE=0x09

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

# The rounds of stages 1 to 7 up to stage 7 round 2, each won with the debug
# key, round 1 of each stage first saved into the slot of its stage number.
rounds_to_the_boss_run() {
  local stage
  for stage in 1 2 3 4 5 6 7; do
    round_slot 430 "$stage" "s${stage}r1"
    round_slot 190 0 "s${stage}r2"
    [ "$stage" -lt 7 ] && round_slot 190 0 "s${stage}r3"
  done
}

# From any round, the next stage's first round with the debug key; Enter gets
# through its loading screen and briefing. $1 names the frame dumped there.
next_stage_slot() {
  local end=$((F + 200))
  press $DEBUG_NEXT_STAGE 10
  enter_until $((end - 20))
  F=$((end - 5))
  dump "$1"
  F=$end
}

# A screenshot (Print Screen) into Save/, named by the moment it is taken.
shot() { echo "$F key-down $PRINT_SCREEN"; echo "$((F + 2)) key-up $PRINT_SCREEN"; }

# Stage 7 round 3 starts the boss run by itself, and its bosses are fought
# until it comes back and the gate there ends the stage (about 50 passes; the
# rest is room to spare). $1 prefixes the names of the frames dumped.
boss_run() {
  local n
  F=$((F + 350))
  for ((n = 0; n < 56; n++)); do
    if (( n % 8 == 4 )); then dump "$1boss_run_$((n / 8))"; fi
    (( n == 4 )) && shot
    fight_cycle
  done
}

{
  echo "watchdog 60000"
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
  # Rounds 1 to 3 of stages 1 to 6 and rounds 1 and 2 of stage 7; then the
  # boss run.
  rounds_to_the_boss_run
  boss_run ""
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
  # The second game: stages 1 to 6 skipped, rounds 1 and 2 of stage 7 won,
  # and its own boss run.
  for stage in 2 3 4 5 6 7; do next_stage_slot "g2_s${stage}r1"; done
  round_slot 190
  round_slot 190 0 g2_s7r2
  boss_run g2_
  enter_until $((F + 400))
  dump g2_last_credit_page
  press $ESC 20
  # From the main menu the automatic save, the start of stage 7 round 3 of
  # the second game: start, load, and the load menu's first row.
  press $ENTER 30
  press $DOWN 10
  press $ENTER 40
  dump load_menu
  press $ENTER 20
  F=$((F + 80))
  dump loaded_round
  # The player walks up to boss 8 and stands 280 px before it: it flees.
  hold $RIGHT 128
  F=$((F + 190))
  dump boss8_flees
  shot
  # On into the pit while the boss is on its way: a death and a restart.
  hold $RIGHT 100
  F=$((F + 300))
  dump after_boss8_death
  # The same walk: it flees again.
  hold $RIGHT 128
  F=$((F + 190))
  dump boss8_flees_again
  shot
  F=$((F + 20))
  echo "$F close"
} > "$work/long.script"

status=0
(cd "$work/tree" && PELUMIA_SCRIPT="$work/long.script" timeout 900 "$game" >/dev/null 2>"$work/long.err") </dev/null ||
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
# The second game, begun after the first one's boss run, writes the automatic
# save at each round's start again (the boss run skips it): the last one holds
# its stage 7 round 3, which was loaded from it and wrote the continue record.
where="$(save_field Data00.sav 2)-$(save_field Data00.sav 5)"
[ "$where" = "7-3" ] || fail "the automatic save holds stage-round $where, not 7-3"
continue_record=$(od -A n -t d4 -N 8 "$work/tree/Save/Auto.sav" | tr -s ' ')
[ "$continue_record" = " 7 3" ] || fail "the continue record holds stage and round$continue_record, not 7 3"

# The screenshots, in the order taken (their names are the moments).
mapfile -t shots < <(ls "$work"/tree/Save/*.bmp 2>/dev/null)
[ "${#shots[@]}" -eq 4 ] || fail "${#shots[@]} screenshots were taken, not 4"
# A bitmap is 640 x 480, 24 bits, its rows bottom up after a 54-byte header.
# The bytes of the boss panel at the top left of the status bar (40 x 40),
# which shows the number of the boss fought.
boss_panel() {
  local y
  for ((y = 0; y < 40; y++)); do od -An -v -tx1 -j $((54 + (479 - y) * 1920)) -N 120 "$1"; done | md5sum
}
# Both games' boss runs open with the first stage's boss, at the same moment
# after their stage 7 round 3 began.
[ "$(boss_panel "${shots[0]}")" = "$(boss_panel "${shots[1]}")" ] ||
  fail "the second game's boss run did not show the first stage's boss (see ${shots[0]} and ${shots[1]})"
# Pixels of boss 8's body colour (230, 120, 170 in 5-6-5: e0 78 a8, stored
# blue first) in the play view left of x 560. Where boss 8 stands, x 900 of
# the map, is right of x 620 of the view while the player stands 280 px
# before it; a boss that flees comes into view.
boss8_in_view() {
  od -An -v -tx1 -w3 -j 54 "$1" |
    awk '$0 == " a8 78 e0" { i = NR - 1; if (i % 640 < 560 && 479 - int(i / 640) < 400) n++ } END { print n + 0 }'
}
[ "$(boss8_in_view "${shots[2]}")" -gt 500 ] || fail "boss 8 did not flee from the player (see ${shots[2]})"
[ "$(boss8_in_view "${shots[3]}")" -gt 500 ] ||
  fail "after the player's death boss 8 did not flee from the player again (see ${shots[3]})"

for name in s1r1_start debug_on after_first_death game_over continued s7r2 boss_run_0 boss_run_6 last_credit_page \
  new_game_round g2_s7r1 g2_s7r2 g2_boss_run_0 g2_boss_run_6 g2_last_credit_page loaded_round boss8_flees \
  after_boss8_death boss8_flees_again; do
  [ -s "$work/$name.png" ] || fail "no frame was dumped for $name"
done
echo "e2e long run: every stage played, saved, the boss run, the ending, a second game with its boss run, and boss 8 after a death"
