// Sprite-with-animation containers: loading, result codes, and what the
// container holds and owns after a success or a failure.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "core/tracked_memory.h"
#include "datafiles/swa_writer.h"
#include "sprite_test_util.h"
#include "sprites/ani_sprite.h"

using sprite_test::MemoryStream;
using sprite_test::PatternPicture;

namespace {

// Offsets: 52 id, 56 name, 316 has-animations, 320 sprite version, 322 count,
// 326 mask flag, 330 sprite 0 (4 x 3 raw: 16 + 24 bytes), 370 animation
// version, 372 animation count, 376 frame count, 380 name, 412 frame, 428 end.
SwaFile Container(int32_t id, bool withAnimations = true) {
  SwaFile f;
  f.id = id;
  f.name = "WorldMap";
  f.sprites.pictures = {PatternPicture(4, 3, false)};
  if (withAnimations) {
    AniFile a;
    // One animation of one frame; the round trip reads the frame's delay back as 3.
    a.animations = {{"blink", {{0, 1, 2, 3}}}};
    f.animations = a;
  }
  return f;
}

// Writes v little-endian, one byte per step. For example, 500 = 0x1F4 becomes F4 01 00 00.
void PatchI32(std::vector<uint8_t>& b, size_t at, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(u >> (8 * i));
}

class AniSpriteLoad : public ::testing::Test {
 protected:
  void SetUp() override { liveAtStart = TrackedLiveCount(); }
  // Comparing the tracked allocation count with its value at SetUp catches anything a test leaves
  // allocated.
  void TearDown() override { EXPECT_EQ(TrackedLiveCount(), liveAtStart); }
  int32_t liveAtStart = 0;
};

TEST_F(AniSpriteLoad, RoundTripWithAndWithoutAnimations) {
  // The size matches the end offset in the table above Container. Read consuming exactly 428 bytes
  // shows that nothing is left unread.
  ASSERT_EQ(AniSpriteFileBytes(Container(7)).size(), 428u);
  AniSprite c;
  EXPECT_EQ(c.GetId(), -1);
  // The third argument 1 gives the container ownership of the sets it reads;
  // ContainerThatDoesNotOwnItsSetsLeavesThemAlone shows the case with 0.
  c.Init(nullptr, nullptr, 1);
  {
    MemoryStream in(AniSpriteFileBytes(Container(7)));
    ASSERT_EQ(c.Read(in.get(), kLayout565), 0);
    EXPECT_EQ(in.Position(), 428);
  }
  EXPECT_EQ(c.GetId(), 7);
  EXPECT_STREQ(c.GetName(), "WorldMap");
  ASSERT_NE(c.GetSpriteSet(), nullptr);
  EXPECT_EQ(c.GetSpriteSet()->GetCount(), 1);
  EXPECT_EQ(c.GetSpriteSet()->GetSpriteWidth(0), 4);
  ASSERT_NE(c.GetAnimationSet(), nullptr);
  EXPECT_EQ(c.GetAnimationSet()->GetFrameDelay(0, 0), 3);

  MemoryStream in(AniSpriteFileBytes(Container(8, false)));
  // Reading again into the same container without animations leaves no animation set. The layout
  // argument reaches the sprites.
  ASSERT_EQ(c.Read(in.get(), kLayout555), 0);
  EXPECT_EQ(c.GetId(), 8);
  EXPECT_EQ(c.GetAnimationSet(), nullptr);
  EXPECT_EQ(c.GetSpriteSet()->sprites[0].layout, kLayout555);
  c.Release();
  EXPECT_EQ(c.GetId(), -1);
  EXPECT_EQ(c.GetSpriteSet(), nullptr);
  EXPECT_STREQ(c.GetName(), "");
}

TEST_F(AniSpriteLoad, FailuresGiveTheirCodesAndTheContainerKeepsWhatItHeld) {
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> mutate;
    int code;
  };
  // Mutations aim at offsets from the table above Container. For example, resize(321) cuts the
  // two-byte sprite version after its first byte, and resize(350) ends inside sprite 0's pixel
  // bytes, which span 346 to 369. Codes 2, 3 and 5 are expected per row.
  const Case cases[] = {
      {"empty file", [](auto& b) { b.clear(); }, 3},
      {"header cut short", [](auto& b) { b.resize(40); }, 3},
      {"wrong magic", [](auto& b) { b[5] = 'X'; }, 2},
      {"magic without its 0 byte", [](auto& b) { b[24] = '!'; }, 2},
      {"version 0, 2", [](auto& b) { b[49] = 2; }, 2},
      {"ends in the id", [](auto& b) { b.resize(54); }, 3},
      {"ends in the name", [](auto& b) { b.resize(200); }, 3},
      {"ends in the flag", [](auto& b) { b.resize(318); }, 3},
      {"ends in the sprite version", [](auto& b) { b.resize(321); }, 5},
      {"sprite version 0, 1", [](auto& b) { b[321] = 1; }, 2},
      {"ends before the sprite count", [](auto& b) { b.resize(322); }, 3},
      {"sprite count above 200", [](auto& b) { PatchI32(b, 322, 500); }, 3},
      {"raw data of the wrong size", [](auto& b) { PatchI32(b, 338, 30); }, 5},
      {"sprite cut short", [](auto& b) { b.resize(350); }, 5},
      {"ends in the animation version", [](auto& b) { b.resize(371); }, 2},
      {"animation version 0, 2", [](auto& b) { b[371] = 2; }, 2},
      {"ends before the animation count", [](auto& b) { b.resize(372); }, 3},
      {"more than 50 animations", [](auto& b) { PatchI32(b, 372, 51); }, 3},
      {"more than 50 frames", [](auto& b) { PatchI32(b, 376, 51); }, 5},
      {"animation cut short", [](auto& b) { b.resize(420); }, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AniSprite container;
    container.Init(nullptr, nullptr, 1);
    {
      // A good load with id 1 first, so each failure can be checked against what the container
      // already held.
      MemoryStream first(AniSpriteFileBytes(Container(1)));
      ASSERT_EQ(container.Read(first.get(), kLayout565), 0);
    }
    SpriteSet* heldSprites = container.GetSpriteSet();
    AnimationSet* heldAnimations = container.GetAnimationSet();
    // Taken after the good load, so only allocations made by the failed read must disappear.
    const int32_t liveBefore = TrackedLiveCount();

    std::vector<uint8_t> bytes = AniSpriteFileBytes(Container(2));
    c.mutate(bytes);
    MemoryStream in(bytes);
    EXPECT_EQ(container.Read(in.get(), kLayout565), c.code);
    EXPECT_EQ(container.GetId(), 1);
    EXPECT_EQ(container.GetSpriteSet(), heldSprites);
    EXPECT_EQ(container.GetAnimationSet(), heldAnimations);
    EXPECT_EQ(heldSprites->GetSpriteWidth(0), 4);
    // The sets made for the failed read are gone.
    EXPECT_EQ(TrackedLiveCount(), liveBefore);
  }
}

TEST_F(AniSpriteLoad, NameWithoutItsZeroByteIsCutTo259Characters) {
  std::vector<uint8_t> bytes = AniSpriteFileBytes(Container(3));
  // 260 bytes fill the whole name field from 56 to 315 without a zero. The name comes out one
  // character shorter than the field.
  std::memset(bytes.data() + 56, 'n', 260);
  MemoryStream in(bytes);
  AniSprite c;
  c.Init(nullptr, nullptr, 1);
  ASSERT_EQ(c.Read(in.get(), kLayout565), 0);
  EXPECT_EQ(std::strlen(c.GetName()), 259u);
}

TEST_F(AniSpriteLoad, SecondLoadReplacesTheFirstOnlyOnceComplete) {
  AniSprite c;
  c.Init(nullptr, nullptr, 1);
  MemoryStream a(AniSpriteFileBytes(Container(1)));
  ASSERT_EQ(c.Read(a.get(), kLayout565), 0);
  const int32_t liveWithOne = TrackedLiveCount();
  MemoryStream b(AniSpriteFileBytes(Container(2)));
  ASSERT_EQ(c.Read(b.get(), kLayout565), 0);
  EXPECT_EQ(c.GetId(), 2);
  // The first file's pictures were freed when the second replaced them.
  EXPECT_EQ(TrackedLiveCount(), liveWithOne);
}

TEST_F(AniSpriteLoad, ContainerThatDoesNotOwnItsSetsLeavesThemAlone) {
  SpriteSet external;
  AnimationSet externalAnimations;
  {
    AniSprite c;
    c.Init(&external, &externalAnimations, 0);
    EXPECT_EQ(c.GetSpriteSet(), &external);
    c.Release();
    EXPECT_EQ(c.GetSpriteSet(), nullptr);
  }
  {
    // Loading into a container that did not own its sets: the sets it read
    // are its own and go with it; the external ones are untouched.
    AniSprite c;
    c.Init(&external, &externalAnimations, 0);
    MemoryStream in(AniSpriteFileBytes(Container(4)));
    ASSERT_EQ(c.Read(in.get(), kLayout565), 0);
    // The read gives the container its own new sets instead of writing into the external ones.
    EXPECT_NE(c.GetSpriteSet(), &external);
  }
  external.count = 0;
}

TEST_F(AniSpriteLoad, LoadFileResultCodes) {
  const std::string dir = ::testing::TempDir();
  ASSERT_TRUE(SaveAniSpriteFile(dir + "/container.swa", Container(5)));
  AniSprite c;
  c.Init(nullptr, nullptr, 1);
  EXPECT_EQ(c.LoadFile(dir + "/container.swa", kLayout565), 0);
  EXPECT_EQ(c.GetId(), 5);
  // A missing file gives 3 and leaves the loaded id 5 in place.
  EXPECT_EQ(c.LoadFile(dir + "/missing.swa", kLayout565), 3);
  EXPECT_EQ(c.GetId(), 5);
}

}  // namespace
