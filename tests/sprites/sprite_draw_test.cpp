// Drawing sprites into a locked surface: clipping, mirroring, opaque and
// blended draws, checked pixel by pixel against a sentinel-filled surface whose
// rows are longer than its clip width.
#include <gtest/gtest.h>

#include "datafiles/spr_writer.h"
#include "graphics/blend.h"
#include "sprite_test_util.h"
#include "sprites/sprite_set.h"

using sprite_test::kSentinel;
using sprite_test::MemoryStream;
using sprite_test::PatternPicture;
using sprite_test::ReferenceDraw;
using sprite_test::SentinelSurface;

namespace {

// Writes the pictures into sprite file bytes and reads them into set in the 5-6-5 layout; a failed
// read is reported through EXPECT, so the calling test goes on with whatever loaded.
SpriteSet& LoadPictures(SpriteSet& set, const std::vector<SprPicture>& pictures) {
  SprFile f;
  f.pictures = pictures;
  MemoryStream in(SpriteFileBytes(f));
  EXPECT_EQ(set.ReadFile(in.get(), kLayout565), 0);
  return set;
}

// Walks rowPixels of every row rather than the clip width, so a write past the clip edge into the
// rest of the row is caught; it stops at the first difference to give one message per case.
void ExpectSame(const SentinelSurface& got, const SentinelSurface& want) {
  for (int32_t y = 0; y < got.rows; ++y)
    for (int32_t x = 0; x < got.rowPixels; ++x)
      if (got.At(x, y) != want.At(x, y)) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << got.At(x, y) << ", expected "
                      << want.At(x, y);
        return;
      }
}

struct Placement {
  int32_t x, y;
  bool mirror;
};

// Positions around every edge of a 48 x 20 clip area for a 30 x 12 picture.
const Placement kPlacements[] = {
    {5, 4, false},    {-10, 0, false},  {30, 3, false},   {-29, 2, false},  {-30, 2, false},  {47, 0, false},
    {48, 0, false},   {3, -5, false},   {3, 15, false},   {3, 20, false},   {3, -12, false},  {-10, -4, true},
    {5, 4, true},     {-30, 0, true},   {-31, 0, true},   {17, 0, true},    {18, 8, true},    {46, 0, true},
    {47, 0, true},    {-12, 17, true},  {0, 0, true},     {-100000, 0, false}, {100000, 0, true},
    {2147483000, 0, true}, {-2147483000, -2147483000, false},
};

// Three 30 x 12 pictures: short runs, raw, and run-length rows that are one long run each.
std::vector<SprPicture> ThreeKindsOfPicture() {
  SprPicture longRuns = PatternPicture(30, 12, false);
  longRuns.runLength = true;
  return {PatternPicture(30, 12, true), PatternPicture(30, 12, false), longRuns};
}

TEST(SpriteDraw, ClippedAndMirroredRunLengthAndRawMatchTheReference) {
  const std::vector<SprPicture> pictures = ThreeKindsOfPicture();
  SpriteSet set;
  LoadPictures(set, pictures);
  for (int index = 0; index < 3; ++index)
    for (const Placement& p : kPlacements) {
      SCOPED_TRACE(testing::Message() << "sprite " << index << " at " << p.x << ", " << p.y
                                      << (p.mirror ? " mirrored" : ""));
      SentinelSurface got(48, 20), want(48, 20);
      // The mirror argument is passed as 7 rather than 1, so any nonzero value must select the
      // mirrored walk.
      set.Draw(got.Data(), index, p.x, p.y, got.clipWidth, got.clipHeight, got.Pitch(), p.mirror ? 7 : 0);
      ReferenceDraw(want, pictures[index], p.x, p.y, p.mirror);
      ExpectSame(got, want);
    }
}

TEST(SpriteDraw, MirroredPictureCoversTheColumnsRightOfItsPosition) {
  SprPicture bar;
  bar.width = 30;
  bar.height = 1;
  for (int c = 0; c < 30; ++c) bar.pixels.push_back(static_cast<uint16_t>(c + 1));
  SpriteSet set;
  LoadPictures(set, {bar});
  SentinelSurface s(160, 1);
  // Mirrored at x 100 the picture fills x + 1 to x + width, here 101 to 130, the same one-column
  // shift a mirrored SpriteObject shows from its rectangle's left edge.
  set.Draw(s.Data(), 0, 100, 0, 160, 1, s.Pitch(), 1);
  EXPECT_EQ(s.At(100, 0), kSentinel);
  EXPECT_EQ(s.At(101, 0), 30);  // the rightmost picture column
  EXPECT_EQ(s.At(130, 0), 1);   // the leftmost picture column
  EXPECT_EQ(s.At(131, 0), kSentinel);
  // Not mirrored at -10: picture columns 10 to 29 at screen columns 0 to 19.
  SentinelSurface t(160, 1);
  set.Draw(t.Data(), 0, -10, 0, 160, 1, t.Pitch(), 0);
  EXPECT_EQ(t.At(0, 0), 11);
  EXPECT_EQ(t.At(19, 0), 30);
  EXPECT_EQ(t.At(20, 0), kSentinel);
}

TEST(SpriteDraw, OpaqueDrawFillsTransparentSpansBlackAndClips) {
  SprPicture row;
  row.width = 6;
  row.height = 1;
  row.pixels = {0, 0, 0x1234, 0x5678, 0, 0};
  const SprPicture pattern = PatternPicture(30, 12, true);
  SpriteSet set;
  LoadPictures(set, {row, pattern});

  SentinelSurface s(10, 2);
  // Drawn at x 1: columns 1 to 6 take the six pixels, the zero pixels written as 0 instead of
  // skipped, while columns 0 and 7 and the second row stay sentinel.
  set.DrawOpaque(s.Data(), 0, 1, 0, s.clipWidth, s.clipHeight, s.Pitch());
  const uint16_t expected[] = {kSentinel, 0, 0, 0x1234, 0x5678, 0, 0, kSentinel};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(s.At(x, 0), expected[x]) << x;
  EXPECT_EQ(s.At(0, 1), kSentinel);

  for (const Placement& p : kPlacements) {
    // DrawOpaque takes no mirror argument, so only the unmirrored placements apply.
    if (p.mirror) continue;
    SCOPED_TRACE(testing::Message() << "at " << p.x << ", " << p.y);
    SentinelSurface got(48, 20), want(48, 20);
    set.DrawOpaque(got.Data(), 1, p.x, p.y, got.clipWidth, got.clipHeight, got.Pitch());
    SprPicture filled = pattern;
    filled.runLength = false;  // every pixel placed, holes as black
    ReferenceDraw(want, filled, p.x, p.y, false);
    ExpectSame(got, want);
  }
}

TEST(SpriteDraw, NothingIsDrawnForMissingSprites) {
  SprFile f;
  f.pictures = {PatternPicture(4, 4)};
  std::vector<uint8_t> bytes = SpriteFileBytes(f);
  bytes[52] = 3;  // count 3: sprites 1 and 2 fail to load and stay empty
  SpriteSet set;
  MemoryStream in(bytes);
  // ReadFile reports 5 yet GetCount keeps the patched count of 3, so the draws below meet slots
  // that count as sprites but hold no picture.
  ASSERT_EQ(set.ReadFile(in.get(), kLayout565), 5);
  ASSERT_EQ(set.GetCount(), 3);
  SentinelSurface s(8, 8);
  // -1, 3, 200 and 1000 lie outside the three slots, 1 and 2 are the empty ones; every kind of
  // draw, with both mirror values, must leave the surface untouched and every size must read 0.
  for (int index : {-1, 1, 2, 3, 200, 1000}) {
    set.Draw(s.Data(), index, 0, 0, 8, 8, s.Pitch(), 0);
    set.Draw(s.Data(), index, 0, 0, 8, 8, s.Pitch(), 1);
    set.DrawBlend(s.Data(), index, 0, 0, 8, 8, s.Pitch(), 0, 1, 8);
    set.DrawOpaque(s.Data(), index, 0, 0, 8, 8, s.Pitch());
    EXPECT_EQ(set.GetSpriteWidth(index), 0) << index;
    EXPECT_EQ(set.GetSpriteHeight(index), 0) << index;
  }
  for (uint16_t v : s.pixels) ASSERT_EQ(v, kSentinel);
  // A zero clip area or a null destination draws nothing either.
  set.Draw(s.Data(), 0, 0, 0, 0, 8, s.Pitch(), 0);
  set.Draw(s.Data(), 0, 0, 0, 8, 0, s.Pitch(), 1);
  set.Draw(nullptr, 0, 0, 0, 8, 8, s.Pitch(), 0);
  for (uint16_t v : s.pixels) ASSERT_EQ(v, kSentinel);
}

class BlendedDraw : public ::testing::Test {
 protected:
  // Each test first installs the blend functions for the 5-6-5 layout, the layout the pictures are
  // read in.
  void SetUp() override { InstallBlendFunctions(kLayout565); }
};

TEST_F(BlendedDraw, HalfAndHalfGivesTheExactPixels) {
  SprPicture white;
  white.width = 4;
  white.height = 2;
  white.pixels = {0xFFFF, 0xFFFF, 0, 0xFFFF, 0xF800, 0x07E0, 0x001F, 0};
  SpriteSet set;
  LoadPictures(set, {white});
  SentinelSurface s(6, 3);
  s.Fill(0);
  // Mode 1 level 8 over black halves each channel of white: red 31 to 15, green 63 to 31, blue 31
  // to 15, giving 0x7800 | 0x03E0 | 0x000F = 0x7BEF.
  set.DrawBlend(s.Data(), 0, 1, 1, s.clipWidth, s.clipHeight, s.Pitch(), 0, 1, 8);
  EXPECT_EQ(s.At(1, 1), 0x7BEF);
  EXPECT_EQ(s.At(2, 1), 0x7BEF);
  EXPECT_EQ(s.At(3, 1), 0);  // transparent
  EXPECT_EQ(s.At(4, 1), 0x7BEF);
  EXPECT_EQ(s.At(1, 2), 0x7800);  // half red
  EXPECT_EQ(s.At(2, 2), 0x03E0);  // half green
  EXPECT_EQ(s.At(3, 2), 0x000F);  // half blue
  EXPECT_EQ(s.At(0, 1), 0);
  // Level 16 keeps the destination, level 0 copies the source.
  set.DrawBlend(s.Data(), 0, 1, 1, s.clipWidth, s.clipHeight, s.Pitch(), 0, 1, 16);
  EXPECT_EQ(s.At(1, 1), 0x7BEF);
  set.DrawBlend(s.Data(), 0, 1, 1, s.clipWidth, s.clipHeight, s.Pitch(), 0, 1, 0);
  EXPECT_EQ(s.At(1, 1), 0xFFFF);
  // Mode 1 level 15 over black keeps 15/16 of the black.
  s.Fill(0);
  // White over black at level 15 adds 1/16 of each source channel, rounded down: red 31/16 = 1,
  // green 63/16 = 3, blue 1, which packs to 0x0861.
  set.DrawBlend(s.Data(), 0, 0, 0, s.clipWidth, s.clipHeight, s.Pitch(), 0, 1, 15);
  EXPECT_EQ(s.At(0, 0), 0x0861);
}

TEST_F(BlendedDraw, ClippedAndMirroredBlendsPlacePixelsLikeTheOpaqueWalk) {
  const SprPicture pictures[] = {PatternPicture(30, 12, true), PatternPicture(30, 12, false)};
  SpriteSet set;
  LoadPictures(set, {pictures[0], pictures[1]});
  // The expected image blends each reference-placed pixel over a sentinel with this same half row
  // function, so the test checks where pixels land rather than the blend arithmetic.
  const BlendRowFunc half = GetBlendRow(1, 8);
  for (int index = 0; index < 2; ++index)
    for (const Placement& p : kPlacements) {
      SCOPED_TRACE(testing::Message() << "sprite " << index << " at " << p.x << ", " << p.y
                                      << (p.mirror ? " mirrored" : ""));
      SentinelSurface got(48, 20), placed(48, 20);
      set.DrawBlend(got.Data(), index, p.x, p.y, got.clipWidth, got.clipHeight, got.Pitch(), p.mirror, 1, 8);
      ReferenceDraw(placed, pictures[index], p.x, p.y, p.mirror);
      // Where the reference placed a pixel, the blend of it over the sentinel.
      SentinelSurface want(48, 20);
      for (size_t i = 0; i < want.pixels.size(); ++i) {
        if (placed.pixels[i] == kSentinel) continue;
        uint16_t d = kSentinel;
        const uint16_t src = placed.pixels[i];
        half(&d, &src, 2);
        want.pixels[i] = d;
      }
      ExpectSame(got, want);
    }
}

TEST_F(BlendedDraw, CopyingLevelsDrawLikeThePlainWalkAndKeepingLevelsDrawNothing) {
  const std::vector<SprPicture> pictures = ThreeKindsOfPicture();
  SpriteSet set;
  LoadPictures(set, pictures);
  struct Blend {
    int32_t mode, level;
    bool copies;  // else keeps the destination
  };
  // In mode 1, levels 0 and below copy and 16 and above keep the destination, while mode 0 copies
  // at levels 0 and 9 alike; where the destination is kept, want stays all sentinel, so the draw
  // must write nothing.
  const Blend blends[] = {{1, 0, true}, {0, 0, true}, {0, 9, true}, {1, -3, true}, {1, 16, false}, {1, 40, false}};
  for (const Blend& b : blends)
    for (int index = 0; index < 3; ++index)
      for (const Placement& p : kPlacements) {
        SCOPED_TRACE(testing::Message() << "mode " << b.mode << " level " << b.level << ", sprite " << index
                                        << " at " << p.x << ", " << p.y << (p.mirror ? " mirrored" : ""));
        SentinelSurface got(48, 20), want(48, 20);
        set.DrawBlend(got.Data(), index, p.x, p.y, got.clipWidth, got.clipHeight, got.Pitch(), p.mirror, b.mode,
                      b.level);
        if (b.copies) ReferenceDraw(want, pictures[index], p.x, p.y, p.mirror);
        ExpectSame(got, want);
      }
}

TEST_F(BlendedDraw, ScreenModeOfLongRunsFromOddAddresses) {
  // Runs longer than one staging chunk, at odd offsets inside the data block.
  SprPicture wide = PatternPicture(700, 3, false);
  // Marking the raw 700-wide pattern run-length gives each row one 700-pixel run.
  wide.runLength = true;
  SpriteSet set;
  LoadPictures(set, {wide});
  // Mode 2 level 0 is the screen blend the test is named for; the expected pixels come from its
  // row function the same way as the half blend above.
  const BlendRowFunc screen = GetBlendRow(2, 0);
  for (bool mirror : {false, true}) {
    SentinelSurface got(640, 3), placed(640, 3);
    // At x -30 the rows are cut on both sides, 30 columns before the clip and the rest beyond
    // column 639, so both the skip into a run and the cut at its end are exercised.
    set.DrawBlend(got.Data(), 0, -30, 0, 640, 3, got.Pitch(), mirror, 2, 0);
    ReferenceDraw(placed, wide, -30, 0, mirror);
    SentinelSurface want(640, 3);
    for (size_t i = 0; i < want.pixels.size(); ++i) {
      if (placed.pixels[i] == kSentinel) continue;
      uint16_t d = kSentinel;
      screen(&d, &placed.pixels[i], 2);
      want.pixels[i] = d;
    }
    ExpectSame(got, want);
  }
}

}  // namespace
