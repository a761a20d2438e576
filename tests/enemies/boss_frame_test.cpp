// The frame every boss shares: the death sequence and its item shower, the
// pause gate, the attack lock's release and the hit lock.
#include <gtest/gtest.h>

#include "boss_fixture.h"

namespace {

using boss_test::BossTest;

class BossFrameTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    PlacePlayer(100, 400);
  }

  // Runs the death sequence of the boss until it vanishes, letting effect
  // slot 0 free itself after each explosion; the explosion y values.
  std::vector<int32_t> DieOut(int index) {
    std::vector<int32_t> ys;
    for (int i = 0; i < 20 && E(index).active != 0; ++i) {
      const int before = explosionCount[E(index).kind];
      BossFrame();
      if (explosionCount[E(index).kind] > before) ys.push_back(effectPool[0].y);
      FreeEffect(0);
    }
    return ys;
  }
};

TEST_F(BossFrameTest, FourExplosionsWaitForEffectSlotZeroThenTheItemsFlyAndTheBossVanishes) {
  const int b = AddBoss(1, 300, 370);
  runState.score = 10;
  runState.killBonus = 5;
  bossBeaten = 1;

  BossFrame();
  EXPECT_EQ(explosionCount[1], 1);
  EXPECT_EQ(E(b).shield, 1);
  EXPECT_EQ(E(b).linkedEffect, 0);
  EXPECT_EQ(EffectsOfType(kEffectBossExplosionA), 1);
  EXPECT_EQ(EffectsOfType(kEffectBossExplosionB), 1);
  const std::vector<int> sounds = Sounds();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), 42), sounds.end());
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), 41), sounds.end());
  EXPECT_EQ(runState.score, 3010);
  ASSERT_NE(EntryOf(b), nullptr);
  EXPECT_EQ(EntryOf(b)->drawn, 1);

  // While slot 0 is busy nothing more explodes and nothing more is paid.
  BossFrames(5);
  EXPECT_EQ(explosionCount[1], 1);
  EXPECT_EQ(runState.score, 3010);
  ASSERT_NE(EntryOf(b), nullptr);

  for (int n = 2; n <= 4; ++n) {
    FreeEffect(0);
    BossFrame();
    EXPECT_EQ(explosionCount[1], n);
    EXPECT_EQ(E(b).active, 1);
  }
  EXPECT_EQ(ActiveCount(itemPool, kItemPoolSize), 0);
  EXPECT_EQ(bossFellTime, 0);

  // The frame after the fourth: the shower, and the boss is gone, whether or
  // not slot 0 is free.
  BossFrame();
  EXPECT_EQ(E(b).active, 0);
  EXPECT_EQ(E(b).shield, 0);
  EXPECT_NE(bossFellTime, 0);
  EXPECT_EQ(runState.killBonus, 3005);
  EXPECT_EQ(runState.score, 3010);
  ASSERT_EQ(ActiveCount(itemPool, kItemPoolSize), 5);
  for (int i = 0; i < 5; ++i) {
    const GameObject& item = itemPool[i];
    EXPECT_EQ(item.kind, kItemDrop) << i;
    EXPECT_EQ(item.x, 300 - 40 * i) << i;
    EXPECT_EQ(item.y, 330) << i;
    EXPECT_EQ(item.dropItem, 7 - i) << i;
    EXPECT_EQ(item.jumpPower, 40 + 10 * i) << i;
    EXPECT_EQ(item.linkedEffect == -1, ItemKindToEffect(7 - i) == -1) << i;
  }
  EXPECT_EQ(EntryOf(b), nullptr);
}

TEST_F(BossFrameTest, EachBossExplodesAtItsOwnHeightAndAllButBossFourDropItems) {
  struct Case {
    int kind;
    int animation;
    int32_t dy;
    int items;
  };
  const Case cases[] = {
      {1, 0, -100, 5}, {2, 0, -100, 5}, {3, 0, 120, 5}, {3, 4, 120, 5}, {3, 1, 0, 5},
      {4, 0, -100, 0}, {5, 0, -100, 5}, {6, 0, -120, 5}, {7, 0, -100, 5},
  };
  for (const Case& c : cases) {
    ResetAllRoundPools();
    roundObjectCount = 1;
    PlacePlayer(100, 400);
    for (int32_t& n : explosionCount) n = 0;
    bossBeaten = 1;
    const int b = AddBoss(c.kind, 300, 300, c.animation);
    const std::vector<int32_t> ys = DieOut(b);
    ASSERT_EQ(ys.size(), 4u) << c.kind;
    for (int32_t y : ys) {
      EXPECT_GE(y, 300 + c.dy) << c.kind;
      EXPECT_LE(y, 300 + c.dy + 90) << c.kind;
    }
    EXPECT_EQ(E(b).active, 0) << c.kind;
    EXPECT_EQ(ActiveCount(itemPool, kItemPoolSize), c.items) << c.kind;
  }
}

TEST_F(BossFrameTest, DyingSwitchesOffTheBossesOwnAmbientEffectsAndSound) {
  const int b5 = AddBoss(5, 300, 300, 4);
  chainEffectOn = 1;
  bossBeaten = 1;
  BossFrame();
  EXPECT_EQ(chainEffectOn, 0);
  DieOut(b5);

  ResetAllRoundPools();
  roundObjectCount = 1;
  PlacePlayer(100, 400);
  const int b3 = AddBoss(3, 300, 300, 0);
  lineEffectOn = 1;
  DieOut(b3);
  EXPECT_EQ(lineEffectOn, 0);

  // Boss 7's hum stops while it dies.
  ResetAllRoundPools();
  roundObjectCount = 1;
  PlacePlayer(100, 400);
  bossBeaten = 0;
  const int b7 = AddBoss(7, 300, 300, 0);
  plat::headless::ClearAudioLog();
  BossFrame();
  bool hums = false;
  for (const auto& e : plat::headless::AudioLog()) hums = hums || (e.what == "play" && e.name == "SOUND//s37.wav");
  EXPECT_TRUE(hums);
  bossBeaten = 1;
  plat::headless::ClearAudioLog();
  BossFrame();
  EXPECT_TRUE(Stopped(37));
  EXPECT_FALSE(Played(37));
  EXPECT_EQ(explosionCount[7], 1);
  EXPECT_EQ(E(b7).active, 1);
}

TEST_F(BossFrameTest, ABossBeatenAgainInTheSameRunExplodesAgain) {
  const int first = AddBoss(2, 300, 300);
  bossBeaten = 1;
  DieOut(first);
  ASSERT_EQ(E(first).active, 0);
  const int32_t score = runState.score;

  // The boss run fights it again.
  ResetAllRoundPools();
  for (GameObject& item : itemPool) item.active = 0;
  roundObjectCount = 1;
  PlacePlayer(100, 400);
  const int again = AddBoss(2, 300, 300);
  BossFrame();
  EXPECT_EQ(E(again).active, 1);
  EXPECT_EQ(explosionCount[2], 1);
  EXPECT_EQ(runState.score, score + 3000);
}

TEST_F(BossFrameTest, AFullItemPoolSkipsTheShowerItemsAndAFullEffectPoolStillCountsTheExplosion) {
  const int b = AddBoss(1, 300, 300);
  for (GameObject& item : itemPool) item.active = 1;
  itemPool[3].active = 0;
  bossBeaten = 1;
  // Every effect slot busy but slot 0: the first blast takes it, the second finds none.
  for (GameObject& e : effectPool) e.active = 1;
  FreeEffect(0);
  BossFrame();
  EXPECT_EQ(explosionCount[1], 1);
  EXPECT_EQ(E(b).linkedEffect, 0);
  for (int n = 0; n < 3; ++n) {
    FreeEffect(0);
    BossFrame();
  }
  // Now even slot 0 is taken by something else: the shower does not wait.
  BossFrame();
  EXPECT_EQ(E(b).active, 0);
  EXPECT_EQ(itemPool[3].kind, kItemDrop);
  EXPECT_EQ(itemPool[3].dropItem, 7);
}

TEST_F(BossFrameTest, WhilePlayIsPausedALivingBossStandsStillAndStaysDrawn) {
  for (int kind = 1; kind <= 7; ++kind) {
    ResetAllRoundPools();
    roundObjectCount = 1;
    PlacePlayer(100, 400);
    const int b = AddBoss(kind, 300, 300, 0);
    E(b).rect = plat::Rect{-500, -500, -400, -400};  // off screen: the entry must stay drawn anyway
    playing = 0;
    BossFrames(10);
    EXPECT_EQ(E(b).x, 300) << kind;
    EXPECT_EQ(E(b).y, 300) << kind;
    EXPECT_EQ(E(b).GetFrame(), 0) << kind;
    ASSERT_NE(EntryOf(b), nullptr) << kind;
    EXPECT_EQ(EntryOf(b)->drawn, 1) << kind;
    // Frozen play stops it the same way.
    playing = 1;
    frozen = 1;
    BossFrames(3);
    EXPECT_EQ(E(b).x, 300) << kind;
    frozen = 0;
  }
}

TEST_F(BossFrameTest, APausedDyingBossKeepsExploding) {
  const int b = AddBoss(6, 300, 300);
  playing = 0;
  bossBeaten = 1;
  DieOut(b);
  EXPECT_EQ(E(b).active, 0);
  EXPECT_EQ(explosionCount[6], 0);  // ready for another fight
  EXPECT_NE(bossFellTime, 0);
}

// A looping effect in slot 0 (the shield's picture, an item's glow) is not an
// explosion of the sequence: the boss still explodes, pays and vanishes.
TEST_F(BossFrameTest, ALoopingEffectInSlotZeroDoesNotHoldUpTheDeath) {
  const int picture = SpawnEffect(kEffectLoop, 100, 100, 26, 0);
  ASSERT_EQ(picture, 0);
  const int b = AddBoss(1, 300, 370);
  runState.score = 0;
  bossBeaten = 1;
  int frames = 0;
  while (E(b).active != 0 && frames < 20) {
    BossFrame();
    // Every play-once effect plays out by the next frame.
    for (int slot = 0; slot < kEffectPoolSize; ++slot) {
      if (effectPool[slot].active != 0 && effectPool[slot].kind == kEffectOnce) FreeEffect(slot);
    }
    ++frames;
  }
  EXPECT_EQ(E(b).active, 0);
  EXPECT_EQ(frames, 5);
  EXPECT_NE(bossFellTime, 0);
  EXPECT_EQ(runState.score, 3000);
  EXPECT_EQ(effectPool[picture].active, 1);
}

// An explosion of the sequence that still plays holds the next one back.
TEST_F(BossFrameTest, TheNextExplosionWaitsForTheLastOneOnly) {
  const int b = AddBoss(2, 300, 370);
  bossBeaten = 1;
  BossFrame();
  ASSERT_EQ(explosionCount[2], 1);
  BossFrames(3);
  EXPECT_EQ(explosionCount[2], 1);
  FreeEffect(E(b).linkedEffect);  // the explosion plays out
  // The slot goes to another owner before the boss's next frame.
  ASSERT_EQ(SpawnEffect(kEffectLoop, 100, 100, 26, 0), 0);
  BossFrame();
  EXPECT_EQ(explosionCount[2], 2);
}

TEST_F(BossFrameTest, TheAttackLockFreesMoreThanFourSecondsAfterTheStamp) {
  for (int kind = 1; kind <= 8; ++kind) {
    ResetAllRoundPools();
    roundObjectCount = 1;
    PlacePlayer(100, 400);
    const int b = AddBoss(kind, 300, 300, 0);
    playing = 0;  // the release runs also while paused
    bossAttackLock = 1;
    E(b).lastTime = static_cast<int32_t>(plat::NowMs());
    AdvanceMs(4000);
    BossFrame();
    EXPECT_EQ(bossAttackLock, 1) << kind;
    AdvanceMs(1);
    BossFrame();
    EXPECT_EQ(bossAttackLock, 0) << kind;
    EXPECT_EQ(E(b).lastTime, 0) << kind;
    // A stamp of 0 releases nothing.
    bossAttackLock = 1;
    BossFrame();
    EXPECT_EQ(bossAttackLock, 1) << kind;
    bossAttackLock = 0;
    playing = 1;
  }
}

TEST_F(BossFrameTest, TheLockReleaseCountsAcrossTheClockWrap) {
  const int b = AddBoss(2, 300, 300);
  plat::headless::SetClock(0xFFFFFF00u);
  playing = 0;
  bossAttackLock = 1;
  E(b).lastTime = static_cast<int32_t>(plat::NowMs());
  AdvanceMs(0x100 + 3000);
  BossFrame();
  EXPECT_EQ(bossAttackLock, 1);
  AdvanceMs(1001);
  BossFrame();
  EXPECT_EQ(bossAttackLock, 0);
}

}  // namespace
