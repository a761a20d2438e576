/*
 * Shared menu-button hit tests and selection stepping; button bounds are half-open, so the left
 * and top edges are inside and the right and bottom edges outside.
 */
#include "frontend/menu_common.h"

#include "core/app_state.h"
#include "shell/common_resources.h"

plat::Rect ButtonRect(const MenuButton& button) {
  return plat::Rect{button.left, button.top, button.right, button.bottom};
}

bool PointInButton(const MenuButton& button, const MousePoint& point) {
  return point.x >= button.left && point.x < button.right && point.y >= button.top &&
         point.y < button.bottom;
}

int32_t EnabledButtonAt(const MenuButton* buttons, int32_t count, const MousePoint& point) {
  for (int32_t i = 0; i < count; ++i) {
    if (buttons[i].enabled != 0 && PointInButton(buttons[i], point)) return i;
  }
  return -1;
}

int32_t StepEnabledButton(const MenuButton* buttons, int32_t count, int32_t from, int32_t direction) {
  if (count <= 0) return from;
  int32_t index = from;
  for (int32_t tries = 0; tries < count; ++tries) {
    // Adding count keeps the index non-negative for direction -1: from 0 among 4 buttons this
    // gives 3. With count tries the loop reaches from last, so from is returned when it alone is
    // enabled or none is.
    index = (index + direction + count) % count;
    if (buttons[index].enabled != 0) return index;
  }
  return from;
}

bool ConsumeClickOn(const MenuButton& button) {
  // The click is consumed even when it falls outside the button.
  if (ConsumeLeftClick() == 0) return false;
  return IsLeftClickInRect(ButtonRect(button)) != 0;
}

void DrawMenuCursor(uint16_t* pixels, int32_t pitch) {
  if (cursorInClient == 0) return;
  hudSprites.Draw(pixels, 81, cursorClientPos.x, cursorClientPos.y, kScreenWidth, kScreenHeight,
                  pitch, 0);
}

