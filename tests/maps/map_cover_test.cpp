// Layers that leave out what higher layers cover draw the same frame as
// layers drawn whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map_test_util.h"
#include "maps/tile_map.h"

namespace {

constexpr int32_t kViewW = 640;
constexpr int32_t kViewH = 400;

// Opaque from row top down, except columns holeFrom .. holeTo - 1 (a pit)
// and, with notches set, a transparent pixel every 97 columns in odd rows.
MapLayerSpec BandLayer(int32_t width, int32_t height, int32_t top, int32_t holeFrom, int32_t holeTo, bool notches,
                       bool runLength) {
  MapLayerSpec spec = map_test::PatternLayer(width, height, runLength, false);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const bool hole = y < top || (x >= holeFrom && x < holeTo) || (notches && y % 2 == 1 && x % 97 == 13);
      if (hole) spec.pixels[static_cast<size_t>(y) * width + x] = 0;
    }
  }
  return spec;
}

struct Scroll {
  int32_t x, y;
};

struct Case {
  std::string name;
  std::vector<MapLayerSpec> layers;
  std::vector<std::vector<Scroll>> scrolls;  // per try, one per layer
};

MapLayerSpec Wrapped(MapLayerSpec spec, bool x, bool y) {
  spec.wrapX = x ? 1 : 0;
  spec.wrapY = y ? 1 : 0;
  return spec;
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  // A stage: raw sky, two wrapping ridges, a wide ground with a pit.
  cases.push_back({"stage",
                   {Wrapped(map_test::PatternLayer(1280, 400, false, false), true, false),
                    Wrapped(BandLayer(800, 400, 250, 300, 340, true, true), true, false),
                    Wrapped(BandLayer(1280, 400, 300, 100, 160, false, true), true, false),
                    BandLayer(1920, 400, 352, 640, 736, false, true)},
                   {{{0, 0}, {0, 0}, {0, 0}, {0, 0}},
                    {{700, 0}, {500, 0}, {900, 0}, {400, 0}},
                    {{1279, 0}, {799, 0}, {1, 0}, {1280, 0}},
                    {{33, 0}, {170, 0}, {1000, 0}, {-30, 0}},
                    {{5, 0}, {0, 0}, {0, 0}, {1900, 0}}}});
  // Seams in both directions, layers narrower and shorter than the view, a
  // base layer drawn filled with holes, a raw layer in the middle.
  cases.push_back({"seams",
                   {map_test::PatternLayer(700, 500, true, true),
                    Wrapped(BandLayer(300, 250, 40, 10, 30, true, true), true, true),
                    Wrapped(map_test::PatternLayer(500, 420, false, false), false, true),
                    BandLayer(600, 380, 200, 550, 560, false, true)},
                   {{{0, 0}, {0, 0}, {0, 0}, {0, 0}},
                    {{100, 120}, {250, 200}, {0, 300}, {-50, -30}},
                    {{-40, 10}, {299, 249}, {-100, 419}, {40, 30}},
                    {{600, 450}, {1, 1}, {300, 5}, {700, 500}}}});
  return cases;
}

// Layer 0 drawn as the stage draws it (opaque), the others transparent; with
// hidden, each below the top leaves out what FindHiddenColumns gives it.
void DrawStack(const TileMap& map, int32_t layers, map_test::View& view, const int32_t* hidden) {
  const size_t rowPairs = 2 * static_cast<size_t>(kViewH);
  for (int32_t layer = 0; layer < layers; ++layer) {
    const int32_t* mine = hidden != nullptr && layer < layers - 1 ? hidden + rowPairs * layer : nullptr;
    if (layer == 0) {
      map.DrawLayer(0, view.Data(), view.Pitch(), mine);
    } else {
      map.DrawLayerTransparent(layer, view.Data(), view.Pitch(), mine);
    }
  }
}

int64_t HiddenPixels(const std::vector<int32_t>& hidden) {
  int64_t n = 0;
  for (size_t i = 0; i + 1 < hidden.size(); i += 2) n += std::max(hidden[i + 1] - hidden[i], 0);
  return n;
}

}  // namespace

TEST(MapCover, LayersLeavingOutCoveredColumnsDrawTheSameFrame) {
  for (const Case& c : Cases()) {
    MapSpec spec;
    spec.layers = c.layers;
    GameMap map;
    map_test::MemoryStream stream(MapFileBytes(spec));
    ASSERT_EQ(map.ReadHeader(stream.get()), 0);
    ASSERT_EQ(map.ReadBody(stream.get(), kLayout565), 0);
    map.SetView(kViewW, kViewH, 16);
    const int32_t layers = map.GetLayerCount();
    int64_t hiddenInAll = 0;
    for (size_t t = 0; t < c.scrolls.size(); ++t) {
      for (int32_t i = 0; i < layers; ++i) {
        map.GetLayer(i)->scrollX = c.scrolls[t][static_cast<size_t>(i)].x;
        map.GetLayer(i)->scrollY = c.scrolls[t][static_cast<size_t>(i)].y;
      }
      map_test::View whole(kViewW, kViewH), covered(kViewW, kViewH);
      DrawStack(map, layers, whole, nullptr);
      std::vector<int32_t> hidden(2 * static_cast<size_t>(kViewH) * (layers - 1), -7);
      map.FindHiddenColumns(layers - 1, hidden.data());
      DrawStack(map, layers, covered, hidden.data());
      hiddenInAll += HiddenPixels(hidden);
      int differing = 0;
      for (size_t i = 0; i < whole.pixels.size(); ++i) differing += whole.pixels[i] != covered.pixels[i];
      EXPECT_EQ(differing, 0) << c.name << " try " << t;
      EXPECT_TRUE(covered.MarginsUntouched()) << c.name << " try " << t;
    }
    // The cases are built so that plenty is left out.
    EXPECT_GT(hiddenInAll, int64_t{kViewW} * kViewH / 2) << c.name;
  }
}

TEST(MapCover, OnlySpansWithoutTransparentPixelsHideWhatIsBelow) {
  // Layer 1: rows 0-99 empty, rows 100-199 opaque but for columns 200-209,
  // rows 200-399 opaque but for a pixel every 97 columns in odd rows.
  MapSpec spec;
  MapLayerSpec top = map_test::PatternLayer(640, 400, true, false);
  for (int32_t y = 0; y < 400; ++y) {
    for (int32_t x = 0; x < 640; ++x) {
      const bool hole = y < 100 || (y < 200 && x >= 200 && x < 210) || (y >= 200 && y % 2 == 1 && x % 97 == 13);
      if (hole) top.pixels[static_cast<size_t>(y) * 640 + x] = 0;
    }
  }
  spec.layers = {map_test::PatternLayer(640, 400, false, false), top};
  GameMap map;
  map_test::MemoryStream stream(MapFileBytes(spec));
  ASSERT_EQ(map.ReadHeader(stream.get()), 0);
  ASSERT_EQ(map.ReadBody(stream.get(), kLayout565), 0);
  map.SetView(kViewW, kViewH, 16);
  std::vector<int32_t> hidden(2 * kViewH, -7);
  map.FindHiddenColumns(1, hidden.data());
  EXPECT_GE(hidden[2 * 50], hidden[2 * 50 + 1]) << "an empty row hides nothing";
  EXPECT_EQ(hidden[2 * 150], 210);  // the wider side of the gap
  EXPECT_EQ(hidden[2 * 150 + 1], 640);
  EXPECT_EQ(hidden[2 * 300], 0);
  EXPECT_EQ(hidden[2 * 300 + 1], 640);
  // Odd rows have holes at 13, 110, ..., 595: one of the widest spans between them.
  EXPECT_EQ(hidden[2 * 301 + 1] - hidden[2 * 301], 96);
  for (int32_t x = hidden[2 * 301]; x < hidden[2 * 301 + 1]; ++x) ASSERT_NE(x % 97, 13) << x;
  // Scrolled by 210: the part of row 150 right of the gap lies at 0 .. 429.
  map.GetLayer(1)->scrollX = 210;
  map.FindHiddenColumns(1, hidden.data());
  EXPECT_EQ(hidden[2 * 150], 0);
  EXPECT_EQ(hidden[2 * 150 + 1], 430);
  // With no layer above the first, nothing is written.
  std::vector<int32_t> untouched(2 * kViewH, -7);
  map.FindHiddenColumns(0, untouched.data());
  for (int32_t v : untouched) ASSERT_EQ(v, -7);
}
