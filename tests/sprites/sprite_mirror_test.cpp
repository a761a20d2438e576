// Mirrored draws of run-length pictures go through a mirror image made on the
// first mirrored draw: its lifetime (freed with the picture, remade after a
// reload or a pixel conversion) and the pictures whose rows are unusual.
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/tracked_memory.h"
#include "datafiles/spr_writer.h"
#include "graphics/blend.h"
#include "sprite_test_util.h"
#include "sprites/run_length.h"
#include "sprites/sprite_set.h"

using sprite_test::kSentinel;
using sprite_test::MemoryStream;
using sprite_test::PatternPicture;
using sprite_test::ReferenceDraw;
using sprite_test::SentinelSurface;

namespace {

int ReadPictures(SpriteSet& set, const std::vector<SprPicture>& pictures, PixelLayout layout = kLayout565) {
  SprFile f;
  f.pictures = pictures;
  MemoryStream in(SpriteFileBytes(f));
  return set.ReadFile(in.get(), layout);
}

void ExpectSame(const SentinelSurface& got, const SentinelSurface& want) {
  for (int32_t y = 0; y < got.rows; ++y)
    for (int32_t x = 0; x < got.rowPixels; ++x)
      if (got.At(x, y) != want.At(x, y)) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << got.At(x, y) << ", expected "
                      << want.At(x, y);
        return;
      }
}

// A run-length picture written run by run, so that its rows may hold empty
// runs, runs that touch each other and runs at both edges. Each row is a list
// of (skip, length) in pixels; the pixels get values unique to their place.
SprPicture RunsPicture(int32_t width, const std::vector<std::vector<std::pair<int, int>>>& rows) {
  SprPicture p;
  p.width = width;
  p.height = static_cast<int32_t>(rows.size());
  p.pixels.assign(static_cast<size_t>(width) * rows.size(), 0);
  auto put16 = [&p](uint32_t v) {
    p.data.push_back(static_cast<uint8_t>(v));
    p.data.push_back(static_cast<uint8_t>(v >> 8));
  };
  put16(static_cast<uint32_t>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r) {
    p.data.push_back(static_cast<uint8_t>(rows[r].size()));
    int col = 0;
    for (auto [skip, length] : rows[r]) {
      put16(static_cast<uint32_t>(skip * 2));
      put16(static_cast<uint32_t>(length * 2));
      col += skip;
      for (int k = 0; k < length; ++k, ++col) {
        const auto v = static_cast<uint16_t>(0x0101 + r * 131 + static_cast<size_t>(col) * 7);
        p.pixels[r * static_cast<size_t>(width) + static_cast<size_t>(col)] = v;
        put16(v);
      }
    }
  }
  return p;
}

struct Placement {
  int32_t x, y;
};

// Around every edge of a 48 x 20 clip area for pictures up to 30 x 12.
const Placement kPlacements[] = {{5, 4},    {-10, 0},  {-30, 0},  {-31, 0},   {-29, 2}, {17, 0},
                                 {18, 8},   {46, 0},   {47, 0},   {-12, 17},  {0, 0},   {3, -5},
                                 {3, 15},   {3, 20},   {100000, 0}, {2147483000, 0}, {2147483647, 0},
                                 {-2147483647, -3}};

class MirroredDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallBlendFunctions(kLayout565);
    liveAtStart = TrackedLiveCount();
  }
  int32_t liveAtStart = 0;
};

TEST_F(MirroredDraw, UnusualRowsMatchTheReferenceDrawnAndBlended) {
  const SprPicture pictures[] = {
      RunsPicture(30, {{},
                       {{0, 30}},
                       {{0, 1}},
                       {{29, 1}},
                       {{0, 0}, {3, 4}, {0, 2}, {0, 0}},
                       {{0, 0}},
                       {{2, 3}, {1, 1}, {1, 1}, {4, 17}},
                       {{30, 0}}}),
      PatternPicture(30, 12, true),
      PatternPicture(1, 3, true),
  };
  const BlendRowFunc half = GetBlendRow(1, 8);
  SpriteSet set;
  ASSERT_EQ(ReadPictures(set, {pictures[0], pictures[1], pictures[2]}), 0);
  for (int index = 0; index < 3; ++index)
    for (const Placement& p : kPlacements) {
      SCOPED_TRACE(testing::Message() << "sprite " << index << " at " << p.x << ", " << p.y);
      SentinelSurface got(48, 20), want(48, 20);
      set.Draw(got.Data(), index, p.x, p.y, got.clipWidth, got.clipHeight, got.Pitch(), 1);
      ReferenceDraw(want, pictures[index], p.x, p.y, true);
      ExpectSame(got, want);

      SentinelSurface blended(48, 20);
      set.DrawBlend(blended.Data(), index, p.x, p.y, 48, 20, blended.Pitch(), -1, 1, 8);
      for (uint16_t& v : want.pixels)
        if (v != kSentinel) {
          const uint16_t src = v;
          v = kSentinel;
          half(&v, &src, 2);
        }
      ExpectSame(blended, want);
    }
}

// Rows of lengths around the sizes the copies are cut at, wholly inside the
// clip area and cut by its edges, with both kinds of span copies.
TEST_F(MirroredDraw, PortableAndWideCopiesPlaceTheSamePixels) {
  SprPicture longRuns = PatternPicture(100, 4, false);
  longRuns.runLength = true;
  const SprPicture pictures[] = {
      RunsPicture(70, {{{0, 32}},
                       {{0, 33}},
                       {{1, 64}},
                       {{2, 65}, {1, 1}},
                       {{0, 16}, {1, 17}, {2, 8}, {0, 9}, {1, 4}, {1, 5}, {1, 2}, {2, 1}},
                       {{0, 70}},
                       {{3, 31}, {0, 31}, {1, 3}},
                       {}}),
      longRuns,
      PatternPicture(30, 12, true),
  };
  SpriteSet set;
  ASSERT_EQ(ReadPictures(set, {pictures[0], pictures[1], pictures[2]}), 0);
  const int32_t xs[] = {0, 1, 3, -1, -5, -33, -40, -64, -69, -70, -99, -100, 10, 20, 47, 48, -2147483647};
  for (bool wide : {false, true}) {
    rle::UseWideCopies(wide);
    for (int index = 0; index < 3; ++index)
      for (int32_t x : xs)
        for (int32_t y : {0, -2, 15})
          for (bool mirror : {false, true}) {
            SCOPED_TRACE(testing::Message() << (wide ? "wide" : "portable") << " sprite " << index << " at " << x
                                            << ", " << y << (mirror ? " mirrored" : ""));
            SentinelSurface got(48, 20), want(48, 20);
            set.Draw(got.Data(), index, x, y, got.clipWidth, got.clipHeight, got.Pitch(), mirror);
            ReferenceDraw(want, pictures[index], x, y, mirror);
            ExpectSame(got, want);
            // A clip area as wide as the picture, every row wholly inside it.
            SentinelSurface inside(pictures[index].width + 2, 20), insideWant(pictures[index].width + 2, 20);
            set.Draw(inside.Data(), index, 1, y, inside.clipWidth, inside.clipHeight, inside.Pitch(), mirror);
            ReferenceDraw(insideWant, pictures[index], 1, y, mirror);
            ExpectSame(inside, insideWant);
          }
  }
  rle::UseWideCopies(true);
}

TEST_F(MirroredDraw, MirrorImageIsMadeOnceAndFreedWithTheSet) {
  SpriteSet set;
  ASSERT_EQ(ReadPictures(set, {PatternPicture(30, 12, true), PatternPicture(30, 12, false)}), 0);
  const int32_t loaded = TrackedLiveCount();
  SentinelSurface s(48, 20);
  set.Draw(s.Data(), 0, 5, 4, 48, 20, s.Pitch(), 0);
  set.Draw(s.Data(), 1, 5, 4, 48, 20, s.Pitch(), 1);  // raw pictures need none
  EXPECT_EQ(TrackedLiveCount(), loaded);
  set.Draw(s.Data(), 0, 5, 4, 48, 20, s.Pitch(), 1);
  EXPECT_EQ(TrackedLiveCount(), loaded + 1);
  const int32_t total = TrackedTotalCount();
  set.Draw(s.Data(), 0, -3, 9, 48, 20, s.Pitch(), 1);
  set.DrawBlend(s.Data(), 0, 5, 4, 48, 20, s.Pitch(), 1, 1, 8);
  EXPECT_EQ(TrackedTotalCount(), total);
  set.Free();
  EXPECT_EQ(TrackedLiveCount(), liveAtStart);

  // The destructor frees it too.
  {
    SpriteSet scoped;
    ASSERT_EQ(ReadPictures(scoped, {PatternPicture(30, 12, true)}), 0);
    scoped.Draw(s.Data(), 0, 5, 4, 48, 20, s.Pitch(), 1);
  }
  EXPECT_EQ(TrackedLiveCount(), liveAtStart);
}

TEST_F(MirroredDraw, ReloadedOrConvertedPicturesDrawTheirNewPixels) {
  SprPicture first = PatternPicture(30, 12, true);
  SprPicture second = RunsPicture(30, {{{1, 5}, {3, 3}}, {{20, 10}}, {}, {{0, 30}}});
  SpriteSet set;
  ASSERT_EQ(ReadPictures(set, {first}), 0);
  SentinelSurface s(48, 20);
  set.Draw(s.Data(), 0, 5, 4, 48, 20, s.Pitch(), 1);
  const int32_t withMirror = TrackedLiveCount();

  // Read again over the same set: sprite 0 is replaced, its old mirror image goes.
  ASSERT_EQ(ReadPictures(set, {second}), 0);
  EXPECT_EQ(TrackedLiveCount(), withMirror - 1);
  SentinelSurface got(48, 20), want(48, 20);
  set.Draw(got.Data(), 0, -7, 2, 48, 20, got.Pitch(), 1);
  ReferenceDraw(want, second, -7, 2, true);
  ExpectSame(got, want);

  // Converting the pixels to 5-5-5 after a mirrored draw.
  set.sprites[0].ConvertPixels(1);
  for (uint16_t& v : second.pixels) v = static_cast<uint16_t>(((v & 0xFFC0u) >> 1) | (v & 0x1Fu));
  SentinelSurface converted(48, 20), convertedWant(48, 20);
  set.Draw(converted.Data(), 0, -7, 2, 48, 20, converted.Pitch(), 1);
  ReferenceDraw(convertedWant, second, -7, 2, true);
  ExpectSame(converted, convertedWant);
  set.Free();
  EXPECT_EQ(TrackedLiveCount(), liveAtStart);
}

TEST_F(MirroredDraw, PictureTooWideForAMirrorImageStillDrawsMirrored) {
  // Mirrored, the first run of the second row would start 39997 pixels in:
  // more than a 16-bit skip holds, so the picture is walked mirrored instead.
  SprPicture wide = RunsPicture(40000, {{{0, 3}, {30000, 3}}, {{1, 2}}});
  SpriteSet set;
  ASSERT_EQ(ReadPictures(set, {wide}), 0);
  const int32_t loaded = TrackedLiveCount();
  for (int32_t x : {-39990, -39999, -40000, -9960}) {
    SCOPED_TRACE(x);
    SentinelSurface got(48, 2), want(48, 2);
    set.Draw(got.Data(), 0, x, 0, 48, 2, got.Pitch(), 1);
    ReferenceDraw(want, wide, x, 0, true);
    ExpectSame(got, want);
  }
  EXPECT_EQ(TrackedLiveCount(), loaded);
}

}  // namespace
