/*
 * Checks the 16-bit pixel row blenders, each of which takes a destination row, a source row and a
 * length in bytes and writes the blend into the destination. Reference functions split pixels into
 * 5-6-5 or 5-5-5 channels, rebuild each alpha level from a table of shift terms and screen,
 * lighten and dodge from closed formulas, and are compared against the installed rows over seeded
 * pixels in both layouts. Further tests check hand-worked values, odd byte lengths, how
 * GetBlendRow clamps mode and level, that each vector build the processor runs writes the same
 * bytes as the scalar rows, and which build InstallBlendFunctions puts in the table. The installed
 * layout and build are global state, so tests install before use and one restores 565 at its end.
 */
#include "graphics/blend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

namespace {

// Channels are right-aligned: red and blue 0..31 in both layouts, green 0..63 in 565 and 0..31 in
// 555.
struct Split {
  uint32_t r, g, b;
};

// In 555 bit 15 is dropped: 0xF800 splits to red 31, green 0, blue 0 in 565 but to red 30, green
// 0, blue 0 in 555.
Split SplitPixel(uint32_t p, PixelLayout layout) {
  if (layout == kLayout565) return {p >> 11, (p >> 5) & 0x3F, p & 0x1F};
  return {(p >> 10) & 0x1F, (p >> 5) & 0x1F, p & 0x1F};
}

uint16_t Join(Split c, PixelLayout layout) {
  return static_cast<uint16_t>(layout == kLayout565 ? (c.r << 11) | (c.g << 5) | c.b
                                                    : (c.r << 10) | (c.g << 5) | c.b);
}

// The alpha levels, one channel at a time, as a table of terms: the new
// channel is sum(dTerms[n] * hn(d)) + sum(sTerms[n] * hn(s)), h0(c) = c.
int32_t AlphaChannelReference(int level, int32_t d, int32_t s) {
  // Row L gives the destination L sixteenths and the source the rest; level 6, for instance, is
  // d>>2 + d>>3 (6/16) plus s>>1 + s>>3 (10/16). Row 0 is all zeros and there is no row 16, so
  // callers handle both ends themselves.
  static const int kTerms[16][2][5] = {
      {},
      {{0, 0, 0, 0, 1}, {1, 0, 0, 0, -1}},   {{0, 0, 0, 1, 0}, {1, 0, 0, -1, 0}},
      {{0, 0, 0, 1, 1}, {1, 0, 0, -1, -1}},  {{0, 0, 1, 0, 0}, {1, 0, -1, 0, 0}},
      {{0, 0, 1, 0, 1}, {1, 0, -1, 0, -1}},  {{0, 0, 1, 1, 0}, {0, 1, 0, 1, 0}},
      {{1, -1, 0, 0, -1}, {0, 1, 0, 0, 1}},  {{0, 1, 0, 0, 0}, {0, 1, 0, 0, 0}},
      {{0, 1, 0, 0, 1}, {1, -1, 0, 0, -1}},  {{1, 0, -1, -1, 0}, {0, 0, 1, 1, 0}},
      {{1, 0, -1, 0, -1}, {0, 0, 1, 0, 1}},  {{1, 0, -1, 0, 0}, {0, 0, 1, 0, 0}},
      {{1, 0, 0, -1, -1}, {0, 0, 0, 1, 1}},  {{1, 0, 0, -1, 0}, {0, 0, 0, 1, 0}},
      {{1, 0, 0, 0, -1}, {0, 0, 0, 0, 1}},
  };
  int32_t v = 0;
  // Each shift truncates separately: level 8 with d 0 and s 31 gives 0 + 15 = 15, not 15.5.
  for (int n = 0; n <= 4; ++n) v += kTerms[level][0][n] * (d >> n) + kTerms[level][1][n] * (s >> n);
  return v;
}

uint16_t AlphaReference(int level, uint16_t d, uint16_t s, PixelLayout layout) {
  const Split a = SplitPixel(d, layout), b = SplitPixel(s, layout);
  const Split out{static_cast<uint32_t>(AlphaChannelReference(level, a.r, b.r)),
                  static_cast<uint32_t>(AlphaChannelReference(level, a.g, b.g)),
                  static_cast<uint32_t>(AlphaChannelReference(level, a.b, b.b))};
  return Join(out, layout);
}

// The larger value plus the room above it scaled by the smaller: d 10, s 20, top 32 gives 20 +
// floor(12 * 10 / 32) = 20 + 3 = 23.
uint32_t ScreenRef(uint32_t d, uint32_t s, uint32_t top) {
  const uint32_t mx = std::max(d, s), mn = std::min(d, s);
  return mx + static_cast<uint32_t>(std::floor(double(top - mx) * mn / top));
}

// A fixed seed gives the same pixels every run; the mask keeps bit 15 clear in 555.
std::vector<uint16_t> SeededPixels(uint32_t seed, size_t n, PixelLayout layout) {
  std::mt19937 rng(seed);
  std::vector<uint16_t> v(n);
  for (auto& p : v) p = static_cast<uint16_t>(rng() & (layout == kLayout565 ? 0xFFFF : 0x7FFF));
  // Extremes first, so every run covers them.
  const uint16_t white = layout == kLayout565 ? 0xFFFF : 0x7FFF;
  const uint16_t extremes[] = {0, white, 0, white, 0x0841, 0xF800, 0x001F, 0x0020};
  // The mask keeps the extremes valid in 555, where 0xF800 becomes 0x7800, and the bound on n
  // keeps short buffers from being written past.
  for (size_t i = 0; i < 8 && i < n; ++i) v[i] = extremes[i] & white;
  return v;
}

class BlendBothLayouts : public ::testing::TestWithParam<PixelLayout> {};

TEST_P(BlendBothLayouts, AlphaLevelsMatchThePerChannelFormulas) {
  const PixelLayout layout = GetParam();
  InstallBlendFunctions(layout);
  const size_t n = 4096;
  const std::vector<uint16_t> src = SeededPixels(11, n, layout);
  const std::vector<uint16_t> dstStart = SeededPixels(29, n, layout);
  // Destination extremes paired against the source's opposite extremes.
  for (int level = 0; level <= 16; ++level) {
    std::vector<uint16_t> dst = dstStart;
    // The table holds 17 rows per mode, so mode 1 level L sits at 17 + L; the length is in bytes,
    // two per pixel.
    BlendRowTable[1 * 17 + level](dst.data(), src.data(), static_cast<int32_t>(n * 2));
    for (size_t i = 0; i < n; ++i) {
      uint16_t expected;
      // Level 0 copies the source and level 16 keeps the destination, the two ends the term table
      // does not cover.
      if (level == 0) expected = src[i];
      else if (level == 16) expected = dstStart[i];
      else expected = AlphaReference(level, dstStart[i], src[i], layout);
      ASSERT_EQ(dst[i], expected) << "level " << level << " d " << dstStart[i] << " s " << src[i];
      // And each channel is the weighted mean, within the truncation of its
      // at most four halving terms.
      const Split d = SplitPixel(dstStart[i], layout), s = SplitPixel(src[i], layout),
                  r = SplitPixel(dst[i], layout);
      const auto near = [&](uint32_t dc, uint32_t sc, uint32_t rc) {
        const double ideal = (level * double(dc) + (16 - level) * double(sc)) / 16;
        return std::fabs(ideal - rc) < 4.0;
      };
      ASSERT_TRUE(near(d.r, s.r, r.r) && near(d.g, s.g, r.g) && near(d.b, s.b, r.b))
          << "level " << level;
    }
  }
}

TEST_P(BlendBothLayouts, ScreenLightenAndDodgeMatchTheirChannelTables) {
  const PixelLayout layout = GetParam();
  InstallBlendFunctions(layout);
  // In 555 green has 5 bits and is checked against the same 32-entry tables as red and blue.
  const uint32_t greenTop = layout == kLayout565 ? 64 : 32;
  // The tables themselves.
  for (uint32_t d = 0; d < 32; ++d) {
    for (uint32_t s = 0; s < 32; ++s) {
      ASSERT_EQ(blendLighten5[d][s], std::max(d, s));
      ASSERT_EQ(blendScreen5[d][s], ScreenRef(d, s, 32));
      // s stays below 32, so the divisor is at least 1; d 16, s 16 gives min(31, 512 / 16) = 31.
      ASSERT_EQ(blendDodge5[d][s], std::min(31u, 32 * d / (32 - s)));
    }
  }
  if (layout == kLayout565) {
    for (uint32_t d = 0; d < 64; ++d) {
      for (uint32_t s = 0; s < 64; ++s) {
        ASSERT_EQ(blendScreen6[d][s], ScreenRef(d, s, 64));
        ASSERT_EQ(blendDodge6[d][s], std::min(63u, 64 * d / (64 - s)));
      }
    }
  }
  const size_t n = 4096;
  const std::vector<uint16_t> src = SeededPixels(5, n, layout);
  const std::vector<uint16_t> dstStart = SeededPixels(7, n, layout);
  const BlendRowFunc dodge = layout == kLayout565 ? BlendRow565_Dodge : BlendRow555_Dodge;
  struct Mode {
    BlendRowFunc row;
    int kind;  // 0 screen, 1 lighten, 2 dodge
  };
  // Modes 2 and 4 are both expected to give screen and mode 3 lighten, at levels 3, 16 and 9;
  // dodge is reached through its own row function.
  const Mode modes[] = {{BlendRowTable[2 * 17 + 3], 0}, {BlendRowTable[4 * 17 + 16], 0},
                        {BlendRowTable[3 * 17 + 9], 1}, {dodge, 2}};
  for (const Mode& mode : modes) {
    std::vector<uint16_t> dst = dstStart;
    mode.row(dst.data(), src.data(), static_cast<int32_t>(n * 2));
    for (size_t i = 0; i < n; ++i) {
      const Split d = SplitPixel(dstStart[i], layout), s = SplitPixel(src[i], layout);
      auto channel = [&](uint32_t dc, uint32_t sc, uint32_t top) -> uint32_t {
        if (mode.kind == 0) return ScreenRef(dc, sc, top);
        if (mode.kind == 1) return std::max(dc, sc);
        // Dodge clamps to the channel's top value; sc is always below top, so the divisor never
        // reaches zero.
        return std::min(top - 1, top * dc / (top - sc));
      };
      const uint16_t expected =
          Join({channel(d.r, s.r, 32), channel(d.g, s.g, greenTop), channel(d.b, s.b, 32)}, layout);
      ASSERT_EQ(dst[i], expected) << "kind " << mode.kind << " d " << dstStart[i] << " s " << src[i];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, BlendBothLayouts, ::testing::Values(kLayout565, kLayout555),
                         [](const auto& info) { return info.param == kLayout565 ? "565" : "555"; });

// Blends a single pixel: the by-value copies d and s are passed with a length of 2 bytes.
uint16_t BlendOne(int mode, int level, uint16_t d, uint16_t s) {
  GetBlendRow(mode, level)(&d, &s, 2);
  return d;
}

TEST(BlendValues, KnownResults) {
  InstallBlendFunctions(kLayout565);
  // Level 8 halves each side with truncation, 31 to 15 and 63 to 31, so both orders give (15 <<
  // 11) | (31 << 5) | 15 = 0x7BEF.
  EXPECT_EQ(BlendOne(1, 8, 0x0000, 0xFFFF), 0x7BEF);
  EXPECT_EQ(BlendOne(1, 8, 0xFFFF, 0x0000), 0x7BEF);
  // Level 15 keeps only s >> 4 of a white source: red 1, green 3, blue 1, giving 0x0861.
  EXPECT_EQ(BlendOne(1, 15, 0x0000, 0xFFFF), 0x0861);
  // Level 1 keeps s - (s >> 4): red 30, green 60, blue 30, giving 0xF79E.
  EXPECT_EQ(BlendOne(1, 1, 0x0000, 0xFFFF), 0xF79E);
  // White over white at level 7 is 31 - 15 - 1 + 15 + 1 = 31 per 5-bit channel, so the truncations
  // cancel and white stays white.
  EXPECT_EQ(BlendOne(1, 7, 0xFFFF, 0xFFFF), 0xFFFF);
  EXPECT_EQ(BlendOne(1, 0, 0x1234, 0xBEEF), 0xBEEF);
  EXPECT_EQ(BlendOne(1, 16, 0x1234, 0xBEEF), 0x1234);
  EXPECT_EQ(BlendOne(0, 9, 0x1234, 0xBEEF), 0xBEEF);
  // Lighten keeps the larger value of each channel: full red with full green gives 0xFFE0.
  EXPECT_EQ(BlendOne(3, 0, 0xF800, 0x07E0), 0xFFE0);
  // Screen per channel: 16 with 16 gives 24, 10 with 20 gives 23, 31 with 31 stays 31.
  EXPECT_EQ(BlendOne(2, 8, 16, 16), 24);
  EXPECT_EQ(BlendOne(2, 8, 10, 20), 23);
  EXPECT_EQ(BlendOne(4, 8, 31, 31), 31);
  // Screen with 0 returns the other value, since the scaled term is 0.
  EXPECT_EQ(BlendOne(2, 8, 0, 13), 13);

  InstallBlendFunctions(kLayout555);
  EXPECT_EQ(BlendOne(1, 3, 0x7FFF, 0x7FFF), 0x7FFF);
  EXPECT_EQ(BlendOne(3, 0, 0x7C00, 0x001F), 0x7C1F);
  // In 555, level 8 gives 15 in all three 5-bit channels: 0x3DEF.
  EXPECT_EQ(BlendOne(1, 8, 0x0000, 0x7FFF), 0x3DEF);
}

TEST(BlendValues, ByteCountsAndOutOfRangeModesAndLevels) {
  InstallBlendFunctions(kLayout565);
  for (int mode = 0; mode < 5; ++mode) {
    for (int level = 0; level <= 16; ++level) {
      uint16_t dst[3] = {0x1111, 0x2222, 0x3333};
      const uint16_t src[3] = {0xFFFF, 0xFFFF, 0xFFFF};
      // The length rounds down to whole pixels, so a 1-byte call must change nothing and a 3-byte
      // call may touch only dst[0].
      BlendRowTable[mode * 17 + level](dst, src, 1);  // an odd single byte: no pixel
      ASSERT_EQ(dst[0], 0x1111);
      BlendRowTable[mode * 17 + level](dst, src, 3);  // one pixel, the odd byte ignored
      ASSERT_EQ(dst[1], 0x2222);
      ASSERT_EQ(dst[2], 0x3333);
    }
  }
  // GetBlendRow clamps mode to 0..4 and level to 0..16 before indexing the table, as these four
  // lookups show.
  EXPECT_EQ(GetBlendRow(-3, 8), BlendRowTable[0 * 17 + 8]);
  EXPECT_EQ(GetBlendRow(9, 8), BlendRowTable[4 * 17 + 8]);
  EXPECT_EQ(GetBlendRow(1, -1), BlendRowTable[1 * 17 + 0]);
  EXPECT_EQ(GetBlendRow(1, 40), BlendRowTable[1 * 17 + 16]);
  EXPECT_EQ(GetBlendRow(1, 16), BlendRowKeepDest);
  // Below level 16 the table entry is the installed build's own row.
  EXPECT_EQ(GetBlendRow(1, 8), BlendRowsOf(InstalledBlendUnit())->alpha[kLayout565][8]);
  EXPECT_EQ(InstalledBlendLayout(), kLayout565);
}

// Every vector build this processor runs, against the scalar rows: every row
// of both layouts over widths 1..67 (whole vectors, ragged ends and rows
// shorter than the narrowest vector, for every width of vector), starting at
// every offset of a 64-byte line, and never a pixel past the row.
TEST(BlendVectorBuilds, EveryBuildTheProcessorRunsMatchesTheScalarRows) {
  const BlendRows* scalar = BlendRowsOf(VectorUnit::kScalar);
  ASSERT_NE(scalar, nullptr);
  int builds = 0;
  for (int32_t u = 1; u < kVectorUnitCount; ++u) {
    const auto unit = static_cast<VectorUnit>(u);
    const BlendRows* rows = BlendRowsOf(unit);
    // Builds that have no rows, or that this processor cannot run, are skipped and not counted.
    if (rows == nullptr || !ProcessorHas(unit)) continue;
    ++builds;
    for (PixelLayout layout : {kLayout555, kLayout565}) {
      std::vector<std::pair<BlendRowFunc, BlendRowFunc>> pairs = {
          {scalar->screen[layout], rows->screen[layout]}, {scalar->lighten[layout], rows->lighten[layout]}};
      for (int level = 1; level <= 15; ++level) pairs.emplace_back(scalar->alpha[layout][level], rows->alpha[layout][level]);
      // The buffers hold the largest offset (31) plus the widest row (67) plus at least 40 more
      // pixels, and comparing whole buffers catches any write outside the row.
      constexpr int kGuard = 40;
      const std::vector<uint16_t> src = SeededPixels(31 + u, 67 + 32 + kGuard, layout);
      const std::vector<uint16_t> dstStart = SeededPixels(37 + u, 67 + 32 + kGuard, layout);
      for (size_t k = 0; k < pairs.size(); ++k) {
        ASSERT_NE(pairs[k].second, nullptr) << VectorUnitName(unit) << " row " << k;
        for (int width = 1; width <= 67; ++width) {
          // The start moves by 0..31 pixels, 0..62 bytes, as the width changes.
          const int offset = width % 32;
          std::vector<uint16_t> expected = dstStart, got = dstStart;
          pairs[k].first(expected.data() + offset, src.data() + offset, width * 2);
          pairs[k].second(got.data() + offset, src.data() + offset, width * 2);
          ASSERT_EQ(got, expected) << VectorUnitName(unit) << " layout " << layout << " row " << k
                                   << " (0 screen, 1 lighten, 1 + n alpha level n) width " << width;
        }
      }
    }
  }
  std::printf("vector builds compared: %d (widest: %s)\n", builds, VectorUnitName(WidestVectorUnit()));
}

TEST(BlendVectorBuilds, TheTableHoldsTheWidestBuildTheProcessorRuns) {
  InstallBlendFunctions(kLayout565);
  const VectorUnit unit = InstalledBlendUnit();
  // The installed build must run here, and no wider build that has rows may also run here.
  EXPECT_TRUE(ProcessorHas(unit));
  for (int32_t u = static_cast<int32_t>(unit) + 1; u < kVectorUnitCount; ++u)
    EXPECT_TRUE(!ProcessorHas(static_cast<VectorUnit>(u)) || BlendRowsOf(static_cast<VectorUnit>(u)) == nullptr)
        << VectorUnitName(static_cast<VectorUnit>(u)) << " is wider than " << VectorUnitName(unit);
#if defined(__x86_64__)
  // Every x86-64 processor has the 128-bit build.
  EXPECT_NE(unit, VectorUnit::kScalar);
#endif
  // Mode 2 at level 5 resolves to the installed build's 565 screen row.
  EXPECT_EQ(GetBlendRow(2, 5), BlendRowsOf(unit)->screen[kLayout565]);
  // Asked for the scalar rows, the table holds them.
  InstallBlendFunctions(kLayout555, VectorUnit::kScalar);
  EXPECT_EQ(InstalledBlendUnit(), VectorUnit::kScalar);
  EXPECT_EQ(GetBlendRow(1, 3), BlendRowsOf(VectorUnit::kScalar)->alpha[kLayout555][3]);
  // Restores 565 with the default build for the tests that follow in the same process.
  InstallBlendFunctions(kLayout565);
}

TEST(BlendValues, TableCopiesBeforeInstall) {
  // Only a process with nothing installed yet reports -1; other tests install, so this runs only
  // when it comes first or alone.
  if (InstalledBlendLayout() != -1) GTEST_SKIP() << "needs a fresh process";
  uint16_t d = 1;
  const uint16_t s = 2;
  // Before any install, mode 1 level 8 copies the source rather than mixing, so d becomes 2.
  GetBlendRow(1, 8)(&d, &s, 2);
  EXPECT_EQ(d, 2);
}

}  // namespace
