// A boss together with the combat code of a boss round: the shots that hurt
// it, its hit lock, the beating shot and the death sequence that hands the end
// of the round to the round loop.
#include <gtest/gtest.h>

#include "boss_fixture.h"

namespace {

using boss_test::BossTest;
using enemy_test::MemoryFile;

class BossRoundTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    if (HasFatalFailure()) return;
    // Shots are 10 x 10 squares held at their middle.
    SprFile file;
    file.hasMasks = true;
    SprPicture picture;
    picture.width = 10;
    picture.height = 10;
    picture.pixels.assign(100, 0xFFFF);
    file.pictures.push_back(picture);
    SprMask mask;
    mask.width = 10;
    mask.height = 10;
    mask.rects.push_back({0, 0, 10, 10});
    file.masks.push_back(mask);
    MemoryFile stream(SpriteFileBytes(file));
    ASSERT_EQ(boomSprites.ReadFile(stream.get(), kLayout565), kSpriteReadOk);
    boomAnimations.count = 46;
    for (int a = 0; a < 46; ++a) {
      boomAnimations.animations[a].frameCount = 1;
      AnimFrame& f = boomAnimations.animations[a].frames[0];
      f.sprite = 0;
      f.hotX = 5;
      f.hotY = 5;
      f.delay = 1;
    }
    noSaveRound = 1;
    GameObject& player = PlacePlayer(50, 300);
    player.invulnerable = 1;
    player.layer = 1;  // the boss's layer: only then do the shots meet it
  }
  void TearDown() override {
    boomSprites.Free();
    BossTest::TearDown();
  }

  // A frame of the boss (its draw-list entry makes it a target), a player's
  // shot inside it, and the combat step.
  int ShootBoss(int index) {
    BossFrame();
    const GameObject& b = E(index);
    const int s = SpawnProjectile(2, b.x, b.y - 40, b.x, b.y - 40, 0, 0);
    projectilePool[s].UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
    UpdateProjectileCollisions();
    return s;
  }
};

TEST_F(BossRoundTest, ShotsHurtTheBossUntilItsHitLockThenTheBeatingShotStartsTheDeathThatEndsTheRound) {
  Anim(6, {5, 6});
  const int b = AddBoss(6, 570, 400, 3);
  E(b).hp = 120;
  bossHp = 120;
  ShootBoss(b);
  const int32_t afterOne = E(b).hp;
  EXPECT_LT(afterOne, 120);
  EXPECT_EQ(E(b).state, kStateHit);
  BossFrame();
  EXPECT_EQ(E(b).animation, 4);
  EXPECT_EQ(E(b).shield, 1);
  // The hit lock: a shot touches it and costs nothing.
  ShootBoss(b);
  EXPECT_EQ(E(b).hp, afterOne);
  ClearShots();

  // The handlers never touch what the status bar reads.
  EXPECT_EQ(bossIndex, b);
  EXPECT_EQ(bossHp, 120);

  E(b).shield = 0;
  int shots = 0;
  while (bossBeaten == 0 && shots < 50) {
    ShootBoss(b);
    ClearShots();
    ++shots;
  }
  ASSERT_EQ(bossBeaten, 1);
  EXPECT_EQ(E(b).active, 1);
  const int32_t scoreAtBeat = runState.score;
  ClearEffects();  // the hit sparks are gone by the next frame
  int frames = 0;
  while (E(b).active != 0 && frames < 100) {
    BossFrame();
    effectPool[0].active = 0;  // each explosion plays out
    ++frames;
  }
  EXPECT_EQ(frames, 5);
  EXPECT_NE(bossFellTime, 0);
  EXPECT_EQ(runState.score, scoreAtBeat + 3000);
  EXPECT_EQ(ActiveCount(itemPool, kItemPoolSize), 5);
  EXPECT_EQ(bossBeaten, 1);  // the round loop takes it from here
}

}  // namespace
