// Item objects: the 30 GameObjects of itemPool. Behaviours (kind): 0 placed
// box, 1 box content, 2 drop, 3 key opening a box, 4 scrolling item, 5 bomb.
// dropItem is the item type (the picture and what a pick-up gives).
#pragma once
#include <cstdint>

#include "platform/window.h"

constexpr int kItemCount = 30;
constexpr int kItemBox = 0;
constexpr int kItemContent = 1;
constexpr int kItemDrop = 2;
constexpr int kItemKey = 3;
constexpr int kItemScrolling = 4;
constexpr int kItemBomb = 5;
constexpr int kBombItemType = 27;

// Slot of the new item, or -1 when the pool is full.
int SpawnItem(int behaviour, int x, int y, int itemType, int power);
// A drop (behaviour 2, power 60) at (x, y) with its glow in linkedEffect.
// Returns the slot or -1.
int SpawnDropWithGlow(int x, int y, int itemType);
// Per-frame update of the items, every round but underwater rounds.
void UpdateItems();
// The same for underwater rounds.
void UpdateItemsUnderwater();
// The item whose frame hit box has an outline point in r (screen
// coordinates): a pick-up item wins over a box; -1 when none.
int FindItemInRect(plat::Rect r);
