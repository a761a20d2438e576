/*
 * Draws single MapLayer objects built by ReadLayer into View buffers, then compares them with the
 * map_test::Expected model or with PatternPixel values directly. Each test sets scrollX and
 * scrollY before drawing. Each then checks that pixels the layer does not cover still hold
 * kSentinel, and most also check that the view margins stay untouched. Raw and run-length storage,
 * the transparent, filled and opaque draws, wrapping seams, clipping at negative positions, empty
 * layers, CopyRect16 and the 555 conversion at load are covered.
 */
#include <gtest/gtest.h>

#include "map_test_util.h"
#include "maps/map_layer.h"

using map_test::Expected;
using map_test::Mode;
using map_test::PatternLayer;
using map_test::PatternPixel;
using map_test::ReadLayer;
using map_test::View;

namespace {

constexpr int32_t kViewW = 640;
constexpr int32_t kViewH = 400;

// Mode::Raw selects DrawOpaque. Every draw gets the view size and View::Pitch.
void Draw(const MapLayer& layer, View& view, Mode mode) {
  switch (mode) {
    case Mode::Transparent: layer.DrawTransparent(view.Data(), view.width, view.height, view.Pitch()); break;
    case Mode::Filled: layer.DrawFilled(view.Data(), view.width, view.height, view.Pitch()); break;
    case Mode::Raw: layer.DrawOpaque(view.Data(), view.width, view.height, view.Pitch()); break;
  }
}

// Counts the view pixels that differ from the reference model; reports the first.
int CountMismatches(const MapLayerSpec& spec, int32_t lx, int32_t ly, const View& view, Mode mode) {
  // Only the first mismatch is reported, so a broken draw does not flood the log, but the count
  // still covers every pixel.
  int bad = 0;
  for (int32_t y = 0; y < view.height; ++y) {
    for (int32_t x = 0; x < view.width; ++x) {
      const uint16_t want = Expected(spec, lx, ly, view.width, view.height, x, y, map_test::kSentinel, mode);
      if (view.At(x, y) != want) {
        if (bad == 0) ADD_FAILURE() << "first mismatch at (" << x << ", " << y << "): " << view.At(x, y) << " != " << want;
        ++bad;
      }
    }
  }
  return bad;
}

}  // namespace

TEST(MapLayerDraw, WrappedLayerAt600DrawsTwoPiecesAcrossTheSeam) {
  MapLayerSpec spec = PatternLayer(800, 400, true, false);
  spec.wrapX = 1;
  auto layer = ReadLayer(spec);
  // At 600, the layer's last 200 columns fill view columns 0 to 199. Its columns 0 to 439 fill
  // view columns 200 to 639 (640 - 200 = 440).
  layer->scrollX = 600;
  View view(kViewW, kViewH);
  layer->DrawTransparent(view.Data(), kViewW, kViewH, view.Pitch());
  for (int32_t y : {0, 137, 399}) {
    for (int32_t x = 0; x < 200; ++x) ASSERT_EQ(view.At(x, y), PatternPixel(600 + x, y, false)) << x << "," << y;
    for (int32_t x = 200; x < 640; ++x) ASSERT_EQ(view.At(x, y), PatternPixel(x - 200, y, false)) << x << "," << y;
  }
  EXPECT_TRUE(view.MarginsUntouched());
}

TEST(MapLayerDraw, FourPieceWrapMatchesTheModelForEveryDrawAndStorage) {
  // 800 x 500 at (600, 300) in a 640 x 400 view: the seam runs through both axes.
  for (bool runLength : {true, false}) {
    for (Mode mode : {Mode::Transparent, Mode::Filled, Mode::Raw}) {
      MapLayerSpec spec = PatternLayer(800, 500, runLength, true);
      spec.wrapX = 1;
      auto layer = ReadLayer(spec);
      layer->scrollX = 600;
      layer->scrollY = 300;
      View view(kViewW, kViewH);
      Draw(*layer, view, mode);
      // A raw layer is copied whatever the draw asks for.
      const Mode effective = runLength ? (mode == Mode::Raw ? Mode::Filled : mode) : Mode::Raw;
      EXPECT_EQ(CountMismatches(spec, 600, 300, view, effective), 0) << "runLength " << runLength;
      EXPECT_TRUE(view.MarginsUntouched());
      // Spot checks of the four corners of the seam.
      EXPECT_EQ(view.At(199, 199), PatternPixel(799, 499, true) == 0 && effective == Mode::Transparent
                                       ? map_test::kSentinel
                                       : PatternPixel(799, 499, true));
      // View (200, 200) lies at 600 + 200 = 800 and 300 + 200 = 500, exactly the layer size, so
      // the test expects layer pixel (0, 0) there.
      EXPECT_EQ(view.At(200, 200), PatternPixel(0, 0, true) == 0 && effective == Mode::Transparent
                                       ? map_test::kSentinel
                                       : PatternPixel(0, 0, true));
    }
  }
}

TEST(MapLayerDraw, RawAndRunLengthStorageDrawTheSamePixels) {
  struct Case {
    int32_t width, height, lx, ly;
    uint32_t wrapX, wrapY;
  };
  // The cases cover a layer the size of the view, positions on and just before the seams, layers
  // smaller than the view, and a layer one pixel larger on each axis.
  const Case cases[] = {
      {640, 400, 0, 0, 0, 0},     {900, 450, 123, 17, 0, 0},  {900, 450, 700, 0, 1, 0},
      {900, 450, 0, 300, 0, 1},   {900, 450, 899, 449, 1, 1}, {700, 300, 650, 10, 1, 0},
      {300, 200, 0, 0, 1, 0},     {300, 200, 150, 50, 0, 0},  {641, 401, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.lx << "," << c.ly);
    MapLayerSpec raw = PatternLayer(c.width, c.height, false, true);
    MapLayerSpec rle = PatternLayer(c.width, c.height, true, true);
    raw.wrapX = rle.wrapX = c.wrapX;
    raw.wrapY = rle.wrapY = c.wrapY;
    auto rawLayer = ReadLayer(raw);
    auto rleLayer = ReadLayer(rle);
    ASSERT_FALSE(rawLayer->IsRunLength());
    ASSERT_TRUE(rleLayer->IsRunLength());
    for (MapLayer* l : {rawLayer.get(), rleLayer.get()}) {
      l->scrollX = c.lx;
      l->scrollY = c.ly;
    }
    // Where the layer covers the view, the filled run-length draw and the raw
    // copy agree pixel for pixel (the transparent spans are black in both).
    View a(kViewW, kViewH), b(kViewW, kViewH);
    // Raw storage is drawn opaque and run-length storage filled; both must match their models.
    rawLayer->DrawOpaque(a.Data(), kViewW, kViewH, a.Pitch());
    rleLayer->DrawFilled(b.Data(), kViewW, kViewH, b.Pitch());
    EXPECT_EQ(CountMismatches(raw, c.lx, c.ly, a, Mode::Raw), 0);
    EXPECT_EQ(CountMismatches(rle, c.lx, c.ly, b, Mode::Filled), 0);
    // The transparent draw keeps what was there in the spans the raw layer has as 0.
    View t(kViewW, kViewH);
    rleLayer->DrawTransparent(t.Data(), kViewW, kViewH, t.Pitch());
    int differ = 0;
    for (int32_t y = 0; y < kViewH; ++y) {
      for (int32_t x = 0; x < kViewW; ++x) {
        const uint16_t copied = a.At(x, y);
        // Where the raw copy has 0, the transparent draw must leave the sentinel; elsewhere it
        // must write the same pixel.
        const uint16_t want = copied == 0 ? map_test::kSentinel : copied;
        // Beyond the layer's right edge the raw copy leaves the sentinel too.
        if (t.At(x, y) != want) ++differ;
      }
    }
    EXPECT_EQ(differ, 0);
    EXPECT_TRUE(a.MarginsUntouched() && b.MarginsUntouched() && t.MarginsUntouched());
  }
}

TEST(MapLayerDraw, FilledDrawBlackensEverySkipAndTheRestOfTheRow) {
  // One run in columns 100 to 199 of every row.
  MapLayerSpec spec;
  spec.width = 640;
  spec.height = 4;
  spec.runLength = true;
  spec.pixels.assign(640 * 4, 0);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 100; x < 200; ++x) spec.pixels[y * 640 + x] = 0x1234;
  }
  auto layer = ReadLayer(spec);
  View view(kViewW, 6);
  // The view is two rows taller than the layer, so the test can check that the draw stops at the
  // layer's last row.
  layer->DrawFilled(view.Data(), kViewW, 6, view.Pitch());
  for (int32_t x = 0; x < kViewW; ++x) {
    // Columns 0 to 99 are the leading skip and 200 to 639 the rest of the row; the filled draw
    // writes both as 0.
    const uint16_t want = (x >= 100 && x < 200) ? 0x1234 : 0;
    ASSERT_EQ(view.At(x, 0), want) << x;
    ASSERT_EQ(view.At(x, 3), want) << x;
  }
  // Rows of the view below the layer are not touched.
  EXPECT_EQ(view.At(0, 4), map_test::kSentinel);
  EXPECT_EQ(view.At(639, 5), map_test::kSentinel);
}

TEST(MapLayerDraw, RawLayersSmallerThanTheViewOrAtNegativePositionsAreClippedToTheLayer) {
  MapLayerSpec spec = PatternLayer(300, 200, false, false);
  auto layer = ReadLayer(spec);
  // A layer narrower than its view ends up at a negative position (its maximum).
  layer->scrollX = -40;
  layer->scrollY = -10;
  View view(kViewW, kViewH);
  layer->DrawOpaque(view.Data(), kViewW, kViewH, view.Pitch());
  for (int32_t y = 0; y < kViewH; ++y) {
    for (int32_t x = 0; x < kViewW; ++x) {
      // Scrolled to (-40, -10), the 300 x 200 layer lands at view columns 40 to 339 and rows 10 to
      // 209.
      const bool covered = x >= 40 && x < 340 && y >= 10 && y < 210;
      ASSERT_EQ(view.At(x, y), covered ? PatternPixel(x - 40, y - 10, false) : map_test::kSentinel) << x << "," << y;
    }
  }
  EXPECT_TRUE(view.MarginsUntouched());
}

TEST(MapLayerDraw, EmptyLayerDrawsNothing) {
  MapLayerSpec spec;  // width 0
  auto layer = ReadLayer(spec);
  View view(64, 32);
  // A width-0 layer must leave the view as it was in every draw mode.
  layer->DrawTransparent(view.Data(), 64, 32, view.Pitch());
  layer->DrawFilled(view.Data(), 64, 32, view.Pitch());
  layer->DrawOpaque(view.Data(), 64, 32, view.Pitch());
  for (uint16_t p : view.pixels) ASSERT_EQ(p, map_test::kSentinel);
}

TEST(MapLayerDraw, CopyRect16CopiesExactlyTheGivenWidth) {
  std::vector<uint16_t> src(201 * 3);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint16_t>(i + 1);
  std::vector<uint16_t> dst(210 * 4, 0xEEEE);
  // Copies 201 x 3 pixels. The pitches are in bytes (210 * 2 for the destination, 201 * 2 for the
  // source), so columns 201 to 209 and row 3 keep 0xEEEE.
  CopyRect16(dst.data(), 201, 3, 210 * 2, src.data(), 201 * 2);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 210; ++x) {
      const uint16_t want = (y < 3 && x < 201) ? src[y * 201 + x] : 0xEEEE;
      ASSERT_EQ(dst[y * 210 + x], want) << x << "," << y;
    }
  }
  // A zero width, then a zero height, must not fault; dst[0] is expected to keep the value copied
  // above.
  CopyRect16(dst.data(), 0, 3, 420, src.data(), 402);
  CopyRect16(dst.data(), 5, 0, 420, src.data(), 402);
  EXPECT_EQ(dst[0], src[0]);
}

TEST(MapLayerDraw, FiveFiveFiveLayersAreConvertedAtLoad) {
  for (bool runLength : {false, true}) {
    MapLayerSpec spec;
    spec.width = 4;
    spec.height = 2;
    spec.runLength = runLength;
    // Each pixel keeps its low five bits and the rest shifts right by one. So 0x07E0 becomes
    // 0x03E0, 0xF800 becomes 0x7C00 and 0xFFFF becomes 0x7FFF, while 0x0020, whose only set bit is
    // the lowest green one, becomes 0.
    spec.pixels = {0xFFFF, 0x07E0, 0xF800, 0x001F, 0xFFFF, 0x0020, 0x1234, 0xFFFF};
    auto layer = ReadLayer(spec, kLayout555);
    View view(4, 2);
    layer->DrawOpaque(view.Data(), 4, 2, view.Pitch());
    EXPECT_EQ(view.At(0, 0), 0x7FFF);
    EXPECT_EQ(view.At(1, 0), 0x03E0);
    EXPECT_EQ(view.At(2, 0), 0x7C00);
    EXPECT_EQ(view.At(3, 0), 0x001F);
    EXPECT_EQ(view.At(1, 1), 0x0000);  // the lowest green bit is dropped
  }
}
