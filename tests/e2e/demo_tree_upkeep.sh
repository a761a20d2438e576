#!/usr/bin/env bash
# How ./play keeps its demo tree (scripts/demo_tree.sh): the first call writes
# it, a warm call writes nothing, a changed writer or a write cut short makes
# the next call write it again, a failing writer is reported, and while the
# game runs on the tree nothing is written and a second game says it is
# already running. The writer is a small stand-in script that counts its runs,
# except for the running game, which runs on the real demo tree.
#   demo_tree_upkeep.sh <pelumia> <demodata> <work folder> [<demo tree written before>]
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/prelude.bash"
e2e_prelude tree "$@"
unset PELUMIA_BACKEND
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$here/../../scripts/demo_tree.sh"

# The stand-in writer: writes Pelumia.ini and one more file, counts its runs in
# $work/runs; with $work/cut present it dies after the first file.
writer="$work/writer.sh"
make_writer() {
  cat >"$writer" <<EOF
#!/usr/bin/env bash
# version $1
echo run >>"$work/runs"
mkdir -p "\$1/Data/Ini"
echo "[EXEC]" >"\$1/Data/Ini/Pelumia.ini"
[ -e "$work/cut" ] && kill -9 \$\$
echo "$1" >"\$1/more"
EOF
  chmod +x "$writer"
}
runs() { [ -f "$work/runs" ] && wc -l <"$work/runs" || echo 0; }
demo="$work/demo"

make_writer 1
pelumia_demo_tree "$writer" "$demo" || fail "the first write failed"
[ "$(runs)" -eq 1 ] || fail "the first call ran the writer $(runs) times"
[ -s "$demo/.demodata-stamp" ] || fail "no stamp after the first write"

# A warm call: nothing in the tree is newer than the marker.
sleep 1.1
touch "$work/marker"
pelumia_demo_tree "$writer" "$demo" || fail "the warm call failed"
[ "$(runs)" -eq 1 ] || fail "the warm call ran the writer"
[ -z "$(find "$demo" -newer "$work/marker")" ] || fail "the warm call wrote $(find "$demo" -newer "$work/marker")"

# A changed writer writes the tree again.
make_writer 2
pelumia_demo_tree "$writer" "$demo" || fail "the write of the changed writer failed"
[ "$(runs)" -eq 2 ] || fail "a changed writer was not run"
[ "$(cat "$demo/more")" = 2 ] || fail "the changed writer's tree is not there"

# A write cut short leaves no stamp, and the next call writes again.
make_writer 3
touch "$work/cut"
if pelumia_demo_tree "$writer" "$demo" 2>"$work/cut.err"; then fail "a write cut short was taken for done"; fi
[ -e "$demo/.demodata-stamp" ] && fail "a write cut short left a stamp"
grep -q "could not be written" "$work/cut.err" || fail "a write cut short was not reported"
rm "$work/cut"
pelumia_demo_tree "$writer" "$demo" || fail "the write after the cut failed"
[ "$(runs)" -eq 4 ] || fail "the tree was not written again after the cut ($(runs) runs)"
[ "$(cat "$demo/more")" = 3 ] || fail "the tree after the cut is not the new writer's"

# A tree whose files went missing (stamp kept) is written again.
rm "$demo/Data/Ini/Pelumia.ini"
pelumia_demo_tree "$writer" "$demo" || fail "rewriting a damaged tree failed"
[ "$(runs)" -eq 5 ] || fail "a tree without Pelumia.ini was not written again"

# While a game runs on the real tree nothing is written into it, and a second
# game ends at once with status 0, saying why.
export PELUMIA_BACKEND=headless
printf 'watchdog 0\n' >"$work/long.script"
(cd "$work/tree" && PELUMIA_SCRIPT="$work/long.script" exec "$game" >/dev/null 2>"$work/first.err") &
first=$!
for ((i = 0; i < 100; i++)); do pelumia_game_running "$work/tree" && break; sleep 0.1; done
pelumia_game_running "$work/tree" || { kill "$first"; fail "the running game was not seen"; }
pelumia_game_running "$demo" && { kill "$first"; fail "a game was seen on a tree it does not run on"; }
make_writer 4
rm -f "$work/tree/.demodata-stamp"
touch "$work/marker"
pelumia_demo_tree "$writer" "$work/tree" 2>"$work/running.err" || { kill "$first"; fail "the call beside a running game failed"; }
[ "$(runs)" -eq 5 ] || { kill "$first"; fail "the writer ran under a running game"; }
grep -q "already running" "$work/running.err" || { kill "$first"; fail "the call beside a running game said nothing"; }
printf 'watchdog 600\n30 close\n' >"$work/close.script"
second=0
(cd "$work/tree" && PELUMIA_SCRIPT="$work/close.script" timeout 20 "$game" >/dev/null 2>"$work/second.err") || second=$?
kill "$first"
wait "$first" 2>/dev/null
[ "$second" -eq 0 ] || fail "the second game ended with status $second"
grep -q "already running" "$work/second.err" || fail "the second game did not say the game is already running"
[ -z "$(find "$work/tree" -type f -newer "$work/marker" ! -name Memory.log ! -name game.cfg)" ] ||
  fail "the tree under the running game was written: $(find "$work/tree" -newer "$work/marker" | head -3)"
echo "e2e demo tree upkeep: written once, kept warm, rewritten when changed or cut short, left alone under a game"
