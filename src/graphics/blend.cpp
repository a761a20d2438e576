/*
 * Fills the dispatch table of blend row functions that callers look up by (mode, level). Until
 * InstallBlendFunctions runs, every entry is a plain copy. The install builds the per-channel
 * lookup tables, picks one set of row functions (the scalar rows here, or a vector set from
 * blend_vector.h) and writes 17 entries for each of the 5 modes. The scalar rows work on 16-bit
 * pixels in the 555 or 565 layout, chosen by a template flag, and the vector sets compute the same
 * pixels. installedLayout and installedUnit record what the table currently holds.
 */
#include "graphics/blend.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "graphics/blend_vector.h"

// Tables indexed [dst][src]: the 5-bit ones serve red and blue, and every channel of 555; the
// 6-bit ones serve 565 green. Of the rows in this file, only dodge reads them.
uint16_t blendLighten5[32][32];
uint16_t blendScreen5[32][32];
uint16_t blendDodge5[32][32];
uint16_t blendLighten6[64][64];
uint16_t blendScreen6[64][64];
uint16_t blendDodge6[64][64];

void BlendRowCopy(uint16_t* dst, const uint16_t* src, int32_t byteCount) {
  // Copies whole pixels only: byteCount 7 moves 3 pixels (6 bytes), and counts below 2 copy
  // nothing; memmove keeps overlapping rows correct.
  if (byteCount >= 2) std::memmove(dst, src, static_cast<size_t>(byteCount / 2) * 2);
}

// Alpha level 16 keeps the destination unchanged, so there is nothing to write.
void BlendRowKeepDest(uint16_t*, const uint16_t*, int32_t) {}

#define BLEND_ROW_COPY_ENTRY BlendRowCopy
#define BLEND_ROW_COPY_17                                                                  \
  BLEND_ROW_COPY_ENTRY, BLEND_ROW_COPY_ENTRY, BLEND_ROW_COPY_ENTRY, BLEND_ROW_COPY_ENTRY,  \
      BLEND_ROW_COPY_ENTRY, BLEND_ROW_COPY_ENTRY, BLEND_ROW_COPY_ENTRY,                    \
      BLEND_ROW_COPY_ENTRY, BLEND_ROW_COPY_ENTRY, BLEND_ROW_COPY_ENTRY,                    \
      BLEND_ROW_COPY_ENTRY, BLEND_ROW_COPY_ENTRY, BLEND_ROW_COPY_ENTRY,                    \
      BLEND_ROW_COPY_ENTRY, BLEND_ROW_COPY_ENTRY, BLEND_ROW_COPY_ENTRY, BLEND_ROW_COPY_ENTRY

// 5 modes of 17 copies each give all 85 entries, so the table can be called before installation.
BlendRowFunc BlendRowTable[kBlendModeCount * kBlendLevelCount] = {
    BLEND_ROW_COPY_17, BLEND_ROW_COPY_17, BLEND_ROW_COPY_17, BLEND_ROW_COPY_17, BLEND_ROW_COPY_17};

#undef BLEND_ROW_COPY_17
#undef BLEND_ROW_COPY_ENTRY

namespace {

// -1 is what InstalledBlendLayout reports before the first install.
PixelLayout installedLayout = -1;
VectorUnit installedUnit = VectorUnit::kScalar;

// Masks of hn(channel) = channel >> n for n = 1..4, for all channels at once.
template <bool Is565>
constexpr uint32_t HalfMask(int n) {
  if (Is565) {
    // Each mask clears the bits that a right shift by n carries from one channel into the top of
    // the next; e.g. 565 with n 1: 0x7BEF keeps the low 4 bits of red, 5 of green and 4 of blue.
    constexpr uint32_t m[5] = {0xFFFF, 0x7BEF, 0x39E7, 0x18E3, 0x0861};
    return m[n];
  }
  constexpr uint32_t m[5] = {0x7FFF, 0x3DEF, 0x1CE7, 0x0C63, 0x0421};
  return m[n];
}

template <bool Is565, int N>
inline uint32_t H(uint32_t p) {
  return (p >> N) & HalfMask<Is565>(N);
}

// One pixel of alpha level L: keeps about L/16 of d and (16 - L)/16 of s. Whole
// pixel arithmetic: every channel's result stays in range, so the final value
// is exact even where a partial sum borrows across channels.
template <bool Is565, int L>
inline uint16_t AlphaPixel(uint32_t d, uint32_t s) {
  uint32_t r;
  // Each level is a sum of halvings whose weights add up to 16/16; e.g. level 8 in 565 with d
  // 0xFFFF and s 0 gives H1(d) = 0x7BEF, that is red 15, green 31, blue 15, about half of the
  // white destination, and level 6 is 6/16 of d plus 10/16 of s.
  if constexpr (L == 1) r = H<Is565, 4>(d) + s - H<Is565, 4>(s);
  else if constexpr (L == 2) r = H<Is565, 3>(d) + s - H<Is565, 3>(s);
  else if constexpr (L == 3) r = H<Is565, 3>(d) + H<Is565, 4>(d) + s - H<Is565, 3>(s) - H<Is565, 4>(s);
  else if constexpr (L == 4) r = H<Is565, 2>(d) + s - H<Is565, 2>(s);
  else if constexpr (L == 5) r = H<Is565, 2>(d) + H<Is565, 4>(d) + s - H<Is565, 2>(s) - H<Is565, 4>(s);
  else if constexpr (L == 6) r = H<Is565, 2>(d) + H<Is565, 3>(d) + H<Is565, 1>(s) + H<Is565, 3>(s);
  else if constexpr (L == 7) r = d - H<Is565, 1>(d) - H<Is565, 4>(d) + H<Is565, 1>(s) + H<Is565, 4>(s);
  else if constexpr (L == 8) r = H<Is565, 1>(d) + H<Is565, 1>(s);
  else if constexpr (L == 9) r = H<Is565, 1>(d) + H<Is565, 4>(d) + s - H<Is565, 1>(s) - H<Is565, 4>(s);
  else if constexpr (L == 10) r = d - H<Is565, 2>(d) - H<Is565, 3>(d) + H<Is565, 2>(s) + H<Is565, 3>(s);
  else if constexpr (L == 11) r = d - H<Is565, 2>(d) - H<Is565, 4>(d) + H<Is565, 2>(s) + H<Is565, 4>(s);
  else if constexpr (L == 12) r = d - H<Is565, 2>(d) + H<Is565, 2>(s);
  else if constexpr (L == 13) r = d - H<Is565, 3>(d) - H<Is565, 4>(d) + H<Is565, 3>(s) + H<Is565, 4>(s);
  else if constexpr (L == 14) r = d - H<Is565, 3>(d) + H<Is565, 3>(s);
  else r = d - H<Is565, 4>(d) + H<Is565, 4>(s);
  return static_cast<uint16_t>(r);
}

template <bool Is565, int L>
void AlphaRow(uint16_t* __restrict dst, const uint16_t* __restrict src, int32_t byteCount) {
  // An odd last byte is ignored as in BlendRowCopy; unlike it, __restrict requires that dst and
  // src do not overlap.
  const int32_t n = byteCount / 2;
  for (int32_t i = 0; i < n; ++i) dst[i] = AlphaPixel<Is565, L>(dst[i], src[i]);
}

// Channel layout: red shift and width of green.
template <bool Is565>
struct Channels {
  // Green always starts at bit 5; kGreenMask is 63 for 565 and 31 for 555, so ScreenRow gives
  // green a top of 64 or 32.
  static constexpr int kRedShift = Is565 ? 11 : 10;
  static constexpr int kGreenMask = Is565 ? 0x3F : 0x1F;
};

// Screen: max + floor((top - max) * min / top), top = 32 or 64; the same
// values as the tables, computed without them in 16-bit values (every product
// stays below 64 * 64), as the vector rows do.
template <int Top>
inline int16_t ScreenChannel(int16_t d, int16_t s) {
  const int16_t mx = d > s ? d : s;
  const int16_t mn = d > s ? s : d;
  // E.g. with top 32, d 16 and s 8 give 16 + ((16 * 8) >> 5) = 20, the same as the table's 16 +
  // floor(16 * 8 / 32); the product is below 4096, so it fits in int16_t.
  return static_cast<int16_t>(mx + static_cast<int16_t>(static_cast<int16_t>((Top - mx) * mn) >> (Top == 64 ? 6 : 5)));
}

template <bool Is565>
void ScreenRow(uint16_t* __restrict dst, const uint16_t* __restrict src, int32_t byteCount) {
  using C = Channels<Is565>;
  const int32_t n = byteCount / 2;
  for (int32_t i = 0; i < n; ++i) {
    const uint16_t d = dst[i], s = src[i];
    const int16_t r = ScreenChannel<32>(static_cast<int16_t>((d >> C::kRedShift) & 0x1F),
                                        static_cast<int16_t>((s >> C::kRedShift) & 0x1F));
    const int16_t g = ScreenChannel<C::kGreenMask + 1>(static_cast<int16_t>((d >> 5) & C::kGreenMask),
                                                       static_cast<int16_t>((s >> 5) & C::kGreenMask));
    const int16_t b = ScreenChannel<32>(static_cast<int16_t>(d & 0x1F), static_cast<int16_t>(s & 0x1F));
    dst[i] = static_cast<uint16_t>((r << C::kRedShift) | (g << 5) | b);
  }
}

// Lighten: the larger of each channel, compared as small signed values.
template <bool Is565>
void LightenRow(uint16_t* __restrict dst, const uint16_t* __restrict src, int32_t byteCount) {
  using C = Channels<Is565>;
  const int32_t n = byteCount / 2;
  for (int32_t i = 0; i < n; ++i) {
    const uint16_t d = dst[i], s = src[i];
    const int16_t dr = static_cast<int16_t>((d >> C::kRedShift) & 0x1F), sr = static_cast<int16_t>((s >> C::kRedShift) & 0x1F);
    const int16_t dg = static_cast<int16_t>((d >> 5) & C::kGreenMask), sg = static_cast<int16_t>((s >> 5) & C::kGreenMask);
    const int16_t db = static_cast<int16_t>(d & 0x1F), sb = static_cast<int16_t>(s & 0x1F);
    const int16_t r = dr > sr ? dr : sr, g = dg > sg ? dg : sg, b = db > sb ? db : sb;
    // The channels are already in range, so reassembling them needs no masking.
    dst[i] = static_cast<uint16_t>((r << C::kRedShift) | (g << 5) | b);
  }
}

template <bool Is565>
void DodgeRow(uint16_t* dst, const uint16_t* src, int32_t byteCount) {
  using C = Channels<Is565>;
  const int32_t n = byteCount / 2;
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t d = dst[i], s = src[i];
    // Reads the tables that BuildBlendTables fills; the 6-bit green table is filled only for the
    // 565 layout, the only case that reads it.
    const uint32_t r = blendDodge5[(d >> C::kRedShift) & 0x1F][(s >> C::kRedShift) & 0x1F];
    const uint32_t g = Is565 ? blendDodge6[(d >> 5) & 0x3F][(s >> 5) & 0x3F]
                             : blendDodge5[(d >> 5) & 0x1F][(s >> 5) & 0x1F];
    const uint32_t b = blendDodge5[d & 0x1F][s & 0x1F];
    dst[i] = static_cast<uint16_t>((r << C::kRedShift) | (g << 5) | b);
  }
}

template <bool Is565, int... L>
constexpr BlendRows::Levels ScalarAlphaLevels(std::integer_sequence<int, L...>) {
  // The index sequence 0..14 becomes levels 1..15, with null at levels 0 and 16, which gives the
  // 17-entry array indexed by level.
  return {nullptr, AlphaRow<Is565, L + 1>..., nullptr};
}

// The reference rows, one pixel at a time.
constexpr BlendRows kScalarRows = {
    {ScalarAlphaLevels<false>(std::make_integer_sequence<int, 15>{}),
     ScalarAlphaLevels<true>(std::make_integer_sequence<int, 15>{})},
    {ScreenRow<false>, ScreenRow<true>},
    {LightenRow<false>, LightenRow<true>},
};

template <int N>
void FillChannelTables(uint16_t (&lighten)[N][N], uint16_t (&screen)[N][N], uint16_t (&dodge)[N][N]) {
  for (int d = 0; d < N; ++d) {
    for (int s = 0; s < N; ++s) {
      const int mx = std::max(d, s), mn = std::min(d, s);
      lighten[d][s] = static_cast<uint16_t>(mx);
      // Computed in double and truncated; e.g. N 32, d 20, s 10: 20 + int(12 * 10 / 32) = 20 + 3 =
      // 23.
      screen[d][s] = static_cast<uint16_t>(mx + static_cast<int>(static_cast<double>(N - mx) * mn / N));
      // s stays below N, so N - s is never zero; e.g. N 32, d 16, s 16 gives 32, capped to 31,
      // while s 0 returns d.
      const int dodged = static_cast<int>(static_cast<double>(N) * d / (N - s));
      dodge[d][s] = static_cast<uint16_t>(std::min(N - 1, dodged));
    }
  }
}

}  // namespace

void BlendRow565_Dodge(uint16_t* dst, const uint16_t* src, int32_t byteCount) {
  DodgeRow<true>(dst, src, byteCount);
}
void BlendRow555_Dodge(uint16_t* dst, const uint16_t* src, int32_t byteCount) {
  DodgeRow<false>(dst, src, byteCount);
}

void BuildBlendTables(PixelLayout layout) {
  FillChannelTables<32>(blendLighten5, blendScreen5, blendDodge5);
  // The 6-bit tables are filled only for 565, whose green has 6 bits; a 555 install leaves them as
  // they were.
  if (layout == kLayout565) FillChannelTables<64>(blendLighten6, blendScreen6, blendDodge6);
}

const BlendRows* BlendRowsOf(VectorUnit unit) {
  switch (unit) {
    case VectorUnit::kScalar: return &kScalarRows;
    case VectorUnit::kVector128: return blendRowsVector128;
    case VectorUnit::kAvx2: return blendRowsAvx2;
    case VectorUnit::kAvx512: return blendRowsAvx512;
  }
  return nullptr;
}

void InstallBlendFunctions(PixelLayout layout) {
  // The widest unit that has rows in this build.
  int32_t unit = static_cast<int32_t>(WidestVectorUnit());
  while (unit > 0 && BlendRowsOf(static_cast<VectorUnit>(unit)) == nullptr) --unit;
  // The chosen unit goes through the two-argument version, which still checks ProcessorHas and can
  // still fall back to the scalar rows.
  InstallBlendFunctions(layout, static_cast<VectorUnit>(unit));
}

void InstallBlendFunctions(PixelLayout layout, VectorUnit unit) {
  // Any layout other than 565 is treated as 555, so it can index the two-entry arrays of
  // BlendRows.
  layout = layout == kLayout565 ? kLayout565 : kLayout555;
  // A requested unit that the processor lacks, or that this build has no rows for, falls back to
  // the scalar rows.
  const BlendRows* rows = ProcessorHas(unit) ? BlendRowsOf(unit) : nullptr;
  if (rows == nullptr) {
    unit = VectorUnit::kScalar;
    rows = &kScalarRows;
  }
  // The tables are rebuilt on every install, for the layout being installed.
  BuildBlendTables(layout);
  for (int level = 0; level < kBlendLevelCount; ++level) {
    BlendRowTable[0 * kBlendLevelCount + level] = BlendRowCopy;
    BlendRowTable[1 * kBlendLevelCount + level] =
        level == 0 ? BlendRowCopy : level == 16 ? BlendRowKeepDest : rows->alpha[layout][level];
    // Screen, lighten and mode 4 ignore the level, so each of their 17 entries holds the same
    // function.
    BlendRowTable[2 * kBlendLevelCount + level] = rows->screen[layout];
    BlendRowTable[3 * kBlendLevelCount + level] = rows->lighten[layout];
    BlendRowTable[4 * kBlendLevelCount + level] = rows->screen[layout];
  }
  // Recorded last, so they describe the table only once it is fully written.
  installedLayout = layout;
  installedUnit = unit;
}

PixelLayout InstalledBlendLayout() { return installedLayout; }

VectorUnit InstalledBlendUnit() { return installedUnit; }

BlendRowFunc GetBlendRow(int32_t mode, int32_t level) {
  // Out-of-range input is clamped, not rejected: mode 7 with level -3 gives entry 4 * 17 + 0 = 68,
  // the first entry of mode 4.
  mode = std::clamp(mode, 0, kBlendModeCount - 1);
  level = std::clamp(level, 0, kBlendLevelCount - 1);
  return BlendRowTable[mode * kBlendLevelCount + level];
}
