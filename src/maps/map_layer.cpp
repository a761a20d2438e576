#include "maps/map_layer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/tracked_memory.h"
#include "graphics/graphics_device.h"
#include "maps/map_objects.h"
#include "sprites/run_length.h"
#include "sprites/stream_read.h"

namespace {

inline uint32_t Get16(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
}

inline uint8_t* RowAt(uint16_t* destination, int32_t pitch, int32_t row) {
  return reinterpret_cast<uint8_t*>(destination) + static_cast<ptrdiff_t>(row) * pitch;
}

inline void Zero(uint8_t* row, int64_t from, int64_t to) {
  if (to > from) std::memset(row + from * 2, 0, static_cast<size_t>(to - from) * 2);
}

// One row of a run-length image at column x, clipped to columns 0 .. clipW - 1.
// Filled: every skip and the rest of the row right of the data become 0.
template <bool kFilled>
inline void BlitRow(uint8_t* dst, const uint8_t* p, int64_t x, int64_t clipW) {
  uint32_t runs = *p++;
  int64_t col = x;
  for (; runs != 0; --runs) {
    const int64_t start = col + (Get16(p) >> 1);
    const int64_t end = start + (Get16(p + 2) >> 1);
    const uint8_t* src = p + 4;
    p = src + (end - start) * 2;
    if constexpr (kFilled) Zero(dst, std::max<int64_t>(col, 0), std::min(start, clipW));
    if (start >= clipW) return;  // this run and the rest of the row lie right of the area
    col = end;
    if (end <= 0) continue;
    int64_t c0 = start;
    if (c0 < 0) {
      src -= c0 * 2;
      c0 = 0;
    }
    const int64_t c1 = std::min(end, clipW);
    std::memcpy(dst + c0 * 2, src, static_cast<size_t>(c1 - c0) * 2);
    if (end >= clipW) return;
  }
  if constexpr (kFilled) Zero(dst, std::max<int64_t>(col, 0), clipW);
}

// The row entirely inside the area: no clipping tests per run.
inline void BlitRowInside(uint8_t* dst, const uint8_t* p) {
  uint32_t runs = *p++;
  for (; runs != 0; --runs) {
    const uint32_t skip = Get16(p);
    const uint32_t len = Get16(p + 2);
    dst += skip;
    std::memcpy(dst, p + 4, len);
    dst += len;
    p += 4 + len;
  }
}

}  // namespace

void CopyRect16(uint16_t* destination, int32_t width, int32_t height, int32_t destinationPitch,
                const uint16_t* source, int32_t sourcePitch) {
  if (width <= 0 || height <= 0) return;
  auto* d = reinterpret_cast<uint8_t*>(destination);
  const auto* s = reinterpret_cast<const uint8_t*>(source);
  const size_t bytes = static_cast<size_t>(width) * 2;
  for (int32_t row = 0; row < height; ++row) {
    std::memcpy(d, s, bytes);
    d += destinationPitch;
    s += sourcePitch;
  }
}

MapLayer::MapLayer() = default;

MapLayer::~MapLayer() { Free(); }

void MapLayer::Free() {
  DeleteMapObjects(objects);
  objects = nullptr;
  objectCount = 0;
  if (rowTable != nullptr) TrackedFree(const_cast<uint8_t**>(rowTable));
  rowTable = nullptr;
  if (pixels != nullptr) TrackedFree(pixels);
  pixels = nullptr;
  width = 0;
  height = 0;
  pitch = 0;
  rleSize = 0;
}

int MapLayer::Read(std::FILE* stream, const GraphicsDevice* device) {
  return Read(stream, device != nullptr ? device->Is565() : kLayout565);
}

int MapLayer::Read(std::FILE* stream, PixelLayout displayLayout) {
  Free();
  int32_t w = 0, h = 0, rle = 0;
  if (!sprites_io::ReadI32(stream, w) || !sprites_io::ReadI32(stream, h) ||
      !sprites_io::ReadI32(stream, rle)) {
    return 4;
  }
  if (w == 0) return 0;  // an empty layer: the record ends here
  // Sizes are unsigned in the file; anything this large cannot be a picture.
  if (w < 0 || w > kMaxLayerSide || h < 0 || h > kMaxLayerSide || rle < 0) return 4;

  int32_t fields[7];
  for (int32_t& f : fields) {
    if (!sprites_io::ReadI32(stream, f)) return 4;
  }
  wrapX = fields[0];
  wrapY = fields[1];
  autoX = fields[2];
  autoY = fields[3];
  stepX = fields[4];
  stepY = fields[5];
  const int32_t count = fields[6];
  if (count > 0) {
    if (!sprites_io::CanHold(stream, static_cast<int64_t>(count) * kMapObjectRecordSize)) return 4;
    objects = NewMapObjects(count);
    if (objects == nullptr) return 5;
    objectCount = count;
    if (!ReadMapObjects(stream, objects, count)) {
      Free();
      return 4;
    }
  }
  width = w;
  height = h;
  rleSize = rle;
  const int result = ReadPixels(stream, displayLayout);
  if (result != 0) Free();
  return result;
}

int MapLayer::ReadPixels(std::FILE* stream, PixelLayout displayLayout) {
  pitch = width * 2;
  layout = displayLayout;
  const int64_t size =
      rleSize != 0 ? static_cast<int64_t>(rleSize) : static_cast<int64_t>(pitch) * height;
  if (!sprites_io::CanHold(stream, size)) return 4;
  pixels = static_cast<uint8_t*>(TrackedAlloc(static_cast<size_t>(size)));
  if (pixels == nullptr) return 5;
  if (!sprites_io::ReadBytes(stream, pixels, static_cast<size_t>(size))) {
    TrackedFree(pixels);
    pixels = nullptr;
    return 4;
  }
  if (rleSize != 0) {
    auto** rows = static_cast<const uint8_t**>(TrackedAlloc(sizeof(uint8_t*) * static_cast<size_t>(height)));
    if (rows == nullptr) return 5;
    rowTable = rows;
    if (!rle::IndexRows(pixels, static_cast<size_t>(size), width, height, rows)) return 4;
    if (layout == kLayout555) rle::ConvertRuns565To555(rowTable, height);
  } else if (layout == kLayout555) {
    rle::Convert565To555Bytes(pixels, static_cast<size_t>(width) * static_cast<size_t>(height));
  }
  return 0;
}

// Scrolling ------------------------------------------------------------------

namespace {
inline int32_t ClampToMax(int32_t value, int32_t max) {
  if (value < 0) value = 0;
  if (value > max) value = max;  // a negative maximum wins
  return value;
}

// The position moves by d; past either edge it jumps to the other edge.
inline int32_t Wrapped(int32_t position, int32_t d, int32_t size) {
  const int64_t moved = static_cast<int64_t>(position) + d;
  if (moved < 0) return size - 1;
  if (moved >= size) return 0;
  return static_cast<int32_t>(moved);
}
}  // namespace

void MapLayer::FollowScrollX(int32_t mapX) {
  if (stepX != 0) scrollX = mapX / stepX;
  scrollX = ClampToMax(scrollX, maxX);
}

void MapLayer::FollowScrollY(int32_t mapY) {
  if (stepY != 0) scrollY = mapY / stepY;
  scrollY = ClampToMax(scrollY, maxY);
}

void MapLayer::WrapAddX(int32_t d) { scrollX = Wrapped(scrollX, d, width); }

void MapLayer::WrapAddY(int32_t d) { scrollY = Wrapped(scrollY, d, height); }

// Drawing --------------------------------------------------------------------

void MapLayer::BlitPiece(uint16_t* destination, int32_t destPitch, int32_t x, int32_t y,
                         int32_t clipWidth, int32_t clipHeight, bool filled) const {
  if (clipWidth <= 0 || clipHeight <= 0) return;
  const int32_t first = std::max(y, 0);
  const int32_t end = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(y) + height, clipHeight));
  const bool inside = x >= 0 && static_cast<int64_t>(x) + width <= clipWidth;
  for (int32_t row = first; row < end; ++row) {
    uint8_t* dst = RowAt(destination, destPitch, row);
    const uint8_t* data = rowTable[row - y];
    if (filled) {
      BlitRow<true>(dst, data, x, clipWidth);
    } else if (inside) {
      BlitRowInside(dst + static_cast<ptrdiff_t>(x) * 2, data);
    } else {
      BlitRow<false>(dst, data, x, clipWidth);
    }
  }
}

void MapLayer::DrawRunLength(uint16_t* destination, int32_t viewWidth, int32_t viewHeight,
                             int32_t destPitch, bool filled) const {
  const int32_t x = -scrollX;
  const int32_t y = -scrollY;
  if (wrapX == 0 && wrapY == 0) {
    BlitPiece(destination, destPitch, x, y, viewWidth, viewHeight, filled);
    return;
  }
  const int32_t rw = width - scrollX;
  const int32_t bh = height - scrollY;
  if (rw >= viewWidth && bh >= viewHeight) {
    BlitPiece(destination, destPitch, x, y, viewWidth, viewHeight, filled);
  } else if (rw >= viewWidth) {
    BlitPiece(destination, destPitch, x, y, viewWidth, bh, filled);
    BlitPiece(destination, destPitch, x, bh, viewWidth, viewHeight, filled);
  } else if (bh >= viewHeight) {
    BlitPiece(destination, destPitch, x, y, rw, viewHeight, filled);
    BlitPiece(destination, destPitch, rw, y, viewWidth, viewHeight, filled);
  } else {
    BlitPiece(destination, destPitch, x, y, rw, bh, filled);
    BlitPiece(destination, destPitch, rw, y, viewWidth, bh, filled);
    BlitPiece(destination, destPitch, x, bh, rw, viewHeight, filled);
    BlitPiece(destination, destPitch, rw, bh, viewWidth, viewHeight, filled);
  }
}

void MapLayer::CopyPiece(uint16_t* destination, int32_t destPitch, int32_t viewWidth,
                         int32_t viewHeight, int32_t destX, int32_t destY, int32_t copyWidth,
                         int32_t copyHeight, int32_t srcX, int32_t srcY) const {
  // Work in 64 bits: positions come from scroll values and sizes from the view.
  int64_t dx = destX, dy = destY, w = copyWidth, h = copyHeight, sx = srcX, sy = srcY;
  // Clip to the layer: pixels the layer does not cover stay as they are.
  if (sx < 0) { dx -= sx; w += sx; sx = 0; }
  if (sy < 0) { dy -= sy; h += sy; sy = 0; }
  w = std::min<int64_t>(w, width - sx);
  h = std::min<int64_t>(h, height - sy);
  // Clip to the view.
  if (dx < 0) { sx -= dx; w += dx; dx = 0; }
  if (dy < 0) { sy -= dy; h += dy; dy = 0; }
  w = std::min<int64_t>(w, viewWidth - dx);
  h = std::min<int64_t>(h, viewHeight - dy);
  if (w <= 0 || h <= 0) return;
  const auto* src = reinterpret_cast<const uint16_t*>(pixels + sy * pitch + sx * 2);
  auto* dst = reinterpret_cast<uint16_t*>(RowAt(destination, destPitch, static_cast<int32_t>(dy)) + dx * 2);
  CopyRect16(dst, static_cast<int32_t>(w), static_cast<int32_t>(h), destPitch, src, pitch);
}

void MapLayer::DrawRaw(uint16_t* destination, int32_t viewWidth, int32_t viewHeight,
                       int32_t destPitch) const {
  const int32_t sx = scrollX;
  const int32_t sy = scrollY;
  auto copy = [&](int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t fromX, int32_t fromY) {
    CopyPiece(destination, destPitch, viewWidth, viewHeight, dx, dy, w, h, fromX, fromY);
  };
  if (wrapX == 0 && wrapY == 0) {
    copy(0, 0, viewWidth, viewHeight, sx, sy);
    return;
  }
  const int32_t rw = width - sx;
  const int32_t bh = height - sy;
  if (rw >= viewWidth && bh >= viewHeight) {
    copy(0, 0, viewWidth, viewHeight, sx, sy);
  } else if (rw >= viewWidth) {
    copy(0, 0, viewWidth, bh, sx, sy);
    copy(0, bh, viewWidth, viewHeight - bh, sx, 0);
  } else if (bh >= viewHeight) {
    copy(0, 0, rw, viewHeight, sx, sy);
    copy(rw, 0, viewWidth - rw, viewHeight, 0, sy);
  } else {
    copy(0, 0, rw, bh, sx, sy);
    copy(rw, 0, viewWidth - rw, bh, 0, sy);
    copy(0, bh, rw, viewHeight - bh, sx, 0);
    copy(rw, bh, viewWidth - rw, viewHeight - bh, 0, 0);
  }
}

void MapLayer::DrawTransparent(uint16_t* destination, int32_t viewWidth, int32_t viewHeight,
                               int32_t destPitch) const {
  if (destination == nullptr || !HasPixels()) return;
  if (IsRunLength()) {
    DrawRunLength(destination, viewWidth, viewHeight, destPitch, false);
  } else {
    DrawRaw(destination, viewWidth, viewHeight, destPitch);
  }
}

void MapLayer::DrawFilled(uint16_t* destination, int32_t viewWidth, int32_t viewHeight,
                          int32_t destPitch) const {
  if (destination == nullptr || !HasPixels()) return;
  if (IsRunLength()) {
    DrawRunLength(destination, viewWidth, viewHeight, destPitch, true);
  } else {
    DrawRaw(destination, viewWidth, viewHeight, destPitch);
  }
}

// An opaque layer draws the same way as a filled one.
void MapLayer::DrawOpaque(uint16_t* destination, int32_t viewWidth, int32_t viewHeight,
                          int32_t destPitch) const {
  DrawFilled(destination, viewWidth, viewHeight, destPitch);
}
