// Keyboard and joystick latches.
//
// Each key (by PC set-1 scan code, extended keys at code + 0x80) and each
// joystick latch has a held flag that follows the device and a press flag that
// is raised when the input goes down and stays raised until it is consumed or
// cleared. A press is seen only as a transition between two successful polls:
// a key that goes down and up between two polls is never latched, and a key
// held across many polls raises one press.
//
// The keyboard is polled on the keyboard input thread, the joystick once per
// frame on the main thread. Every flag is a byte written whole.
#pragma once
#include <cstdint>

#include "input/input_devices.h"

// Scan codes the screens read directly.
constexpr int kScanEscape = 0x01;
constexpr int kScanReturn = 0x1C;
constexpr int kScanLeftCtrl = 0x1D;
constexpr int kScanZ = 0x2C;
constexpr int kScanLeftAlt = 0x38;
constexpr int kScanSpace = 0x39;
constexpr int kScanF1 = 0x3B;
constexpr int kScanNumpad0 = 0x52;
constexpr int kScanPrintScreen = 0xB7;  // 183
constexpr int kScanRightAlt = 0xB8;
constexpr int kScanUp = 0xC8;
constexpr int kScanPageUp = 0xC9;
constexpr int kScanLeft = 0xCB;
constexpr int kScanRight = 0xCD;
constexpr int kScanDown = 0xD0;
constexpr int kScanPageDown = 0xD1;

// Joystick latches: 1 up, 2 down, 3 left, 4 right, 5..8 buttons 0..3.
constexpr int kJoyLatchCount = 9;  // entry 0 belongs to no latch

extern uint8_t keyState[256];
extern uint8_t keyHeld[256];
extern uint8_t keyPressed[256];
extern JoystickState joyState;
extern uint8_t joyLatchHeld[kJoyLatchCount];
extern uint8_t joyLatchPressed[kJoyLatchCount];
extern uint32_t someInput;

// Reads the keyboard into the latches. 1 when read, 0 when the read failed
// (then nothing changes).
int PollKeyboard();
uint8_t IsKeyHeld(int scanCode);
// 1 and clears the press latch when it is set, else 0.
int ConsumeKeyPress(int scanCode);
void ClearKeyHeld(int scanCode);
void ClearKeyPress(int scanCode);
void ClearKeyLatches();
void ClearKeyPresses();

// Reads the joystick into its latches. 1 when read, 0 when the read failed.
int PollJoystick();
uint8_t IsJoyLatchHeld(int latch);
int ConsumeJoyLatchPress(int latch);
void ClearJoyLatchHeld(int latch);
void ClearJoyLatchPress(int latch);
void ClearJoyLatches();
void ClearJoyPresses();
