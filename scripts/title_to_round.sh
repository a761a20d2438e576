# The scripted headless session from the title into a round, shared by the
# end-to-end game test and the memory benchmark. Sourced; prints the lines of a
# PELUMIA_SCRIPT file: Enter every 20 frames through the title, the main menu's
# new game, the prologue, the world map, the briefing and the round loading
# (the round runs from about frame 1300), then a walk to the right with a jump
# now and then, released at frame 1850. Callers add their own last lines (a
# frame dump, the close at frame 1900).

pelumia_title_to_round_events() {
  echo "watchdog 3000"
  echo "clock-step 8"
  local f
  for f in $(seq 20 20 1400); do
    echo "$f key-down 0x1C"
    echo "$((f + 2)) key-up 0x1C"
  done
  echo "1450 key-down 0xCD"
  for f in $(seq 1500 60 1800); do
    echo "$f key-down 0x1D"
    echo "$((f + 20)) key-up 0x1D"
  done
  echo "1850 key-up 0xCD"
}
