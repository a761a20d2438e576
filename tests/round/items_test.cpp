/*
 * Exercises the item pool frame by frame: coin drops that rise, bounce and settle, drops lost down
 * a pit, box contents, keys that open boxes, bombs, scrolling and underwater items, hit-box lookup
 * and a full pool. Each test builds a stage map from a Grid, spawns items with SpawnItem or
 * SpawnDropWithGlow, then calls UpdateItems or UpdateItemsUnderwater and checks positions, powers
 * and pool slots. A drop's glow lives in effectPool and is tied to its item through linkedEffect,
 * so several tests also check that the glow moves and is freed with its item.
 */
#include <gtest/gtest.h>

#include "world_fixture.h"

namespace {

using world_test::Grid;
using world_test::kTile;
using world_test::LoadSquares;
using world_test::LoadStageMap;
using world_test::MakeAnimations;
using world_test::WorldTest;

// Landing checks below expect a drop to come to rest inside this row, between kFloorRow * kTile
// and (kFloorRow + 1) * kTile.
constexpr int32_t kFloorRow = 10;  // y 320 .. 351
constexpr int kCoin = 4;           // glows with effect type 0
constexpr int kKeyType = 3;

class ItemsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Every item type a test spawns gets a sprite and animations here, so spawned items have
    // frames and screen rectangles to work with.
    for (int type : {kCoin, kKeyType, 5, 9, kBombItemType}) {
      LoadSquares(itemSpriteSets[type].sprites, {20}, 2);
      // Two frames of delay 1: an animation ends every eighth update.
      MakeAnimations(itemSpriteSets[type].animations, 1, 2, 0, 10, 20);
    }
  }

  // Replaces the whole stage map with a grid that is empty except for one row of the given
  // attribute.
  void FloorAt(int32_t row, uint16_t attr = world_test::kFloor) {
    Grid grid;
    grid.Row(row, attr);
    LoadStageMap(grid);
  }
};

// Each bounce shows up as a rise in pushCount, and the power it restarts with is recorded. That
// gives 60, 50, 40, 30 and then 20, and the drop stays on the ground after the fifth bounce.
TEST_F(ItemsTest, DropRisesBouncesFiveTimesAndRestsSixPixelsUp) {
  FloorAt(kFloorRow);
  const int i = SpawnDropWithGlow(100, 300, kCoin);
  // In a fresh pool the first free slot is 0.
  ASSERT_EQ(i, 0);
  GameObject& item = itemPool[i];
  const int glow = item.linkedEffect;
  ASSERT_GE(glow, 0);
  UpdateItems();
  EXPECT_EQ(item.y, 285) << "power 60 rises 15 px in the first frame";
  EXPECT_EQ(effectPool[glow].y, 285) << "the glow follows";

  std::vector<int32_t> bouncePowers;
  int32_t lastY = item.y;
  // The 2000-frame cap stops the loop if the drop never lands.
  for (int frame = 0; frame < 2000 && item.airborne == 1; ++frame) {
    const int32_t pushes = item.pushCount;
    lastY = item.y;
    UpdateItems();
    if (item.pushCount > pushes) bouncePowers.push_back(item.jumpPower);
  }
  EXPECT_EQ(bouncePowers, (std::vector<int32_t>{60, 50, 40, 30, 20}));
  ASSERT_EQ(item.airborne, 0);
  EXPECT_EQ(item.pushCount, 0);
  // The drop rests 6 px above the point where it was caught, so adding 6 back gives the landing
  // point, which must lie in row 10 (320..351).
  const int32_t landedAt = item.y + 6;
  EXPECT_GE(landedAt, kFloorRow * kTile);
  EXPECT_LT(landedAt, (kFloorRow + 1) * kTile);
  // The landing point is below the last y before landing, so the drop was caught on a frame when
  // it moved down.
  EXPECT_GT(landedAt, lastY) << "detected while falling";
  EXPECT_EQ(effectPool[glow].y, item.y);
  for (int frame = 0; frame < 30; ++frame) UpdateItems();
  EXPECT_EQ(item.y, landedAt - 6) << "a resting drop stays";
}

// A drop over a pit falls below the map: it leaves the pool with its glow and
// its slot is free again.
TEST_F(ItemsTest, AnItemDroppedOverAPitIsFreedWithItsGlow) {
  LoadStageMap(Grid{});  // no floor anywhere
  const int i = SpawnDropWithGlow(100, 300, kCoin);
  ASSERT_GE(i, 0);
  const int glow = itemPool[i].linkedEffect;
  ASSERT_GE(glow, 0);
  int frames = 0;
  // The loop is capped at 2000 frames, but the drop is expected to fall off the map in fewer than
  // 200.
  while (itemPool[i].active != 0 && frames < 2000) {
    UpdateItems();
    ++frames;
  }
  EXPECT_EQ(itemPool[i].active, 0);
  EXPECT_EQ(effectPool[glow].active, 0);
  // Freeing the item also clears its link, so the slot holds no stale glow index when it is
  // reused.
  EXPECT_EQ(itemPool[i].linkedEffect, -1);
  EXPECT_LT(frames, 200);
}

// Starting inside the floor row (y 345) with power 0, the drop is below row 11's top after 12
// frames, with no bounce, so a fall this slow is not caught by the tile it passes.
TEST_F(ItemsTest, SlowDropFallsThroughALandingTile) {
  FloorAt(kFloorRow);
  const int i = SpawnItem(kItemDrop, 100, 345, kCoin, 0);
  GameObject& item = itemPool[i];
  for (int frame = 0; frame < 12; ++frame) UpdateItems();
  EXPECT_GT(item.y, (kFloorRow + 1) * kTile);
  EXPECT_EQ(item.airborne, 1);
  EXPECT_EQ(item.pushCount, 0);
}

TEST_F(ItemsTest, LandingTilesOfAFastDrop) {
  // attr is written to row 10 and above to row 9; lands says whether the drop is caught in row 10.
  struct Case {
    uint16_t attr;
    uint16_t above;
    bool lands;
  } cases[] = {
      {0x0001, 0, true},         // plain ground
      {0x2001, 0, true},         // solid block
      {0x0020, 0, true},         // spikes
      {0x0000, 0x0004, true},    // below a slope
      {0x0003, 0, false},        // floor with a slope type is not plain ground
      {0x8001, 0, false},
      {0x2000, 0, false},
      {0x0000, 0, false},
  };
  for (const Case& c : cases) {
    Grid grid;
    grid.Row(kFloorRow, c.attr);
    grid.Row(kFloorRow - 1, c.above);
    LoadStageMap(grid);
    // Each case gets an empty pool, so the new drop takes a fresh slot and the last case's drop
    // plays no part.
    ResetPool(itemPool, kItemPoolSize);
    const int i = SpawnItem(kItemDrop, 100, 330, kCoin, -30);  // moves to y 337, power -33
    UpdateItems();
    EXPECT_EQ(itemPool[i].y, 337);
    // A caught drop has its power reset to 60, the first bounce power, while a drop that is not
    // caught keeps falling with -33.
    EXPECT_EQ(itemPool[i].jumpPower == 60, c.lands) << std::hex << c.attr << " above " << c.above;
  }

  // The top row has no upper neighbour: a slope there does not make it a
  // landing tile for itself.
  Grid top;
  // Row 0 gets the slope attribute that makes the tile below it a landing tile in the {0x0000,
  // 0x0004} case.
  top.Row(0, 0x0004);
  LoadStageMap(top);
  ResetPool(itemPool, kItemPoolSize);
  const int i = SpawnItem(kItemDrop, 100, 10, kCoin, -30);  // moves to y 17, power -33
  UpdateItems();
  EXPECT_EQ(itemPool[i].y, 17);
  EXPECT_EQ(itemPool[i].jumpPower, -33) << "falls on through the top row";
}

TEST_F(ItemsTest, CeilingStopsARisingDrop) {
  Grid grid;
  grid.Row(5, world_test::kBlock);  // y 160 .. 191
  LoadStageMap(grid);
  // With power 60 the drop rises 15 px on the first frame, from 240 to 225; 40 px above that is y
  // 185, inside the block row.
  const int i = SpawnItem(kItemDrop, 100, 240, kCoin, 60);
  UpdateItems();
  EXPECT_EQ(itemPool[i].y, 225);
  EXPECT_EQ(itemPool[i].jumpPower, 0) << "the block 40 px above stops the rise";
}

TEST_F(ItemsTest, BoxContentWaitsThenSinksUntilItRests) {
  FloorAt(kFloorRow);
  // Box content spawned with power 0 first waits, then sinks 1 px per frame.
  const int i = SpawnItem(kItemContent, 100, 300, kCoin, 0);
  GameObject& item = itemPool[i];
  for (int frame = 0; frame < 180; ++frame) UpdateItems();
  EXPECT_EQ(item.y, 300) << "waits 180 frames";
  UpdateItems();
  EXPECT_EQ(item.y, 301);
  for (int frame = 0; frame < 100; ++frame) UpdateItems();
  // From 301 it takes 19 more frames to reach 320, the top of the floor row; the remaining frames
  // leave it there.
  EXPECT_EQ(item.y, kFloorRow * kTile) << "rests on the first cell that is not empty";
  EXPECT_LT(item.waitCount, 180) << "and waits again";
}

TEST_F(ItemsTest, KeyBlinksThenOpensItsBox) {
  FloorAt(kFloorRow);
  const int box = SpawnItem(kItemBox, 200, 320, kCoin, 0);
  // The box is set on the ground by hand before the key arrives.
  itemPool[box].airborne = 0;
  const int key = SpawnItem(kItemKey, 200, 300, kKeyType, 0);
  // selection names the box that this key opens.
  itemPool[key].selection = box;
  std::vector<int32_t> visibility;
  for (int frame = 0; frame < 4; ++frame) {
    UpdateItems();
    visibility.push_back(itemPool[key].visible);
  }
  EXPECT_EQ(visibility, (std::vector<int32_t>{0, 1, 0, 1})) << "blinks while on screen";
  EXPECT_EQ(itemPool[key].invulnerable, 1);
  // Up to 20 frames for the key to reach its box and leave the pool.
  for (int frame = 0; frame < 20 && itemPool[key].active != 0; ++frame) UpdateItems();
  EXPECT_EQ(itemPool[key].active, 0);
  EXPECT_EQ(itemPool[box].spawnCount, 1);
  int content = -1;
  for (int s = 0; s < kItemPoolSize; ++s) {
    if (s != box && itemPool[s].active != 0) content = s;
  }
  ASSERT_GE(content, 0);
  EXPECT_EQ(itemPool[content].kind, kItemContent);
  EXPECT_EQ(itemPool[content].dropItem, kCoin);
  // The content appears at (box.x + 8, box.y - 110), and the sparkle checked below appears at
  // (box.x + 8, box.y - 50).
  EXPECT_EQ(itemPool[content].x, 208);
  EXPECT_EQ(itemPool[content].y, 210);
  bool sparkle = false;
  for (const GameObject& e : effectPool) {
    sparkle |= e.active != 0 && e.kind == kEffectLoop && e.x == 208 && e.y == 270 && e.spawnCount == 1;
  }
  EXPECT_TRUE(sparkle) << "effect 7 over the box";
}

TEST_F(ItemsTest, ABoxOfTypeTwentySevenReleasesABomb) {
  const int box = SpawnItem(kItemBox, 200, 320, kBombItemType, 0);
  const int key = SpawnItem(kItemKey, 200, 300, kKeyType, 0);
  itemPool[key].selection = box;
  for (int frame = 0; frame < 20 && itemPool[key].active != 0; ++frame) UpdateItems();
  EXPECT_EQ(itemPool[key].active, 0);
  // The box is in slot 0 and the key in slot 1; the bomb spawns while the key is still active, so
  // it takes slot 2.
  const int bomb = 2;  // spawned before the key left its slot
  EXPECT_EQ(itemPool[bomb].active, 1);
  EXPECT_EQ(itemPool[bomb].kind, kItemBomb);
  EXPECT_EQ(itemPool[bomb].dropItem, kBombItemType);
}

TEST_F(ItemsTest, BombHurtsThePlayerNearbyEvenWhileInvulnerable) {
  GameObject& player = PlacePlayer(270, 380);  // screen (260, 360, 280, 380)
  player.invulnerable = 1;
  const int bomb = SpawnItem(kItemBomb, 200, 300, kBombItemType, 0);  // rect (190, 280, 210, 300)
  for (int frame = 0; frame < 20 && itemPool[bomb].active != 0; ++frame) UpdateItems();
  EXPECT_EQ(itemPool[bomb].active, 0);
  // The blast rectangle is the bomb's rect (190, 280, 210, 300) widened by 80 px on every side.
  // The player's rect (260, 360, 280, 380) lies inside it, so hp drops by 50 even though the
  // player is invulnerable.
  EXPECT_EQ(player.hp, 250) << "the blast reaches (110, 200) .. (290, 380)";
  EXPECT_EQ(player.state, kStateHurt);
  bool blast = false;
  for (const GameObject& e : effectPool) blast |= e.active != 0 && e.x == 200 && e.y == 300;
  EXPECT_TRUE(blast);

  // Farther away the blast misses.
  GameObject& far = PlacePlayer(400, 380);
  const int second = SpawnItem(kItemBomb, 200, 300, kBombItemType, 0);
  for (int frame = 0; frame < 20 && itemPool[second].active != 0; ++frame) UpdateItems();
  EXPECT_EQ(far.hp, 300);
}

TEST_F(ItemsTest, ScrollingItemsMoveLeftAndLeaveExceptUnderwater) {
  // The item moves left 4 px per frame: 9, then 5, then 1, which is still kept, then -3, which is
  // removed.
  const int i = SpawnItem(kItemScrolling, 9, 200, kCoin, 0);
  UpdateItems();
  EXPECT_EQ(itemPool[i].x, 5);
  UpdateItems();
  EXPECT_EQ(itemPool[i].active, 1);
  UpdateItems();
  EXPECT_EQ(itemPool[i].active, 0) << "removed at x < 1";

  // Its glow goes with it.
  const int glowing = SpawnItem(kItemScrolling, 5, 200, kCoin, 0);
  // SpawnItem gives no glow, so one is spawned and linked by hand here.
  const int glow = SpawnEffect(kEffectLoop, 5, 200, ItemKindToEffect(kCoin), 1);
  itemPool[glowing].linkedEffect = glow;
  UpdateItems();
  // From x 5 it reaches 1 and then -3, so two updates remove both the item and its glow.
  UpdateItems();
  EXPECT_EQ(itemPool[glowing].active, 0);
  EXPECT_EQ(effectPool[glow].active, 0);

  const int j = SpawnItem(kItemScrolling, 300, 200, kCoin, 0);
  UpdateItemsUnderwater();
  EXPECT_EQ(itemPool[j].x, 300);
}

// Underwater the drop moves down 1 px per frame, from 300 to 305 after 5 frames, and never
// bounces. It stops at y 320, the top of the floor row.
TEST_F(ItemsTest, UnderwaterDropSinksStraightDownAndNeverBounces) {
  FloorAt(kFloorRow);
  const int i = SpawnDropWithGlow(100, 300, kCoin);
  const int glow = itemPool[i].linkedEffect;
  for (int frame = 0; frame < 5; ++frame) UpdateItemsUnderwater();
  EXPECT_EQ(itemPool[i].y, 305);
  EXPECT_EQ(itemPool[i].x, 100);
  EXPECT_EQ(effectPool[glow].y, 305);
  for (int frame = 0; frame < 100; ++frame) UpdateItemsUnderwater();
  EXPECT_EQ(itemPool[i].y, kFloorRow * kTile);
  EXPECT_EQ(itemPool[i].pushCount, 0);
}

TEST_F(ItemsTest, FindItemInRectPrefersAPickUpOverABox) {
  const int box = SpawnItem(kItemBox, 100, 300, kCoin, 0);
  const int coin = SpawnItem(kItemDrop, 105, 300, kCoin, 0);
  const int key = SpawnItem(kItemKey, 100, 300, kKeyType, 0);
  // The update fills in the screen rectangles that FindItemInRect tests against.
  UpdateItems();  // screen rectangles
  // Hit boxes: box (92, 282, 108, 298), coin (97, 282, 113, 298).
  EXPECT_EQ(FindItemInRect(plat::Rect{90, 280, 120, 300}), coin);
  EXPECT_EQ(FindItemInRect(plat::Rect{85, 280, 95, 300}), box);
  EXPECT_EQ(FindItemInRect(plat::Rect{300, 280, 320, 300}), -1);
  itemPool[coin].active = 0;
  itemPool[box].active = 0;
  // Only the key is left overlapping the rect, and it is not returned.
  EXPECT_EQ(FindItemInRect(plat::Rect{90, 280, 120, 300}), -1) << "keys and bombs are never found";
  (void)key;
}

TEST_F(ItemsTest, FullPoolSpawnsNothing) {
  // Slots fill in order, so spawn number s lands in slot s.
  for (int s = 0; s < kItemPoolSize; ++s) EXPECT_EQ(SpawnItem(kItemDrop, s, 0, kCoin, 60), s);
  EXPECT_EQ(SpawnItem(kItemDrop, 0, 0, kCoin, 60), -1);
  // With no free item slot, SpawnDropWithGlow returns -1 and spawns no glow.
  EXPECT_EQ(SpawnDropWithGlow(0, 0, kCoin), -1);
  EXPECT_EQ(ActiveCount(effectPool, kEffectPoolSize), 0) << "no glow without its item";
  // A spawned item keeps the given power as jumpPower, starts airborne and stores its type in
  // dropItem.
  EXPECT_EQ(itemPool[3].jumpPower, 60);
  EXPECT_EQ(itemPool[3].airborne, 1);
  EXPECT_EQ(itemPool[3].dropItem, kCoin);
}

}  // namespace
