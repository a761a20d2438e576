# Keeps the demo data tree that ./play starts the game on. Sourced; defines
#   pelumia_game_running <tree>        status 0 while a game runs on that tree
#   pelumia_demo_tree <writer> <tree>  writes the tree with the writer program
#                                      when it is missing or was written by
#                                      another build of the writer
#
# The tree holds a stamp, the SHA-256 of the writer program that wrote it. The
# stamp is removed before a write and put back last, so a write that was
# interrupted leaves no stamp and the next call writes the whole tree again.
# A warm call on an unchanged tree reads the stamp and writes nothing.

pelumia_demo_stamp_name=.demodata-stamp

# The game holds an abstract Unix socket for as long as it runs:
# "pelumia-<uid>-Pelumia", with "-<working folder>" added in headless runs,
# cut to 106 bytes. Bound abstract sockets are listed in /proc/net/unix with
# an '@' before the name, as the last field of the line.
pelumia_game_running() {
  local tree name
  tree="$(cd "$1" 2>/dev/null && pwd -P)" || return 1
  name="pelumia-$(id -u)-Pelumia"
  [ "${PELUMIA_BACKEND:-}" = headless ] && name="$name-$tree"
  name="@${name:0:106}"
  [ -r /proc/net/unix ] || return 1
  awk -v name="$name" '
    length($0) > length(name) && substr($0, length($0) - length(name)) == " " name { found = 1 }
    END { exit !found }' /proc/net/unix
}

pelumia_demo_tree() {
  local writer="$1" tree="$2" stamp lock lock_fd
  mkdir -p "$(dirname "$tree")"
  # One writer at a time: a second ./play started while the first writes waits
  # here and then finds the tree stamped.
  lock="$tree.lock"
  exec {lock_fd}>"$lock"
  flock "$lock_fd"
  if pelumia_game_running "$tree"; then
    echo "The game is already running on $tree; its demo tree is left as it is." >&2
    exec {lock_fd}>&-
    return 0
  fi
  stamp="$(sha256sum <"$writer" | cut -d ' ' -f 1)"
  if [ -f "$tree/Data/Ini/Pelumia.ini" ] && [ "$(cat "$tree/$pelumia_demo_stamp_name" 2>/dev/null)" = "$stamp" ]; then
    exec {lock_fd}>&-
    return 0
  fi
  rm -f "$tree/$pelumia_demo_stamp_name"
  if ! "$writer" "$tree" >/dev/null; then
    echo "The demo tree could not be written to $tree." >&2
    exec {lock_fd}>&-
    return 1
  fi
  echo "$stamp" >"$tree/$pelumia_demo_stamp_name.tmp" && sync "$tree/$pelumia_demo_stamp_name.tmp" &&
    mv -f "$tree/$pelumia_demo_stamp_name.tmp" "$tree/$pelumia_demo_stamp_name"
  local status=$?
  exec {lock_fd}>&-
  return $status
}
