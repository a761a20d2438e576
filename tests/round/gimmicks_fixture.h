// Fixture of the gimmick tests (map objects, map effects, traps, ambient
// effects, bubbles): the world fixture plus a "gimmick" set whose animations
// step through known sprites, and helpers that run frames in the round's order.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "round/ambient.h"
#include "round/bubbles.h"
#include "round/map_effects.h"
#include "round/map_objects.h"
#include "world_fixture.h"

namespace gimmick_test {

using world_test::Grid;
using world_test::LoadSquares;
using world_test::LoadStageMap;

class GimmickTest : public world_test::WorldTest {
 protected:
  // Gimmick pictures: 20 squares of 40 x 40 (hit mask the whole square),
  // shown with the hot spot at the middle of the bottom edge, so an object at
  // (x, y) covers (x - 20, y - 40) .. (x + 20, y). Animation 0 shows sprite 0;
  // animation 1 shows sprites 10, 11, ..., 15 one frame each; animation 2
  // shows sprite 2; animations 3.. show sprite 0.
  static constexpr int32_t kHalf = 20;
  static constexpr int32_t kHeight = 40;

  void SetUp() override {
    WorldTest::SetUp();
    mapObjectCount = 0;
    mapFileObjectCount = 0;
    decorCount = 0;
    playing = 1;
    runValues.carriedHp = 0;
    hintDoorKey = 0;
    runValues.hintDoorKeyShown = 0;
    hintTime = 0;
    LoadSquares(gimmickSprites_, std::vector<int32_t>(20, 40), 0);
    world_test::MakeAnimations(gimmickAnims_, 10, 1, 0, kHalf, kHeight);
    round_world::SetAnimationFrames(gimmickAnims_.animations[1], {10, 11, 12, 13, 14, 15}, kHalf, kHeight);
    gimmickAnims_.animations[2].frames[0].sprite = 2;
  }

  // A GameObject at world (x, y) of `kind` showing the gimmick set.
  void Make(GameObject& o, int32_t kind, int32_t x, int32_t y) {
    o.Init(round_world::Placement(kind, x, y, gimmickSprites_, gimmickAnims_));
    o.UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
  }

  // Map object `i` (mapObjectCount grows to cover it).
  GameObject& AddMapObject(int32_t kind, int32_t x, int32_t y, int32_t paramX = 0, int32_t paramY = 0) {
    const int32_t i = mapObjectCount++;
    GameObject& o = mapObjectPool[i];
    Make(o, kind, x, y);
    o.paramX = paramX;
    o.paramY = paramY;
    return o;
  }

  // A trap of the map's object layer, as round loading leaves it.
  GameObject& AddTrap(int32_t kind, int32_t x, int32_t y) {
    const int32_t i = mapFileObjectCount - decorCount;
    ++mapFileObjectCount;
    GameObject& o = trapPool[i];
    Make(o, kind, x, y);
    o.animCounter = 10;
    o.airborne = 1;
    return o;
  }

  // One frame in the round's order: the player's rectangle, the platforms,
  // the map-object collisions.
  void MapObjectFrame() {
    roundPool[0].UpdateWorldRect();
    UpdatePlatformGimmicks();
    roundPool[0].UpdateWorldRect();
    UpdateMapObjectCollisions();
  }

  SpriteSet gimmickSprites_;
  AnimationSet gimmickAnims_;
};

}  // namespace gimmick_test
