// Loading sprite files: round trips through the writer, the failure codes of
// every part of the file, and what stays loaded after a failure.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "core/tracked_memory.h"
#include "datafiles/spr_writer.h"
#include "sprite_test_util.h"
#include "sprites/sprite_set.h"

using sprite_test::MemoryStream;
using sprite_test::PatternPicture;
using sprite_test::ReferenceDraw;
using sprite_test::SentinelSurface;

namespace {

// Two pictures and their masks, small enough that every offset is known:
//   52 count, 56 mask flag, 60 sprite 0 (run-length 4 x 2, 26 data bytes at 76),
//   102 sprite 1 (raw 2 x 2, data at 118), 126 mask 0, 162 mask 1, 210 end.
SprFile SmallFile() {
  // Picture a keeps the default run-length encoding, so its zero pixels are holes that the draw
  // skips. Picture b sets runLength false, so it is raw, and its 0x0000 is drawn as black.
  SprFile f;
  SprPicture a;
  a.width = 4;
  a.height = 2;
  a.pixels = {0x1111, 0x2222, 0, 0x3333, 0, 0, 0x5555, 0x6666};
  SprPicture b;
  b.width = 2;
  b.height = 2;
  b.runLength = false;
  b.pixels = {0xFFFF, 0x0000, 0x0841, 0xF800};
  f.pictures = {a, b};
  f.hasMasks = true;
  SprMask ma;
  ma.width = 4;
  ma.height = 2;
  ma.rects = {{0, 0, 4, 2}};
  ma.bytes = {1, 1, 0, 1, 0, 0, 1, 1};
  SprMask mb;
  mb.width = 2;
  mb.height = 2;
  // The two rectangles make mask 1 take 48 bytes: 12 for width, height and count, 16 for each
  // rectangle and 4 mask bytes, which takes 162 to 210. Mask bytes such as 2, 3 and 4 are loaded
  // as they stand.
  mb.rects = {{1, 1, 2, 2}, {9, 9, 9, 9}};
  mb.bytes = {1, 2, 3, 4};
  f.masks = {ma, mb};
  return f;
}

// These are byte offsets into SpriteFileBytes(SmallFile()). The first test pins them, so a change
// to the writer or to SmallFile fails there before the failure table patches the wrong bytes.
constexpr size_t kCountAt = 52, kFlagAt = 56, kSprite0 = 60, kData0 = 76, kSprite1 = 102, kMask0 = 126,
                 kMask1 = 162, kFileSize = 210;

// Writes v little-endian, low byte first. A negative v goes in as its two's-complement bits, so -1
// becomes FF FF FF FF.
void PatchI32(std::vector<uint8_t>& b, size_t at, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(u >> (8 * i));
}
// A little-endian 16-bit patch, used for fields inside a picture's data block.
void PatchU16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Records TrackedLiveCount before each test, so a test can check that every buffer a load made was
// released again, including after failed loads.
class SpriteSetLoad : public ::testing::Test {
 protected:
  void SetUp() override { liveAtStart = TrackedLiveCount(); }
  int32_t liveAtStart = 0;
};

// Pins the magic with its terminating zero at 0 to 16, the version bytes 0 and 2 at 48 and 49, and
// the record fields that the failure cases overwrite.
TEST_F(SpriteSetLoad, SmallFileHasTheLayoutTheTestsPatch) {
  const std::vector<uint8_t> bytes = SpriteFileBytes(SmallFile());
  ASSERT_EQ(bytes.size(), kFileSize);
  EXPECT_EQ(0, std::memcmp(bytes.data(), "Game Sprite File\0", 17));
  EXPECT_EQ(bytes[48], 0);
  EXPECT_EQ(bytes[49], 2);
  EXPECT_EQ(bytes[kData0], 2);        // row count
  EXPECT_EQ(bytes[kData0 + 2], 2);    // runs of row 0
  EXPECT_EQ(bytes[kData0 + 11], 2);   // skip of run 2 of row 0: one pixel
  EXPECT_EQ(bytes[kSprite1], 2);      // width of sprite 1
  EXPECT_EQ(bytes[kMask0 + 8], 1);    // rectangles of mask 0
  EXPECT_EQ(bytes[kMask1 + 8], 2);    // rectangles of mask 1
}

TEST_F(SpriteSetLoad, RoundTripKeepsPicturesAndMasksInBothLayouts) {
  const SprFile file = SmallFile();
  for (PixelLayout layout : {kLayout565, kLayout555}) {
    SCOPED_TRACE(layout);
    MemoryStream in(SpriteFileBytes(file));
    SpriteSet set;
    ASSERT_EQ(set.ReadFile(in.get(), layout), 0);
    // ReadFile must consume exactly the 210 bytes, mask bytes included, and stop at the end of the
    // file.
    EXPECT_EQ(in.Position(), static_cast<long>(kFileSize));
    EXPECT_EQ(set.GetCount(), 2);
    EXPECT_NE(set.hasMasks, 0);
    EXPECT_EQ(set.GetSpriteWidth(0), 4);
    EXPECT_EQ(set.GetSpriteHeight(0), 2);
    EXPECT_NE(set.sprites[0].runLength, 0);
    EXPECT_NE(set.sprites[0].rowTable, nullptr);
    EXPECT_EQ(set.sprites[0].dataSize, 26);
    EXPECT_EQ(set.sprites[1].runLength, 0);
    EXPECT_EQ(set.sprites[1].rowTable, nullptr);
    // Raw data is width x height x 2 bytes: 2 x 2 x 2 = 8, and it has no row table.
    EXPECT_EQ(set.sprites[1].dataSize, 8);
    EXPECT_EQ(set.sprites[0].layout, layout);

    const HitMask& m0 = set.GetHitMask(0);
    EXPECT_EQ(m0.rectCount, 1);
    EXPECT_EQ(m0.hitRect.right, 4);
    EXPECT_EQ(m0.hitRect.bottom, 2);
    ASSERT_NE(m0.maskBytes, nullptr);
    EXPECT_EQ(m0.maskBytes[3], 1);
    // A mask with two rectangles keeps the first and stays in step with the file.
    const HitMask& m1 = set.GetHitMask(1);
    EXPECT_EQ(m1.rectCount, 2);
    EXPECT_EQ(m1.hitRect.left, 1);
    EXPECT_EQ(m1.hitRect.top, 1);
    EXPECT_EQ(m1.hitRect.right, 2);
    EXPECT_EQ(m1.hitRect.bottom, 2);
    EXPECT_EQ(m1.maskBytes[3], 4);

    // Pixels, as drawn: 5-6-5 as stored, or converted once to 5-5-5.
    auto expect = [layout](uint16_t p) {
      // For 5-5-5, red and green shift right one place, which drops green's lowest bit, and blue
      // stays as it is: 0x2222 becomes (0x2200 >> 1) | 0x02 = 0x1102.
      return layout == kLayout565 ? p : static_cast<uint16_t>(((p & 0xFFC0) >> 1) | (p & 0x1F));
    };
    // The 8 x 4 clip holds sprite 0 at x 0 and sprite 1 at x 5, so one surface checks both; holes
    // show up as untouched sentinels.
    SentinelSurface s(8, 4);
    set.Draw(s.Data(), 0, 0, 0, s.clipWidth, s.clipHeight, s.Pitch(), 0);
    set.Draw(s.Data(), 1, 5, 0, s.clipWidth, s.clipHeight, s.Pitch(), 0);
    EXPECT_EQ(s.At(0, 0), expect(0x1111));
    EXPECT_EQ(s.At(1, 0), expect(0x2222));
    EXPECT_EQ(s.At(2, 0), sprite_test::kSentinel);
    EXPECT_EQ(s.At(3, 0), expect(0x3333));
    EXPECT_EQ(s.At(1, 1), sprite_test::kSentinel);
    EXPECT_EQ(s.At(2, 1), expect(0x5555));
    EXPECT_EQ(s.At(3, 1), expect(0x6666));
    EXPECT_EQ(s.At(5, 0), expect(0xFFFF));
    EXPECT_EQ(s.At(6, 0), 0);  // raw pictures copy black too
    EXPECT_EQ(s.At(5, 1), expect(0x0841));
    EXPECT_EQ(s.At(6, 1), expect(0xF800));
  }
  // Checked after the loop, once every set in it has gone out of scope, so their destructors must
  // have freed all their buffers.
  EXPECT_EQ(TrackedLiveCount(), liveAtStart);
}

TEST_F(SpriteSetLoad, FiveFiveFiveConvertsWhiteAndDropsGreensLowBit) {
  SprFile f;
  SprPicture p;
  p.width = 3;
  p.height = 1;
  // 0x07E0 is all six green bits and becomes the five bits 0x03E0. 0x0020 is green's lowest bit
  // alone and drops to 0.
  p.pixels = {0xFFFF, 0x07E0, 0x0020};
  p.opaque = {1, 1, 1};
  f.pictures = {p};
  MemoryStream in(SpriteFileBytes(f));
  SpriteSet set;
  // Read is expected to give 1 for a good file, where ReadFile gives 0.
  ASSERT_EQ(set.Read(in.get(), kLayout555), 1);
  SentinelSurface s(3, 1);
  set.Draw(s.Data(), 0, 0, 0, 3, 1, s.Pitch(), 0);
  EXPECT_EQ(s.At(0, 0), 0x7FFF);
  EXPECT_EQ(s.At(1, 0), 0x03E0);
  EXPECT_EQ(s.At(2, 0), 0x0000);  // the layout change applies no colour-key rule
}

TEST_F(SpriteSetLoad, SetWithoutMasksReportsAnEmptyHitRectangle) {
  SprFile f = SmallFile();
  MemoryStream first(SpriteFileBytes(f));
  SpriteSet set;
  ASSERT_EQ(set.ReadFile(first.get(), kLayout565), 0);
  ASSERT_EQ(set.GetHitMask(1).hitRect.right, 2);
  // The same set loaded from a file without masks forgets the old ones.
  f.hasMasks = false;
  MemoryStream second(SpriteFileBytes(f));
  ASSERT_EQ(set.ReadFile(second.get(), kLayout565), 0);
  // Indices inside and outside the range, negative included, all give the empty hit mask once the
  // set has no masks.
  for (int i : {0, 1, 5, -1, 200}) {
    const HitMask& m = set.GetHitMask(i);
    EXPECT_EQ(m.hitRect.left, 0);
    EXPECT_EQ(m.hitRect.right, 0);
    EXPECT_EQ(m.hitRect.bottom, 0);
    EXPECT_EQ(m.maskBytes, nullptr);
  }
}

TEST_F(SpriteSetLoad, LoadingAShorterFileReplacesSpritesByNumberAndFreeReleasesAll) {
  SprFile many;
  // Five pictures of widths 6 to 10 against one of width 2: the second load must drop slots 1 to
  // 4, not just overwrite slot 0.
  for (int i = 0; i < 5; ++i) many.pictures.push_back(PatternPicture(6 + i, 3));
  SprFile few;
  few.pictures.push_back(PatternPicture(2, 2));
  SpriteSet set;
  {
    MemoryStream in(SpriteFileBytes(many));
    ASSERT_EQ(set.ReadFile(in.get(), kLayout565), 0);
  }
  {
    MemoryStream in(SpriteFileBytes(few));
    ASSERT_EQ(set.ReadFile(in.get(), kLayout565), 0);
  }
  EXPECT_EQ(set.GetCount(), 1);
  EXPECT_EQ(set.GetSpriteWidth(0), 2);
  EXPECT_EQ(set.GetSpriteWidth(3), 0);  // outside the set now
  set.Free();
  EXPECT_EQ(set.GetCount(), 0);
  // Free after the shorter load must bring the count back, so nothing from the five-sprite load
  // may be left behind.
  EXPECT_EQ(TrackedLiveCount(), liveAtStart);
}

TEST_F(SpriteSetLoad, LoadFileGoesThroughThePathAndGivesOneOrZero) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "sprite_set_load";
  // The real folder is named Data, so the lookup by DATA and Good.SPR below has to match names by
  // case-insensitive comparison.
  std::filesystem::create_directories(dir / "Data");
  const std::string good = (dir / "Data" / "good.spr").string();
  ASSERT_TRUE(SaveSpriteFile(good, SmallFile()));
  SpriteSet set;
  EXPECT_EQ(set.LoadFile(good, kLayout565), 1);
  EXPECT_EQ(set.GetCount(), 2);
  // The resolver finds a name that differs in case, with game separators.
  EXPECT_EQ(set.LoadFile(dir.string() + "//DATA//Good.SPR", kLayout565), 1);
  EXPECT_EQ(set.LoadFile((dir / "missing.spr").string(), kLayout565), 0);
  std::vector<uint8_t> broken = SpriteFileBytes(SmallFile());
  // A second version byte of 1 instead of 2 makes the header fail, and LoadFile reports that
  // failure as 0.
  broken[49] = 1;
  // SaveSpriteFile takes a SprFile, so the patched raw bytes go to disk through LeWriter.
  LeWriter w;
  w.WriteBytes(broken.data(), broken.size());
  ASSERT_TRUE(w.SaveToFile((dir / "broken.spr").string()));
  EXPECT_EQ(set.LoadFile((dir / "broken.spr").string(), kLayout565), 0);
  set.Free();
  EXPECT_EQ(TrackedLiveCount(), liveAtStart);
}

// One damaged variant of SmallFile: mutate patches the bytes, code is what ReadFile must give, and
// the flags say which sprites survive the failure.
struct FailureCase {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> mutate;
  int code;
  int32_t countAfter;     // -1: the count the set had before (untouched)
  bool firstSpriteLoaded;  // sprite 0 stays loaded after the failure
  bool secondSpriteLoaded = false;
};

TEST_F(SpriteSetLoad, HeaderAndBodyFailuresGiveTheirCodesAndLeaveNothingBehind) {
  // Codes follow the stage: 2 for the magic and version, 3 for the count and the mask flag, 5 for
  // any sprite or mask record. Only code 2 and 3 failures keep the earlier count; code 5 failures
  // come after the count was read. A bad sprite 0 leaves nothing, a bad sprite 1 keeps sprite 0,
  // and a bad mask keeps both pictures. Data size 24 instead of 26 cuts the last run short.
  const std::vector<FailureCase> cases = {
      {"empty file", [](auto& b) { b.clear(); }, 2, -1, false},
      {"header cut short", [](auto& b) { b.resize(51); }, 2, -1, false},
      {"wrong magic", [](auto& b) { b[15] = 'f'; }, 2, -1, false},
      {"magic without its 0 byte", [](auto& b) { b[16] = 'X'; }, 2, -1, false},
      {"version 0, 1", [](auto& b) { b[49] = 1; }, 2, -1, false},
      {"version 1, 2", [](auto& b) { b[48] = 1; }, 2, -1, false},
      {"count missing", [](auto& b) { b.resize(54); }, 3, -1, false},
      {"mask flag missing", [](auto& b) { b.resize(58); }, 3, -1, false},
      {"count above 200", [](auto& b) { PatchI32(b, kCountAt, 201); }, 3, -1, false},
      {"negative count", [](auto& b) { PatchI32(b, kCountAt, -1); }, 3, -1, false},
      {"count beyond the records", [](auto& b) { PatchI32(b, kCountAt, 200); PatchI32(b, kFlagAt, 0); }, 5, 200,
       true, true},
      {"sprite record cut short", [](auto& b) { b.resize(kSprite0 + 10); }, 5, 2, false},
      {"negative width", [](auto& b) { PatchI32(b, kSprite0, -4); }, 5, 2, false},
      {"negative height", [](auto& b) { PatchI32(b, kSprite0 + 4, -2); }, 5, 2, false},
      {"data size 0", [](auto& b) { PatchI32(b, kSprite0 + 8, 0); }, 5, 2, false},
      {"negative data size", [](auto& b) { PatchI32(b, kSprite0 + 8, -26); }, 5, 2, false},
      {"data size past the end of the file", [](auto& b) { PatchI32(b, kSprite0 + 8, 0x7FFFFFF0); }, 5, 2, false},
      {"row count other than the height", [](auto& b) { PatchU16(b, kData0, 3); }, 5, 2, false},
      {"run leaving its row", [](auto& b) { PatchU16(b, kData0 + 11, 4); }, 5, 2, false},
      {"run longer than its row", [](auto& b) { PatchU16(b, kData0 + 5, 10); }, 5, 2, false},
      {"run leaving its data block", [](auto& b) { PatchI32(b, kSprite0 + 8, 24); }, 5, 2, false},
      {"odd skip", [](auto& b) { PatchU16(b, kData0 + 11, 1); }, 5, 2, false},
      {"more rows than the height", [](auto& b) { PatchI32(b, kSprite0 + 4, 1); }, 5, 2, false},
      {"raw data size not width x height x 2", [](auto& b) { PatchI32(b, kSprite1, 3); }, 5, 2, true},
      {"second sprite cut short", [](auto& b) { b.resize(kSprite1 + 20); }, 5, 2, true},
      {"mask with negative width", [](auto& b) { PatchI32(b, kMask0, -1); }, 5, 2, true, true},
      {"mask with a negative rectangle count", [](auto& b) { PatchI32(b, kMask0 + 8, -1); }, 5, 2, true, true},
      {"mask rectangle count past the end", [](auto& b) { PatchI32(b, kMask0 + 8, 0x10000000); }, 5, 2, true, true},
      {"mask larger than the file holds", [](auto& b) { PatchI32(b, kMask1, 1000); }, 5, 2, true, true},
      {"mask bytes cut short", [](auto& b) { b.resize(kFileSize - 1); }, 5, 2, true, true},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = SpriteFileBytes(SmallFile());
    c.mutate(bytes);
    SpriteSet set;
    set.count = 7;  // a count from an earlier load that a header failure must keep
    MemoryStream in(bytes);
    EXPECT_EQ(set.ReadFile(in.get(), kLayout565), c.code);
    // countAfter -1 means the failure came before a valid count was taken, so the 7 set above must
    // remain.
    EXPECT_EQ(set.GetCount(), c.countAfter < 0 ? 7 : c.countAfter);
    EXPECT_EQ(!set.sprites[0].IsEmpty(), c.firstSpriteLoaded);
    // Sprites that failed or were never read draw nothing and have no size.
    EXPECT_EQ(set.GetSpriteWidth(1) != 0, c.secondSpriteLoaded);
    // Free runs after every case, so the live-count check also covers buffers that a partial load
    // allocated.
    set.Free();
    EXPECT_EQ(TrackedLiveCount(), liveAtStart);
  }
}

TEST_F(SpriteSetLoad, MagicWithOtherBytesAfterItsZeroLoads) {
  std::vector<uint8_t> bytes = SpriteFileBytes(SmallFile());
  // Bytes 17 to 47, after the magic's zero, get non-zero values; only the first 17 bytes are
  // compared.
  for (size_t i = 17; i < 48; ++i) bytes[i] = static_cast<uint8_t>(0x40 + i);
  bytes[50] = 0x99;  // unused bytes are not examined either
  MemoryStream in(bytes);
  SpriteSet set;
  EXPECT_EQ(set.ReadFile(in.get(), kLayout565), 0);
  EXPECT_EQ(set.GetCount(), 2);
}

TEST_F(SpriteSetLoad, EmbeddedVersionBytes) {
  struct Case {
    std::vector<uint8_t> bytes;
    int code;
  } cases[] = {{{0, 2}, 0}, {{0, 1}, 2}, {{1, 2}, 2}, {{0}, 5}, {{}, 5}};
  for (const Case& c : cases) {
    MemoryStream in(c.bytes);
    EXPECT_EQ(SpriteSet::ReadVersion(in.get()), c.code);
  }
}

TEST_F(SpriteSetLoad, WideAndTallPicturesRoundTrip) {
  // Rows wider than a 16-bit skip and more than 255 runs in a row still load.
  SprFile f;
  SprPicture wide;
  wide.width = 40000;
  wide.height = 1;
  wide.pixels.assign(40000, 0);
  // The only opaque pixel sits at the far end, so the skip before it is 39999 pixels, 79998 bytes,
  // more than one 16-bit value holds.
  wide.pixels[39999] = 0x1234;
  SprPicture comb = PatternPicture(700, 2);
  // Zeroing every even index leaves each opaque pixel alone between zeros, so each one becomes its
  // own run.
  for (size_t i = 0; i < comb.pixels.size(); i += 2) comb.pixels[i] = 0;
  f.pictures = {wide, comb};
  MemoryStream in(SpriteFileBytes(f));
  SpriteSet set;
  ASSERT_EQ(set.ReadFile(in.get(), kLayout565), 0);
  SentinelSurface s(10, 1);
  // x = -39995 puts column 39999 at surface column 4 and columns 39995 to 39998, all transparent,
  // at 0 to 3.
  set.Draw(s.Data(), 0, -39995, 0, 10, 1, s.Pitch(), 0);
  EXPECT_EQ(s.At(4, 0), 0x1234);
  EXPECT_EQ(s.At(3, 0), sprite_test::kSentinel);
  set.Free();
  EXPECT_EQ(TrackedLiveCount(), liveAtStart);
}

}  // namespace
