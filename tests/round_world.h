// What the tests of a small round in memory share: files read from memory,
// a tile grid loaded as the stage map, sprite sets of plain masked
// rectangles, animations laid out by hand, objects placed in a pool slot and
// counts of live objects. The fixtures of the world, the gimmicks, the
// player, the enemies and the bosses build on these.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "datafiles/map_writer.h"
#include "datafiles/spr_writer.h"
#include "round/pools.h"
#include "round/run_state.h"
#include "sprites/animation_set.h"
#include "sprites/sprite_set.h"

namespace round_world {

// Bytes read through a FILE*, as the loaders read files.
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

// Columns x Rows tile cells, 0 until set.
template <int32_t Columns, int32_t Rows>
struct TileGrid {
  std::vector<uint16_t> cells = std::vector<uint16_t>(static_cast<size_t>(Columns) * Rows, 0);
  void Set(int32_t column, int32_t row, uint16_t attr) { cells[static_cast<size_t>(row) * Columns + column] = attr; }
  void Row(int32_t row, uint16_t attr, int32_t from = 0, int32_t to = Columns - 1) {
    for (int32_t c = from; c <= to; ++c) Set(c, row, attr);
  }
};

// Reads a map of the grid's cells (tile pixels square) and one transparent
// layer of layerWidth x layerHeight into stageMap, scrolled to the origin.
inline void ReadStageMap(const std::vector<uint16_t>& cells, int32_t tile, int32_t columns, int32_t rows,
                         int32_t layerWidth, int32_t layerHeight) {
  MapSpec spec;
  spec.tileWidth = tile;
  spec.tileHeight = tile;
  spec.columns = columns;
  spec.rows = rows;
  spec.grid = cells;
  MapLayerSpec layer;
  layer.width = layerWidth;
  layer.height = layerHeight;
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

// Adds a solid w x h picture whose hit mask is the rectangle inset by `inset`.
inline void AddMaskedPicture(SprFile& file, int32_t w, int32_t h, uint16_t colour, int32_t inset = 0,
                             bool runLength = false) {
  file.hasMasks = true;
  SprPicture picture;
  picture.width = w;
  picture.height = h;
  picture.runLength = runLength;
  picture.pixels.assign(static_cast<size_t>(w) * h, colour);
  file.pictures.push_back(picture);
  SprMask mask;
  mask.width = w;
  mask.height = h;
  mask.rects.push_back({inset, inset, w - inset, h - inset});
  file.masks.push_back(mask);
}

// Reads the sprite file into the set from memory.
inline void ReadSpriteSet(SpriteSet& set, const SprFile& file) {
  MemoryFile stream(SpriteFileBytes(file));
  ASSERT_EQ(set.ReadFile(stream.get(), kLayout565), kSpriteReadOk);
}

// The animation shows the given sprites in turn, held at (hotX, hotY), each
// for `delay` ticks.
inline void SetAnimationFrames(Animation& animation, const std::vector<int32_t>& sprites, int32_t hotX,
                               int32_t hotY, int32_t delay = 1) {
  animation.frameCount = static_cast<int32_t>(sprites.size());
  for (size_t f = 0; f < sprites.size(); ++f) {
    AnimFrame& frame = animation.frames[f];
    frame.sprite = sprites[f];
    frame.hotX = hotX;
    frame.hotY = hotY;
    frame.delay = delay;
  }
}

// `count` animations, each of `frames` frames showing `sprite` with the hot
// spot at (hotX, hotY) and the given delay.
inline void MakeAnimations(AnimationSet& set, int32_t count, int32_t frames, int32_t sprite, int32_t hotX,
                           int32_t hotY, int32_t delay = 1) {
  set.count = count;
  for (int32_t a = 0; a < count; ++a) {
    SetAnimationFrames(set.animations[a], std::vector<int32_t>(static_cast<size_t>(frames), sprite), hotX, hotY,
                       delay);
  }
}

// The placement of an active object of `kind` at world (x, y) showing the sets.
inline PlacementRecord Placement(int32_t kind, int32_t x, int32_t y, SpriteSet& sprites, AnimationSet& animations) {
  PlacementRecord r;
  r.kind = kind;
  r.active = 1;
  r.x = x;
  r.y = y;
  r.spriteSet = &sprites;
  r.animationSet = &animations;
  return r;
}

// How many of the pool's first `capacity` objects are active.
inline int CountActive(const GameObject* pool, int32_t capacity) {
  int n = 0;
  for (int32_t i = 0; i < capacity; ++i) n += pool[i].active != 0 ? 1 : 0;
  return n;
}

}  // namespace round_world
