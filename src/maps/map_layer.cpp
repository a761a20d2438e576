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

constexpr int kRowSpans = MapLayer::kRowSpans;

inline uint32_t Get16(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
}

inline uint8_t* RowAt(uint16_t* destination, int32_t pitch, int32_t row) {
  return reinterpret_cast<uint8_t*>(destination) + static_cast<ptrdiff_t>(row) * pitch;
}

inline void Zero(uint8_t* row, int64_t from, int64_t to) {
  if (to > from) std::memset(row + from * 2, 0, static_cast<size_t>(to - from) * 2);
}

// One row of a run-length image at column x, clipped to columns lo .. hi - 1.
// Filled: every skip and the rest of the row right of the data become 0.
template <bool kFilled>
inline void BlitRow(uint8_t* dst, const uint8_t* p, int64_t x, int64_t lo, int64_t hi) {
  if (hi <= lo) return;
  uint32_t runs = *p++;
  int64_t col = x;
  for (; runs != 0; --runs) {
    const int64_t start = col + (Get16(p) >> 1);
    const int64_t end = start + (Get16(p + 2) >> 1);
    const uint8_t* src = p + 4;
    p = src + (end - start) * 2;
    if constexpr (kFilled) Zero(dst, std::max(col, lo), std::min(start, hi));
    if (start >= hi) return;  // this run and the rest of the row lie right of the area
    col = end;
    if (end <= lo) continue;
    int64_t c0 = start;
    if (c0 < lo) {
      src += (lo - c0) * 2;
      c0 = lo;
    }
    const int64_t c1 = std::min(end, hi);
    std::memcpy(dst + c0 * 2, src, static_cast<size_t>(c1 - c0) * 2);
    if (end >= hi) return;
  }
  if constexpr (kFilled) Zero(dst, std::max(col, lo), hi);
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

// The kRowSpans widest spans of columns a run-length row covers with no
// transparent pixel (runs that follow each other with no skip make one span),
// left to right: first column and the one after the last of each, in out; the
// unused ones (last) 0, 0. Columns from 65535 on are left out: a part of a
// covered span is covered all the same.
void FindWidestSpans(const uint8_t* p, uint16_t* out) {
  int64_t span[2 * kRowSpans] = {};
  int count = 0;
  auto keep = [&](int64_t first, int64_t end) {
    if (end <= first) return;
    int slot = count;
    if (count == kRowSpans) {
      slot = 0;  // the narrowest, if narrower than this one
      for (int i = 1; i < kRowSpans; ++i) {
        if (span[2 * i + 1] - span[2 * i] < span[2 * slot + 1] - span[2 * slot]) slot = i;
      }
      if (span[2 * slot + 1] - span[2 * slot] >= end - first) return;
      for (int i = slot; i + 1 < kRowSpans; ++i) {  // keep them in order
        span[2 * i] = span[2 * i + 2];
        span[2 * i + 1] = span[2 * i + 3];
      }
      slot = kRowSpans - 1;
    } else {
      ++count;
    }
    span[2 * slot] = first;
    span[2 * slot + 1] = end;
  };
  uint32_t runs = *p++;
  int64_t col = 0, start = 0;
  for (; runs != 0; --runs) {
    const uint32_t skip = Get16(p) >> 1;
    const uint32_t len = Get16(p + 2) >> 1;
    if (skip != 0) {
      keep(start, col);
      start = col + skip;
    }
    col += skip + len;
    p += 4 + 2 * len;
  }
  keep(start, col);
  constexpr int64_t kLimit = 0xFFFF;
  for (int i = 0; i < kRowSpans; ++i) {
    const bool fits = span[2 * i] < kLimit;
    out[2 * i] = static_cast<uint16_t>(fits ? span[2 * i] : 0);
    out[2 * i + 1] = static_cast<uint16_t>(fits ? std::min(span[2 * i + 1], kLimit) : 0);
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
  if (rowSpans != nullptr) TrackedFree(rowSpans);
  rowSpans = nullptr;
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
    rowSpans = static_cast<uint16_t*>(TrackedAlloc(sizeof(uint16_t) * 2 * kRowSpans * static_cast<size_t>(height)));
    if (rowSpans == nullptr) return 5;
    for (int32_t row = 0; row < height; ++row) FindWidestSpans(rowTable[row], &rowSpans[2 * kRowSpans * row]);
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

int MapLayer::ViewPieces(int32_t viewWidth, int32_t viewHeight, Piece* pieces) const {
  const int32_t x = -scrollX;
  const int32_t y = -scrollY;
  if (wrapX == 0 && wrapY == 0) {
    pieces[0] = {x, y, viewWidth, viewHeight};
    return 1;
  }
  const int32_t rw = width - scrollX;
  const int32_t bh = height - scrollY;
  if (rw >= viewWidth && bh >= viewHeight) {
    pieces[0] = {x, y, viewWidth, viewHeight};
    return 1;
  }
  if (rw >= viewWidth) {
    pieces[0] = {x, y, viewWidth, bh};
    pieces[1] = {x, bh, viewWidth, viewHeight};
    return 2;
  }
  if (bh >= viewHeight) {
    pieces[0] = {x, y, rw, viewHeight};
    pieces[1] = {rw, y, viewWidth, viewHeight};
    return 2;
  }
  pieces[0] = {x, y, rw, bh};
  pieces[1] = {rw, y, viewWidth, bh};
  pieces[2] = {x, bh, rw, viewHeight};
  pieces[3] = {rw, bh, viewWidth, viewHeight};
  return 4;
}

namespace {
// The span of row r that higher layers cover (empty without any).
inline void HiddenSpan(HiddenColumns hidden, int32_t row, int64_t& lo, int64_t& hi) {
  if (hidden.spans == nullptr) {
    lo = hi = 0;
    return;
  }
  lo = hidden.spans[2 * row];
  hi = hidden.spans[2 * row + 1];
}
}  // namespace

void MapLayer::BlitPiece(uint16_t* destination, int32_t destPitch, const Piece& piece, bool filled,
                         HiddenColumns hidden) const {
  const int32_t x = piece.x, y = piece.y, clipWidth = piece.clipWidth, clipHeight = piece.clipHeight;
  if (clipWidth <= 0 || clipHeight <= 0) return;
  const int32_t first = std::max(y, 0);
  const int32_t end = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(y) + height, clipHeight));
  const bool inside = x >= 0 && static_cast<int64_t>(x) + width <= clipWidth;
  // Columns the piece can write to: a filled row also clears right of its data.
  const int64_t left = std::max(x, 0);
  const int64_t right = filled ? clipWidth : std::min<int64_t>(static_cast<int64_t>(x) + width, clipWidth);
  for (int32_t row = first; row < end; ++row) {
    uint8_t* dst = RowAt(destination, destPitch, row);
    const uint8_t* data = rowTable[row - y];
    int64_t lo = 0, hi = 0;
    HiddenSpan(hidden, row, lo, hi);
    if (lo < hi && lo < right && hi > left) {
      // Only the columns left and right of the covered span.
      if (filled) {
        BlitRow<true>(dst, data, x, 0, std::min<int64_t>(lo, clipWidth));
        BlitRow<true>(dst, data, x, std::max<int64_t>(hi, 0), clipWidth);
      } else {
        BlitRow<false>(dst, data, x, 0, std::min<int64_t>(lo, clipWidth));
        BlitRow<false>(dst, data, x, std::max<int64_t>(hi, 0), clipWidth);
      }
    } else if (filled) {
      BlitRow<true>(dst, data, x, 0, clipWidth);
    } else if (inside) {
      BlitRowInside(dst + static_cast<ptrdiff_t>(x) * 2, data);
    } else {
      BlitRow<false>(dst, data, x, 0, clipWidth);
    }
  }
}

// Pixels the layer does not cover stay as they are.
void MapLayer::CopyPiece(uint16_t* destination, int32_t destPitch, const Piece& piece,
                         HiddenColumns hidden) const {
  // Work in 64 bits: positions come from scroll values and sizes from the view.
  const int64_t x = piece.x, y = piece.y;
  const int64_t left = std::max<int64_t>(x, 0), right = std::min<int64_t>(x + width, piece.clipWidth);
  const int64_t top = std::max<int64_t>(y, 0), bottom = std::min<int64_t>(y + height, piece.clipHeight);
  if (left >= right || top >= bottom) return;
  auto copy = [&](int64_t row, int64_t from, int64_t to) {
    if (to <= from) return;
    std::memcpy(RowAt(destination, destPitch, static_cast<int32_t>(row)) + from * 2,
                pixels + (row - y) * pitch + (from - x) * 2, static_cast<size_t>(to - from) * 2);
  };
  for (int64_t row = top; row < bottom; ++row) {
    int64_t lo = 0, hi = 0;
    HiddenSpan(hidden, static_cast<int32_t>(row), lo, hi);
    if (lo < hi) {
      copy(row, left, std::min(right, lo));
      copy(row, std::max(left, hi), right);
    } else {
      copy(row, left, right);
    }
  }
}

void MapLayer::Draw(uint16_t* destination, int32_t viewWidth, int32_t viewHeight, int32_t destPitch,
                    bool filled, HiddenColumns hidden) const {
  if (destination == nullptr || !HasPixels()) return;
  Piece pieces[4];
  const int count = ViewPieces(viewWidth, viewHeight, pieces);
  for (int i = 0; i < count; ++i) {
    if (IsRunLength()) {
      BlitPiece(destination, destPitch, pieces[i], filled, hidden);
    } else {
      CopyPiece(destination, destPitch, pieces[i], hidden);
    }
  }
}

void MapLayer::DrawTransparent(uint16_t* destination, int32_t viewWidth, int32_t viewHeight,
                               int32_t destPitch, HiddenColumns hidden) const {
  Draw(destination, viewWidth, viewHeight, destPitch, false, hidden);
}

// A raw layer is copied whatever the draw; a run-length one writes its
// transparent spans as 0.
void MapLayer::DrawFilled(uint16_t* destination, int32_t viewWidth, int32_t viewHeight,
                          int32_t destPitch, HiddenColumns hidden) const {
  Draw(destination, viewWidth, viewHeight, destPitch, true, hidden);
}

// An opaque layer draws the same way as a filled one.
void MapLayer::DrawOpaque(uint16_t* destination, int32_t viewWidth, int32_t viewHeight,
                          int32_t destPitch, HiddenColumns hidden) const {
  DrawFilled(destination, viewWidth, viewHeight, destPitch, hidden);
}

// Covering ---------------------------------------------------------------------

const uint16_t* MapLayer::RowSpans(int32_t row) const { return &rowSpans[2 * kRowSpans * row]; }

namespace {
// Joins [lo, hi) to the span at cover where they meet or overlap; otherwise
// keeps the wider.
inline void Widen(int32_t* cover, int64_t lo, int64_t hi) {
  if (lo >= hi) return;
  const int64_t a = cover[0], b = cover[1];
  if (a >= b || (lo <= b && hi >= a)) {
    cover[0] = static_cast<int32_t>(a >= b ? lo : std::min(a, lo));
    cover[1] = static_cast<int32_t>(a >= b ? hi : std::max(b, hi));
  } else if (hi - lo > b - a) {
    cover[0] = static_cast<int32_t>(lo);
    cover[1] = static_cast<int32_t>(hi);
  }
}
}  // namespace

void MapLayer::WidenCover(int32_t viewWidth, int32_t viewHeight, int32_t* cover) const {
  if (cover == nullptr || !HasPixels()) return;
  Piece pieces[4];
  const int count = ViewPieces(viewWidth, viewHeight, pieces);
  for (int i = 0; i < count; ++i) {
    const Piece& p = pieces[i];
    if (p.clipWidth <= 0) continue;
    const int32_t top = std::max(p.y, 0);
    const int32_t bottom = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(p.y) + height, p.clipHeight));
    const int64_t left = std::max(p.x, 0);
    const int64_t right = std::min<int64_t>(static_cast<int64_t>(p.x) + width, p.clipWidth);
    for (int32_t row = top; row < bottom; ++row) {
      if (!IsRunLength()) {  // a raw layer is copied whole
        Widen(&cover[2 * row], left, right);
        continue;
      }
      const uint16_t* spans = RowSpans(row - p.y);
      for (int k = 0; k < kRowSpans && spans[2 * k + 1] != 0; ++k) {
        Widen(&cover[2 * row], std::max<int64_t>(left, static_cast<int64_t>(p.x) + spans[2 * k]),
              std::min<int64_t>(right, static_cast<int64_t>(p.x) + spans[2 * k + 1]));
      }
    }
  }
}
