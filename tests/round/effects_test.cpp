/*
 * Tests the effect pool. SpawnEffect takes a kind, a position, a type and a parameter, and returns
 * the slot it fills in effectPool, or -1 when no slot is free. Each UpdateEffects call advances
 * the animation and motion of every active effect, and FreeEffect releases a slot. SetUp gives
 * types 5 and 54 known animations, so the update on which each step falls can be counted exactly.
 */
#include <gtest/gtest.h>

#include "world_fixture.h"

namespace {

using world_test::MakeAnimations;
using world_test::WorldTest;

class EffectsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Type 5: one animation of four frames of delay 1.
    MakeAnimations(effectSpriteSets[5].animations, 1, 4, -1, 0, 0);
    // Type 54 (bubbles): three animations of two frames.
    MakeAnimations(effectSpriteSets[54].animations, 3, 2, -1, 0, 0);
  }
};

// Type 5 steps on updates 1, 5, 9 and 13, every fourth update. Its fourth step wraps past the last
// of its four frames, so the effect is freed on that same update, 13.
TEST_F(EffectsTest, OneShotEffectStepsEveryFourthUpdateAndFreesItselfWhenItWraps) {
  const int e = SpawnEffect(kEffectOnce, 100, 100, 5, 0);
  ASSERT_EQ(e, 0);
  std::vector<int> steps;
  int freedOn = 0;
  for (int update = 1; update <= 20 && freedOn == 0; ++update) {
    UpdateEffects();
    if (effectPool[e].animCounter == 0) steps.push_back(update);  // the animation stepped
    if (effectPool[e].active == 0) freedOn = update;
  }
  EXPECT_EQ(steps, (std::vector<int>{1, 5, 9, 13}));
  EXPECT_EQ(freedOn, 13);
}

// After 100 updates a looping type-5 effect is still active and still on animation 0, the only
// animation type 5 has.
TEST_F(EffectsTest, LoopingEffectStartsOverAndStaysUntilItsOwnerFreesIt) {
  const int e = SpawnEffect(kEffectLoop, 100, 100, 5, 1);
  ASSERT_GE(e, 0);
  for (int i = 0; i < 100; ++i) UpdateEffects();
  EXPECT_EQ(effectPool[e].active, 1);
  EXPECT_EQ(effectPool[e].GetAnimation(), 0);
  // Any kind but 0, 2 and 54 behaves as a loop.
  const int other = SpawnEffect(7, 100, 100, 5, 1);
  for (int i = 0; i < 40; ++i) UpdateEffects();
  EXPECT_EQ(effectPool[other].active, 1);
  FreeEffect(e);
  EXPECT_EQ(effectPool[e].active, 0);
  // Out-of-range indexes, below 0 and at the pool size, only have to return; nothing is checked
  // after these calls.
  FreeEffect(-1);
  FreeEffect(kEffectPoolSize);
}

TEST_F(EffectsTest, DriftingEffectMovesLeftAndPlaysOnce) {
  const int e = SpawnEffect(kEffectDriftLeft, 300, 100, 5, 0);
  UpdateEffects();
  // The effect moves 4 to the left per update: 300, then 296, then 292.
  EXPECT_EQ(effectPool[e].x, 296);
  UpdateEffects();
  EXPECT_EQ(effectPool[e].x, 292);
  for (int i = 0; i < 20; ++i) UpdateEffects();
  // By now 22 updates have run, past the wrap on update 13, so the one-shot effect has freed
  // itself.
  EXPECT_EQ(effectPool[e].active, 0);
}

TEST_F(EffectsTest, BubbleRisesAndSwingsBetweenItsLimits) {
  // rangeMin and walkInX serve as the swing's left limit (100) and right limit (104), and driftX 1
  // starts it moving left.
  const int e = SpawnEffect(kEffectBubble, 102, 300, 54, 1);
  ASSERT_GE(e, 0);
  GameObject& b = effectPool[e];
  b.rangeMin = 100;
  b.walkInX = 104;
  b.driftX = 1;  // moving left
  b.itemType = 2;
  std::vector<int32_t> xs;
  for (int i = 0; i < 10; ++i) {
    UpdateEffects();
    xs.push_back(b.x);
    EXPECT_EQ(b.y, 300 - 2 * (i + 1));
  }
  // Starting from 102 it moves 1 per update and stays one update at each limit before turning:
  // 101, 100, 100, then up to 104, 104, then back down.
  EXPECT_EQ(xs, (std::vector<int32_t>{101, 100, 100, 101, 102, 103, 104, 104, 103, 102}));
  EXPECT_EQ(b.active, 1);
  EXPECT_LE(b.GetAnimation(), 2) << "grows no further than its last animation";

  // Leaving the band above the map frees it.
  b.y = 1;
  // Rising 2 per update, y goes from 1 to -1 and the bubble stays; on the next update y reaches -3
  // and the bubble is freed.
  UpdateEffects();
  EXPECT_EQ(b.active, 1);
  UpdateEffects();
  EXPECT_EQ(b.active, 0);
}

TEST_F(EffectsTest, BubbleGrowsOneSizePerLoopUpToItsLast) {
  // Two frames of delay 1 per animation: steps on updates 1, 5, 9, ...; each
  // animation wraps on every second step.
  const int e = SpawnEffect(kEffectBubble, 102, 300, 54, 1);
  ASSERT_GE(e, 0);
  GameObject& b = effectPool[e];
  b.rangeMin = 100;
  b.walkInX = 104;
  b.itemType = 2;
  std::vector<int32_t> animations;
  for (int update = 1; update <= 24; ++update) {
    UpdateEffects();
    animations.push_back(b.GetAnimation());
  }
  // Wraps on updates 5 and 13 move the bubble to animations 1 and 2. The wrap on update 21 would
  // pass animation 2, the last of type 54's three, so it stays at 2.
  std::vector<int32_t> expected(24, 2);
  for (int i = 0; i < 4; ++i) expected[i] = 0;       // updates 1-4
  for (int i = 4; i < 12; ++i) expected[i] = 1;      // updates 5-12
  EXPECT_EQ(animations, expected);
  EXPECT_EQ(b.active, 1);
}

TEST_F(EffectsTest, SpawnSettingsAndAFullPool) {
  PlacePlayer(100, 100);
  roundPool[0].mirror = 1;
  int e = SpawnEffect(kEffectOnce, 1, 2, 10, 3);
  // With parameter 3, effectParam and the starting animCounter both take 3.
  EXPECT_EQ(effectPool[e].mirror, 1) << "type 10 faces the player's way";
  EXPECT_EQ(effectPool[e].effectParam, 3);
  EXPECT_EQ(effectPool[e].animCounter, 3);
  EXPECT_EQ(effectPool[e].x, 1);
  EXPECT_EQ(effectPool[e].y, 2);
  roundPool[0].mirror = 0;
  e = SpawnEffect(kEffectOnce, 1, 2, 10, 0);
  EXPECT_EQ(effectPool[e].mirror, 0);
  e = SpawnEffect(kEffectOnce, 1, 2, 21, 0);
  // Type 21 comes out mirrored even though the player now faces unmirrored.
  EXPECT_EQ(effectPool[e].mirror, 1);
  e = SpawnEffect(kEffectLoop, 1, 2, 7, 1);
  EXPECT_EQ(effectPool[e].spawnCount, 1);
  e = SpawnEffect(kEffectOnce, 1, 2, 500, 0);
  EXPECT_GE(e, 0) << "a type outside the list shows nothing but spawns";
  EXPECT_EQ(effectPool[e].GetSpriteSet(), nullptr);

  // Loops until every slot is taken; SpawnEffect signals a full pool with -1.
  while (SpawnEffect(kEffectLoop, 0, 0, 5, 0) != -1) {
  }
  EXPECT_EQ(ActiveCount(effectPool, kEffectPoolSize), kEffectPoolSize);
  EXPECT_EQ(SpawnEffect(kEffectOnce, 0, 0, 5, 0), -1);
}

TEST_F(EffectsTest, VisibleOnlyOnScreen) {
  world_test::LoadSquares(effectSpriteSets[6].sprites, {20}, 0);
  MakeAnimations(effectSpriteSets[6].animations, 1, 1, 0, 10, 20);
  stageMap.scrollX = 200;
  const int on = SpawnEffect(kEffectLoop, 300, 100, 6, 0);
  const int off = SpawnEffect(kEffectLoop, 100, 100, 6, 0);
  UpdateEffects();
  EXPECT_EQ(effectPool[on].visible, 1);
  // The sprite is 20 wide with its hot spot 10 in. At scroll 200, x 300 gives a left edge of 300 -
  // 200 - 10 = 90. The effect at 100 lands at -110 and does not reach the screen.
  EXPECT_EQ(effectPool[on].rect.left, 90);
  EXPECT_EQ(effectPool[off].visible, 0);
}

TEST(ItemGlows, ItemKindToEffect) {
  // Kinds with no glow map to -1, and so do kinds outside 0..15, such as 27 and -1.
  const int expected[] = {-1, -1, -1, 5, 0, 1, 2, 3, -1, 5, -1, 6, 5, -1, -1, -1};
  for (int type = 0; type < 16; ++type) EXPECT_EQ(ItemKindToEffect(type), expected[type]) << type;
  EXPECT_EQ(ItemKindToEffect(27), -1);
  EXPECT_EQ(ItemKindToEffect(-1), -1);
}

}  // namespace
