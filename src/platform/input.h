// Input devices: keyboard, mouse and joystick.
//
// The keyboard is a 256-byte state indexed by PC set-1 scan codes, extended
// keys at code + 0x80 (arrows 0xC8 up, 0xD0 down, 0xCB left, 0xCD right; Print
// Screen 0xB7; right Alt 0xB8); a byte has its high bit set while the key is
// down. The mouse gives its buttons; the cursor position is in the main
// window's logical 640 x 480 client coordinates (offset by the client area's
// place on the screen for "screen" coordinates), also when the window is
// scaled. The joystick gives axes X and Y in -1000..1000 with a 10 % dead zone
// and buttons whose bytes have the high bit set while pressed.
//
// A device is opened once, then acquired and unacquired as the window gains and
// loses the focus. Reads of a device that is not acquired fail. The keyboard and
// the mouse call their event handler on the main thread, from the event pump,
// once per change (key down or up, button down or up, cursor move) while
// acquired; the joystick has no event and is polled.
//
// Headless script verbs. Events, keyed by frame like every scripted event:
//
//   12 key-down 0x1C          scan code down (decimal or 0x hex, 1..255)
//   14 key-up 0x1C            scan code up
//   20 mouse-move 320 200     cursor to the client point (x, y)
//   21 mouse-down left        button down: left, right, middle (or 0, 1, 2)
//   22 mouse-up left          button up
//   30 joy-axis x 500         joystick axis x or y to -1000..1000 (already scaled)
//   31 joy-button 0 down      joystick button 0..31 down or up
//
// Settings (no frame number):
//
//   joystick on               a joystick is attached (default: none)
//   mouse off                 no mouse is attached (default: attached)
//
// A key-* or mouse-* event that changes the device raises one device event, as
// a real device does, and the input thread's update runs before the next line;
// the same key down twice is one change. Joystick changes are seen at the next
// poll (once per frame in joystick mode). The verbs are registered when the
// input service starts; settings lines read before that wait for it.
#pragma once
#include <cstdint>
#include <functional>

namespace plat {

enum class InputDevice { Keyboard = 0, Mouse = 1, Joystick = 2 };
constexpr int kInputDeviceCount = 3;

struct MouseDeviceState {
  int32_t dx = 0, dy = 0, dz = 0;  // motion since the last read (unused by the game)
  uint8_t buttons[4] = {};          // 0 left, 1 right, 2 middle; high bit while down
};

struct JoystickState {
  int32_t x = 0, y = 0;    // -1000..1000, 0 inside the dead zone
  uint8_t buttons[32] = {};  // high bit while down
};

struct Point {
  int32_t x = 0, y = 0;
};

// Starts the input service of the backend (idempotent). False when it cannot start.
bool StartInputService();
void StopInputService();

// Whether a device of this kind is attached now.
bool IsInputDeviceAttached(InputDevice device);

// Opens an attached device; false when it is absent or cannot be opened.
bool OpenInputDevice(InputDevice device);
void CloseInputDevice(InputDevice device);
bool IsInputDeviceOpen(InputDevice device);

// Acquire fails while the device is not open or the main window does not have
// the focus (in the headless backend also when a test makes it fail).
bool AcquireInputDevice(InputDevice device);
void UnacquireInputDevice(InputDevice device);
bool IsInputDeviceAcquired(InputDevice device);

// Immediate device state; false when the device is not acquired or the read fails.
bool ReadKeyboardDevice(uint8_t state[256]);
bool ReadMouseDevice(MouseDeviceState& state);
bool ReadJoystickDevice(JoystickState& state);

// The handler runs on the main thread, from the event pump, once per change of
// the keyboard or the mouse while it is acquired. An empty handler removes it.
using InputEventHandler = std::function<void()>;
void SetInputEventHandler(InputDevice device, InputEventHandler handler);

// The cursor. Screen coordinates are the client's logical coordinates plus the
// client area's top-left corner on the screen (ClientRectOnScreen).
Point GetCursorScreenPos();
Point ScreenToClientPoint(Point screen);
Point ClientToScreenPoint(Point client);
// Moves the cursor to a screen point.
void WarpCursorTo(Point screen);
// Whether the pointer is over the main window. While it is not, the cursor
// position stays where the pointer left the window (or where it was put).
bool IsCursorOverWindow();

// Scales a raw axis value (-32768..32767) to -1000..1000 with a 10 % dead zone
// round the centre; the rest of the travel is spread over the whole range.
int32_t ScaleJoystickAxis(int32_t raw);

namespace headless {
// Registers the input verbs of the script (idempotent). Call before loading a script.
void RegisterInputVerbs();
// Test controls. Raising a key or button change fires the device event at once.
void SetInputDeviceAttached(InputDevice device, bool attached);
void SetAcquireFails(InputDevice device, bool fails);
// The next `count` reads of the device fail.
void FailNextReads(InputDevice device, int count);
void PressKey(int scanCode, bool down);
void MoveMouse(int32_t clientX, int32_t clientY);
// The pointer leaves the window where it is.
void MoveMouseOut();
void PressMouseButton(int button, bool down);
void SetJoystickAxis(char axis, int32_t value);
void PressJoystickButton(int button, bool down);
// Forgets every device state (between tests).
void ResetInputDevices();
}  // namespace headless

}  // namespace plat
