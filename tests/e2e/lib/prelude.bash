# The start every end-to-end script shares. Sourced by a script called as
#   <script> <pelumia> <demodata> <work folder> [<demo tree written before>]
# with the name of its tree folder in $1: sets game, demodata, work and here,
# gives the script a fresh work folder holding its own copy of the demo tree
# (written anew when no tree was passed), and runs the game headless under
# LeakSanitizer with the project's suppressions.
e2e_prelude() {
  local tree_name="$1"
  shift
  game="$(realpath "$1")"
  demodata="$(realpath "$2")"
  work="$(realpath -m "$3")"
  rm -rf "$work"
  mkdir -p "$work"
  if [ -n "${4:-}" ] && [ -f "$4/Data/Ini/Pelumia.ini" ]; then
    cp -a "$4" "$work/$tree_name"
  else
    "$demodata" "$work/$tree_name" >/dev/null || { echo "FAIL: demodata" >&2; exit 1; }
  fi
  export PELUMIA_BACKEND=headless
  export ASAN_OPTIONS=detect_leaks=1
  export LSAN_OPTIONS="suppressions=$here/../lsan.supp"
}
