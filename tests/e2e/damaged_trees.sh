#!/usr/bin/env bash
# Runs the real game headless on copies of the demo tree, each with one file
# removed, cut short, filled with garbage, missing one INI key, or replaced by
# a FIFO or a folder, and pressing Enter until the run gets to the damaged
# file. Every run must end with a failure status, name the file (and the
# section and key where there is one) on stderr, show the box of its step
# where the game has one, and leave no leak for LeakSanitizer to report.
# A damaged game.cfg is no failure: the run goes on with the defaults and
# writes the file anew.
#   damaged_trees.sh <pelumia> <demodata> <work folder> [<demo tree written before>]
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/prelude.bash"
e2e_prelude demo "$@"

# Enter every 10 frames on a fast clock: through the title, the menu's new
# game, the prologue, the world map and the briefing into the first round.
{
  echo "watchdog 2500"
  echo "clock-step 50"
  for f in $(seq 10 10 2000); do
    echo "$f key-down 0x1C"
    echo "$((f + 2)) key-up 0x1C"
  done
} > "$work/enter.script"

# One case a line: damage | file | what stderr must say | box text ("" for none)
#   rm        the file is deleted
#   cut N     the file keeps its first N bytes
#   garbage   the file holds 600 bytes of noise
#   nokey K   the first line "K = ..." of the file is deleted
#   fifo      a FIFO stands in its place (opened the usual way, it waits for good)
#   folder    a folder stands in its place
#   huge      two gigabytes, sparse
# What stderr must say "ok, N bytes": the run ends with status 0 and no box,
# and the file then holds N bytes.
cases=(
  "rm|Data/Ini/Pelumia.ini|start-up failed: Data/Ini/Pelumia.ini: cannot be opened|"
  "garbage|Data/Ini/Pelumia.ini|start-up failed: Data/Ini/Pelumia.ini, [EXEC]: section missing|"
  "cut 120|Data/Ini/Pelumia.ini|ended on a load failure: Data/Ini/Pelumia.ini, [STAGE001]: section missing|"
  "rm|Data/Ini/Spritename.ini|start-up failed: Data/Ini/Spritename.ini: cannot be opened|"
  "cut 50|Data/Ini/ItemList.ini|start-up failed: Data/Ini/ItemList.ini, [STAGE001-ROUND001]: section missing|"
  "nokey Item1|Data/Ini/ItemList.ini|start-up failed: Data/Ini/ItemList.ini, [STAGE001-ROUND001] Item1: missing|"
  "cut 300|Data/Interface.spr|start-up failed: Data/Interface.spr: a sprite is cut short or damaged|"
  "cut 300|Data/Object/Pelumia.spr|start-up failed: Data/Object/Pelumia.spr: a sprite is cut short or damaged|"
  "garbage|Data/Object/Pelumia.ani|start-up failed: Data/Object/Pelumia.ani: animation count|"
  "rm|Data/ItemAttack.map|start-up failed: Data/ItemAttack.map: cannot be opened|Load map failed !!!"
  "cut 60|Data/loading_cat.spr|ended on a load failure: Data/loading_cat.spr: a sprite is cut short or damaged|"
  "rm|Data/Menu/Title.map|ended on a load failure: Data/Menu/Title.map: cannot be opened|Load Title BG failed !!!"
  "rm|Data/Menu/MainMenu.map|ended on a load failure: Data/Menu/MainMenu.map: cannot be opened|Load Title BG failed !!!"
  "cut 300|Data/StillImg.spr|ended on a load failure: Data/StillImg.spr: a sprite is cut short or damaged|Load Still Image Button failed !!!"
  "cut 40|Data/Menu/LoadStg.spr|ended on a load failure: Data/Menu/LoadStg.spr: is not a sprite file (header)|"
  "nokey layer|Data/Ini/Pelumia.ini|ended on a load failure: Data/Ini/Pelumia.ini, [STAGE001-ROUND001] layer: missing|Load round failed !!!"
  "nokey numround|Data/Ini/Pelumia.ini|ended on a load failure: Data/Ini/Pelumia.ini, [STAGE001] numround: missing|"
  "rm|Data/Map/Meadow.map|ended on a load failure: Data/Map/Meadow.map: cannot be opened|Load map failed !!!"
  "cut 300|Data/Object/Brawler.spr|ended on a load failure: Data/Object/Brawler.spr: a sprite is cut short or damaged|Load round graphics failed !!!"
  "fifo|Data/Ini/Pelumia.ini|start-up failed: Data/Ini/Pelumia.ini: is not a regular file|"
  "fifo|Data/Map/Meadow.map|ended on a load failure: Data/Map/Meadow.map: is not a regular file|Load map failed !!!"
  "folder|Data/Map/Meadow.map|ended on a load failure: Data/Map/Meadow.map: is not a regular file|Load map failed !!!"
  "fifo|Data/Object/Pelumia.spr|start-up failed: Data/Object/Pelumia.spr: is not a regular file|"
  "huge|game.cfg|ok, 20 bytes|"
  "fifo|game.cfg|ok, 20 bytes|"
)

# Copies the demo tree as hard links (cheap), then replaces the one file.
damage() {
  local tree="$1" how="$2" file="$3"
  cp -al "$work/demo" "$tree"
  local original="$work/demo/$file"
  rm -f "$tree/$file"
  case "$how" in
    rm) ;;
    cut\ *) head -c "${how#cut }" "$original" > "$tree/$file" ;;
    garbage) head -c 600 /dev/urandom | tr '\n[' 'xy' > "$tree/$file" ;;
    nokey\ *) awk -v key="${how#nokey }" \
                '!done && $1 == key && $2 == "=" { done = 1; next } { print }' "$original" > "$tree/$file" ;;
    fifo) mkfifo "$tree/$file" ;;
    folder) mkdir "$tree/$file" ;;
    huge) truncate -s 2G "$tree/$file" ;;
  esac
}

# Runs case $1; writes its verdict to $work/<n>.verdict.
run_case() {
  local n="$1" how file expect box
  IFS='|' read -r how file expect box <<< "${cases[$n]}"
  local tree="$work/case$n"
  damage "$tree" "$how" "$file"
  local status=0
  (cd "$tree" && PELUMIA_SCRIPT="$work/enter.script" timeout 120 "$game" >/dev/null 2>"$work/$n.err") || status=$?
  local verdict="ok"
  if [[ "$expect" == "ok, "* ]]; then
    local size="${expect#ok, }"
    size="${size% bytes}"
    if [ "$status" -eq 124 ]; then verdict="FAIL: timed out"
    elif [ "$status" -ne 0 ]; then verdict="FAIL: exit status $status"
    elif grep -q "LeakSanitizer" "$work/$n.err"; then verdict="FAIL: leaks (see $work/$n.err)"
    elif grep -q '^\[' "$work/$n.err"; then verdict="FAIL: unexpected box $(grep '^\[' "$work/$n.err" | head -1)"
    elif [ ! -f "$tree/$file" ] || [ "$(stat -c %s "$tree/$file")" -ne "$size" ]; then
      verdict="FAIL: $file is not a file of $size bytes afterwards"
    fi
  elif [ "$status" -eq 0 ]; then verdict="FAIL: exit status 0"
  elif [ "$status" -eq 124 ]; then verdict="FAIL: timed out"
  elif grep -q "LeakSanitizer" "$work/$n.err"; then verdict="FAIL: leaks (see $work/$n.err)"
  elif ! grep -qF "pelumia: $expect" "$work/$n.err"; then verdict="FAIL: stderr does not say \"$expect\""
  elif [ -n "$box" ] && ! grep -qxF "[Error] $box" "$work/$n.err"; then verdict="FAIL: no box \"$box\""
  elif [ -z "$box" ] && grep -q '^\[' "$work/$n.err"; then verdict="FAIL: unexpected box $(grep '^\[' "$work/$n.err" | head -1)"
  fi
  printf '%-16s %-28s exit %-3s %s\n    %s\n' "$how" "$file" "$status" "$verdict" \
    "$(grep -E '^(pelumia: |\[Error\] )' "$work/$n.err" | tr '\n' ' ')" > "$work/$n.verdict"
  rm -rf "$tree"
}

# Two cases at a time.
for n in "${!cases[@]}"; do
  run_case "$n" &
  if (( n % 2 == 1 )); then wait; fi
done
wait

failed=0
for n in "${!cases[@]}"; do
  cat "$work/$n.verdict"
  grep -q "FAIL" "$work/$n.verdict" && failed=1 && sed 's/^/    /' "$work/$n.err" | head -5
done
[ "$failed" -eq 0 ] || exit 1
echo "e2e damaged trees: all ${#cases[@]} cases end as failures and name their file"
