// A headless render target with sprite, animation and map sets read from
// memory, for the tests of the shadows, the status bar, the stage renderers
// and the cut-scenes. Objects are solid squares in colours that tell them
// apart, so a frame can be compared with one drawn in a known order.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "datafiles/ani_writer.h"
#include "datafiles/map_writer.h"
#include "datafiles/spr_writer.h"
#include "graphics/blend.h"
#include "graphics/graphics_globals.h"
#include "graphics/pixel.h"
#include "maps/screen_fixture.h"
#include "maps/tile_map.h"
#include "round/pools.h"
#include "round/round_state.h"
#include "round/run_state.h"
#include "round/shadows.h"
#include "round/stage_renderers.h"
#include "round/status_bar.h"
#include "shell/common_resources.h"
#include "sprites/animation_set.h"
#include "sprites/game_object.h"
#include "sprites/sprite_set.h"

namespace render_test {

// A read-only stream over bytes.
class ByteStream {
 public:
  explicit ByteStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    if (bytes_.empty()) bytes_.push_back(0);
    file_ = fmemopen(bytes_.data(), bytes_.size(), "rb");
  }
  ~ByteStream() {
    if (file_ != nullptr) std::fclose(file_);
  }
  ByteStream(const ByteStream&) = delete;
  ByteStream& operator=(const ByteStream&) = delete;
  std::FILE* get() const { return file_; }

 private:
  std::vector<uint8_t> bytes_;
  std::FILE* file_ = nullptr;
};

inline SprPicture Solid(int32_t w, int32_t h, uint16_t colour) {
  SprPicture p;
  p.width = w;
  p.height = h;
  p.runLength = true;
  p.pixels.assign(static_cast<size_t>(w) * h, colour);
  return p;
}

// A colour per number that is never 0 and differs for every number below 2000.
inline uint16_t TagColour(int32_t n) { return static_cast<uint16_t>(0x0841 + n * 37); }

// count solid sprites of w x h, sprite i in TagColour(i + colourBase).
inline SprFile TaggedSprites(int32_t count, int32_t w, int32_t h, int32_t colourBase = 0) {
  SprFile file;
  for (int32_t i = 0; i < count; ++i) file.pictures.push_back(Solid(w, h, TagColour(i + colourBase)));
  return file;
}

inline void ReadSprites(SpriteSet& set, const SprFile& file) {
  set.Free();
  ByteStream stream(SpriteFileBytes(file));
  ASSERT_EQ(set.Read(stream.get(), kLayout565), 1);
}

// count animations; animation i shows sprite i in one frame with hot spot (hx, hy).
inline AniFile OneFrameAnimations(int32_t count, int32_t hx = 0, int32_t hy = 0) {
  AniFile file;
  for (int32_t i = 0; i < count; ++i) {
    AniAnimationRecord a;
    a.name = "a";
    a.frames.push_back(AniFrameRecord{i, hx, hy, 1});
    file.animations.push_back(a);
  }
  return file;
}

inline void ReadAnimations(AnimationSet& set, const AniFile& file) {
  ByteStream stream(AnimationFileBytes(file));
  ASSERT_EQ(set.Read(stream.get()), 1);
}

inline void ReadMap(TileMap& map, const MapSpec& spec, int32_t viewWidth = 640, int32_t viewHeight = 400) {
  ByteStream stream(MapFileBytes(spec));
  ASSERT_EQ(map.ReadHeader(stream.get()), kMapOk);
  ASSERT_EQ(map.ReadBody(stream.get(), kLayout565), kMapOk);
  map.SetView(viewWidth, viewHeight, 16);
  map.UpdateScrollLimits();
}

class RenderTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    InstallBlendFunctions(kLayout565);
    ResetAllRoundPools();
    ResetStatusBarState();
    ResetStageRendererState();
    for (ScorePopup& p : scorePopups) p = ScorePopup{};
    ResetProgramState();
    shadowCount = 0;
    playing = 1;
  }

  void TearDown() override {
    ResetAllRoundPools();
    for (GameObject& o : deferredEffects) o.Reset();
    for (GameObject& o : laneProjectileQueue) o.Reset();
    stageMap.Free();
    itemAttackMap.Free();
    hudSprites.Free();
    timeSprites.Free();
    scoreSprites.Free();
    warningSprites.Free();
    objectSprites.Free();
    objectAnimations.Free();
    ScreenTest::TearDown();
  }

  // Object i of a scene: sprite and animation i of the shared sets, its
  // rectangle at (x, y), active and visible.
  void Place(GameObject& o, int32_t tag, int32_t x, int32_t y) {
    o.SetSpriteSet(&objectSprites);
    o.SetAnimationSet(&objectAnimations);
    o.SetAnimation(tag);
    o.x = x;
    o.y = y;
    o.active = 1;
    o.visible = 1;
    o.effectParam = 1;
    o.UpdateWorldRect();
  }

  // A frame buffer shaped like the render target for reference drawings.
  struct Buffer {
    std::vector<uint16_t> pixels;
    int32_t width = 640;
    int32_t height = 480;
    Buffer() : pixels(640u * 480u, 0) {}
    uint16_t* data() { return pixels.data(); }
    int32_t pitch() const { return width * 2; }
    uint16_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  };

  // The render target's pixels (rows packed).
  uint16_t Pixel(const std::vector<uint16_t>& frame, int32_t x, int32_t y) const {
    return frame[static_cast<size_t>(y) * 640 + x];
  }

  // Static, so that objects left in the global pools never point at a freed set.
  inline static SpriteSet objectSprites;
  inline static AnimationSet objectAnimations;
};

}  // namespace render_test
