# Helpers that write the event lines of a PELUMIA_SCRIPT file on a frame
# cursor, shared by the end-to-end games. Sourced; each helper puts its events
# at frame F and the ones that take time move F on. dump writes into $work.

# Scan codes.
ENTER=0x1C ESC=0x01 UP=0xC8 DOWN=0xD0 RIGHT=0xCD F1=0x3B F3=0x3D GRAVE=0x29 PRINT_SCREEN=0xB7
ITEM=0x2C           # the item key of the keyboard mode
ITEM_MOUSE_MODE=0x52  # and of the mouse mode (Insert on the keypad)
DEBUG_STOCKS=0x02 DEBUG_LIFE_UP=0x07 DEBUG_LIFE_DOWN=0x08 DEBUG_WIN_ROUND=0x0A

F=0
# A key goes down at F and up two frames later; F moves on by $2 (10).
press() { echo "$F key-down $1"; echo "$((F + 2)) key-up $1"; F=$((F + ${2:-10})); }
# A key held from F for $2 frames; F stays.
hold() { echo "$F key-down $1"; echo "$((F + $2)) key-up $1"; }
# Enter every 8 frames until frame $1.
enter_until() { while [ "$F" -lt "$1" ]; do press $ENTER 8; done; }
dump() { echo "$F dump $work/$1.png"; }
# A click as a mouse gives it: the cursor moves to ($1, $2), the button goes
# down on the next frame and comes up two frames later; F moves on by $3 (8).
click() {
  echo "$F mouse-move $1 $2"
  echo "$((F + 1)) mouse-down left"
  echo "$((F + 3)) mouse-up left"
  F=$((F + ${3:-8}))
}
# The debug mode, switched on in the tutorial viewer (F1): the grave key opens
# the key entry, "PELUMIAON" is typed, Escape closes the viewer.
debug_mode_on() {
  press $F1 40
  press $GRAVE
  for k in 0x19 0x12 0x26 0x16 0x32 0x17 0x1E 0x18 0x31; do press $k; done
  press $ESC 40
}
