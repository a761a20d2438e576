/*
 * Converts between the two 16-bit layouts and from true colour, decodes a byte run-length format
 * and draws solid spans, rectangles and lines into 16-bit buffers. The true-colour conversions
 * share one packer that keeps non-black colours off the transparent value 0. Every fill clamps its
 * span to the buffer before a shared writer stores the pixels.
 */
#include "graphics/pixel.h"

#include <cstdlib>
#include <cstring>

uint16_t PackRGB565(int32_t r, int32_t g, int32_t b) {
  // Example: (255, 128, 0) gives 0xF800 | 0x400 | 0 = 0xFC00.
  return static_cast<uint16_t>(((r & 0xFF) >> 3) << 11 | ((g & 0xFF) >> 2) << 5 | ((b & 0xFF) >> 3));
}

uint16_t PackRGB555(int32_t r, int32_t g, int32_t b) {
  return static_cast<uint16_t>(((r & 0xFF) >> 3) << 10 | ((g & 0xFF) >> 3) << 5 | ((b & 0xFF) >> 3));
}

uint16_t PackColor(int32_t r, int32_t g, int32_t b, PixelLayout layout) {
  return layout == kLayout565 ? PackRGB565(r, g, b) : PackRGB555(r, g, b);
}

void SelectColorPacker(ColorPacker& packer, PixelLayout layout) {
  packer = layout == kLayout565 ? PackRGB565 : PackRGB555;
}

void Convert555To565(uint16_t* pixels, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t p = pixels[i];
    // Red and green move up one bit together, and green's new low bit is 0: 555 white 0x7FFF
    // becomes 0xFFDF, green 62 of 63.
    pixels[i] = static_cast<uint16_t>(((p & 0x7FE0) << 1) | (p & 0x1F));
  }
}

void Convert565To555(uint16_t* pixels, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t p = pixels[i];
    // Shifting red and green down drops green's low bit: 0xFFFF becomes 0x7FFF.
    pixels[i] = static_cast<uint16_t>(((p & 0xFFC0) >> 1) | (p & 0x1F));
  }
}

namespace {

inline uint16_t TrueColorTo16(uint32_t r, uint32_t g, uint32_t b, PixelLayout layout) {
  if ((r | g | b) == 0) return 0;
  const uint32_t v = layout == kLayout565 ? ((r >> 3) << 11) + ((g >> 2) << 5) + (b >> 3)
                                          : ((r >> 3) << 10) + ((g >> 3) << 5) + (b >> 3);
  // Example: r 4, g 2, b 6 packs to 0 in both layouts and is returned as 1, the lowest blue step.
  return v == 0 ? 1 : static_cast<uint16_t>(v);
}

}  // namespace

void ConvertPaletted8To16(uint16_t* dst, const uint8_t* src, const uint8_t* palette, int32_t count,
                          PixelLayout layout) {
  for (int32_t i = 0; i < count; ++i) {
    // Four bytes per entry, indexed by the source byte, so any input reaches up to entry 255.
    const uint8_t* entry = palette + static_cast<size_t>(src[i]) * 4;
    dst[i] = TrueColorTo16(entry[2], entry[1], entry[0], layout);
  }
}

void ConvertRgb24To16(uint16_t* dst, const uint8_t* src, int32_t count, PixelLayout layout) {
  for (int32_t i = 0; i < count; ++i, src += 3) dst[i] = TrueColorTo16(src[2], src[1], src[0], layout);
}

void ConvertRgb32To16(uint16_t* dst, const uint8_t* src, int32_t count, PixelLayout layout) {
  for (int32_t i = 0; i < count; ++i, src += 4) dst[i] = TrueColorTo16(src[2], src[1], src[0], layout);
}

void ConvertRgb16To24(uint8_t* dst, const uint16_t* src, int32_t count, PixelLayout layout) {
  for (int32_t i = 0; i < count; ++i, dst += 3) {
    const uint32_t p = src[i];
    dst[0] = static_cast<uint8_t>((p & 0x1F) << 3);
    if (layout == kLayout565) {
      // Each channel is left-aligned in its byte: 565 green 63 becomes 252, and red 31 becomes
      // 248.
      dst[1] = static_cast<uint8_t>((p & 0x7E0) >> 3);
      dst[2] = static_cast<uint8_t>((p & 0xF800) >> 8);
    } else {
      dst[1] = static_cast<uint8_t>((p & 0x3E0) >> 2);
      dst[2] = static_cast<uint8_t>((p & 0x7C00) >> 7);
    }
  }
}

size_t DecodeRle(const uint8_t* src, uint8_t* dst, size_t srcLength, size_t dstCapacity) {
  size_t in = 0, out = 0;
  while (in < srcLength) {
    const uint8_t code = src[in++];
    if (code >= 0xC0) {
      if (in >= srcLength) break;  // a run code with no value: the input ends here
      const uint8_t value = src[in++];
      // A run is 0 to 63 long, and 0xC0 writes nothing; a data byte of 0xC0 or above can only come
      // from a run, such as 0xC1 followed by it.
      size_t run = code & 0x3F;
      // Clipped to the space left; reading carries on to the end of src, so later literals and
      // runs are dropped as well.
      if (run > dstCapacity - out) run = dstCapacity - out;
      std::memset(dst + out, value, run);
      out += run;
    } else if (out < dstCapacity) {
      dst[out++] = code;
    }
  }
  return out;
}

namespace {

// Fills count pixels (count > 0): a single leading pixel when the count is
// odd, then the rest in pairs. Every store is a 16-bit store.
inline void FillSpan(uint16_t* p, int32_t count, uint16_t colour) {
  if (count & 1) {
    *p++ = colour;
    --count;
  }
  for (int32_t i = 0; i < count; i += 2) {
    p[i] = colour;
    p[i + 1] = colour;
  }
}

}  // namespace

namespace {

// Clips a span to the row and a row range to the buffer; false when empty.
inline bool ClipSpan(int32_t& x1, int32_t& x2, int32_t rowPixels) {
  // Only clamps: a span wholly off the row ends up reversed and is rejected, e.g. x1 700 on a
  // 640-pixel row becomes 700..639.
  if (x1 < 0) x1 = 0;
  if (x2 > rowPixels - 1) x2 = rowPixels - 1;
  return x1 <= x2;
}

inline bool ClipRows(int32_t& y1, int32_t& y2, int32_t bufferRows) {
  if (y1 < 0) y1 = 0;
  if (y2 > bufferRows - 1) y2 = bufferRows - 1;
  return y1 <= y2;
}

}  // namespace

void HLine16(uint16_t* pixels, int32_t x1, int32_t x2, int32_t y, uint16_t colour,
             int32_t rowPixels, int32_t bufferRows) {
  if (y < 0 || y >= bufferRows || !ClipSpan(x1, x2, rowPixels)) return;
  FillSpan(pixels + static_cast<ptrdiff_t>(y) * rowPixels + x1, x2 - x1 + 1, colour);
}

void VLine16(uint16_t* pixels, int32_t x, int32_t y1, int32_t y2, uint16_t colour,
             int32_t rowPixels, int32_t bufferRows) {
  if (x < 0 || x >= rowPixels || !ClipRows(y1, y2, bufferRows)) return;
  for (int32_t y = y1; y <= y2; ++y) pixels[static_cast<ptrdiff_t>(y) * rowPixels + x] = colour;
}

void RectOutline16(uint16_t* pixels, int32_t left, int32_t top, int32_t right, int32_t bottom,
                   uint16_t colour, int32_t rowPixels, int32_t bufferRows) {
  // Inclusive edges: the vertical sides cover the corners again, so each corner is written twice;
  // a side off the buffer is skipped on its own while the others still draw.
  HLine16(pixels, left, right, top, colour, rowPixels, bufferRows);
  HLine16(pixels, left, right, bottom, colour, rowPixels, bufferRows);
  VLine16(pixels, left, top, bottom, colour, rowPixels, bufferRows);
  VLine16(pixels, right, top, bottom, colour, rowPixels, bufferRows);
}

void FillRect16(uint16_t* pixels, int32_t left, int32_t top, int32_t right, int32_t bottom,
                uint16_t colour, int32_t pitchBytes, int32_t bufferRows) {
  // Rows step by pitchBytes; columns are clamped to pitchBytes / 2, the pixel count of one pitch.
  if (!ClipSpan(left, right, pitchBytes / 2) || !ClipRows(top, bottom, bufferRows)) return;
  auto* row = reinterpret_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(top) * pitchBytes;
  for (int32_t y = top; y <= bottom; ++y, row += pitchBytes) {
    FillSpan(reinterpret_cast<uint16_t*>(row) + left, right - left + 1, colour);
  }
}

void Line16(uint16_t* pixels, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour,
            int32_t width, int32_t height, int32_t rowPixels) {
  auto plot = [&](int32_t x, int32_t y) {
    // Clipped pixel by pixel against width and height, not rowPixels.
    if (x >= 0 && y >= 0 && x < width && y < height) {
      pixels[static_cast<ptrdiff_t>(y) * rowPixels + x] = colour;
    }
  };
  // Walks from both ends at once: each step plots a point and its mirror.
  const int32_t dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int32_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  const int32_t steps = dx > dy ? dx : dy;
  int32_t ax = x1, ay = y1, bx = x2, by = y2;
  int32_t err = 0;
  // Runs to steps / 2 inclusive, so the middle of an even run is plotted from both ends: (0,0) to
  // (4,2) plots (0,0) and (4,2), then (1,1) and (3,1), then (2,1) twice.
  for (int32_t i = 0; i <= steps / 2; ++i) {
    plot(ax, ay);
    plot(bx, by);
    if (dx > dy) {
      ax += sx;
      bx -= sx;
      err += dy;
      if (2 * err >= dx) {
        ay += sy;
        by -= sy;
        err -= dx;
      }
    } else {
      ay += sy;
      by -= sy;
      err += dx;
      if (2 * err >= dy) {
        ax += sx;
        bx -= sx;
        err -= dy;
      }
    }
  }
}

void CopyWords(uint16_t* dst, const uint16_t* src, int32_t count) {
  // memmove, so overlapping ranges copy as if through a buffer; a count of 0 or less does nothing.
  if (count > 0) std::memmove(dst, src, static_cast<size_t>(count) * 2);
}
