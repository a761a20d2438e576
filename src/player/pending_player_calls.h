// Declarations of functions the player code calls whose owners' headers are
// not in the tree yet. Each block names the header that will hold it; the
// block goes away when that header lands.
#pragma once
#include <cstdint>

// player/item_menu.h
void ApplyItemPickup(int32_t itemType);
// player/walk_in.h: the boss-run script of stage 7 round 3, one frame.
void RunBossRunScript();
