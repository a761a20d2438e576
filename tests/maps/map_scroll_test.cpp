#include <gtest/gtest.h>

#include "map_test_util.h"
#include "maps/tile_map.h"

namespace {

MapLayerSpec SizedLayer(int32_t width, int32_t height) {
  MapLayerSpec spec;
  spec.width = width;
  spec.height = height;
  spec.pixels.assign(static_cast<size_t>(width) * height, 0x0841);
  return spec;
}

// Loads the map from memory into map with a 640 x 400 view.
void LoadFromMemory(TileMap& map, const MapSpec& spec) {
  map_test::MemoryStream stream(MapFileBytes(spec));
  ASSERT_EQ(map.ReadHeader(stream.get()), 0);
  ASSERT_EQ(map.ReadBody(stream.get(), kLayout565), 0);
  map.SetView(640, 400, 16);
  map.UpdateScrollLimits();
  map.SetScroll(0, 0);
}

}  // namespace

TEST(MapScroll, ParallaxStepsFollowTheMapAndClampToEachLayer) {
  MapSpec spec;
  spec.layers.push_back(SizedLayer(1920, 400));  // main: maximum 1280
  spec.layers.push_back(SizedLayer(960, 400));   // maximum 320: step 4
  spec.layers.push_back(SizedLayer(640, 400));   // maximum 0: keeps step 1, stands still
  spec.layers.push_back(SizedLayer(2600, 400));  // maximum 1960 > 1280: step 0, stays put
  spec.layers.push_back(SizedLayer(1280, 400));  // maximum 640: step 2
  GameMap map;
  LoadFromMemory(map, spec);
  EXPECT_EQ(map.GetMaxScrollX(), 1280);
  EXPECT_EQ(map.GetLayer(1)->stepX, 4);
  EXPECT_EQ(map.GetLayer(2)->maxX, 0);
  EXPECT_EQ(map.GetLayer(3)->stepX, 0);
  EXPECT_EQ(map.GetLayer(4)->stepX, 2);

  map.ScrollByX(1000);
  EXPECT_EQ(map.GetScrollX(), 1000);
  EXPECT_EQ(map.GetLayer(0)->scrollX, 1000);
  EXPECT_EQ(map.GetLayer(1)->scrollX, 250);
  EXPECT_EQ(map.GetLayer(2)->scrollX, 0);
  EXPECT_EQ(map.GetLayer(3)->scrollX, 0);
  EXPECT_EQ(map.GetLayer(4)->scrollX, 500);

  // The map clamps at its maximum and below 0; SetScroll does the same division.
  map.ScrollByX(5000);
  EXPECT_EQ(map.GetScrollX(), 1280);
  EXPECT_EQ(map.GetLayer(1)->scrollX, 320);
  map.ScrollByX(-99999);
  EXPECT_EQ(map.GetScrollX(), 0);
  map.SetScroll(800, 0);
  EXPECT_EQ(map.GetLayer(1)->scrollX, 200);
  EXPECT_EQ(map.GetLayer(4)->scrollX, 400);
}

TEST(MapScroll, AutoLayersAdvanceEveryCameraCallAndJumpToTheEdgeOnWrap) {
  MapSpec spec;
  spec.layers.push_back(SizedLayer(640, 400));
  MapLayerSpec clouds = SizedLayer(800, 400);
  clouds.autoX = 1;
  clouds.wrapX = 1;
  clouds.stepX = 3;
  spec.layers.push_back(clouds);
  MapLayerSpec back = SizedLayer(800, 400);
  back.autoX = 1;
  back.wrapX = 1;
  back.stepX = -5;
  spec.layers.push_back(back);
  GameMap map;
  LoadFromMemory(map, spec);
  MapLayer* layer = map.GetLayer(1);
  EXPECT_EQ(layer->stepX, 3);  // auto layers keep their speed
  layer->scrollX = 798;
  map.ScrollByX(0);
  EXPECT_EQ(layer->scrollX, 0);  // not 1: the position jumps to the other edge
  map.ScrollByX(0);
  EXPECT_EQ(layer->scrollX, 3);

  MapLayer* other = map.GetLayer(2);
  other->scrollX = 2;
  map.ScrollByX(0);
  EXPECT_EQ(other->scrollX, 799);  // below 0 becomes width - 1
}

TEST(MapScroll, WrappingLayerMovesByTheMapPositionOnlyWhenTheViewCoversTheMainLayer) {
  MapSpec spec;
  spec.layers.push_back(SizedLayer(600, 400));  // narrower than the view: maximum -40
  MapLayerSpec wrap = SizedLayer(800, 400);
  wrap.wrapX = 1;
  spec.layers.push_back(wrap);
  GameMap map;
  LoadFromMemory(map, spec);
  EXPECT_EQ(map.GetMaxScrollX(), -40);
  EXPECT_EQ(map.GetScrollX(), 0);  // as the caller set it
  MapLayer* layer = map.GetLayer(1);
  layer->scrollX = 100;
  map.ScrollByX(7);
  EXPECT_EQ(map.GetScrollX(), -40);  // a negative maximum wins the clamp
  EXPECT_EQ(layer->scrollX, 60);  // moved by the map position, -40

  // On a map wider than the view the same layer follows the map instead.
  MapSpec wide;
  wide.layers.push_back(SizedLayer(1920, 400));
  wide.layers.push_back(wrap);
  GameMap other;
  LoadFromMemory(other, wide);
  MapLayer* w = other.GetLayer(1);
  EXPECT_EQ(w->stepX, 1280 / 160);
  other.ScrollByX(400);
  EXPECT_EQ(w->scrollX, 400 / 8);
}

TEST(MapScroll, VerticalAxisFollowsTheSameRules) {
  MapSpec spec;
  spec.layers.push_back(SizedLayer(640, 1200));  // maximum 800
  spec.layers.push_back(SizedLayer(640, 600));   // maximum 200: step 4
  MapLayerSpec rain = SizedLayer(640, 500);
  rain.autoY = 1;
  rain.wrapY = 1;
  rain.stepY = 7;
  spec.layers.push_back(rain);
  GameMap map;
  LoadFromMemory(map, spec);
  map.ScrollByY(500);
  EXPECT_EQ(map.GetScrollY(), 500);
  EXPECT_EQ(map.GetLayer(1)->scrollY, 125);
  map.GetLayer(2)->scrollY = 495;
  map.ScrollByY(0);
  EXPECT_EQ(map.GetLayer(2)->scrollY, 0);
}

TEST(MapScroll, AMapWithoutLayersScrollsAndDrawsAsNothing) {
  GameMap map;
  map.SetView(640, 400, 16);
  map.UpdateScrollLimits();
  map.ScrollByX(50);
  map.ScrollByY(-50);
  map.SetScroll(10, 10);
  map_test::View view(640, 400);
  for (int32_t i = -1; i <= 20; ++i) {
    map.DrawLayer(i, view.Data(), view.Pitch());
    map.DrawLayerFilled(i, view.Data(), view.Pitch());
    map.DrawLayerTransparent(i, view.Data(), view.Pitch());
  }
  for (uint16_t p : view.pixels) ASSERT_EQ(p, map_test::kSentinel);
}
