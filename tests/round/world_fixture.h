// Fixture of the world-system tests: a stage map with a small tile grid read
// from memory, sprite and animation sets made in memory, and the round state
// set to a known start.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/common_resources.h"
#include "datafiles/map_writer.h"
#include "datafiles/spr_writer.h"
#include "player/player_control.h"
#include "player/player_physics.h"
#include "round/collision.h"
#include "round/combat.h"
#include "round/effects.h"
#include "round/items.h"
#include "round/pools.h"
#include "round/projectiles.h"
#include "round/run_state.h"
#include "round/status_bar.h"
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

class MemoryFile {
 public:
  explicit MemoryFile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    file_ = fmemopen(bytes_.data(), bytes_.size(), "rb");
  }
  ~MemoryFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  std::FILE* get() const { return file_; }

 private:
  std::vector<uint8_t> bytes_;
  std::FILE* file_ = nullptr;
};

// A sprite set of solid squares; sprite i is sizes[i] wide and high and its
// hit mask is the square inset by `inset` pixels.
inline void LoadSquares(SpriteSet& set, const std::vector<int32_t>& sizes, int32_t inset) {
  SprFile file;
  file.hasMasks = true;
  for (int32_t size : sizes) {
    SprPicture picture;
    picture.width = size;
    picture.height = size;
    picture.runLength = true;
    picture.pixels.assign(static_cast<size_t>(size) * size, 0xFFFF);
    file.pictures.push_back(picture);
    SprMask mask;
    mask.width = size;
    mask.height = size;
    mask.rects.push_back({inset, inset, size - inset, size - inset});
    file.masks.push_back(mask);
  }
  set.Free();
  MemoryFile stream(SpriteFileBytes(file));
  ASSERT_EQ(set.ReadFile(stream.get(), kLayout565), kSpriteReadOk);
}

// `count` animations, each of `frames` frames showing `sprite` with the hot
// spot at (hotX, hotY) and the given delay.
inline void MakeAnimations(AnimationSet& set, int32_t count, int32_t frames, int32_t sprite, int32_t hotX,
                           int32_t hotY, int32_t delay = 1) {
  set.count = count;
  for (int32_t a = 0; a < count; ++a) {
    set.animations[a].frameCount = frames;
    for (int32_t f = 0; f < frames; ++f) {
      set.animations[a].frames[f].sprite = sprite;
      set.animations[a].frames[f].hotX = hotX;
      set.animations[a].frames[f].hotY = hotY;
      set.animations[a].frames[f].delay = delay;
    }
  }
}

// A grid of kColumns x kRows cells of kTile pixels, every cell 0 until set.
struct Grid {
  std::vector<uint16_t> cells = std::vector<uint16_t>(static_cast<size_t>(kColumns) * kRows, 0);
  void Set(int32_t column, int32_t row, uint16_t attr) { cells[static_cast<size_t>(row) * kColumns + column] = attr; }
  void Row(int32_t row, uint16_t attr) {
    for (int32_t c = 0; c < kColumns; ++c) Set(c, row, attr);
  }
};

// Reads a map of one transparent 1280 x 480 layer with the given grid into stageMap.
inline void LoadStageMap(const Grid& grid) {
  MapSpec spec;
  spec.tileWidth = kTile;
  spec.tileHeight = kTile;
  spec.columns = kColumns;
  spec.rows = kRows;
  spec.grid = grid.cells;
  MapLayerSpec layer;
  layer.width = kColumns * kTile;
  layer.height = kRows * kTile;
  layer.runLength = true;
  layer.pixels.assign(static_cast<size_t>(layer.width) * layer.height, 0);
  spec.layers.push_back(layer);
  stageMap.Free();
  MemoryFile stream(MapFileBytes(spec));
  ASSERT_EQ(stageMap.ReadHeader(stream.get()), kMapOk);
  ASSERT_EQ(stageMap.ReadBody(stream.get(), kLayout565), kMapOk);
  stageMap.scrollX = 0;
  stageMap.scrollY = 0;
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
    ClearRunState();
    noSaveRound = 0;
    laneRound = 0;
    underwaterRound = 0;
    bossBeaten = 0;
    controlEnabled = 1;
    roundObjectCount = 1;
    drawListCount = -1;
    for (DrawListEntry& e : drawList) e = DrawListEntry{};
    beamHitDone = 0;
    for (ScorePopup& p : scorePopups) p = ScorePopup{};
    carryReady = 0;
    carriedIndex = 0;
    standOnIndex = 0;
    shieldEffect = -1;
    hurtTime = 0;
    hookReturning = 0;
    chainLinkCount = 0;
    volleyRepeat = 0;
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
    PlacementRecord r;
    r.kind = kKindPlayer;
    r.active = 1;
    r.x = x;
    r.y = y;
    r.spriteSet = &bodySprites_;
    r.animationSet = &bodyAnimations_;
    p.Init(r);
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
    PlacementRecord r;
    r.kind = kind;
    r.active = 1;
    r.x = x;
    r.y = y;
    r.spriteSet = &bodySprites_;
    r.animationSet = &bodyAnimations_;
    e.Init(r);
    e.hp = hp;
    e.scoreValue = score;
    e.UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
    drawList[index] = DrawListEntry{1, e.layer, index};
    drawListCount = index;
    roundObjectCount = index + 1;
    return index;
  }

  int ActiveCount(const GameObject* pool, int32_t capacity) const {
    int n = 0;
    for (int32_t i = 0; i < capacity; ++i) n += pool[i].active != 0 ? 1 : 0;
    return n;
  }

  SpriteSet bodySprites_;
  AnimationSet bodyAnimations_;
};

}  // namespace world_test
