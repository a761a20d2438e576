// A boss together with the combat code of a boss round: the shots that hurt
// it, its hit lock, the beating shot and the death sequence that hands the end
// of the round to the round loop.
#include <gtest/gtest.h>

#include <functional>

#include "boss_fixture.h"
#include "player/item_menu.h"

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

  // The player flies (action 30) into the middle of boss `index`, no longer
  // invulnerable, with the companion shield up as an item raises it.
  void FlyInto(int index) {
    if (bodyAnimations_.count < 31) bodyAnimations_.count = 31;
    round_world::SetAnimationFrames(bodyAnimations_.animations[30], {0, 1}, kHalf, kHeight);
    GameObject& player = Player();
    player.x = E(index).x;
    player.y = E(index).y - 20;
    player.SetAnimation(30);
    player.invulnerable = 0;
    ApplyItemPickup(16);
  }
  // The player lands away from the boss and out of its reach.
  void LandAway() {
    GameObject& player = Player();
    player.SetAnimation(0);
    player.x = 50;
    player.y = 300;
    player.invulnerable = 1;
  }
  // One frame of the boss, then the combat step.
  void BossAndCombatFrame() {
    BossFrame();
    UpdateProjectileCollisions();
  }
  // Boss frames with the shots moving, as the round runs them.
  void BossAndShotFrame() {
    BossFrame();
    UpdateProjectiles();
    UpdateProjectileCollisions();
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
    FreeEffect(0);  // each explosion plays out
    ++frames;
  }
  EXPECT_EQ(frames, 5);
  EXPECT_NE(bossFellTime, 0);
  EXPECT_EQ(runState.score, scoreAtBeat + 3000);
  EXPECT_EQ(ActiveCount(itemPool, kItemPoolSize), 5);
  EXPECT_EQ(bossBeaten, 1);  // the round loop takes it from here
}

// ------------------------------------------------ boss 1's top volley

TEST_F(BossRoundTest, Boss1TopVolleyLandsThreeTimesTwelveShotsInAll) {
  Anim(6, {0, 1});
  Anim(5, {2, 3});
  Anim(4, {17, 18, 19});
  const int b = AddBoss(1, 380, 370, 6, 0);
  E(b).mirror = 1;
  ASSERT_TRUE(RunUntil([&] { return E(b).carryIndex == 1; }, 300));
  EXPECT_EQ(volleyRepeat, 1);
  // The boss waits for its lock; every falling shot lands at y 440 with
  // sound 36.
  int landings = 0;
  for (int frame = 0; frame < 400; ++frame) {
    BossAndShotFrame();
    for (int n : Sounds()) landings += n == 36 ? 1 : 0;
  }
  EXPECT_EQ(landings, 12);
  EXPECT_EQ(volleyRepeat, 0);
  EXPECT_EQ(ShotsOfKind(10) + ShotsOfKind(11) + ShotsOfKind(12) + ShotsOfKind(13), 0);
}

// ------------------------------------------------ boss 2's rain

TEST_F(BossRoundTest, Boss2HitWhileItsWaitCountStandsAt180RainsOnce) {
  // The view scrolled 100 px: the boss waits in sight at x 700, behind the
  // stage, and so does the player.
  stageMap.scrollX = 100;
  Player().x = 150;
  Player().layer = 0;
  const int b = AddBoss(2, 690, 300, 1, 0);
  ASSERT_TRUE(RunUntil([&] { return E(b).frameCounter == 179; }, 200));
  EXPECT_EQ(ShotsOfKind(27) + ShotsOfKind(30), 0);
  // The shot lands on the frame the count reaches 180: the count stops there
  // and the boss reels.
  ShootBoss(b);
  EXPECT_EQ(E(b).state, kStateHit);
  BossFrame();
  EXPECT_EQ(E(b).animation, 6);
  EXPECT_EQ(E(b).frameCounter, 180);
  BossFrames(20);
  EXPECT_EQ(ShotsOfKind(27) + ShotsOfKind(30), 5) << "one rain of five drops";
}

// ------------------------------------------------ a flight contact's hit lock

TEST_F(BossRoundTest, Bosses4And7AreHurtByShotsAgainAfterTheReactionToAFlightContact) {
  struct Case {
    int32_t kind;
    int32_t animation;          // where the boss is placed
    std::function<bool(const GameObject&)> shootable;
  };
  const Case cases[] = {
      // Boss 4 leaves after its hurt reaction, rains from off screen and comes
      // back dropping onto the player.
      {4, 1, [](const GameObject& b) { return b.animation == 8 && b.y > 100 && InBossBand(b); }},
      // Boss 7 stays where it is.
      {7, 0, [](const GameObject&) { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ResetAllRoundPools();
    roundObjectCount = 1;
    boss4Script = Boss4Script{};
    boss7Script = Boss7Script{};
    GameObject& player = PlacePlayer(50, 300);
    player.layer = 1;
    const int b = AddBoss(c.kind, 320, 300, c.animation);
    FlyInto(b);
    BossAndCombatFrame();
    ASSERT_EQ(E(b).hp, 500) << "the flight contact";
    EXPECT_EQ(E(b).shield, 1);
    LandAway();
    BossFrame();
    EXPECT_EQ(E(b).invulnerable, 1) << "the 3000 ms reaction";
    AdvanceMs(3001);
    ASSERT_TRUE(RunUntil([&] { return E(b).state == 0; }, 200));
    EXPECT_EQ(E(b).shield, 0);
    ASSERT_TRUE(RunUntil([&] { return c.shootable(E(b)); }, 2000));
    ClearShots();
    const int32_t hp = E(b).hp;
    ShootBoss(b);
    EXPECT_LT(E(b).hp, hp);
  }
}

TEST_F(BossRoundTest, AFlightContactLeavesAnAlmostBeatenBossAtZeroHitPoints) {
  const int b = AddBoss(6, 320, 300, 3);
  E(b).hp = 50;
  bossHp = 600;
  FlyInto(b);
  BossAndCombatFrame();
  EXPECT_EQ(E(b).hp, 0);
  EXPECT_EQ(bossBeaten, 0);
}

// ------------------------------------------------ boss 8's score

TEST_F(BossRoundTest, Boss8PaysItsScoreOnceHitsWhileItFallsPayNothing) {
  Anim(6, {0, 1});
  const int b = AddBoss(8, 600, 200, 0);
  E(b).hp = 100;  // one shot beats it
  Player().x = 50;
  Player().y = 550;  // more than 300 px away: it does not flee
  ShootBoss(b);
  ASSERT_EQ(bossBeaten, 1);
  EXPECT_EQ(runState.score, 3000);
  EXPECT_EQ(runState.killBonus, 3000);
  ClearShots();
  BossFrame();
  ASSERT_EQ(E(b).animation, 6);
  for (int i = 0; i < 5; ++i) {
    ShootBoss(b);
    ClearShots();
  }
  EXPECT_EQ(E(b).animation, 6);
  EXPECT_EQ(runState.score, 3000);
  EXPECT_EQ(runState.killBonus, 3000);
  int popups = 0;
  for (const ScorePopup& p : scorePopups) popups += p.value != 0 ? 1 : 0;
  EXPECT_EQ(popups, 1);
}

// ------------------------------------------------ boss 5's hook

TEST_F(BossRoundTest, Boss5HookReportsItsReturnToTheSlotOfTheBossThatThrewIt) {
  Anim(4, {8, 9, 10});
  Anim(0, {0, 1});
  AddBoss(6, 2000, 400, 0);  // another object takes round slot 1
  const int b = AddBoss(5, 700, 300, 4);
  ASSERT_EQ(b, 2);
  boss5Script.pattern = 2;
  Player().y = 350;
  ASSERT_TRUE(RunUntil([&] { return ShotsOfKind(37) == 1; }, 10));
  for (int frame = 0; frame < 300 && E(b).animation == 4; ++frame) {
    UpdateProjectiles();
    BossFrame();
  }
  EXPECT_EQ(ShotsOfKind(37), 0) << "the hook is back";
  EXPECT_EQ(E(b).animation, 0) << "its thrower ends the attack";
  EXPECT_EQ(E(1).busy, 0);
}

// Boss 1 waits 4000 ms after its volleys; a shot landing in that wait
// neither cuts the wait short nor freezes it (the hit clears the stateTime
// of whatever it meets).
TEST_F(BossRoundTest, Boss1ShotDuringItsWaitIsReleasedWhenTheWaitIsOver) {
  Anim(6, {0, 1});
  Anim(5, {2, 3});
  Anim(4, {17, 18, 19});
  Player().layer = 0;  // the background pass
  const int b = AddBoss(1, 380, 370, 6, 0);
  E(b).mirror = 1;
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 6 && boss1VolleyCount == 3; }, 300));
  ASSERT_EQ(bossAttackLock, 1);
  const int32_t waitX = E(b).x;
  AdvanceMs(1000);
  ShootBoss(b);
  ClearShots();
  ASSERT_EQ(E(b).state, kStateHit) << "the shot landed";
  EXPECT_EQ(E(b).stateTime, 0);
  AdvanceMs(2999);
  BossFrame();
  EXPECT_EQ(bossAttackLock, 1) << "4000 ms are not over";
  EXPECT_EQ(E(b).x, waitX);
  AdvanceMs(2);
  BossFrame();
  EXPECT_EQ(bossAttackLock, 0) << "the wait ends on time";
  EXPECT_EQ(E(b).lastTime, 0);
}

// The hit reaction of bosses 4 and 7 lasts its 3000 ms even when another shot
// lands in it.
TEST_F(BossRoundTest, TheHitReactionOfBosses4And7LastsItsThreeSecondsThroughAnotherShot) {
  struct Case {
    int32_t kind;
    int32_t hurtAnimation;
  };
  for (const Case c : {Case{4, 9}, Case{7, 11}}) {
    ResetAllRoundPools();
    roundObjectCount = 1;
    GameObject& player = PlacePlayer(50, 300);
    player.invulnerable = 1;
    player.layer = 1;
    Anim(c.hurtAnimation, {5});
    const int b = AddBoss(c.kind, 300, 300, 0);
    E(b).actionFlag = 1;
    E(b).shield = 0;
    ShootBoss(b);
    ClearShots();
    BossFrame();
    ASSERT_EQ(E(b).invulnerable, 1) << c.kind;
    AdvanceMs(1500);
    ShootBoss(b);
    ClearShots();
    BossFrame();
    EXPECT_EQ(E(b).invulnerable, 1) << c.kind << ": 1500 ms in";
    AdvanceMs(1499);
    BossFrame();
    EXPECT_EQ(E(b).invulnerable, 1) << c.kind << ": 2999 ms in";
    AdvanceMs(2);
    SetSlowBossAnimation(E(b), 0);  // the hurt animation has played out
    BossFrame();
    EXPECT_EQ(E(b).invulnerable, 0) << c.kind << ": over after 3000 ms";
  }
}

}  // namespace
