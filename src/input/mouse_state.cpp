/*
 * Keeps the mouse state the screens read, refreshed by one device read plus the cursor position
 * per call of UpdateMouseState. Each call reads the cursor and marks movement against the ring
 * slot it is about to overwrite. It then updates the right button and then the left through
 * UpdateButton, and stores a timestamped sample in the ring. Presses and releases record where the
 * cursor was, and a release leaves a click pending until a screen consumes or clears it.
 */
#include "input/mouse_state.h"

#include "core/app_state.h"
#include "input/input_devices.h"
#include "platform/clock.h"

MousePoint cursorScreenPos;
MousePoint cursorClientPos;
uint32_t mouseMoved = 0;
uint8_t leftButtonHeld = 0, rightButtonHeld = 0;
uint8_t leftButtonReleased = 0, rightButtonReleased = 0;
uint8_t leftDownInClient = 0, rightDownInClient = 0;
uint8_t leftClickPending = 0, rightClickPending = 0;
MousePoint leftPressScreen, leftPressClient, rightPressScreen, rightPressClient;
MousePoint leftReleaseScreen, leftReleaseClient, rightReleaseScreen, rightReleaseClient;
MouseSample mouseRing[kMouseRingSize];
int mouseRingIndex = 0;

namespace {

// Left and top are inclusive, right and bottom exclusive: a rect spanning 0 to 100 holds x = 0 but
// not x = 100.
bool PointInRect(const MousePoint& p, const plat::Rect& rect) {
  return p.x >= rect.left && p.x < rect.right && p.y >= rect.top && p.y < rect.bottom;
}

void ReadCursor() {
  cursorScreenPos = plat::GetCursorScreenPos();
  cursorClientPos = plat::ScreenToClientPoint(cursorScreenPos);
  // The cursor counts as in the client only when the window is under it and the point also lies in
  // clientRectOnScreen.
  cursorInClient = plat::IsCursorOverWindow() && PointInRect(cursorScreenPos, clientRectOnScreen) ? 1 : 0;
}

struct ButtonFields {
  uint8_t& held;
  uint8_t& released;
  uint8_t& downInClient;
  uint8_t& clickPending;
  MousePoint& pressScreen;
  MousePoint& pressClient;
  MousePoint& releaseScreen;
  MousePoint& releaseClient;
};

void UpdateButton(bool down, ButtonFields b) {
  if (down) {
    // Press points are taken only on the first down update, so a drag keeps the point where the
    // press began.
    if (b.held == 0) {
      b.pressScreen = cursorScreenPos;
      b.pressClient = cursorClientPos;
    }
    b.held = 1;
    // Set on any down update while the cursor is in the client, so a press that began outside is
    // marked once the cursor enters.
    if (cursorInClient != 0) b.downInClient = 1;
  } else {
    // A release is latched only after an update that saw the button held; an up with no earlier
    // held state raises nothing.
    if (b.held == 1) {
      b.released = 1;
      b.clickPending = 1;
      b.releaseScreen = cursorScreenPos;
      b.releaseClient = cursorClientPos;
    }
    b.held = 0;
    b.downInClient = 0;
  }
}

void ClearButtonFlags() {
  leftButtonHeld = rightButtonHeld = 0;
  leftButtonReleased = rightButtonReleased = 0;
  leftDownInClient = rightDownInClient = 0;
  leftClickPending = rightClickPending = 0;
}

}  // namespace

int UpdateMouseState() {
  MouseDeviceState state;
  if (ReadMouseState(state) == 0) return 0;
  ReadCursor();
  // The slot at mouseRingIndex holds the oldest sample, written kMouseRingSize updates ago and all
  // zero until the ring fills, so movement is judged against that sample.
  const MouseSample& old = mouseRing[mouseRingIndex];
  if (old.x != cursorScreenPos.x || old.y != cursorScreenPos.y) mouseMoved = 1;
  UpdateButton((state.buttons[1] & 0x80) != 0,
               {rightButtonHeld, rightButtonReleased, rightDownInClient, rightClickPending,
                rightPressScreen, rightPressClient, rightReleaseScreen, rightReleaseClient});
  UpdateButton((state.buttons[0] & 0x80) != 0,
               {leftButtonHeld, leftButtonReleased, leftDownInClient, leftClickPending,
                leftPressScreen, leftPressClient, leftReleaseScreen, leftReleaseClient});
  mouseRing[mouseRingIndex] = {cursorScreenPos.x, cursorScreenPos.y, leftButtonHeld,
                               rightButtonHeld, plat::NowMs()};
  // Wraps from 9 back to 0.
  mouseRingIndex = (mouseRingIndex + 1) % kMouseRingSize;
  return 1;
}

void ResetMouseState() {
  ClearButtonFlags();
  ReadCursor();
}

// Button flags are cleared, but the ring and the stored press and release points are kept.
void ResetMouseAndWarp(plat::WindowHandle, int32_t x, int32_t y) {
  ClearButtonFlags();
  cursorClientPos = {x, y};
  cursorScreenPos = plat::ClientToScreenPoint(cursorClientPos);
  plat::WarpCursorTo(cursorScreenPos);
}

MousePoint GetCursorClientPos() { return cursorClientPos; }
uint8_t IsLeftButtonDown() { return leftButtonHeld; }
uint8_t IsRightButtonDown() { return rightButtonHeld; }
uint8_t IsLeftDownInClient() { return leftDownInClient; }

int ConsumeLeftClick() {
  if (leftClickPending == 0) return 0;
  leftClickPending = 0;
  return 1;
}

int ConsumeRightClick() {
  if (rightClickPending == 0) return 0;
  rightClickPending = 0;
  return 1;
}

void ClearMouseClicks() {
  leftButtonReleased = rightButtonReleased = 0;
  leftClickPending = rightClickPending = 0;
}

int IsLeftClickInRect(const plat::Rect& rect) {
  // Only the two end points are tested, so a drag that leaves the rect and comes back still
  // counts.
  return PointInRect(leftReleaseClient, rect) && PointInRect(leftPressClient, rect) ? 1 : 0;
}

MousePoint GetLeftPressClientPos() { return leftPressClient; }
