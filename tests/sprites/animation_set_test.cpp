// Animation files and the animation step of sprite objects.
#include <gtest/gtest.h>

#include <functional>

#include "datafiles/ani_writer.h"
#include "sprite_test_util.h"
#include "sprites/animation_set.h"
#include "sprites/sprite_object.h"

using sprite_test::MemoryStream;

namespace {

AniFile TwoAnimations() {
  AniFile f;
  f.animations.push_back({"walk", {{0, 10, 50, 3}, {1, 11, 51, 1}, {2, 12, 52, 0}}});
  f.animations.push_back({"a name that is much longer than thirty-one characters", {{-1, 0, 0, 2}}});
  return f;
}

void PatchI32(std::vector<uint8_t>& b, size_t at, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(u >> (8 * i));
}

TEST(AnimationSetLoad, RoundTrip) {
  MemoryStream in(AnimationFileBytes(TwoAnimations()));
  AnimationSet set;
  ASSERT_EQ(set.ReadBody(in.get()), 0);
  EXPECT_EQ(set.GetCount(), 2);
  EXPECT_EQ(set.GetFrameCount(0), 3);
  EXPECT_EQ(set.GetFrameSprite(0, 1), 1);
  EXPECT_EQ(set.GetHotSpotX(0, 2), 12);
  EXPECT_EQ(set.GetHotSpotY(0, 0), 50);
  EXPECT_EQ(set.GetFrameDelay(0, 0), 3);
  EXPECT_STREQ(set.animations[0].name, "walk");
  EXPECT_EQ(std::string(set.animations[1].name).size(), 31u);
  EXPECT_EQ(set.GetFrameSprite(1, 0), -1);
  // Outside the set: the default frame, no frames.
  EXPECT_EQ(set.GetFrameSprite(0, 3), -1);
  EXPECT_EQ(set.GetFrameDelay(0, -1), 1);
  EXPECT_EQ(set.GetFrameCount(2), 0);
  EXPECT_EQ(set.GetFrameSprite(-1, 0), -1);
  set.Free();
  EXPECT_EQ(set.GetCount(), 0);
}

TEST(AnimationSetLoad, FailuresGiveTheirCodesAndKeepWhatWasRead) {
  // Offsets: 0 count; 4 frame count of animation 0, 8 its name, 40 its frames
  // (3 x 16); 88 frame count of animation 1, 92 name, 124 its frame; 140 end.
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> mutate;
    int code;
    int32_t countAfter;   // -1: untouched
    int32_t firstFrames;  // frames of animation 0 afterwards
  };
  const Case cases[] = {
      {"empty file", [](auto& b) { b.clear(); }, 3, -1, 0},
      {"count cut short", [](auto& b) { b.resize(3); }, 3, -1, 0},
      {"more than 50 animations", [](auto& b) { PatchI32(b, 0, 51); }, 3, -1, 0},
      {"negative count", [](auto& b) { PatchI32(b, 0, -1); }, 3, -1, 0},
      {"more than 50 frames", [](auto& b) { PatchI32(b, 4, 51); }, 5, 2, 0},
      {"negative frame count", [](auto& b) { PatchI32(b, 88, -3); }, 5, 2, 3},
      {"name cut short", [](auto& b) { b.resize(20); }, 5, 2, 0},
      {"frame cut short", [](auto& b) { b.resize(130); }, 5, 2, 3},
      {"count beyond the animations", [](auto& b) { PatchI32(b, 0, 3); }, 5, 3, 3},
  };
  ASSERT_EQ(AnimationFileBytes(TwoAnimations()).size(), 140u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = AnimationFileBytes(TwoAnimations());
    c.mutate(bytes);
    AnimationSet set;
    MemoryStream in(bytes);
    EXPECT_EQ(set.ReadBody(in.get()), c.code);
    EXPECT_EQ(set.GetCount(), c.countAfter < 0 ? 0 : c.countAfter);
    EXPECT_EQ(set.GetFrameCount(0), c.firstFrames);
    MemoryStream again(bytes);
    EXPECT_EQ(set.Read(again.get()), 0);
  }
}

// A frame slot a read did not fill reads as no picture, at every level down
// to the frame itself, also where an earlier, longer file left its frames.
TEST(AnimationSetLoad, FramesNotReadAreTheNoPictureFrame) {
  const auto expectNoPicture = [](const AnimFrame& f) {
    EXPECT_EQ(f.GetSprite(), -1);
    EXPECT_EQ(f.GetHotSpotX(), 0);
    EXPECT_EQ(f.GetHotSpotY(), 0);
    EXPECT_EQ(f.GetDelay(), 1);
  };
  AniFile longer;
  longer.animations.push_back({"long", {{4, 1, 1, 5}, {5, 1, 1, 5}, {6, 1, 1, 5}, {7, 1, 1, 5}, {8, 1, 1, 5}}});
  AnimationSet set;
  MemoryStream first(AnimationFileBytes(longer));
  ASSERT_EQ(set.ReadBody(first.get()), 0);
  MemoryStream second(AnimationFileBytes(TwoAnimations()));
  ASSERT_EQ(set.ReadBody(second.get()), 0);
  const Animation& walk = set.GetAnimation(0);
  ASSERT_EQ(walk.GetFrameCount(), 3);
  for (int32_t f = 3; f < Animation::kMaxFrames; ++f) {
    SCOPED_TRACE(f);
    expectNoPicture(walk.frames[f]);
    expectNoPicture(walk.GetFrame(f));
    EXPECT_EQ(set.GetFrameSprite(0, f), -1);
    EXPECT_EQ(set.GetFrameDelay(0, f), 1);
  }
  // An animation whose read failed keeps nothing of what it read.
  std::vector<uint8_t> cut = AnimationFileBytes(TwoAnimations());
  cut.resize(60);  // inside the second frame of "walk"
  MemoryStream broken(cut);
  EXPECT_EQ(set.ReadBody(broken.get()), kAnimBadRecord);
  EXPECT_EQ(set.GetAnimation(0).GetFrameCount(), 0);
  for (const AnimFrame& f : set.GetAnimation(0).frames) expectNoPicture(f);
  EXPECT_EQ(kNoPictureFrame.GetSprite(), -1);
}

TEST(AnimationSetLoad, FourZeroBytesLoadAnEmptySet) {
  MemoryStream in({0, 0, 0, 0});
  AnimationSet set;
  EXPECT_EQ(set.Read(in.get()), 1);
  EXPECT_EQ(set.GetCount(), 0);
}

TEST(AnimationSetLoad, EmbeddedVersionBytes) {
  struct {
    std::vector<uint8_t> bytes;
    int code;
  } cases[] = {{{0, 1}, 0}, {{0, 2}, 2}, {{1, 1}, 2}, {{0}, 2}, {{}, 2}};
  for (const auto& c : cases) {
    MemoryStream in(c.bytes);
    EXPECT_EQ(AnimationSet::ReadVersion(in.get()), c.code);
  }
}

TEST(AnimationSetLoad, LoadFileThroughAPath) {
  const std::string path = ::testing::TempDir() + "/anim_load.ani";
  ASSERT_TRUE(SaveAnimationFile(path, TwoAnimations()));
  AnimationSet set;
  EXPECT_EQ(set.LoadFile(path), 1);
  EXPECT_EQ(set.GetCount(), 2);
  EXPECT_EQ(set.LoadFile(::testing::TempDir() + "/no_such.ani"), 0);
}

TEST(SpriteObjectAnimate, StepsThroughFrameDelaysAndWrapsAtTheEnd) {
  MemoryStream in(AnimationFileBytes(TwoAnimations()));
  AnimationSet set;
  ASSERT_EQ(set.ReadBody(in.get()), 0);
  SpriteObject o;
  o.SetAnimationSet(&set);
  o.SetAnimation(0);
  // Frame 0 has delay 3: two steps stay, the third moves on.
  EXPECT_EQ(o.Animate(), 0);
  EXPECT_EQ(o.GetFrame(), 0);
  EXPECT_EQ(o.Animate(), 0);
  EXPECT_EQ(o.GetFrame(), 0);
  EXPECT_EQ(o.Animate(), 0);
  EXPECT_EQ(o.GetFrame(), 1);
  EXPECT_EQ(o.tick, 0);
  // Delays 1 and 0 both last one step; after the last frame the step reports the wrap.
  EXPECT_EQ(o.Animate(), 0);
  EXPECT_EQ(o.GetFrame(), 2);
  EXPECT_EQ(o.Animate(), 1);
  EXPECT_EQ(o.GetFrame(), 0);
  EXPECT_EQ(o.GetCurrentSprite(), 0);
  // A one-frame animation of delay 2 wraps every second step.
  o.SetAnimation(1);
  EXPECT_EQ(o.Animate(), 0);
  EXPECT_EQ(o.Animate(), 1);
  EXPECT_EQ(o.Animate(), 0);
  EXPECT_EQ(o.Animate(), 1);
  // SetAnimationKeepFrame keeps frame and tick.
  o.SetAnimation(0);
  o.Animate();
  o.Animate();
  o.Animate();
  o.SetAnimationKeepFrame(1);
  EXPECT_EQ(o.GetFrame(), 1);
  EXPECT_EQ(o.GetAnimation(), 1);
}

TEST(SpriteObjectAnimate, AnimationOutsideTheSetOrNoSetWrapsEveryStep) {
  AnimationSet empty;
  SpriteObject o;
  o.SetAnimationSet(&empty);
  o.SetAnimation(7);
  EXPECT_EQ(o.Animate(), 1);
  EXPECT_EQ(o.GetFrame(), 0);
  EXPECT_EQ(o.GetCurrentSprite(), -1);
  SpriteObject bare;
  EXPECT_EQ(bare.Animate(), 1);
  EXPECT_EQ(bare.GetCurrentSprite(), -1);
  EXPECT_EQ(bare.GetFrameWidth(), 0);
}

}  // namespace
