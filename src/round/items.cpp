/*
 * Runs every item of itemPool once a frame through one loop that branches on its kind: scrolling
 * items drift left, drops fly in shrinking bounces and then rest, keys blink until their animation
 * ends and then open the box whose slot they hold, bombs blast when their animation ends, and
 * contents and bombs wait and then sink. SpawnItem fills a free slot from a placement record.
 * SpawnDropWithGlow adds a looping effect whose index lives in linkedEffect; MoveGlow keeps it on
 * the item and RemoveItem releases it with the item. FindItemInRect looks up what the player can
 * pick up.
 */
#include "round/items.h"

#include "audio/sound_player.h"
#include "player/player_physics.h"
#include "round/collision.h"
#include "round/effects.h"
#include "round/pools.h"
#include "round/run_state.h"
#include "shell/common_resources.h"
#include "shell/sound_ids.h"

namespace {

// Frames a content or bomb rests before it may sink, counted in waitCount from its spawn or from
// its last landing.
constexpr int32_t kWaitBeforeSinking = 180;

// Every bit of TileSolidBlock must be set; a tile with only some of them is not a ceiling.
bool IsCeiling(uint16_t attr) { return (attr & TileSolidBlock) == TileSolidBlock; }

// A falling item comes to rest on plain ground, a solid block, spikes, or a
// cell just below a slope.
bool IsLandingTile(int32_t x, int32_t y) {
  // A zero tile size would make the divisions below fail, so the row above is then read as 0, with
  // no slope.
  const int32_t tw = stageMap.GetTileWidth();
  const int32_t th = stageMap.GetTileHeight();
  const uint16_t attr = TileAttrAt(x, y);
  // The cell one row up; the top row has none (y - th would land back in row 0).
  const uint16_t above = tw > 0 && th > 0 ? stageMap.GetTileAttr(x / tw, y / th - 1) : 0;
  // Plain ground is the exact value 1, spikes match on any of their bits, and slopes are checked
  // in the cell above.
  return attr == 1 || IsCeiling(attr) || (attr & TileSpikes) != 0 || (above & TileSlopeMask) != 0;
}

// An index outside the effect pool, as when no glow was spawned, is skipped.
void MoveGlow(const GameObject& item) {
  if (item.linkedEffect >= 0 && item.linkedEffect < kEffectPoolSize) {
    effectPool[item.linkedEffect].x = item.x;
    effectPool[item.linkedEffect].y = item.y;
  }
}

// Power falls by 3 a frame and moves the item up by power/4, so from 60 it climbs 15, 14, … px and
// then falls; a ceiling within 40 px above stops the climb at once.
void FlyDrop(GameObject& item) {
  item.y -= item.jumpPower / 4;
  item.jumpPower -= 3;
  MoveGlow(item);
  if (item.jumpPower > 0 && IsCeiling(TileAttrAt(item.x, item.y - 40))) item.jumpPower = 0;
  // Ground counts only once power is below -20, so the drop must be falling faster than 5 px a
  // frame.
  if (!IsLandingTile(item.x, item.y) || item.jumpPower >= -20) return;
  // Five bounces with power 60, 50, 40, 30 and 20; the sixth landing ends the flight.
  if (item.pushCount < 5) {
    item.jumpPower = 60 - 10 * item.pushCount;
    item.pushCount += 1;
    return;
  }
  item.airborne = 0;
  item.pushCount = 0;
  item.y -= 6;
  MoveGlow(item);
}

// Underwater drops ignore jumpPower and sink 1 px a frame until they reach a landing tile.
void SinkDropUnderwater(GameObject& item) {
  if (!IsLandingTile(item.x, item.y)) item.y += 1;
  MoveGlow(item);
}

// The key has turned: the box releases its content (or a bomb) above itself.
// An item that leaves the pool takes its glow with it; nobody else owns it.
void RemoveItem(GameObject& item) {
  item.active = 0;
  ReleaseEffect(item.linkedEffect);
}

// key.selection is the box's slot; a bad slot still removes the key and plays the sound. Item type
// 27 is spawned with bomb behaviour so that it blasts; spawnCount counts how often the box opened.
void OpenBox(GameObject& key) {
  const int box = key.selection;
  if (box >= 0 && box < kItemPoolSize) {
    GameObject& b = itemPool[box];
    const int32_t x = b.x + 8;
    if (b.dropItem == kBombItemType) {
      SpawnItem(kItemBomb, x, b.y - 110, kBombItemType, 0);
    } else {
      SpawnItem(kItemContent, x, b.y - 110, b.dropItem, 0);
    }
    SpawnEffect(kEffectLoop, x, b.y - 50, kEffectOpenedBox, 1);
    b.spawnCount += 1;
  }
  RemoveItem(key);
  PlaySoundEffect(kSoundBoxOpen, 0);
}

// RemoveItem clears only active and the glow, so the bomb's position and rect are still read
// afterwards. The hit area is the rect grown by 80 px on each side, e.g. left 100 and right 140
// become 20 and 220.
void ExplodeBomb(GameObject& bomb) {
  RemoveItem(bomb);
  SpawnEffect(kEffectOnce, bomb.x, bomb.y, kEffectBlast, 1);
  RestartSoundEffect(kSoundBlast, 0);
  AreaHit(plat::Rect{bomb.rect.left - 80, bomb.rect.top - 80, bomb.rect.right + 80, bomb.rect.bottom + 80}, 0);
}

// Contents and bombs wait 180 frames, then sink until they rest on something.
void WaitAndSink(GameObject& item) {
  // Landing on any non-zero tile resets the count, so the item waits another 180 frames before it
  // tests the tile again.
  const int32_t waited = item.waitCount;
  item.waitCount += 1;
  if (waited < kWaitBeforeSinking) return;
  if (TileAttrAt(item.x, item.y) == 0) {
    item.y += 1;
  } else {
    item.waitCount = 0;
  }
}

// Per item the kind's rule comes first, then the map-bottom check, the animation step and the
// on-screen visibility; items removed on the way skip the rest by continue.
void UpdateItemPool(bool underwater) {
  const int32_t scrollX = stageMap.GetScrollX();
  const int32_t scrollY = stageMap.GetScrollY();
  const int32_t mapHeight = stageMap.GetMainLayerHeight();
  for (int i = 0; i < kItemPoolSize; ++i) {
    GameObject& item = itemPool[i];
    if (item.active == 0) continue;

    // Scrolling items stand still underwater; otherwise they move 4 px left a frame and leave the
    // pool once x falls below 1.
    if (item.kind == kItemScrolling && !underwater) {
      item.x -= 4;
      if (item.x < 1) {
        RemoveItem(item);
        continue;
      }
    }
    if (item.kind == kItemDrop) {
      if (underwater) {
        SinkDropUnderwater(item);
      } else if (item.airborne == 1) {
        FlyDrop(item);
      }
    }
    if (item.kind == kItemKey) {
      // Setting invulnerable keeps the on-screen test at the end from forcing the blinking key
      // visible.
      if (item.animEnded == 0) {
        item.visible = item.visible != 0 ? 0 : 1;
        item.invulnerable = 1;
      } else {
        OpenBox(item);
        continue;
      }
    }
    if (item.kind == kItemBomb && item.animEnded != 0) {
      ExplodeBomb(item);
      continue;
    }
    if (item.kind == kItemContent || item.kind == kItemBomb) WaitAndSink(item);
    // Below the bottom of the map nothing is left to land on: the item
    // leaves the pool with its glow rather than fall for good in its slot.
    if (mapHeight > 0 && item.y > mapHeight) {
      RemoveItem(item);
      continue;
    }

    // The animation steps once every animationStep + 1 frames; animEnded keeps Animate's result
    // until the next step.
    item.animCounter += 1;
    if (item.animCounter > animationStep) {
      item.animEnded = item.Animate();
      item.animCounter = 0;
    }

    item.UpdateScreenRect(scrollX, scrollY);
    if (IsRectOnScreen(item.rect)) {
      if (item.invulnerable == 0) item.visible = 1;
    } else {
      item.visible = 0;
    }
  }
}

}  // namespace

// An itemType outside 0..kItemTypeCapacity-1 leaves the record's sprite and animation sets unset.
// power goes to jumpPower, and every kind starts airborne, though only drops read that flag here.
int SpawnItem(int behaviour, int x, int y, int itemType, int power) {
  const int slot = FindFreePoolSlot(kPoolItems);
  if (slot < 0) return -1;
  PlacementRecord record;
  record.kind = behaviour;
  if (itemType >= 0 && itemType < kItemTypeCapacity) {
    record.spriteSet = &itemSpriteSets[itemType].sprites;
    record.animationSet = &itemSpriteSets[itemType].animations;
  }
  record.active = 1;
  record.layer = 0;
  record.x = x;
  record.y = y;
  GameObject& item = itemPool[slot];
  item.Init(record);
  item.jumpPower = power;
  item.airborne = 1;
  item.dropItem = itemType;
  return slot;
}

// The glow is spawned only when the item type maps to an effect; otherwise linkedEffect keeps what
// Init gave it.
int SpawnDropWithGlow(int x, int y, int itemType) {
  const int slot = SpawnItem(kItemDrop, x, y, itemType, 60);
  if (slot < 0) return -1;
  const int glow = ItemKindToEffect(itemType);
  if (glow != -1) {
    itemPool[slot].linkedEffect = SpawnEffect(kEffectLoop, itemPool[slot].x, itemPool[slot].y, glow, 1);
  }
  return slot;
}

void UpdateItems() { UpdateItemPool(false); }

void UpdateItemsUnderwater() { UpdateItemPool(true); }

// Keys and bombs are never found. A non-box item returns at once on its first outline point inside
// r; a box is only remembered, so with no pick-up the last box hit is returned.
int FindItemInRect(plat::Rect r) {
  int box = -1;
  for (int i = 0; i < kItemPoolSize; ++i) {
    const GameObject& item = itemPool[i];
    if (item.active == 0 || item.kind == kItemKey || item.kind == kItemBomb) continue;
    plat::Rect hit;
    GetFrameHitBox(item, &hit);
    HitPoint points[6];
    RectOutline(hit, points);
    for (const HitPoint& p : points) {
      if (!PointInRect(r, p.x, p.y)) continue;
      if (item.kind != kItemBox) return i;
      box = i;
      break;
    }
  }
  return box;
}
