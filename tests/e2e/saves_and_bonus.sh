#!/usr/bin/env bash
# A headless game on the demo tree in the mouse control mode that saves,
# loads, continues and plays a bonus game with the mouse:
#   - stage 1 round 1: the debug mode is switched on in the tutorial viewer;
#     stocks from the debug key, and the item menu's slot 3 opens the save
#     menu, where the round is saved into slot 3;
#   - round 1 is won with the debug key; in round 2 the pause menu's start
#     page opens the load menu, and slot 3 is loaded: stage 1 round 1 again;
#     it is saved into slot 4 at once;
#   - the lives go with the debug key, a fall into the pit ends the game, and
#     the game-over screen continues it; the round is saved into slot 5;
#   - the bonus game of stage 1 (same-image pairs) is opened with its debug
#     key and played with the mouse: each card is clicked with the button
#     going down and up on different frames. The game runs twice: the first
#     run stops in the bonus game's look at the open cards and takes a
#     screenshot there (Print Screen); the pairs are read from it, and the
#     second run, the same up to there, clicks them. The prize for all ten
#     pairs, a life, shows in the save into slot 6 made after the game.
# Checks: exit status 0, no message box, no sanitizer report; each slot holds
# the stage, round and lives it should.
#   saves_and_bonus.sh <pelumia> <demodata> <work folder> [<demo tree written before>]
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/prelude.bash"
e2e_prelude demo "$@"
export LC_ALL=C
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$here/../../scripts/scripted_input.sh"

# Stocks from the debug key; the item menu (Insert in the mouse mode), slot 3,
# opens the save menu, where Down moves from slot 1 to slot $1.
save_into() {
  hold $DEBUG_STOCKS 4
  F=$((F + 6))
  press $ITEM_MOUSE_MODE 6
  for ((i = 0; i < 3; i++)); do press $RIGHT 4; done
  press $ENTER 30
  for ((i = 1; i < $1; i++)); do press $DOWN 8; done
  press $ENTER 40
}

# The events of both runs up to the bonus game's look at its open cards.
prefix() {
  F=0
  echo "watchdog 6000"
  echo "clock-step 50"
  # The title, the main menu's new game, the prologue, the world map, the
  # stage title and the briefing into stage 1 round 1; the debug mode.
  enter_until 840
  F=860
  debug_mode_on
  dump round1
  save_into 3
  dump saved
  # Round 2, the lane round.
  press $DEBUG_WIN_ROUND 10
  enter_until $((F + 200))
  dump round2
  # The pause menu, clicked: start, load; in the load menu the row of slot 3
  # (the rows start with the automatic save), then its load button.
  press $ESC 40
  click 317 247 30
  click 317 361 40
  click 300 245 20
  dump load_menu
  click 244 458 20
  enter_until $((F + 200))
  dump loaded
  save_into 4
  # A game over and its continue.
  for ((i = 0; i < 3; i++)); do press $DEBUG_LIFE_DOWN 10; done
  hold $RIGHT 420
  F=$((F + 520))
  dump game_over
  press $ENTER 20
  enter_until $((F + 250))
  F=$((F + 20))
  dump continued
  save_into 5
  # The bonus game; a slower clock gives its look at the cards more frames.
  echo "$F clock-step 8"
  press $F3 40
  dump bonus_intro
  click 320 240 60
  dump bonus_cards
  press $PRINT_SCREEN 10
}

# Mouse mode: game.cfg holds music and sound volume and mute, then the
# control mode (1 the mouse), five little-endian 32-bit values.
write_settings() {
  printf '\x10\x27\x00\x00\x00\x00\x00\x00\x10\x27\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00' > "$1/game.cfg"
}

# First run: up to the screenshot of the open cards.
cp -a "$work/demo" "$work/first"
write_settings "$work/first"
{ prefix; echo "$((F + 20)) close"; } > "$work/first.script"
status=0
(cd "$work/first" && PELUMIA_SCRIPT="$work/first.script" timeout 300 "$game" >/dev/null 2>"$work/first.err") </dev/null ||
  status=$?
[ "$status" -eq 0 ] || fail "the first run exited with $status (see $work/first.err)"

# The pairs, read from the screenshot: cards with the same picture have the
# same bytes. A card's bytes are sampled on eight rows inside it; the cards
# lie 5 to a row, 95 pixels apart, from (102, 80), 60 x 70, and the bitmap
# (54-byte header, 24 bits, 640 x 480) keeps its rows bottom up.
shot=$(ls "$work"/first/Save/*.bmp 2>/dev/null | head -1)
[ -n "$shot" ] || fail "the first run took no screenshot of the cards"
declare -A first_of
pairs=()
for i in $(seq 0 19); do
  left=$((102 + 95 * (i % 5)))
  top=$((80 + 77 * (i / 5)))
  sample=""
  for ((y = top + 6; y < top + 66; y += 8)); do
    sample+=$(od -An -v -tx1 -j $((54 + (479 - y) * 1920 + (left + 5) * 3)) -N 150 "$shot" | tr -d ' \n')
  done
  key=$(printf '%s' "$sample" | md5sum | cut -c1-16)
  if [ -n "${first_of[$key]:-}" ]; then
    pairs+=("${first_of[$key]} $i")
  else
    first_of[$key]=$i
  fi
done
[ "${#pairs[@]}" -eq 10 ] || fail "the screenshot shows ${#pairs[@]} pairs, not 10 (see $shot)"

# Second run: the same, then the pairs are clicked; the prize, a life, is
# booked before the save into slot 6.
cp -a "$work/demo" "$work/second"
write_settings "$work/second"
{
  prefix
  F=$((F + 80))
  dump bonus_play
  for pair in "${pairs[@]}"; do
    for card in $pair; do click $((132 + 95 * (card % 5))) $((115 + 77 * (card / 5))) 10; done
    F=$((F + 30))
  done
  dump bonus_won
  F=$((F + 200))
  dump bonus_prize
  enter_until $((F + 100))
  F=$((F + 100))
  dump after_bonus
  save_into 6
  echo "$((F + 20)) close"
} > "$work/second.script"
status=0
(cd "$work/second" && PELUMIA_SCRIPT="$work/second.script" timeout 300 "$game" >/dev/null 2>"$work/second.err") </dev/null ||
  status=$?
[ "$status" -eq 0 ] || fail "the second run exited with $status (see $work/second.err)"
for run in first second; do
  if grep -q '^\[' "$work/$run.err"; then fail "the $run run showed a message box: $(grep '^\[' "$work/$run.err" | head -1)"; fi
  if grep -qE 'Sanitizer|runtime error' "$work/$run.err"; then fail "a sanitizer report in the $run run (see $work/$run.err)"; fi
done

# Field $2 (0-based) of the run state of save slot $1, after its 72-byte header.
field() { od -A n -t d4 -j $((72 + 4 * $2)) -N 4 "$work/second/Save/$(printf 'Data%02d.sav' "$1")" | tr -d ' '; }
# One case a slot: slot | stage-round | lives | what it shows
cases=(
  "3|1-1|3|the save made in round 1"
  "4|1-1|3|the save loaded from round 2 is the round that was saved"
  "5|1-1|3|the continue after the game over gives the lives back"
  "6|1-1|4|the bonus game's prize for ten pairs, a life, is booked"
)
for c in "${cases[@]}"; do
  IFS='|' read -r slot where lives what <<< "$c"
  [ -s "$work/second/Save/$(printf 'Data%02d.sav' "$slot")" ] || fail "no save in slot $slot ($what)"
  got="$(field "$slot" 2)-$(field "$slot" 5)|$(field "$slot" 7)"
  [ "$got" = "$where|$lives" ] || fail "slot $slot holds stage-round|lives $got, not $where|$lives: $what"
done
# The second run's tree stays for a look; the other copies go.
rm -rf "$work/demo" "$work/first"
echo "e2e saves and bonus: saved, loaded, continued, and the bonus game won with the mouse"
