/*
 * Finds where each shadow-casting object's shadow lands and draws it blended. PlaceShadow takes
 * the next free record in shadows, gives it the object and runs Update against stageMap and the
 * map objects; only a successful Update advances shadowCount. The stage renderer then calls Draw
 * on records 0 .. shadowCount - 1.
 */
#include "round/shadows.h"

#include <algorithm>

#include "maps/tile_map.h"
#include "player/player_physics.h"
#include "round/pools.h"
#include "round/run_state.h"
#include "sprites/game_object.h"
#include "sprites/sprite_set.h"

namespace {


}  // namespace

Shadow shadows[kShadowCount];

// Indexed by the size from ShadowSizeForKind. With size 0 the sprite's left edge is 30 pixels left
// of the hot-spot column and its top is 11 pixels above the ground row's top.
const int32_t kShadowOffsetX[4] = {30, 40, 50, 125};
const int32_t kShadowOffsetY[4] = {11, 13, 18, 25};

int32_t ShadowSizeForKind(int32_t kind) {
  // Bosses get the largest shadow (3) and brawlers 13..15 size 2. Every other kind, the player
  // included, gets size 0.
  if (kind >= kKindBossFirst && kind <= kKindBossLast) return 3;
  if (kind >= kKindBrawler13 && kind <= kKindBrawler15) return 2;
  return 0;
}

Shadow::~Shadow() = default;

void Shadow::SetOwner(GameObject* object) { owner = object; }

void Shadow::SetSpriteSet(SpriteSet* set) { spriteSet = set; }

int Shadow::Update(const TileMap* map, const GameObject* mapObjects, int32_t mapObjectCount) {
  // Without an owner or a map there is nothing to place, so the record stays unplaced.
  if (owner == nullptr || map == nullptr) return 0;
  size = ShadowSizeForKind(owner->kind);

  // The owner's rectangle on screen: the player keeps its rect in world
  // coordinates, every other object already in screen coordinates.
  plat::Rect o = owner->rect;
  if (owner->kind == kKindPlayer) {
    o.left -= map->GetScrollX();
    o.right -= map->GetScrollX();
    o.top -= map->GetScrollY();
    o.bottom -= map->GetScrollY();
  }
  // The hot spot's column on screen, whichever way the owner faces.
  const int32_t hotX = owner->GetHotSpotX();
  // A mirrored owner measures its hot spot from the right edge. For example, left 100 and hot spot
  // 20, not mirrored, gives column 120, so x = 90 at size 0.
  const int32_t hotColumn = owner->mirror != 0 ? o.right - hotX : o.left + hotX;
  x = hotColumn - kShadowOffsetX[size];

  const int32_t tileWidth = map->GetTileWidth();
  const int32_t tileHeight = map->GetTileHeight();
  if (tileWidth <= 0 || tileHeight <= 0) return 0;
  // The search column and starting row come from the owner's x and y divided by the tile size, not
  // from its screen rectangle.
  const int32_t column = owner->x / tileWidth;
  int32_t row = owner->y / tileHeight;
  int32_t lastRow = static_cast<int32_t>((int64_t{map->GetScrollY()} + map->GetViewHeight()) / tileHeight);
  // Rows outside the grid read as 0 and change nothing; skip them.
  row = std::max(row, 0);
  lastRow = std::min(lastRow, map->GetGridRows() - 1);

  bool found = false;
  for (; row <= lastRow; ++row) {
    const uint16_t attr = map->GetTileAttr(column, row);
    if ((attr & TileGround) != 0) {
      // For example, ground at row 10 with 32-pixel tiles, scrollY 64 and size 0 gives groundY =
      // 320 - 64 - 11 = 245.
      groundY = row * tileHeight - map->GetScrollY() - kShadowOffsetY[size];
      found = true;
      break;
    }
    // A slope met before any ground ends the search with no shadow.
    if ((attr & TileSlopeMask) != 0) return 0;
  }
  if (!found) return 0;

  // A visible platform between the owner's feet and the ground hides the shadow.
  if (mapObjects != nullptr) {
    const int32_t count = std::clamp(mapObjectCount, 0, kMapObjectPoolSize);
    for (int32_t i = 0; i < count; ++i) {
      const GameObject& m = mapObjects[i];
      if (m.visible == 0 || m.mapObject == 0) continue;
      const plat::Rect& r = m.rect;
      // The platform's bottom must lie strictly between the owner's feet and the ground, and
      // either of the owner's vertical edges must fall strictly inside it.
      const bool between = r.bottom > o.bottom && r.bottom < groundY;
      const bool covers = (o.left > r.left && o.left < r.right) || (o.right > r.left && o.right < r.right);
      if (between && covers) return 0;
    }
  }
  return 1;
}

void Shadow::Draw(void* destination, int32_t clipWidth, int32_t clipHeight, int32_t pitch) const {
  if (spriteSet == nullptr) return;
  spriteSet->DrawBlend(destination, size, x, groundY, clipWidth, clipHeight, pitch, 1, kShadowBlendMode,
                       kShadowBlendLevel);
}

void Shadow::Reset() {}

int PlaceShadow(GameObject* object) {
  // Records 0..18 can be placed; placement is refused once 19 shadows are in.
  if (object == nullptr || shadowCount < 0 || shadowCount >= kMaxShadowsPerFrame) return 0;
  Shadow& shadow = shadows[shadowCount];
  shadow.SetOwner(object);
  // A failed Update leaves shadowCount as it is, so the next object reuses and overwrites this
  // same record.
  if (shadow.Update(&stageMap, mapObjectPool, mapObjectCount) == 0) return 0;
  ++shadowCount;
  return 1;
}
