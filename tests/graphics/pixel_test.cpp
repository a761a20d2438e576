/*
 * Checks the 16-bit pixel helpers against exact values: packing 8-bit components into 5-6-5 or
 * 5-5-5 words, converting between the two layouts and to and from 24-bit colour, decoding a
 * run-length byte stream, and drawing lines, outlines and filled rectangles. The conversions are
 * checked over every 16-bit (or 15-bit) value rather than a sample. Drawing tests start from a
 * buffer full of a sentinel, so any stray write shows up as a wrong count or a changed guard
 * pixel. Each test builds its own buffers and shares no state with the others.
 */
#include "graphics/pixel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

TEST(PixelPacking, ComponentsAreTruncatedIntoEitherLayout) {
  // PackColor keeps the top bits of each component: 255 >> 3 = 31 for red and blue and 255 >> 2 =
  // 63 for green in 5-6-5, giving 0xFFFF; 5-5-5 leaves bit 15 clear, giving 0x7FFF.
  EXPECT_EQ(PackColor(255, 255, 255, kLayout565), 0xFFFF);
  EXPECT_EQ(PackColor(255, 255, 255, kLayout555), 0x7FFF);
  EXPECT_EQ(PackColor(1, 1, 1, kLayout565), 0);
  EXPECT_EQ(PackColor(1, 1, 1, kLayout555), 0);
  // 94 >> 2 = 23 fills the 6-bit green field, while 94 >> 3 = 11 fills the 5-bit one.
  EXPECT_EQ(PackColor(255, 94, 0, kLayout565), (31 << 11) | (23 << 5));
  EXPECT_EQ(PackColor(255, 94, 0, kLayout555), (31 << 10) | (11 << 5));
  EXPECT_EQ(PackColor(0, 4, 0, kLayout565), 1 << 5);  // green keeps 6 bits in 5-6-5
  EXPECT_EQ(PackColor(0, 4, 0, kLayout555), 0);

  // SelectColorPacker stores a layout-specific function in the pointer it is given; the chosen
  // packer then takes only the three components.
  ColorPacker packer = nullptr;
  SelectColorPacker(packer, kLayout555);
  EXPECT_EQ(packer(255, 255, 255), 0x7FFF);
  SelectColorPacker(packer, kLayout565);
  EXPECT_EQ(packer(255, 255, 255), 0xFFFF);
}

TEST(PixelConversion, LayoutConversionOverEveryValue) {
  std::vector<uint16_t> all(65536);
  for (uint32_t i = 0; i < 65536; ++i) all[i] = static_cast<uint16_t>(i);

  std::vector<uint16_t> to555 = all;
  Convert565To555(to555.data(), 65536);
  std::vector<uint16_t> to565 = all;
  Convert555To565(to565.data(), 65536);
  for (uint32_t p = 0; p < 65536; ++p) {
    // 5-6-5 to 5-5-5 moves red down one bit, drops green's lowest bit and leaves blue alone.
    const uint32_t r5 = p >> 11, g6 = (p >> 5) & 0x3F, b5 = p & 0x1F;
    ASSERT_EQ(to555[p], (r5 << 10) | ((g6 >> 1) << 5) | b5) << p;
    // Red is masked to 5 bits, so bit 15 of an input is ignored, and the widened green always gets
    // a zero low bit.
    const uint32_t r = (p >> 10) & 0x1F, g5 = (p >> 5) & 0x1F;
    ASSERT_EQ(to565[p], (r << 11) | (g5 << 6) | b5) << p;
  }

  // 5-5-5 -> 5-6-5 -> 5-5-5 is the identity on every 5-5-5 value.
  std::vector<uint16_t> roundTrip(all.begin(), all.begin() + 32768);
  // The round trip holds because 5-5-5 to 5-6-5 adds a zero low green bit, which 5-6-5 to 5-5-5
  // then drops.
  Convert555To565(roundTrip.data(), 32768);
  Convert565To555(roundTrip.data(), 32768);
  for (uint32_t p = 0; p < 32768; ++p) ASSERT_EQ(roundTrip[p], p);

  uint16_t edge[2] = {0x0020, 0x07E0};
  // Both elements go through this call: 0x07E0, full 6-bit green, becomes 0x03E0, and converting
  // it back gives 0x07C0 with the low green bit lost.
  Convert565To555(edge, 2);
  EXPECT_EQ(edge[0], 0);  // green's lowest bit alone: the pixel becomes transparent
  Convert555To565(edge + 1, 1);
  EXPECT_EQ(edge[1], 0x07C0);
}

TEST(PixelConversion, SixteenBitsToTrueColourAndBackOverEveryValue) {
  for (PixelLayout layout : {kLayout565, kLayout555}) {
    // Only 32768 values for 5-5-5, since bit 15 is not carried through 24-bit colour.
    const uint32_t count = layout == kLayout565 ? 65536 : 32768;
    std::vector<uint16_t> all(count);
    for (uint32_t i = 0; i < count; ++i) all[i] = static_cast<uint16_t>(i);
    std::vector<uint8_t> rgb(count * 3);
    ConvertRgb16To24(rgb.data(), all.data(), static_cast<int32_t>(count), layout);
    std::vector<uint16_t> back(count);
    ConvertRgb24To16(back.data(), rgb.data(), static_cast<int32_t>(count), layout);
    for (uint32_t p = 0; p < count; ++p) {
      ASSERT_EQ(back[p], p) << "layout " << layout << " pixel " << p;
      // Components are shifted up into the high bits of each byte, which is why 16 to 24 to 16
      // loses nothing.
      ASSERT_EQ(rgb[p * 3] & 7, 0);  // low bits are never filled in
    }
  }
  const uint16_t white = 0xFFFF;
  uint8_t bgr[3];
  ConvertRgb16To24(bgr, &white, 1, kLayout565);
  // 31 << 3 = 248 and 63 << 2 = 252; the low bits stay zero.
  EXPECT_EQ((std::array<int, 3>{bgr[0], bgr[1], bgr[2]}), (std::array<int, 3>{248, 252, 248}));
  const uint16_t white555 = 0x7FFF;
  ConvertRgb16To24(bgr, &white555, 1, kLayout555);
  EXPECT_EQ((std::array<int, 3>{bgr[0], bgr[1], bgr[2]}), (std::array<int, 3>{248, 248, 248}));
}

// Zero is kept for exact black: a non-black colour that truncates to 0 (1,1,1 or 7,3,7 in 5-6-5,
// or green 7 in 5-5-5) comes out as 1 instead. The 24-bit, 32-bit and paletted converters must all
// agree on this.
TEST(PixelConversion, TrueColourKeepsZeroForBlackOnly) {
  struct Case {
    uint8_t b, g, r;
    PixelLayout layout;
    uint16_t expected;
  };
  const Case cases[] = {
      {0, 0, 0, kLayout565, 0},       {1, 1, 1, kLayout565, 1},      {7, 3, 7, kLayout565, 1},
      {0, 0, 8, kLayout565, 0x0800},  {0, 0, 8, kLayout555, 0x0400}, {0, 7, 0, kLayout555, 1},
      {255, 255, 255, kLayout565, 0xFFFF}, {255, 255, 255, kLayout555, 0x7FFF},
  };
  for (const Case& c : cases) {
    const uint8_t px24[3] = {c.b, c.g, c.r};
    // The fourth byte of a 32-bit pixel is ignored by the conversion.
    const uint8_t px32[4] = {c.b, c.g, c.r, 0xAA};
    // Palette entries are four bytes each in blue, green, red order, so entry 1 starts at byte 4.
    const uint8_t palette[8] = {0, 0, 0, 0, c.b, c.g, c.r, 0};
    const uint8_t index = 1;
    // 0xDEAD in every slot shows that each converter wrote its own output.
    uint16_t out[3] = {0xDEAD, 0xDEAD, 0xDEAD};
    ConvertRgb24To16(&out[0], px24, 1, c.layout);
    ConvertRgb32To16(&out[1], px32, 1, c.layout);
    ConvertPaletted8To16(&out[2], &index, palette, 1, c.layout);
    for (uint16_t v : out) EXPECT_EQ(v, c.expected) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

// A byte with both top bits set is a run: its low 6 bits are the count and the next byte is the
// value, so 0xFF gives 63 copies. Any other byte is copied as a literal, and the return value is
// the number of bytes written.
TEST(PixelRle, RunsLiteralsAndBounds) {
  struct Case {
    std::vector<uint8_t> in;
    std::vector<uint8_t> out;
  };
  const Case cases[] = {
      {{0xC3, 0x41, 0x05}, {0x41, 0x41, 0x41, 0x05}},
      {{0xC0, 0x41, 0x07}, {0x07}},        // a run of length 0 writes nothing
      {{0xC1, 0xC5}, {0xC5}},              // a high literal is a run of one
      {{0x01, 0x02, 0xC2}, {0x01, 0x02}},  // a run code as the last byte ends the input
      {{0xFF, 0x09}, std::vector<uint8_t>(63, 0x09)},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out(80, 0xEE);
    const size_t n = DecodeRle(c.in.data(), out.data(), c.in.size(), out.size());
    ASSERT_EQ(n, c.out.size());
    EXPECT_TRUE(std::equal(c.out.begin(), c.out.end(), out.begin()));
    // The byte just past the reported length must still hold the fill, so nothing was written
    // beyond it.
    EXPECT_EQ(out[n], 0xEE);
  }
  // Output that would pass the destination stops at its end.
  const uint8_t in[] = {0xFF, 0x33, 0x01};
  std::vector<uint8_t> out(12, 0xEE);
  // The run of 63 is cut at the capacity of 10 and the literal after it is never written.
  EXPECT_EQ(DecodeRle(in, out.data(), sizeof in, 10), 10u);
  EXPECT_EQ(out[9], 0x33);
  EXPECT_EQ(out[10], 0xEE);
}

// A buffer with a sentinel border: the shape is drawn at an offset and every
// pixel that was not asked for must keep the sentinel.
struct Canvas {
  static constexpr int kW = 16, kH = 8;
  static constexpr uint16_t kSentinel = 0xA5A5;
  // Row-major, kW pixels per row, 128 pixels in all.
  std::vector<uint16_t> px = std::vector<uint16_t>(kW * kH, kSentinel);
  int Count(uint16_t colour) const { return static_cast<int>(std::count(px.begin(), px.end(), colour)); }
  uint16_t At(int x, int y) const { return px[y * kW + x]; }
};

TEST(PixelFills, WriteExactlyTheirPixels) {
  {
    Canvas c;
    HLine16(c.px.data(), 3, 3, 2, 7, Canvas::kW);
    EXPECT_EQ(c.Count(7), 1);
    EXPECT_EQ(c.At(3, 2), 7);
  }
  for (int x1 = 0; x1 < 4; ++x1) {
    // Starting x2 at x1 - 1 includes the empty line, which must draw zero pixels; both ends are
    // inclusive.
    for (int x2 = x1 - 1; x2 < 12; ++x2) {
      Canvas c;
      HLine16(c.px.data(), x1, x2, 5, 9, Canvas::kW);
      ASSERT_EQ(c.Count(9), x2 - x1 + 1) << x1 << ".." << x2;
      for (int x = x1; x <= x2; ++x) ASSERT_EQ(c.At(x, 5), 9);
    }
  }
  {
    Canvas c;
    VLine16(c.px.data(), 15, 0, 7, 3, Canvas::kW);
    EXPECT_EQ(c.Count(3), 8);
    for (int y = 0; y < 8; ++y) EXPECT_EQ(c.At(15, y), 3);
  }
  {
    Canvas c;
    // A one-pixel rectangle draws its single pixel once rather than four overlapping edges.
    RectOutline16(c.px.data(), 4, 4, 4, 4, 5, Canvas::kW);
    EXPECT_EQ(c.Count(5), 1);
    EXPECT_EQ(c.At(4, 4), 5);
  }
  {
    Canvas c;
    RectOutline16(c.px.data(), 1, 1, 6, 4, 5, Canvas::kW);
    // Columns 1..6 and rows 1..4: top and bottom rows of 6 each, plus two side pixels on each of
    // the two inner rows, 16 in all.
    EXPECT_EQ(c.Count(5), 2 * 6 + 2 * 2);
    EXPECT_EQ(c.At(2, 2), Canvas::kSentinel);
  }
  {
    Canvas c;
    // FillRect16 takes its pitch in bytes (kW * 2), while the line and outline routines take it in
    // pixels; corners are inclusive.
    FillRect16(c.px.data(), 5, 1, 4, 6, 8, Canvas::kW * 2);  // right = left - 1: nothing
    EXPECT_EQ(c.Count(8), 0);
    // Columns 1..5 on rows 2..3 make 5 x 2 = 10 pixels, and the odd width leaves a single pixel at
    // the end of each row.
    FillRect16(c.px.data(), 1, 2, 5, 3, 8, Canvas::kW * 2);  // odd width
    EXPECT_EQ(c.Count(8), 10);
    EXPECT_EQ(c.At(0, 2), Canvas::kSentinel);
    EXPECT_EQ(c.At(6, 3), Canvas::kSentinel);
    FillRect16(c.px.data(), 0, 0, 15, 7, 1, Canvas::kW * 2);
    EXPECT_EQ(c.Count(1), Canvas::kW * Canvas::kH);
  }
}

TEST(PixelFills, FillRectHonoursAPitchWiderThanTheRowAndAnOddStart) {
  // 5 pixels of row plus 3 of padding; the rectangle starts on an odd pixel
  // so no store can be a misaligned pair.
  std::vector<uint16_t> buffer(8 * 4 + 1, 0xA5A5);
  uint16_t* pixels = buffer.data() + 1;
  // Pitch 16 bytes is 8 pixels per row; columns 1..4 are filled, and columns 0 and 5..7 plus the
  // guard before the buffer must stay untouched.
  FillRect16(pixels, 1, 0, 4, 3, 2, 16);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 1 && x <= 4;
      EXPECT_EQ(pixels[y * 8 + x], inside ? 2 : 0xA5A5) << x << "," << y;
    }
  }
  EXPECT_EQ(buffer[0], 0xA5A5);
}

TEST(PixelFills, NeverWriteOutsideTheirBuffer) {
  // The canvas is the middle 16 x 8 of a larger guarded block.
  constexpr int kW = Canvas::kW, kH = Canvas::kH;
  std::vector<uint16_t> block(kW * (kH + 2), 0xA5A5);
  uint16_t* pixels = block.data() + kW;
  // With a height given, every routine clips to the buffer: this line is cut to columns 0..15 of
  // row 0.
  HLine16(pixels, -5, 30, 0, 1, kW, kH);
  HLine16(pixels, 2, 4, -1, 2, kW, kH);
  HLine16(pixels, 2, 4, kH, 2, kW, kH);
  VLine16(pixels, -1, 0, 7, 2, kW, kH);
  VLine16(pixels, kW, 0, 7, 2, kW, kH);
  VLine16(pixels, 3, -4, 20, 3, kW, kH);
  RectOutline16(pixels, -2, -2, kW + 1, kH + 1, 2, kW, kH);
  // Clipped to columns 10..15 of rows 0..3, so it overwrites the end of row 0 drawn earlier and
  // pixels[kW - 1] ends as 4.
  FillRect16(pixels, 10, -3, 40, 3, 4, kW * 2, kH);
  // Clipped to columns 5..6 of rows 6..7.
  FillRect16(pixels, 5, 6, 6, 50, 5, kW * 2, kH);
  for (int i = 0; i < kW; ++i) {
    ASSERT_EQ(block[i], 0xA5A5);
    ASSERT_EQ(block[kW * (kH + 1) + i], 0xA5A5);
  }
  EXPECT_EQ(pixels[0], 1);
  EXPECT_EQ(pixels[kW - 1], 4);
  EXPECT_EQ(pixels[7 * kW + 3], 3);
  EXPECT_EQ(pixels[7 * kW + 5], 5);
  EXPECT_EQ(pixels[1 * kW + 0], 0xA5A5);  // the off-buffer lines drew nothing
}

TEST(PixelLine, ClipsToTheBufferAndJoinsItsEnds) {
  Canvas c;
  // Line16 takes both ends, the colour, width, height and pitch in pixels; the line covers 16
  // columns and 8 rows.
  Line16(c.px.data(), 0, 0, 15, 7, 4, Canvas::kW, Canvas::kH, Canvas::kW);
  EXPECT_EQ(c.At(0, 0), 4);
  EXPECT_EQ(c.At(15, 7), 4);
  EXPECT_EQ(c.Count(4), 16);  // one pixel per column of an x-major line
  Canvas clipped;
  Line16(clipped.px.data(), -10, 3, 30, 3, 6, Canvas::kW, Canvas::kH, Canvas::kW);
  EXPECT_EQ(clipped.Count(6), Canvas::kW);
  Canvas steep;
  Line16(steep.px.data(), 2, 7, 4, 0, 1, Canvas::kW, Canvas::kH, Canvas::kW);
  // A y-major line gets one pixel per row: 8 rows from 0 to 7.
  EXPECT_EQ(steep.Count(1), 8);
  EXPECT_EQ(steep.At(2, 7), 1);
  EXPECT_EQ(steep.At(4, 0), 1);
}

}  // namespace
