// Shared helpers of the sprite tests: in-memory streams, sentinel surfaces and
// a reference renderer that places pictures pixel by pixel.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "datafiles/spr_writer.h"

namespace sprite_test {

// A read-only stream over a copy of bytes.
class MemoryStream {
 public:
  explicit MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    if (bytes_.empty()) bytes_.reserve(1);
    file_ = fmemopen(bytes_.data(), bytes_.size(), "rb");
  }
  ~MemoryStream() {
    if (file_ != nullptr) std::fclose(file_);
  }
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;
  std::FILE* get() const { return file_; }
  long Position() const { return std::ftell(file_); }

 private:
  std::vector<uint8_t> bytes_;
  std::FILE* file_ = nullptr;
};

constexpr uint16_t kSentinel = 0xA5C3;

// A 16-bit buffer bigger than its clip area, rows padded (pitch is not width x
// 2), every pixel starting as the sentinel value.
struct SentinelSurface {
  int32_t clipWidth;
  int32_t clipHeight;
  int32_t rowPixels;  // pixels per row including padding
  int32_t rows;       // rows including those below the clip area
  std::vector<uint16_t> pixels;

  SentinelSurface(int32_t w, int32_t h, int32_t padPixels = 7, int32_t extraRows = 3)
      : clipWidth(w), clipHeight(h), rowPixels(w + padPixels), rows(h + extraRows),
        pixels(static_cast<size_t>(rowPixels) * rows, kSentinel) {}
  void* Data() { return pixels.data(); }
  int32_t Pitch() const { return rowPixels * 2; }
  uint16_t& At(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * rowPixels + x]; }
  uint16_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * rowPixels + x]; }
  void Fill(uint16_t value) { std::fill(pixels.begin(), pixels.end(), value); }
};

// A picture with a pattern of transparent spans: pixel (c, r) is opaque unless
// (c + 2r) % 5 == 0 or c % 7 == 3; opaque pixels hold a value unique to (c, r)
// and never 0.
inline SprPicture PatternPicture(int32_t width, int32_t height, bool runLength = true) {
  SprPicture p;
  p.width = width;
  p.height = height;
  p.runLength = runLength;
  p.pixels.resize(static_cast<size_t>(width) * height);
  for (int32_t r = 0; r < height; ++r)
    for (int32_t c = 0; c < width; ++c) {
      const bool hole = runLength && (((c + 2 * r) % 5) == 0 || (c % 7) == 3);
      p.pixels[static_cast<size_t>(r) * width + c] = hole ? 0 : static_cast<uint16_t>(0x0100 + r * 97 + c * 3);
    }
  return p;
}

// Places picture p the way the game's draw does: column c at x + c, or at
// x + width - c when mirrored; transparent pixels (0 in a run-length picture)
// left alone; only columns 0 .. clipWidth - 1 and rows 0 .. clipHeight - 1.
inline void ReferenceDraw(SentinelSurface& s, const SprPicture& p, int32_t x, int32_t y, bool mirror) {
  for (int32_t r = 0; r < p.height; ++r)
    for (int32_t c = 0; c < p.width; ++c) {
      const uint16_t v = p.pixels[static_cast<size_t>(r) * p.width + c];
      if (p.runLength && v == 0) continue;
      const int64_t sx = mirror ? int64_t{x} + p.width - c : int64_t{x} + c;
      const int64_t sy = int64_t{y} + r;
      if (sx < 0 || sx >= s.clipWidth || sy < 0 || sy >= s.clipHeight) continue;
      s.At(static_cast<int32_t>(sx), static_cast<int32_t>(sy)) = v;
    }
}

}  // namespace sprite_test
