#include <gtest/gtest.h>

#include <memory>

#include "../../tools/demodata/demo_maps.h"
#include "map_test_util.h"
#include "maps/tile_map.h"
#include "sprites/ani_sprite.h"
#include "sprites/game_object.h"

namespace {

// Reads the demo stage map as the round does: a 640 x 400 view, scrolled to
// the origin.
void LoadStageMap(GameMap& map) {
  map_test::MemoryStream stream(MapFileBytes(demo_maps::StageMap()));
  ASSERT_EQ(map.ReadHeader(stream.get()), kMapOk);
  ASSERT_EQ(map.ReadBody(stream.get(), kLayout565), kMapOk);
  map.SetView(640, 400, 16);
  map.UpdateScrollLimits();
  map.SetScroll(0, 0);
}

}  // namespace

// The demo stage map loads, answers the collision code's queries for what it
// shows, and scrolls with parallax.
TEST(DemoMap, StageMapLoadsWithItsGridObjectsAndParallax) {
  GameMap map;
  ASSERT_NO_FATAL_FAILURE(LoadStageMap(map));
  ASSERT_EQ(map.GetLayerCount(), 4);
  EXPECT_EQ(map.GetMaxScrollX(), demo_maps::kStageWidth - 640);

  auto attrAt = [&map](int32_t x, int32_t y) { return map.GetTileAttr(x / map.GetTileWidth(), y / map.GetTileHeight()); };
  EXPECT_TRUE(attrAt(100, 360) & demo_maps::kFloor);
  EXPECT_TRUE(attrAt(21 * 32, 380) & demo_maps::kPit);
  EXPECT_TRUE(attrAt(45 * 32 + 5, 320) & demo_maps::kWall);
  // The walkers' feet row over the ground is empty; the hill's slopes carry no
  // floor bit (a floor cell there stops a walker like a wall).
  for (int32_t x = 0; x < demo_maps::kStageWidth; x += 32) {
    const int32_t feet = attrAt(x, 351);
    if (feet & demo_maps::kSlopeMask) EXPECT_EQ(feet & demo_maps::kFloor, 0) << "x " << x;
  }
  EXPECT_EQ(attrAt(10 * 32, 351) & demo_maps::kSlopeMask, demo_maps::kSlopeUp);
  EXPECT_TRUE(attrAt(31 * 32, 356) & demo_maps::kSpikes);
  EXPECT_EQ(attrAt(100, 100), 0);
  EXPECT_EQ(attrAt(-40, 360), 0);

  const MapLayer* ground = map.GetLayer(3);
  ASSERT_GT(ground->GetObjectCount(), 0);
  for (int32_t i = 0; i < ground->GetObjectCount(); ++i) {
    const GameObject& o = ground->GetObjects()[i];
    EXPECT_EQ(o.GetSpriteSet(), map.GetImage(o.subKind)->GetSpriteSet());
  }

  map.ScrollByX(640);
  EXPECT_EQ(map.GetLayer(3)->scrollX, 640);
  EXPECT_LT(map.GetLayer(2)->scrollX, 640);
  EXPECT_LT(map.GetLayer(1)->scrollX, map.GetLayer(2)->scrollX);
  EXPECT_EQ(map.GetLayer(0)->scrollX, 1);  // the sky drifts by itself
  map_test::View view(640, 400);
  map.DrawLayer(0, view.Data(), view.Pitch());
  for (int32_t i = 1; i < 4; ++i) map.DrawLayerTransparent(i, view.Data(), view.Pitch());
  EXPECT_TRUE(view.MarginsUntouched());
  for (int32_t y = 0; y < 400; y += 7) {
    for (int32_t x = 0; x < 640; x += 5) ASSERT_NE(view.At(x, y), map_test::kSentinel);  // the sky covers the view
  }
}

// A pit is drawn as a dark hole: over its cells the ground layer covers what
// lies behind it (the hills would otherwise run on through the ground) and is
// dark, not grass or sky. The ground beside it is drawn lighter.
TEST(DemoMap, APitIsADarkHoleThatHidesTheLayersBehindIt) {
  GameMap map;
  ASSERT_NO_FATAL_FAILURE(LoadStageMap(map));
  map.ScrollByX(20 * 32 - 100);  // the pit's first column at view x 100
  auto draw = [&map](int32_t layers) {
    auto view = std::make_unique<map_test::View>(640, 400);
    map.DrawLayer(0, view->Data(), view->Pitch());
    for (int32_t i = 1; i < layers; ++i) map.DrawLayerTransparent(i, view->Data(), view->Pitch());
    return view;
  };
  const auto behind = draw(3);
  const auto whole = draw(4);
  const auto dark = [](uint16_t c) { return (c >> 11) <= 12 && ((c >> 5) & 63) <= 16 && (c & 31) <= 8; };
  int32_t pitPixels = 0;
  for (int32_t y = 22 * 16; y < 400; ++y) {
    for (int32_t x = 100; x < 100 + 3 * 32; ++x) {
      ASSERT_TRUE(map.GetTileAttr((x + 20 * 32 - 100) / 32, y / 16) & demo_maps::kPit) << x << ", " << y;
      ASSERT_NE(whole->At(x, y), behind->At(x, y)) << "the background shows through the pit at " << x << ", " << y;
      ASSERT_TRUE(dark(whole->At(x, y))) << "a light pixel " << whole->At(x, y) << " in the pit at " << x << ", " << y;
      ++pitPixels;
    }
  }
  EXPECT_EQ(pitPixels, 96 * 48);
  // The grass on the ground's top row beside the pit is not dark.
  EXPECT_FALSE(dark(whole->At(90, 22 * 16)));
  EXPECT_FALSE(dark(whole->At(100 + 3 * 32 + 10, 22 * 16)));
}
