// Blend row functions: a table of 5 modes by 17 levels, installed once for the
// pixel layout of the process.
//
//   mode 0  copy
//   mode 1  alpha: level k keeps about k/16 of the destination (0 = copy the
//           source, 16 = keep the destination)
//   mode 2  screen      mode 3  lighten      mode 4  screen
//
// A row function blends byteCount / 2 pixels of src into dst in place (an odd
// last byte is ignored).
#pragma once
#include <cstdint>

#include "graphics/pixel.h"

using BlendRowFunc = void (*)(uint16_t* dst, const uint16_t* src, int32_t byteCount);

constexpr int32_t kBlendModeCount = 5;
constexpr int32_t kBlendLevelCount = 17;

// Entry (mode, level) is BlendRowTable[mode * 17 + level]. Filled by
// InstallBlendFunctions; every entry copies until then.
extern BlendRowFunc BlendRowTable[kBlendModeCount * kBlendLevelCount];

// The entry for (mode, level) with mode clamped to 0..4 and level to 0..16.
// Use this rather than indexing the table with values from data.
BlendRowFunc GetBlendRow(int32_t mode, int32_t level);

// Builds the channel tables and fills the whole table for the layout. The
// game calls it once, with the layout of the process.
void InstallBlendFunctions(PixelLayout layout);
void BuildBlendTables(PixelLayout layout);

// The layout the table was installed for, or -1 before InstallBlendFunctions.
PixelLayout InstalledBlendLayout();

// Channel tables, entry [d][s] for destination d and source s.
extern uint16_t blendLighten5[32][32];
extern uint16_t blendScreen5[32][32];
extern uint16_t blendDodge5[32][32];
extern uint16_t blendLighten6[64][64];
extern uint16_t blendScreen6[64][64];
extern uint16_t blendDodge6[64][64];

void BlendRowCopy(uint16_t* dst, const uint16_t* src, int32_t byteCount);
void BlendRowKeepDest(uint16_t* dst, const uint16_t* src, int32_t byteCount);
void BlendRow565_Screen(uint16_t* dst, const uint16_t* src, int32_t byteCount);
void BlendRow555_Screen(uint16_t* dst, const uint16_t* src, int32_t byteCount);
void BlendRow565_Lighten(uint16_t* dst, const uint16_t* src, int32_t byteCount);
void BlendRow555_Lighten(uint16_t* dst, const uint16_t* src, int32_t byteCount);
void BlendRow565_Dodge(uint16_t* dst, const uint16_t* src, int32_t byteCount);
void BlendRow555_Dodge(uint16_t* dst, const uint16_t* src, int32_t byteCount);

// The alpha row function of level 1..15 for a layout (null outside 1..15).
BlendRowFunc AlphaBlendRow(PixelLayout layout, int32_t level);
