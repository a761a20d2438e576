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
//
// Every row except copy and dodge exists once per vector unit (see
// vector_units.h): the scalar rows are the reference, the vector builds
// compute the same pixels, and the table gets the widest build the processor
// has.
#pragma once
#include <array>
#include <cstdint>

#include "graphics/pixel.h"
#include "graphics/vector_units.h"

using BlendRowFunc = void (*)(uint16_t* dst, const uint16_t* src, int32_t byteCount);

constexpr int32_t kBlendModeCount = 5;
constexpr int32_t kBlendLevelCount = 17;

// Entry (mode, level) is BlendRowTable[mode * 17 + level]. Filled by
// InstallBlendFunctions; every entry copies until then.
extern BlendRowFunc BlendRowTable[kBlendModeCount * kBlendLevelCount];

// The entry for (mode, level) with mode clamped to 0..4 and level to 0..16.
// Use this rather than indexing the table with values from data.
BlendRowFunc GetBlendRow(int32_t mode, int32_t level);

// The rows of one build, indexed by layout (kLayout555 = 0, kLayout565 = 1).
struct BlendRows {
  using Levels = std::array<BlendRowFunc, kBlendLevelCount>;
  std::array<Levels, 2> alpha;  // levels 1..15; levels 0 and 16 are null
  std::array<BlendRowFunc, 2> screen;
  std::array<BlendRowFunc, 2> lighten;
};

// The rows built for a unit, or null where this build of the game has none
// for it (the x86-64 units elsewhere). The scalar rows always exist.
const BlendRows* BlendRowsOf(VectorUnit unit);

// Builds the channel tables and fills the whole table for the layout, with
// the rows of the widest unit the processor has (or of the given unit, which
// must be one ProcessorHas and BlendRowsOf has). The game calls it once, with
// the layout of the process.
void InstallBlendFunctions(PixelLayout layout);
void InstallBlendFunctions(PixelLayout layout, VectorUnit unit);
void BuildBlendTables(PixelLayout layout);

// The layout the table was installed for, or -1 before InstallBlendFunctions,
// and the unit whose rows it holds.
PixelLayout InstalledBlendLayout();
VectorUnit InstalledBlendUnit();

// Channel tables, entry [d][s] for destination d and source s.
extern uint16_t blendLighten5[32][32];
extern uint16_t blendScreen5[32][32];
extern uint16_t blendDodge5[32][32];
extern uint16_t blendLighten6[64][64];
extern uint16_t blendScreen6[64][64];
extern uint16_t blendDodge6[64][64];

void BlendRowCopy(uint16_t* dst, const uint16_t* src, int32_t byteCount);
void BlendRowKeepDest(uint16_t* dst, const uint16_t* src, int32_t byteCount);
// Dodge works through its channel tables and has no vector build.
void BlendRow565_Dodge(uint16_t* dst, const uint16_t* src, int32_t byteCount);
void BlendRow555_Dodge(uint16_t* dst, const uint16_t* src, int32_t byteCount);
