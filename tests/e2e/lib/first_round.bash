# The start of round 1-1 as a new player plays it, shared by the end-to-end
# plays of that round. Sourced after scripts/scripted_input.sh; prints event
# lines on the frame cursor F (keyboard control mode, clock step 8):
#   - Enter through the title, the main menu's new game, the prologue, the
#     world map, the briefing and the round loading; the round starts by
#     frame 1390, the hero at x 220;
#   - a walk left into the wall at the round's left end puts the hero at
#     x 53; from there it walks right, 4 pixels a frame, and jumps (left Ctrl)
#     60 pixels before the first gap's edge (x 1280);
#   - past the gap, attacks (left Alt) beat the two enemies that come at it;
#     each drops key A;
#   - walking right with Up held picks up both keys and opens both boxes (the
#     save item's, the door key's), which let their items out; once these
#     have sunk to the ground, a walk back picks them up.
# The hero's place at the end depends on the fights: a save made there tells
# it (first_round_saved_x).
ALT=0x38 CTRL=0x1D LEFT=0xCB
FIRST_ROUND_WALL_X=53

first_round_events() {
  echo "watchdog ${1:-3000}"
  echo "clock-step 8"
  F=20
  while [ "$F" -lt 1300 ]; do press $ENTER 20; done
  F=1390
  hold $LEFT 60
  F=1460
  hold $RIGHT 340
  F=$((F + (1280 - 60 - FIRST_ROUND_WALL_X) / 4))
  press $CTRL
  F=1810
  while [ "$F" -lt 2100 ]; do press $ALT 12; done
  F=2250
  hold $UP 280
  hold $RIGHT 280
  F=2800
  hold $LEFT 110
  F=2920
}

# The save that the README tells: the item key (Z) opens the item menu, Right
# three times chooses its last slot (the save item), Enter uses it and opens
# the save menu, Enter writes the first slot. Frames are dumped on the way
# when $1 is given.
first_round_save() {
  press $ITEM 20
  [ -n "${1:-}" ] && dump item_menu
  for ((i = 0; i < 3; i++)); do press $RIGHT 10; done
  [ -n "${1:-}" ] && dump item_menu_save_slot
  press $ENTER 40
  [ -n "${1:-}" ] && dump save_menu
  press $ENTER 40
  [ -n "${1:-}" ] && dump saved
}

# Field $2 (0-based) of the run state in save file $1, after its 72-byte
# header; the hero's x, the third field of the first round object, after the
# run state (96 bytes), the continue record (36) and the two counts (8).
save_field() { od -A n -t d4 -j $((72 + 4 * $2)) -N 4 "$1" | tr -d ' '; }
save_hero_x() { od -A n -t d4 -j $((72 + 96 + 36 + 8 + 8)) -N 4 "$1" | tr -d ' '; }

# One play of the game on a copy of the demo tree, $work/$1, with the events
# of $work/$1.script; fails on an exit status other than 0, a message box or a
# sanitizer report. Needs $work, $game and fail from the script.
first_round_run() {
  local name="$1" status=0
  rm -rf "$work/$name"
  cp -a "$work/tree" "$work/$name"
  (cd "$work/$name" && PELUMIA_SCRIPT="$work/$name.script" timeout 300 "$game" >/dev/null 2>"$work/$name.err") \
    </dev/null || status=$?
  [ "$status" -eq 0 ] || fail "the $name run exited with $status (see $work/$name.err)"
  if grep -q '^\[' "$work/$name.err"; then fail "the $name run showed a message box: $(grep '^\[' "$work/$name.err" | head -1)"; fi
  if grep -qE 'Sanitizer|runtime error' "$work/$name.err"; then fail "a sanitizer report in the $name run (see $work/$name.err)"; fi
}
