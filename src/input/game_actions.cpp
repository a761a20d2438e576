#include "input/game_actions.h"

#include <cstring>

#include "input/key_latches.h"
#include "input/mouse_state.h"
#include "platform/clock.h"

uint8_t actionHeld[kActionCount] = {};
uint8_t actionPressed[kActionCount] = {};
uint32_t upHeld = 0, downHeld = 0, leftHeld = 0, rightHeld = 0;
uint32_t attackHeld = 0, attackHeldForShot = 0;
uint32_t jumpHeld = 0;
uint32_t attackShotTaken = 0;
uint32_t attackPressTime = 0;
uint32_t attackPressStamp = 0;
uint32_t attackReleaseTime = 0;
uint32_t actionMergeMode = 0;
int inputControlMode = kControlKeyboard;

const uint8_t defaultKeyMap[kActionCount] = {0,           kScanUp,       kScanDown, kScanLeft,   kScanRight,
                                             kScanLeftAlt, kScanLeftCtrl, kScanZ,    kScanReturn, kScanEscape};
const uint8_t mouseModeKeyMap[kActionCount] = {0, kScanUp, kScanDown, kScanLeft, kScanRight,
                                               0, 0,       kScanNumpad0, kScanReturn, kScanEscape};
const uint8_t joystickMap[kActionCount] = {0, 1, 2, 3, 4, 5, 6, 7, 5, 8};

const InputThreadProc inputThreadTable[2][3] = {
    {KeyboardThreadProc, KeyboardThreadProcMouseMode, KeyboardThreadProc},
    {MouseIdleThreadProc, MouseThreadProc, MouseIdleThreadProc},
};

namespace {

constexpr int kActionOrder[] = {3, 4, 1, 2, 5, 6, 7, 8, 9};
constexpr int kMouseModeKeyActions[] = {3, 4, 1, 2, 7, 8, 9};

int ValidMode(int controlMode) {
  return controlMode >= 0 && controlMode <= 2 ? controlMode : kControlKeyboard;
}

// The attack words and time stamps for one update that found the attack input
// held or up. The release is stamped only when the input goes from held to up,
// so that a later press measures its distance from the real release.
void SetAttackInput(bool held) {
  const bool wasHeld = attackHeld != 0;
  attackHeld = attackHeldForShot = held ? 1 : 0;
  if (held) {
    if (attackShotTaken == 0) attackPressTime = attackPressStamp = plat::NowMs();
  } else {
    attackShotTaken = 0;
    if (wasHeld) attackReleaseTime = plat::NowMs();
    attackPressTime = 0;
  }
}

// The held words the player code reads, for one action.
void SetActionWords(int action, bool held) {
  const uint32_t value = held ? 1 : 0;
  switch (action) {
    case ActionUp: upHeld = value; break;
    case ActionDown: downHeld = value; break;
    case ActionLeft: leftHeld = value; break;
    case ActionRight: rightHeld = value; break;
    case ActionAttack: SetAttackInput(held); break;
    case ActionJump: jumpHeld = value; break;
    default: break;
  }
}

// Keyboard update of the keyboard mode: each mapped action follows its key; a
// held key's press latch becomes the action's press (0 when no new press).
void KeyboardActionPass(const uint8_t* keyMap, const int* actions, int count) {
  for (int i = 0; i < count; ++i) {
    const int a = actions[i];
    const int k = keyMap[a];
    if (IsKeyHeld(k)) {
      actionHeld[a] = 1;
      actionPressed[a] = static_cast<uint8_t>(ConsumeKeyPress(k));
      SetActionWords(a, true);
    } else {
      actionHeld[a] = 0;
      SetActionWords(a, false);
    }
  }
}

// Joystick mode: each action is held while its key or its joystick latch is.
// Both writers (the keyboard thread and the per-frame joystick update) compute
// it from both inputs, so neither undoes what the other wrote. The writer takes
// the presses of its own device.
void JoystickModeActionPass(bool fromJoystick) {
  for (int a : kActionOrder) {
    const int k = defaultKeyMap[a];
    const int j = joystickMap[a];
    const bool keyDown = IsKeyHeld(k) != 0;
    const bool joyDown = IsJoyLatchHeld(j) != 0;
    if (fromJoystick && joyDown) {
      actionPressed[a] = static_cast<uint8_t>(ConsumeJoyLatchPress(j));
    } else if (!fromJoystick && keyDown) {
      actionPressed[a] = static_cast<uint8_t>(ConsumeKeyPress(k));
    }
    actionHeld[a] = keyDown || joyDown ? 1 : 0;
    SetActionWords(a, keyDown || joyDown);
  }
  if (actionMergeMode == 1) {
    actionHeld[ActionConfirm] |= actionHeld[ActionAttack];
    actionPressed[ActionConfirm] |= actionPressed[ActionAttack];
    actionHeld[ActionCancel] |= actionHeld[ActionJump];
    actionPressed[ActionCancel] |= actionPressed[ActionJump];
  }
}

void KeyboardUpdate() {
  if (inputControlMode == kControlJoystick) {
    JoystickModeActionPass(false);
  } else {
    KeyboardActionPass(defaultKeyMap, kActionOrder, 9);
  }
}

// Mouse mode: the left button is the attack, the right button the jump; a
// press is raised on the action's own rising edge.
void MouseActionPass() {
  if (IsLeftButtonDown()) {
    if (actionHeld[ActionAttack] == 0) actionPressed[ActionAttack] = 1;
    actionHeld[ActionAttack] = 1;
    SetAttackInput(true);
  } else {
    actionHeld[ActionAttack] = 0;
    SetAttackInput(false);
  }
  if (IsRightButtonDown()) {
    if (actionHeld[ActionJump] == 0) actionPressed[ActionJump] = 1;
    actionHeld[ActionJump] = 1;
    jumpHeld = 1;
  } else {
    actionHeld[ActionJump] = 0;
    jumpHeld = 0;
  }
}

// Ends the running pair and starts the pair of the mode; the mask of started threads.
uint32_t StartThreadPair(int mode) {
  const uint32_t devices = GetInputDeviceMask();
  uint32_t started = 0;
  if ((devices & kKeyboardDeviceBit) != 0) {
    SuspendKeyboardThread();
    if (StartInputThread(inputThreadTable[0][mode], kDeviceTypeKeyboard) != 0 &&
        ResumeKeyboardThread() != 0)
      started |= 1;
  }
  if ((devices & kMouseDeviceBit) != 0) {
    SuspendMouseThread();
    if (StartInputThread(inputThreadTable[1][mode], kDeviceTypeMouse) != 0 &&
        ResumeMouseThread() != 0)
      started |= 2;
  }
  return started;
}

}  // namespace

void KeyboardThreadProc() {
  while (WaitForKeyboardEvent()) {
    if (PollKeyboard() != 0) KeyboardUpdate();
  }
}

void KeyboardThreadProcMouseMode() {
  while (WaitForKeyboardEvent()) {
    if (PollKeyboard() != 0) KeyboardActionPass(mouseModeKeyMap, kMouseModeKeyActions, 7);
  }
}

void MouseThreadProc() {
  while (WaitForMouseEvent()) {
    if (UpdateMouseState() != 0) MouseActionPass();
  }
}

void MouseIdleThreadProc() {
  while (WaitForMouseEvent()) UpdateMouseState();
}

uint32_t InitInput(plat::WindowHandle hwnd, int controlMode, uint32_t mergeMode) {
  actionMergeMode = mergeMode;
  inputControlMode = ValidMode(controlMode);
  if (InitDirectInput(hwnd) == 0) return 0;
  const uint32_t started = StartThreadPair(inputControlMode);
  ResetInput();
  if (started == 0) ShutdownDirectInput(hwnd);
  return started;
}

void ShutdownInput(plat::WindowHandle hwnd) {
  const uint32_t devices = GetInputDeviceMask();
  if ((devices & kMouseDeviceBit) != 0) SuspendMouseThread();
  if ((devices & kKeyboardDeviceBit) != 0) SuspendKeyboardThread();
  ShutdownDirectInput(hwnd);
}

uint32_t SetControlMode(int controlMode) {
  const int mode = ValidMode(controlMode);
  if (GetInputDeviceMask() == 0) return 0;
  // The joystick latches are read only in joystick mode; stale ones must not
  // keep actions or the idle test alive in another mode.
  if (mode != kControlJoystick) ClearJoyLatches();
  inputControlMode = mode;
  return StartThreadPair(mode);
}

void ResetInput() {
  ClearKeyLatches();
  ResetMouseState();
  ClearJoyLatches();
  someInput = 0;
  std::memset(actionHeld, 0, sizeof actionHeld);
  std::memset(actionPressed, 0, sizeof actionPressed);
  // The words the player code reads, down to the attack's time stamps: a key
  // let go while the window was away must not stay held until the next key
  // event. The next pass sets them again from what is still down.
  upHeld = downHeld = leftHeld = rightHeld = 0;
  jumpHeld = 0;
  attackHeld = attackHeldForShot = attackShotTaken = 0;
  attackPressTime = attackPressStamp = attackReleaseTime = 0;
}

void ClearAllPresses() {
  ClearKeyPresses();
  ClearMouseClicks();
  ClearJoyPresses();
  std::memset(actionPressed, 0, sizeof actionPressed);
}

uint8_t IsActionHeld(int action) { return actionHeld[action]; }

int WasActionPressed(int action) {
  if (actionPressed[action] == 0) return 0;
  actionPressed[action] = 0;
  return 1;
}

void ClearActionHeld(int action) { actionHeld[action] = 0; }
void ClearActionPress(int action) { actionPressed[action] = 0; }

void UpdateJoystickActions() {
  if ((GetInputDeviceMask() & kJoystickDeviceBit) == 0 || inputActive == 0) return;
  if (PollJoystick() == 0) return;
  JoystickModeActionPass(true);
}

void SetActionMergeMode(uint32_t on) { actionMergeMode = on; }
