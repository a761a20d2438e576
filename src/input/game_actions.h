// Game actions: the nine inputs every screen and the player code read, each as
// a held flag and as a pressed flag that reading clears, with the key and
// joystick maps that feed them and the input threads of each control mode.
//
// Writers: the keyboard input thread (keyboard latches -> actions), the mouse
// input thread (mouse mode: buttons -> attack and jump) and, in joystick mode,
// UpdateJoystickActions once per frame on the main thread. The event pump hands
// each keyboard or mouse event to its thread and waits for that update to
// finish, so the main thread reads these flags with no lock.
//
// Start-up and the window procedure call:
//   InitInput(hwnd, controlMode, mergeMode)  after the window is shown
//   SetControlMode(controlMode)              on every apply of the settings
//   ResumeInput() then ResetInput()          on focus gain
//   ResetInput() then SuspendInput()         on focus loss
//   UpdateJoystickActions()                  once per frame in joystick mode
//   ShutdownInput(hwnd)                      at shutdown
#pragma once
#include <cstdint>

#include "input/input_devices.h"
#include "platform/window.h"

enum GameAction : int {
  ActionUp = 1,
  ActionDown = 2,
  ActionLeft = 3,
  ActionRight = 4,
  ActionAttack = 5,
  ActionJump = 6,
  ActionItem = 7,
  ActionConfirm = 8,
  ActionCancel = 9,
};
constexpr int kActionCount = 10;  // index 0 belongs to no action

// Control modes (the settings' control mode).
constexpr int kControlKeyboard = 0;
constexpr int kControlMouse = 1;
constexpr int kControlJoystick = 2;

extern uint8_t actionHeld[kActionCount];
extern uint8_t actionPressed[kActionCount];
extern uint32_t upHeld, downHeld, leftHeld, rightHeld;
extern uint32_t attackHeld, attackHeldForShot;
extern uint32_t jumpHeld;
extern uint32_t attackShotTaken;
extern uint32_t attackPressTime;
extern uint32_t attackPressStamp;
extern uint32_t attackReleaseTime;
extern uint32_t actionMergeMode;
// The control mode the running threads were started for.
extern int inputControlMode;

// Scan code per action (0: not from the keyboard in that mode).
extern const uint8_t defaultKeyMap[kActionCount];
extern const uint8_t mouseModeKeyMap[kActionCount];
// Joystick latch per action.
extern const uint8_t joystickMap[kActionCount];
// Thread procedure by device (0 keyboard, 1 mouse) and control mode.
extern const InputThreadProc inputThreadTable[2][3];

// Returns the mask of started threads (bit 0 keyboard, bit 1 mouse); 0 when
// no device exists or no thread could be started.
uint32_t InitInput(plat::WindowHandle hwnd, int controlMode, uint32_t mergeMode);
void ShutdownInput(plat::WindowHandle hwnd);
// Ends the threads of the old mode and starts those of the new one; the mask
// as InitInput. Flags and the merge mode are left as they are.
uint32_t SetControlMode(int controlMode);
// Forgets every input: the key, button and joystick latches, the action
// flags, the held words and the attack's stamps, as if nothing were down.
void ResetInput();
void ClearAllPresses();
uint8_t IsActionHeld(int action);
int WasActionPressed(int action);
void ClearActionHeld(int action);
void ClearActionPress(int action);
void UpdateJoystickActions();
void SetActionMergeMode(uint32_t on);

// Thread procedures: each waits on its device's event and runs one update per event.
void KeyboardThreadProc();
void KeyboardThreadProcMouseMode();
void MouseThreadProc();
void MouseIdleThreadProc();
