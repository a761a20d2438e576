// Ground shadows: a half-transparent ellipse drawn on the first solid tile
// below the player, a boss or a brawler or gunner enemy.
//
// Each frame an object's updater asks the record shadows[shadowCount] to find
// the ground under it (PlaceShadow does the whole step); the stage renderer
// draws records 0 .. shadowCount - 1 with the objects of the object layer. The
// records keep nothing from one frame to the next.
#pragma once
#include <cstdint>

class GameObject;
class TileMap;
class SpriteSet;

constexpr int32_t kShadowCount = 20;
// Placements stop once this many shadows were placed in a frame.
constexpr int32_t kMaxShadowsPerFrame = 19;
// The shadows are drawn blended, mode 1 at this level (half and half).
constexpr int32_t kShadowBlendMode = 1;
constexpr int32_t kShadowBlendLevel = 8;

class Shadow {
 public:
  Shadow() = default;
  ~Shadow();

  void SetOwner(GameObject* object);
  void SetSpriteSet(SpriteSet* set);
  // Finds the ground under the owner (its screen rectangle up to date): 1 when
  // the shadow is placed, 0 when the owner casts none this frame (no ground in
  // the visible rows, a pit or slope first, or a visible platform in between).
  int Update(const TileMap* map, const GameObject* mapObjects, int32_t mapObjectCount);
  // Sprite `size` of the set at (x, groundY), mirrored, blended mode 1 level 8.
  void Draw(void* destination, int32_t clipWidth, int32_t clipHeight, int32_t pitch) const;
  // Nothing to do: the records hold no state between frames.
  void Reset();

  int32_t x = 0;                    // screen x of the shadow sprite's left edge
  int32_t groundY = 0;              // screen y of its top edge
  GameObject* owner = nullptr;      // not owned
  SpriteSet* spriteSet = nullptr;   // not owned; sprite i is the shadow of size i
  int32_t size = 0;                 // 0..3
};

extern Shadow shadows[kShadowCount];

// Shadow size (0..3) of a round-object kind: bosses (1..8) 3, kinds 13..15 2,
// every other kind 0.
int32_t ShadowSizeForKind(int32_t kind);
// Offsets of the shadow sprite from the hot spot column and from the ground
// row, indexed by size.
extern const int32_t kShadowOffsetX[4];
extern const int32_t kShadowOffsetY[4];

// The placement step of the updaters: while shadowCount is below 19, record
// shadows[shadowCount] takes the object as owner and looks for the ground in
// stageMap past mapObjectPool[0 .. mapObjectCount - 1]; shadowCount + 1 when it
// was placed. Returns 1 when placed, else 0.
int PlaceShadow(GameObject* object);
