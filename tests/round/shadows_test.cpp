#include <gtest/gtest.h>

#include "render_fixture.h"

namespace {

using render_test::RenderTest;

constexpr int32_t kTile = 16;
constexpr int32_t kColumns = 60;
constexpr int32_t kRows = 40;

class ShadowTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (HasFatalFailure()) return;
    grid.assign(kColumns * kRows, 0);
    // The owner: a 20 x 40 picture whose hot spot is the middle of its feet.
    ASSERT_NO_FATAL_FAILURE(render_test::ReadSprites(objectSprites, render_test::TaggedSprites(4, 20, 40)));
    ASSERT_NO_FATAL_FAILURE(render_test::ReadAnimations(objectAnimations, render_test::OneFrameAnimations(4, 10, 40)));
  }

  void SetTile(int32_t column, int32_t row, uint16_t attr) { grid[row * kColumns + column] = attr; }

  void LoadMap() {
    MapSpec spec;
    spec.tileWidth = kTile;
    spec.tileHeight = kTile;
    spec.columns = kColumns;
    spec.rows = kRows;
    spec.grid = grid;
    MapLayerSpec layer;
    layer.width = 640;
    layer.height = 400;
    layer.pixels.assign(640u * 400u, 0x1234);
    spec.layers.push_back(layer);
    ASSERT_NO_FATAL_FAILURE(render_test::ReadMap(stageMap, spec));
  }

  // The owner's hot spot at screen (300, 300), the world with scroll 0.
  void PlaceOwner(GameObject& o, int32_t kind, int32_t mirror = 0) {
    Place(o, 0, 300, 300);
    o.kind = kind;
    o.mirror = mirror;
    o.UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
  }

  std::vector<uint16_t> grid;
};

TEST_F(ShadowTest, SitsOnTheFirstFloorTileWithTheOffsetsOfItsSize) {
  // Ground at row 22: screen y 352. The column of world x 300 is 18.
  SetTile(18, 22, 0x0001);
  ASSERT_NO_FATAL_FAILURE(LoadMap());
  struct Case {
    int32_t kind;
    int32_t mirror;
    int32_t size, x, y;
  } cases[] = {
      {0, 0, 0, 270, 341},   // the player
      {0, 1, 0, 270, 341},   // facing left: the same hot-spot column
      {1, 0, 3, 175, 327},   // a boss
      {8, 0, 3, 175, 327},
      {13, 0, 2, 250, 334},  // kinds 13 to 15
      {15, 0, 2, 250, 334},
      {16, 0, 0, 270, 341},  // every other kind casts size 0
      {9, 0, 0, 270, 341},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " mirror " << c.mirror);
    GameObject owner;
    PlaceOwner(owner, c.kind, c.mirror);
    Shadow s;
    s.SetOwner(&owner);
    ASSERT_EQ(s.Update(&stageMap, mapObjectPool, 0), 1);
    EXPECT_EQ(s.size, c.size);
    EXPECT_EQ(s.x, c.x);
    EXPECT_EQ(s.groundY, c.y);
  }
}

TEST_F(ShadowTest, GroundSearchStopsAtSlopesAndAtTheBottomOfTheView) {
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, uint16_t>> tiles;  // rows of column 18
    int32_t ownerY;
    int expected;
  } cases[] = {
      {"slope bit before the ground", {{20, 0x0004}, {22, 0x0001}}, 300, 0},
      {"slope bits 1 and 3 too", {{20, 0x000A}, {22, 0x0001}}, 300, 0},
      {"spikes and pit bits do not stop the search", {{20, 0x0020}, {21, 0x0010}, {22, 0x0001}}, 300, 1},
      {"a floor that is also a slope counts as floor", {{20, 0x0003}}, 300, 1},
      {"the last visible row (400 / 16 = 25) is searched", {{25, 0x0001}}, 300, 1},
      {"ground below the view is not found", {{26, 0x0001}}, 300, 0},
      {"feet below the last visible row", {{20, 0x0001}, {27, 0x0001}}, 420, 0},
      {"no ground at all", {}, 300, 0},
      {"ground above the feet is not seen", {{10, 0x0001}}, 300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    grid.assign(kColumns * kRows, 0);
    for (const auto& [row, attr] : c.tiles) SetTile(18, row, attr);
    stageMap.Free();
    ASSERT_NO_FATAL_FAILURE(LoadMap());
    GameObject owner;
    PlaceOwner(owner, 0);
    owner.y = c.ownerY;
    owner.UpdateScreenRect(0, 0);
    Shadow s;
    s.SetOwner(&owner);
    EXPECT_EQ(s.Update(&stageMap, mapObjectPool, 0), c.expected);
  }
}

TEST_F(ShadowTest, AVisiblePlatformBetweenFeetAndGroundHidesTheShadow) {
  SetTile(18, 22, 0x0001);
  ASSERT_NO_FATAL_FAILURE(LoadMap());
  GameObject owner;
  PlaceOwner(owner, 0);  // rect 290..310, bottom 300; ground y 341
  struct Case {
    const char* what;
    plat::Rect rect;
    int32_t visible, mapObject;
    int expected;
  } cases[] = {
      {"covers the left edge", {280, 310, 295, 320}, 1, 1, 0},
      {"covers the right edge", {305, 310, 330, 320}, 1, 1, 0},
      {"hidden platform", {280, 310, 295, 320}, 0, 1, 1},
      {"not a platform", {280, 310, 295, 320}, 1, 0, 1},
      {"bottom level with the feet", {280, 290, 295, 300}, 1, 1, 1},
      {"bottom at the ground", {280, 310, 295, 341}, 1, 1, 1},
      {"edge exactly on the platform's side", {290, 310, 300, 320}, 1, 1, 1},
      {"wider than the owner on both sides", {280, 310, 320, 320}, 1, 1, 0},
      {"narrower than the owner, under its middle", {295, 310, 305, 320}, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject platforms[2];
    platforms[1].rect = c.rect;
    platforms[1].visible = c.visible;
    platforms[1].mapObject = c.mapObject;
    Shadow s;
    s.SetOwner(&owner);
    EXPECT_EQ(s.Update(&stageMap, platforms, 2), c.expected);
    // Objects past the count are not looked at.
    EXPECT_EQ(s.Update(&stageMap, platforms, 1), 1);
  }
}

TEST_F(ShadowTest, ThePlayersShadowIsPlacedOnScreenOnAScrolledMap) {
  // World x 600 is column 37; with the view scrolled 300 px the player's hot
  // spot is at screen x 300, as in the unscrolled cases.
  SetTile(37, 22, 0x0001);
  ASSERT_NO_FATAL_FAILURE(LoadMap());
  stageMap.scrollX = 300;
  GameObject player;
  Place(player, 0, 600, 300);
  player.kind = kKindPlayer;
  player.UpdateWorldRect();  // the player keeps its rect in world coordinates
  Shadow s;
  s.SetOwner(&player);
  ASSERT_EQ(s.Update(&stageMap, mapObjectPool, 0), 1);
  EXPECT_EQ(s.x, 270);
  EXPECT_EQ(s.groundY, 341);
  // A platform on screen between its feet and the ground hides it; one as far
  // off as the scroll does not.
  GameObject platforms[2];
  platforms[1].visible = 1;
  platforms[1].mapObject = 1;
  platforms[1].rect = {280, 310, 295, 320};
  EXPECT_EQ(s.Update(&stageMap, platforms, 2), 0);
  platforms[1].rect = {580, 310, 595, 320};
  EXPECT_EQ(s.Update(&stageMap, platforms, 2), 1);
}

TEST_F(ShadowTest, PlacementStopsAtNineteenAndNeverUsesTheLastRecord) {
  SetTile(18, 22, 0x0001);
  ASSERT_NO_FATAL_FAILURE(LoadMap());
  mapObjectCount = 0;
  static GameObject owners[25];
  int placed = 0;
  for (GameObject& o : owners) {
    PlaceOwner(o, 9);
    placed += PlaceShadow(&o);
  }
  EXPECT_EQ(placed, kMaxShadowsPerFrame);
  EXPECT_EQ(shadowCount, 19);
  EXPECT_EQ(shadows[18].owner, &owners[18]);
  EXPECT_EQ(shadows[19].owner, nullptr);

  // An owner with no ground keeps the count and leaves the record for the next one.
  shadowCount = 0;
  GameObject floating;
  PlaceOwner(floating, 0);
  floating.x = 100;  // column 6 has no ground
  EXPECT_EQ(PlaceShadow(&floating), 0);
  EXPECT_EQ(shadowCount, 0);
  EXPECT_EQ(PlaceShadow(&owners[0]), 1);
  EXPECT_EQ(shadows[0].owner, &owners[0]);
}

TEST_F(ShadowTest, DrawsItsSizeMirroredAtHalfStrength) {
  // Sprite 1 (size 1): a 6 x 2 picture whose first column is red, the rest green.
  SprFile file = render_test::TaggedSprites(4, 6, 2);
  SprPicture& p = file.pictures[1];
  const uint16_t red = PackColor(248, 0, 0, kLayout565);
  const uint16_t green = PackColor(0, 248, 0, kLayout565);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 6; ++x) p.pixels[y * 6 + x] = x == 0 ? red : green;
  SpriteSet set;
  ASSERT_NO_FATAL_FAILURE(render_test::ReadSprites(set, file));

  const uint16_t background = PackColor(0, 0, 248, kLayout565);
  FillTarget(background);
  Shadow s;
  s.SetSpriteSet(&set);
  s.size = 1;
  s.x = 100;
  s.groundY = 50;
  uint16_t* pixels = renderTarget->Lock();
  ASSERT_NE(pixels, nullptr);
  s.Draw(pixels, 640, 400, renderTarget->GetPitch());
  s.Reset();
  renderTarget->Unlock();
  const std::vector<uint16_t> frame = Snapshot();

  auto half = [&](uint16_t src) {
    uint16_t d = background;
    GetBlendRow(1, 8)(&d, &src, 2);
    return d;
  };
  ASSERT_NE(half(red), red);
  ASSERT_NE(half(red), background);
  // Mirrored: the red column is the rightmost one drawn, every other one green.
  int32_t first = -1, last = -1;
  for (int32_t x = 90; x < 120; ++x) {
    if (Pixel(frame, x, 50) == background) continue;
    if (first < 0) first = x;
    last = x;
  }
  ASSERT_GE(first, 100);
  EXPECT_EQ(last - first, 5);
  EXPECT_EQ(Pixel(frame, last, 50), half(red));
  EXPECT_EQ(Pixel(frame, last, 51), half(red));
  for (int32_t x = first; x < last; ++x) EXPECT_EQ(Pixel(frame, x, 51), half(green)) << x;
  EXPECT_EQ(Pixel(frame, first, 52), background);
}

}  // namespace
