// Sprite sets: up to 200 numbered 16-bit pictures, raw or run-length, with an
// optional hit mask per picture, loaded from a "Game Sprite File" (.spr, and
// the still pages .tsi and .vsi).
//
// File layout (little-endian): 48-byte magic "Game Sprite File" ending in a 0
// byte, version bytes 0, 2, two unused bytes, int32 count, int32 has-masks,
// then count sprite records (int32 width, height, data size, run-length flag,
// then the data) and, when has-masks is nonzero, count mask records (int32
// width, height, rectangle count, the rectangles as 4 x int32, then width x
// height mask bytes). Pixels are stored 5-6-5; they are converted to 5-5-5 at
// load when the display uses that layout.
//
// Picture data, row tables and mask bytes are tracked allocations.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "graphics/pixel.h"
#include "platform/window.h"

// Result codes of the sprite-set readers.
constexpr int kSpriteReadOk = 0;
constexpr int kSpriteBadHeader = 2;   // short header, wrong magic or version
constexpr int kSpriteBadCount = 3;    // count or mask flag missing, or a count outside 0..200
constexpr int kSpriteBadRecord = 5;   // a sprite or mask could not be read or allocated

// No virtual functions, and zero bytes until something loads: the game keeps
// hundreds of sets in static tables, which then take no room in the program
// file and no memory until a set loads into them.
class Sprite {
 public:
  Sprite() = default;
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;
  ~Sprite();

  // Reads one sprite record, replacing what the sprite held. 1 on success; 0
  // (sprite left empty) on a short read, a failed allocation or a record that
  // does not fit: negative sizes, a data size of 0, a raw picture whose data is
  // not width x height x 2 bytes, a run-length image that does not fit.
  int Read(std::FILE* stream, PixelLayout layout);
  void Free();
  // Converts the pixels in place: to 5-5-5 when toFiveFiveFive, else back to 5-6-5.
  void ConvertPixels(int toFiveFiveFive);
  // Builds the row table of a run-length picture. 1 on success, 0 when the
  // allocation fails or the image does not fit its size.
  int BuildRowTable();

  // Transparent draw, clipped to columns 0 .. clipWidth - 1 and rows 0 ..
  // clipHeight - 1 of the locked surface at destination (row length pitch in
  // bytes). Mirrored (any nonzero mirror), picture column c lands on column
  // x + width - c. Raw pictures are drawn as clipped copies.
  void DrawClipped(void* destination, int32_t x, int32_t y, int32_t clipWidth, int32_t clipHeight,
                   int32_t pitch, int32_t mirror) const;
  // The same walk, every visible span blended through BlendRowTable (mode, level).
  void DrawBlended(void* destination, int32_t x, int32_t y, int32_t clipWidth, int32_t clipHeight,
                   int32_t pitch, int32_t mirror, int32_t mode, int32_t level) const;
  // The full width x height rectangle with the transparent parts black; clipped.
  void DrawOpaque(void* destination, int32_t x, int32_t y, int32_t clipWidth, int32_t clipHeight,
                  int32_t pitch) const;

  int32_t GetWidth() const { return width; }
  int32_t GetHeight() const { return height; }
  bool IsEmpty() const { return data == nullptr; }

  int32_t width = 0;
  int32_t height = 0;
  int32_t dataSize = 0;
  int32_t runLength = 0;
  uint8_t* data = nullptr;             // owned, tracked
  const uint8_t** rowTable = nullptr;  // owned, tracked; run-length pictures only
  // The layout of the pixels held, set when a picture is read or converted.
  // 0 while empty, so that a set is all zero bytes until it loads.
  PixelLayout layout = kLayout555;

 private:
  // The mirror image of a run-length picture, made on its first mirrored draw
  // so that mirrored draws walk forward: one tracked block holding the row
  // table (height pointers) and then the image. Freed with the picture and
  // whenever its pixels change.
  const uint8_t* const* MirrorRows() const;
  void FreeMirror();
  bool HoldsNothing() const;
  mutable void* mirrorBlock = nullptr;
  mutable bool mirrorUnavailable = false;  // the mirror image cannot be made; walk mirrored
};

class HitMask {
 public:
  HitMask() = default;
  HitMask(const HitMask&) = delete;
  HitMask& operator=(const HitMask&) = delete;
  ~HitMask();

  // Reads one mask record. 1 on success, 0 (mask left empty) on a short read,
  // negative sizes or a failed allocation. Only the first rectangle is kept;
  // further ones are read past.
  int Read(std::FILE* stream);
  void Free();

 private:
  bool HoldsNothing() const;

 public:
  uint8_t* maskBytes = nullptr;  // width x height bytes, owned, tracked; nothing reads them
  int32_t width = 0;
  int32_t height = 0;
  int32_t rectCount = 0;         // as read from the file
  plat::Rect hitRect;            // in the sprite's own pixels from its top-left corner
};

class SpriteSet {
 public:
  static constexpr int32_t kMaxSprites = 200;

  SpriteSet() = default;
  SpriteSet(const SpriteSet&) = delete;
  SpriteSet& operator=(const SpriteSet&) = delete;
  ~SpriteSet();

  // Opens path through the file resolver and reads it. 1 on success, 0 on any
  // failure. The set is not emptied first: each sprite read replaces the
  // sprite of the same number.
  int LoadFile(std::string_view path, PixelLayout layout);
  // ReadHeader then ReadBody: 0 or the first error code.
  int ReadFile(std::FILE* stream, PixelLayout layout);
  // 1 when ReadFile gave 0.
  int Read(std::FILE* stream, PixelLayout layout);
  // 0, or 2 for a short header, a wrong magic or version bytes other than 0, 2.
  int ReadHeader(std::FILE* stream);
  // 0; 3 when the count or mask flag is missing or the count is outside
  // 0..200; 5 when a sprite or mask fails. Sprites read before a failure stay
  // loaded and the count stays as read.
  int ReadBody(std::FILE* stream, PixelLayout layout);
  // The embedded version bytes: 0 for 0, 2; 5 for a short read; 2 otherwise.
  static int ReadVersion(std::FILE* stream);
  // Frees every sprite and mask; count and mask flag become 0.
  void Free();

  // Draws nothing for an index outside the set or an empty sprite.
  void Draw(void* destination, int32_t index, int32_t x, int32_t y, int32_t clipWidth, int32_t clipHeight,
            int32_t pitch, int32_t mirror) const;
  void DrawBlend(void* destination, int32_t index, int32_t x, int32_t y, int32_t clipWidth,
                 int32_t clipHeight, int32_t pitch, int32_t mirror, int32_t mode, int32_t level) const;
  void DrawOpaque(void* destination, int32_t index, int32_t x, int32_t y, int32_t clipWidth,
                  int32_t clipHeight, int32_t pitch) const;

  int32_t GetCount() const { return count; }
  // 0 for an index outside the set or an empty sprite.
  int32_t GetSpriteWidth(int32_t index) const;
  int32_t GetSpriteHeight(int32_t index) const;
  // The mask of sprite index; an empty mask (zero rectangle) outside the set.
  const HitMask& GetHitMask(int32_t index) const;
  // The sprite at index, or null outside the set.
  const Sprite* GetSprite(int32_t index) const;

  int32_t count = 0;
  int32_t hasMasks = 0;
  Sprite sprites[kMaxSprites];
  HitMask masks[kMaxSprites];
};
