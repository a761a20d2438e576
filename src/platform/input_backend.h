// Between the backend-independent input service (input_service.cpp) and the
// backends that feed it. The shared code keeps the keyboard, button and cursor
// state; a backend changes it through these calls on the main thread, and each
// change of an acquired keyboard or mouse runs that device's event handler once.
#pragma once
#include <cstdint>

#include "platform/input.h"

namespace plat::detail {

void SetKeyDown(int scanCode, bool down);
// A button change; `at` (optional) is the cursor position that comes with it,
// recorded without an event of its own.
void SetMouseButtonDown(int button, bool down, const Point* at = nullptr);
// The pointer moved to a client point: it is over the window.
void SetCursorClientPos(Point client);
Point CursorClientPos();
// The pointer came over the window or left it; a change is a mouse event.
void SetCursorOverWindow(bool over);

}  // namespace plat::detail

namespace plat::sdl {
bool StartInput();
bool IsInputAttached(InputDevice device);
bool OpenInput(InputDevice device);
void CloseInput(InputDevice device);
bool ReadJoystick(JoystickState& state);
Point ScreenToClient(Point screen);
Point ClientToScreen(Point client);
// The cursor's screen point as of the last mouse event or warp (computed on the
// main thread, so the mouse thread never calls into SDL).
Point CursorScreenPos();
void Warp(Point client);
}  // namespace plat::sdl

namespace plat::headless {
bool StartInput();
bool IsInputAttached(InputDevice device);
bool ReadJoystick(JoystickState& state);
void ResetHeadlessInput();
}  // namespace plat::headless
