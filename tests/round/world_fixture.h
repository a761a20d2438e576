// Fixture of the world-system tests: a stage map with a small tile grid read
// from memory, sprite and animation sets made in memory, and the round state
// set to a known start.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "player/player_control.h"
#include "player/player_physics.h"
#include "round/collision.h"
#include "round/combat.h"
#include "round/effects.h"
#include "round/items.h"
#include "round/pools.h"
#include "round/projectiles.h"
#include "round/round_state.h"
#include "round/run_state.h"
#include "round/status_bar.h"
#include "round_world.h"
#include "shell/common_resources.h"
#include "sprites/animation_set.h"
#include "sprites/sprite_set.h"

namespace world_test {

constexpr int32_t kTile = 32;
constexpr int32_t kColumns = 40;
constexpr int32_t kRows = 15;

// Tile attributes.
constexpr uint16_t kFloor = 0x0001;
constexpr uint16_t kSlope = 0x0002;
constexpr uint16_t kSpikes = 0x0020;
constexpr uint16_t kSight = 0x2000;
constexpr uint16_t kBlock = 0x2001;
constexpr uint16_t kWall = 0x8000;

using round_world::MakeAnimations;
using round_world::MemoryFile;

// A sprite set of solid squares; sprite i is sizes[i] wide and high and its
// hit mask is the square inset by `inset` pixels.
inline void LoadSquares(SpriteSet& set, const std::vector<int32_t>& sizes, int32_t inset) {
  SprFile file;
  file.hasMasks = true;
  for (int32_t size : sizes) round_world::AddMaskedPicture(file, size, size, 0xFFFF, inset, true);
  set.Free();
  round_world::ReadSpriteSet(set, file);
}

// A grid of kColumns x kRows cells of kTile pixels, every cell 0 until set.
using Grid = round_world::TileGrid<kColumns, kRows>;

// Reads a map of one transparent 1280 x 480 layer with the given grid into stageMap.
inline void LoadStageMap(const Grid& grid) {
  round_world::ReadStageMap(grid.cells, kTile, kColumns, kRows, kColumns * kTile, kRows * kTile);
}

class WorldTest : public ::testing::Test {
 protected:
  // Bodies: sprite 0 a 20 x 20 square whose hit mask is the whole square,
  // shown with the hot spot at the middle of its bottom edge, so an object at
  // (x, y) covers (x - 10, y - 20) .. (x + 10, y).
  static constexpr int32_t kBodyHalf = 10;
  static constexpr int32_t kBodyHeight = 20;

  void SetUp() override {
    ResetAllRoundPools();
    ResetProgramState();
    noSaveRound = 0;
    laneRound = 0;
    underwaterRound = 0;
    roundObjectCount = 1;
    drawListCount = -1;
    for (DrawListEntry& e : drawList) e = DrawListEntry{};
    LoadSquares(bodySprites_, {20, 40}, 0);
    MakeAnimations(bodyAnimations_, 40, 1, 0, kBodyHalf, kBodyHeight);
    LoadStageMap(Grid{});
  }

  void TearDown() override {
    ResetAllRoundPools();
    stageMap.Free();
    boomSprites.Free();
    for (SpriteAnimPair& pair : itemSpriteSets) pair.sprites.Free();
    for (SpriteAnimPair& pair : effectSpriteSets) pair.sprites.Free();
  }

  // The player at world (x, y), its world rect updated.
  GameObject& PlacePlayer(int32_t x, int32_t y) {
    GameObject& p = roundPool[0];
    p.Init(round_world::Placement(kKindPlayer, x, y, bodySprites_, bodyAnimations_));
    p.hp = 300;
    p.UpdateWorldRect();
    if (drawListCount < 0) drawListCount = 0;
    drawList[0] = DrawListEntry{1, 0, 0};
    return p;
  }

  // An enemy of `kind` in the next round slot at world (x, y), drawn this
  // frame, its screen rect updated.
  int AddEnemy(int32_t kind, int32_t x, int32_t y, int32_t hp = 100, int32_t score = 10) {
    const int index = roundObjectCount;
    GameObject& e = roundPool[index];
    e.Init(round_world::Placement(kind, x, y, bodySprites_, bodyAnimations_));
    e.hp = hp;
    e.scoreValue = score;
    e.UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
    drawList[index] = DrawListEntry{1, e.layer, index};
    drawListCount = index;
    roundObjectCount = index + 1;
    return index;
  }

  int ActiveCount(const GameObject* pool, int32_t capacity) const {
    return round_world::CountActive(pool, capacity);
  }

  SpriteSet bodySprites_;
  AnimationSet bodyAnimations_;
};

}  // namespace world_test
