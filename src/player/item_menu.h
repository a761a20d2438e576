// What a picked-up item does to the run, and the four-slot item menu in which
// the player spends the stocks of the usable items: slot 0 the wide attack,
// slot 1 the flight, slot 2 special attack B, slot 3 the save menu.
#pragma once
#include <cstdint>

#include "platform/window.h"

constexpr int32_t kItemMenuSlotCount = 4;
// Caps of the counters raised by items.
constexpr int32_t kMaxLives = 5;
constexpr int32_t kMaxKeys = 9;
constexpr int32_t kMaxStock = 9;
constexpr int32_t kMaxCoins = 100;
constexpr int32_t kMaxHpCap = 500;

// Screen rectangles of the four slots (left, top, right, bottom); the status
// bar draws the menu on them and the mouse picks by them.
extern const plat::Rect itemMenuSlotRect[kItemMenuSlotCount];
// The mouse cursor is held inside this box while the menu is open.
extern const plat::Rect itemMenuCursorBox;
// The player's selection once a slot is confirmed.
extern const int32_t itemMenuSlotUse[kItemMenuSlotCount];

// Applies a picked-up item of the given type (0..25; others give nothing) to
// the run state, the player and the round flags. The caller plays the pick-up
// sound and effect.
void ApplyItemPickup(int32_t itemType);
// One frame of the open item menu (while playing is 0).
void UpdateItemMenu();
