// Helpers the menu screens share: buttons under the cursor, moving a selection
// among enabled buttons, clicks inside a button, the mouse cursor and frames.
#pragma once
#include <cstdint>

#include "frontend/title_menu.h"
#include "input/mouse_state.h"
#include "platform/window.h"
#include "shell/sound_ids.h"

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;

plat::Rect ButtonRect(const MenuButton& button);
bool PointInButton(const MenuButton& button, const MousePoint& point);
// The first enabled button whose rectangle holds the point, else -1.
int32_t EnabledButtonAt(const MenuButton* buttons, int32_t count, const MousePoint& point);
// The next (direction 1) or previous (-1) enabled button after `from`, wrapping;
// `from` when no other is enabled.
int32_t StepEnabledButton(const MenuButton* buttons, int32_t count, int32_t from, int32_t direction);
// A pending left click is consumed; true when one was pending and its press
// and release both lie inside the button.
bool ConsumeClickOn(const MenuButton& button);

// Draws frame 81 of the status-bar sprites at the cursor while it is inside
// the client area. Pixels are the locked render target.
void DrawMenuCursor(uint16_t* pixels, int32_t pitch);
