/*
 * Turns raw keyboard and joystick reads into held and press flags for each input. PollKeyboard and
 * PollJoystick each read their device and raise a press only when the held flag goes from 0 to 1.
 * Each poll also rewrites someInput from both devices, so neither poll hides the other device's
 * activity. Readers consume or clear single presses, and the Clear functions wipe whole latch sets
 * on reset.
 */
#include "input/key_latches.h"

#include <cstring>

uint8_t keyState[256] = {};
uint8_t keyHeld[256] = {};
uint8_t keyPressed[256] = {};
JoystickState joyState;
uint8_t joyLatchHeld[kJoyLatchCount] = {};
uint8_t joyLatchPressed[kJoyLatchCount] = {};
uint32_t someInput = 0;

namespace {

bool AnyJoyLatchHeld() {
  // Starts at 1 because entry 0 belongs to no latch.
  for (int latch = 1; latch < kJoyLatchCount; ++latch) {
    if (joyLatchHeld[latch] != 0) return true;
  }
  return false;
}

bool AnyKeyHeld() {
  for (uint8_t held : keyHeld) {
    if (held != 0) return true;
  }
  return false;
}

// Latches 1 to 4 are the axes beyond 24 either way: for example, y = -30 raises latch 1 and y = 24
// raises none. Latches 5 to 8 test the top bit of buttons 0 to 3.
bool JoyLatchActive(int latch, const JoystickState& state) {
  switch (latch) {
    case 1: return state.y < -24;
    case 2: return state.y > 24;
    case 3: return state.x < -24;
    case 4: return state.x > 24;
    default: return (state.buttons[latch - 5] & 0x80) != 0;
  }
}

}  // namespace

int PollKeyboard() {
  if (ReadKeyboardState(keyState) == 0) return 0;
  bool anyDown = false;
  for (int k = 0; k < 256; ++k) {
    if ((keyState[k] & 0x80) != 0) {
      // A press is raised only when the key was not held at the previous poll, so a key held
      // across many polls raises it once.
      if (keyHeld[k] == 0) keyPressed[k] = 1;
      keyHeld[k] = 1;
      anyDown = true;
    } else {
      keyHeld[k] = 0;
    }
  }
  // Input is idle only when neither the keyboard nor the joystick is active.
  someInput = (anyDown || AnyJoyLatchHeld()) ? 1 : 0;
  return 1;
}

uint8_t IsKeyHeld(int scanCode) { return keyHeld[scanCode]; }

int ConsumeKeyPress(int scanCode) {
  if (keyPressed[scanCode] == 0) return 0;
  keyPressed[scanCode] = 0;
  return 1;
}

// If the key is still down at the next poll, that poll sees held as 0 and raises a new press.
void ClearKeyHeld(int scanCode) { keyHeld[scanCode] = 0; }
void ClearKeyPress(int scanCode) { keyPressed[scanCode] = 0; }

void ClearKeyLatches() {
  std::memset(keyHeld, 0, sizeof keyHeld);
  std::memset(keyPressed, 0, sizeof keyPressed);
}

void ClearKeyPresses() { std::memset(keyPressed, 0, sizeof keyPressed); }

int PollJoystick() {
  // Reads into a local so that a failed read leaves joyState and the latches untouched.
  JoystickState state;
  if (ReadJoystickState(state) == 0) return 0;
  joyState = state;
  bool anyActive = false;
  for (int latch = 1; latch < kJoyLatchCount; ++latch) {
    if (JoyLatchActive(latch, joyState)) {
      if (joyLatchHeld[latch] == 0) joyLatchPressed[latch] = 1;
      joyLatchHeld[latch] = 1;
      anyActive = true;
    } else {
      joyLatchHeld[latch] = 0;
    }
  }
  someInput = (anyActive || AnyKeyHeld()) ? 1 : 0;
  return 1;
}

uint8_t IsJoyLatchHeld(int latch) { return joyLatchHeld[latch]; }

int ConsumeJoyLatchPress(int latch) {
  if (joyLatchPressed[latch] == 0) return 0;
  joyLatchPressed[latch] = 0;
  return 1;
}

void ClearJoyLatchHeld(int latch) { joyLatchHeld[latch] = 0; }
void ClearJoyLatchPress(int latch) { joyLatchPressed[latch] = 0; }

void ClearJoyLatches() {
  std::memset(joyLatchHeld, 0, sizeof joyLatchHeld);
  std::memset(joyLatchPressed, 0, sizeof joyLatchPressed);
}

void ClearJoyPresses() { std::memset(joyLatchPressed, 0, sizeof joyLatchPressed); }
