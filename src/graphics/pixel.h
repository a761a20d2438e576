// 16-bit pixel layouts, colour packing, layout and true-colour conversions, a
// small run-length decoder and solid-colour fills.
//
// Two layouts exist: 5-6-5 (PixelLayout 1: red 15-11, green 10-5, blue 4-0)
// and 5-5-5 (PixelLayout 0: bit 15 zero, red 14-10, green 9-5, blue 4-0).
// Pixel value 0 is the transparent colour key of every surface.
#pragma once
#include <cstddef>
#include <climits>
#include <cstdint>

// 1 = 5-6-5, 0 = 5-5-5.
using PixelLayout = int32_t;
constexpr PixelLayout kLayout555 = 0;
constexpr PixelLayout kLayout565 = 1;

// Packing of 8-bit components (truncated, never rounded). No colour-key rule:
// a near-black colour can pack to 0.
uint16_t PackColor(int32_t r, int32_t g, int32_t b, PixelLayout layout);
uint16_t PackRGB565(int32_t r, int32_t g, int32_t b);
uint16_t PackRGB555(int32_t r, int32_t g, int32_t b);

// A colour packer of the layout, chosen once.
using ColorPacker = uint16_t (*)(int32_t r, int32_t g, int32_t b);
void SelectColorPacker(ColorPacker& packer, PixelLayout layout);

// In-place layout conversion of count pixels (a pixel count, not bytes).
void Convert555To565(uint16_t* pixels, int32_t count);
void Convert565To555(uint16_t* pixels, int32_t count);

// True colour to 16 bits. Black stays 0; any other colour that would pack to
// 0 becomes 1 so that it stays opaque. Palette entries and 24/32-bit pixels are
// stored blue, green, red(, reserved).
void ConvertPaletted8To16(uint16_t* dst, const uint8_t* src, const uint8_t* palette, int32_t count,
                          PixelLayout layout);
void ConvertRgb24To16(uint16_t* dst, const uint8_t* src, int32_t count, PixelLayout layout);
void ConvertRgb32To16(uint16_t* dst, const uint8_t* src, int32_t count, PixelLayout layout);
// 16 bits to 3 bytes blue, green, red; the low bits of each byte stay 0.
void ConvertRgb16To24(uint8_t* dst, const uint16_t* src, int32_t count, PixelLayout layout);

// Run-length decoding: a byte of 0xC0 or more is a run of (byte & 0x3F) copies
// of the next byte; any other byte is itself. Reads exactly srcLength bytes and
// writes at most dstCapacity bytes. Returns the count of bytes written.
size_t DecodeRle(const uint8_t* src, uint8_t* dst, size_t srcLength, size_t dstCapacity);

// Solid fills into a 16-bit buffer; pixels points at pixel (0, 0) of row 0;
// every coordinate is inclusive. An empty span (x2 = x1 - 1, right = left - 1)
// writes nothing, nor does a span reversed further than that. The fills never
// write outside the buffer: columns are kept inside the row (0 .. rowPixels - 1,
// or pitchBytes / 2 - 1), rows below 0 are skipped and, when the buffer's row
// count is given, so are rows from bufferRows on.
void HLine16(uint16_t* pixels, int32_t x1, int32_t x2, int32_t y, uint16_t colour,
             int32_t rowPixels, int32_t bufferRows = INT32_MAX);
void VLine16(uint16_t* pixels, int32_t x, int32_t y1, int32_t y2, uint16_t colour,
             int32_t rowPixels, int32_t bufferRows = INT32_MAX);
void RectOutline16(uint16_t* pixels, int32_t left, int32_t top, int32_t right, int32_t bottom,
                   uint16_t colour, int32_t rowPixels, int32_t bufferRows = INT32_MAX);
// Row step in bytes.
void FillRect16(uint16_t* pixels, int32_t left, int32_t top, int32_t right, int32_t bottom,
                uint16_t colour, int32_t pitchBytes, int32_t bufferRows = INT32_MAX);

// A line between two points; each pixel is tested against width x height.
void Line16(uint16_t* pixels, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour,
            int32_t width, int32_t height, int32_t rowPixels);

// Copies count 16-bit words.
void CopyWords(uint16_t* dst, const uint16_t* src, int32_t count);
