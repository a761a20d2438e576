// What the player's physics does with items: picking them up, opening locked
// boxes with keys, and the timers of opened boxes and counted effects.
#include <gtest/gtest.h>

#include "player_fixture.h"
#include "round/items.h"

namespace player_test {
namespace {

class PlayerItemTest : public PlayerTest {
 protected:
  // An item of the given behaviour whose picture (the hero's body) covers the player.
  static int PlaceItem(int32_t kind, int32_t x, int32_t y) {
    for (int i = 0; i < kItemPoolSize; ++i) {
      if (itemPool[i].active != 0) continue;
      PlacementRecord record;
      record.kind = kind;
      record.spriteSet = &heroSprites;
      record.animationSet = &heroAnimations;
      record.active = 1;
      record.x = x;
      record.y = y;
      itemPool[i].Init(record);
      itemPool[i].UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
      return i;
    }
    return -1;
  }
  static int CountItems(int32_t kind) {
    int n = 0;
    for (const GameObject& it : itemPool) n += (it.active != 0 && it.kind == kind) ? 1 : 0;
    return n;
  }
};

TEST_F(PlayerItemTest, TouchingAnItemPicksItUp) {
  const int item = PlaceItem(kItemDrop, 200, kFloorY);
  itemPool[item].dropItem = 13;  // gives nothing
  itemPool[item].linkedEffect = SpawnEffect(kEffectLoop, 200, kFloorY, 0, 1);
  ASSERT_GE(itemPool[item].linkedEffect, 0);
  const int glow = itemPool[item].linkedEffect;
  PhysicsFrames(1);
  EXPECT_EQ(itemPool[item].active, 0);
  EXPECT_EQ(effectPool[glow].active, 0);
  // The sparkle above the item.
  bool sparkle = false;
  for (const GameObject& e : effectPool) sparkle = sparkle || (e.active != 0 && e.x == 200 && e.y == kFloorY - 20);
  EXPECT_TRUE(sparkle);
}

TEST_F(PlayerItemTest, AnItemOutOfReachIsLeftAlone) {
  const int item = PlaceItem(kItemDrop, 400, kFloorY);
  PhysicsFrames(1);
  EXPECT_EQ(itemPool[item].active, 1);
}

// A locked box: Up with the matching key sends a key object to open it.
TEST_F(PlayerItemTest, UpWithAMatchingKeyOpensALockedBox) {
  struct Case {
    int32_t lock;
    int32_t RunState::*key;
    int32_t keyItemType;
  };
  for (const Case& c : {Case{1, &RunState::keyA, 3}, Case{2, &RunState::keyB, 12}, Case{3, &RunState::keyC, 9}}) {
    SCOPED_TRACE(c.lock);
    ResetAllRoundPools();
    ResetProgramState();
    runState.round = 1;
    PlaceHero(200, kFloorY);
    const int box = PlaceItem(kItemBox, 200, kFloorY);
    itemPool[box].itemType = c.lock;
    runState.*c.key = 2;
    PhysicsFrames(1);  // touching with the key: the hint
    EXPECT_EQ(runValues.hintKey, 1);
    EXPECT_EQ(runValues.hintKeyShown, 1);
    EXPECT_EQ(hintTime, Clock());
    EXPECT_EQ(CountItems(kItemKey), 0);
    Hold(ActionUp, true);
    PhysicsFrames(1);
    Hold(ActionUp, false);
    ASSERT_EQ(CountItems(kItemKey), 1);
    for (const GameObject& it : itemPool) {
      if (it.active == 0 || it.kind != kItemKey) continue;
      EXPECT_EQ(it.dropItem, c.keyItemType);
      EXPECT_EQ(it.selection, box);
      EXPECT_EQ(it.x, 200);
      EXPECT_EQ(it.y, kFloorY - 81);
    }
    EXPECT_EQ(runState.*c.key, 1);
    EXPECT_EQ(itemPool[box].invulnerable, 1);
    // An opened box is not opened again.
    Hold(ActionUp, true);
    PhysicsFrames(1);
    Hold(ActionUp, false);
    EXPECT_EQ(CountItems(kItemKey), 1);
    EXPECT_EQ(runState.*c.key, 1);
  }
}

TEST_F(PlayerItemTest, ALockedBoxStaysShutWithoutTheKey) {
  const int box = PlaceItem(kItemBox, 200, kFloorY);
  itemPool[box].itemType = 1;
  runState.keyB = 3;  // the wrong key
  Hold(ActionUp, true);
  PhysicsFrames(2);
  EXPECT_EQ(CountItems(kItemKey), 0);
  EXPECT_EQ(itemPool[box].invulnerable, 0);
  EXPECT_EQ(runState.keyB, 3);
  EXPECT_EQ(runValues.hintKey, 0);
}

// With no free item slot the box stays shut and the key is kept.
TEST_F(PlayerItemTest, AFullItemPoolKeepsTheKey) {
  const int box = PlaceItem(kItemBox, 200, kFloorY);
  itemPool[box].itemType = 1;
  runState.keyA = 1;
  while (PlaceItem(kItemContent, 600, 100) >= 0) {
  }
  Hold(ActionUp, true);
  PhysicsFrames(1);
  EXPECT_EQ(runState.keyA, 1);
  EXPECT_EQ(itemPool[box].invulnerable, 0);
}

TEST_F(PlayerItemTest, OpenedBoxesAndCountedEffectsRunOut) {
  const int box = PlaceItem(kItemBox, 600, 100);
  itemPool[box].spawnCount = 1;
  itemPool[box].linkedEffect = SpawnEffect(kEffectLoop, 600, 100, 7, 1);
  const int boxGlow = itemPool[box].linkedEffect;
  const int counted = SpawnEffect(kEffectLoop, 500, 100, 7, 1);  // type 7 counts from 1
  ASSERT_EQ(effectPool[counted].spawnCount, 1);
  PhysicsFrames(118);
  EXPECT_EQ(effectPool[counted].active, 1);
  PhysicsFrames(1);
  EXPECT_EQ(effectPool[counted].active, 0);
  EXPECT_EQ(effectPool[counted].spawnCount, 0);
  PhysicsFrames(298 - 119);  // 298 frames: the count is at 299
  EXPECT_EQ(itemPool[box].active, 1);
  PhysicsFrames(1);
  EXPECT_EQ(itemPool[box].active, 0);
  EXPECT_EQ(effectPool[boxGlow].active, 0);
  EXPECT_EQ(itemPool[box].spawnCount, 0);
}

}  // namespace
}  // namespace player_test
