// The mouse as the menus and screens see it: the cursor position in screen and
// client coordinates, whether it moved, each button's held state, where it last
// went down and up, and a pending click a screen consumes.
//
// UpdateMouseState runs on the mouse input thread at every mouse event; the
// readers, the consume functions and the clears run on the main thread.
#pragma once
#include <cstdint>

#include "platform/input.h"
#include "platform/window.h"

using MousePoint = plat::Point;

struct MouseSample {
  int32_t x = 0;
  int32_t y = 0;
  uint8_t leftHeld = 0;
  uint8_t rightHeld = 0;
  uint32_t time = 0;
};

constexpr int kMouseRingSize = 10;

extern MousePoint cursorScreenPos;
extern MousePoint cursorClientPos;
// cursorInClient lives with the application state (core/app_state.h).
extern uint32_t mouseMoved;
extern uint8_t leftButtonHeld, rightButtonHeld;
extern uint8_t leftButtonReleased, rightButtonReleased;
extern uint8_t leftDownInClient, rightDownInClient;
extern uint8_t leftClickPending, rightClickPending;
extern MousePoint leftPressScreen, leftPressClient, rightPressScreen, rightPressClient;
extern MousePoint leftReleaseScreen, leftReleaseClient, rightReleaseScreen, rightReleaseClient;
extern MouseSample mouseRing[kMouseRingSize];
extern int mouseRingIndex;

// 1 when the mouse was read, 0 when the read failed (then nothing changes).
int UpdateMouseState();
// Clears the button flags and reads the cursor position again.
void ResetMouseState();
// Clears the button flags and puts the cursor on the client point (x, y).
void ResetMouseAndWarp(plat::WindowHandle hwnd, int32_t x, int32_t y);
MousePoint GetCursorClientPos();
uint8_t IsLeftButtonDown();
uint8_t IsRightButtonDown();
uint8_t IsLeftDownInClient();
int ConsumeLeftClick();
int ConsumeRightClick();
void ClearMouseClicks();
// 1 when the last left press and release both lie inside the rectangle (left
// and top inclusive, right and bottom exclusive).
int IsLeftClickInRect(const plat::Rect& rect);
MousePoint GetLeftPressClientPos();
