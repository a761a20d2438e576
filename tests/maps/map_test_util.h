// Helpers of the map tests: layers read from memory, padded destination
// buffers and a reference model of where each view pixel comes from.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "datafiles/map_writer.h"
#include "maps/map_layer.h"

namespace map_test {

class MemoryStream {
 public:
  explicit MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    if (bytes_.empty()) bytes_.push_back(0), empty_ = true;
    file_ = fmemopen(bytes_.data(), empty_ ? 0 : bytes_.size(), "rb");
    if (file_ == nullptr) file_ = std::tmpfile();
  }
  ~MemoryStream() {
    if (file_ != nullptr) std::fclose(file_);
  }
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;
  std::FILE* get() const { return file_; }

 private:
  std::vector<uint8_t> bytes_;
  bool empty_ = false;
  std::FILE* file_ = nullptr;
};

// A destination with padded rows and spare rows below, every pixel a sentinel.
constexpr uint16_t kSentinel = 0xA5C3;
struct View {
  int32_t width;
  int32_t height;
  int32_t rowPixels;
  std::vector<uint16_t> pixels;
  View(int32_t w, int32_t h, int32_t pad = 5)
      : width(w), height(h), rowPixels(w + pad), pixels(static_cast<size_t>(rowPixels) * (h + 2), kSentinel) {}
  uint16_t* Data() { return pixels.data(); }
  int32_t Pitch() const { return rowPixels * 2; }
  uint16_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * rowPixels + x]; }
  // True when the padding and the rows below the view still hold the sentinel.
  bool MarginsUntouched() const {
    for (int32_t y = 0; y < height + 2; ++y) {
      for (int32_t x = 0; x < rowPixels; ++x) {
        if ((x >= width || y >= height) && pixels[static_cast<size_t>(y) * rowPixels + x] != kSentinel) return false;
      }
    }
    return true;
  }
};

// Pixel (x, y) of a pattern picture: never 0 unless holes is set, where
// (x + 2y) % 7 == 0 or x % 11 == 4 are 0 (transparent in a run-length layer).
inline uint16_t PatternPixel(int32_t x, int32_t y, bool holes) {
  if (holes && ((x + 2 * y) % 7 == 0 || x % 11 == 4)) return 0;
  return static_cast<uint16_t>(1 + (x * 31 + y * 977) % 65000);
}

inline MapLayerSpec PatternLayer(int32_t width, int32_t height, bool runLength, bool holes) {
  MapLayerSpec spec;
  spec.width = width;
  spec.height = height;
  spec.runLength = runLength;
  spec.pixels.resize(static_cast<size_t>(width) * height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) spec.pixels[static_cast<size_t>(y) * width + x] = PatternPixel(x, y, holes);
  }
  return spec;
}

inline std::unique_ptr<MapLayer> ReadLayer(const MapLayerSpec& spec, PixelLayout layout = kLayout565,
                                           int* result = nullptr) {
  LeWriter out;
  WriteMapLayer(out, spec);
  MemoryStream stream(out.Bytes());
  auto layer = std::make_unique<MapLayer>();
  const int r = layer->Read(stream.get(), layout);
  if (result != nullptr) *result = r;
  return layer;
}

// Where view pixel (vx, vy) takes its layer pixel from, for a layer scrolled to
// (lx, ly): the piece left of (above) the seam starts at the scroll position,
// the piece right of (below) it at layer column (row) 0. Without wrap the
// whole view is the first piece.
inline int32_t SourceCoord(int32_t v, int32_t scroll, int32_t size, int32_t view, bool wrapped) {
  const int32_t remaining = size - scroll;
  if (!wrapped || remaining >= view || v < remaining) return scroll + v;
  return v - remaining;
}

enum class Mode { Transparent, Filled, Raw };

// The expected pixel of a draw, given what the destination held before.
inline uint16_t Expected(const MapLayerSpec& spec, int32_t lx, int32_t ly, int32_t viewW, int32_t viewH,
                         int32_t vx, int32_t vy, uint16_t before, Mode mode) {
  const bool wrapped = spec.wrapX != 0 || spec.wrapY != 0;
  const int32_t sx = SourceCoord(vx, lx, spec.width, viewW, wrapped);
  const int32_t sy = SourceCoord(vy, ly, spec.height, viewH, wrapped);
  if (sy < 0 || sy >= spec.height || sx < 0) return before;
  if (sx >= spec.width) return mode == Mode::Filled ? 0 : before;
  const uint16_t p = spec.pixels[static_cast<size_t>(sy) * spec.width + sx];
  if (mode == Mode::Transparent && p == 0) return before;
  return p;
}

}  // namespace map_test
