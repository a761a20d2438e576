// Writer of sprite files ("Game Sprite File": .spr, .tsi, .vsi) and of the
// sprite-set body that containers and map image tables embed.
//
// Pictures are given as 5-6-5 pixels, row after row. A run-length picture is
// encoded from its opaque pixels: by default every nonzero pixel, or the
// pixels marked in `opaque` when that is given (so a black pixel inside a run
// can be written). `data`, when not empty, is written as the picture's data
// block exactly as given (with its size), for hand-made or broken records.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "datafiles/le_writer.h"

struct SprPicture {
  int32_t width = 0;
  int32_t height = 0;
  bool runLength = true;
  std::vector<uint16_t> pixels;  // width x height, 5-6-5
  std::vector<uint8_t> opaque;   // optional, width x height, nonzero = covered by a run
  std::vector<uint8_t> data;     // optional: the data block as is
};

struct SprMask {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<std::array<int32_t, 4>> rects;  // left, top, right, bottom
  std::vector<uint8_t> bytes;                 // width x height (padded with 0 or cut)
};

struct SprFile {
  std::vector<SprPicture> pictures;
  bool hasMasks = false;
  std::vector<SprMask> masks;  // one per picture when hasMasks
};

// The run-length image of a picture: u16 row count, per row a u8 run count and
// runs of (u16 skip, u16 length, pixels). Spans longer than a 16-bit byte count
// are split; a row with more than 255 runs has its last runs joined, the gaps
// between them written as black.
std::vector<uint8_t> EncodeRunLength(const SprPicture& picture);

// The body from the count onward (no header, no version bytes).
void WriteSpriteSetBody(LeWriter& out, const SprFile& file);
// The 52-byte header followed by the body.
void WriteSpriteFile(LeWriter& out, const SprFile& file);
std::vector<uint8_t> SpriteFileBytes(const SprFile& file);
// Writes a whole sprite file to a game path. False when it cannot be written.
bool SaveSpriteFile(std::string_view gamePath, const SprFile& file);
