// The input devices of the game: the keyboard, the mouse and the joystick, the
// events that wake the keyboard and mouse input threads, and those threads.
//
// Everything is created once at start-up by InitDirectInput, acquired and
// unacquired as the window gains and loses the focus (ResumeInput and
// SuspendInput) and released at shutdown. Reads retry once after a re-acquire.
#pragma once
#include <cstdint>

#include "platform/input.h"
#include "platform/window.h"

using JoystickState = plat::JoystickState;
using MouseDeviceState = plat::MouseDeviceState;

// Device mask bits.
constexpr uint32_t kKeyboardDeviceBit = 1u << 0;
constexpr uint32_t kMouseDeviceBit = 1u << 1;
constexpr uint32_t kJoystickDeviceBit = 1u << 2;

// Device types for StartInputThread.
constexpr int kDeviceTypeMouse = 2;
constexpr int kDeviceTypeKeyboard = 3;
constexpr int kDeviceTypeJoystick = 4;

extern uint32_t inputActive;

using InputThreadProc = void (*)();

// Creates and acquires the attached devices; returns the device mask (0 when
// the input service cannot start). A second call returns the same mask.
uint32_t InitDirectInput(plat::WindowHandle hwnd);
void ShutdownDirectInput(plat::WindowHandle hwnd);
void ReleaseKeyboardDevice(plat::WindowHandle hwnd);
void ReleaseMouseDevice(plat::WindowHandle hwnd);
void ReleaseJoystickDevice(plat::WindowHandle hwnd);
uint32_t GetInputDeviceMask();

// Focus gain and loss: acquire or unacquire every device.
int ResumeInput();
void SuspendInput();

int ReadKeyboardState(uint8_t buffer[256]);
int ReadMouseState(MouseDeviceState& state);
int ReadJoystickState(JoystickState& state);

// Creates the thread of a device (kDeviceTypeKeyboard or kDeviceTypeMouse),
// not yet running. 1 when created or when the device is absent, 0 on failure.
int StartInputThread(InputThreadProc procedure, int deviceType);
// Resume lets a created thread run its procedure. Suspend ends the thread and
// joins it (a replaced thread is never used again).
int ResumeKeyboardThread();
int SuspendKeyboardThread();
int ResumeMouseThread();
int SuspendMouseThread();

// The calls a thread procedure makes: finish the previous update and wait for
// the next event of its device; false when the thread is to end.
bool WaitForKeyboardEvent();
bool WaitForMouseEvent();

// How many input threads exist (created and not yet ended and joined).
int CountInputThreads();
