/*
 * Drives gunner kinds 17 to 20 and bomber kinds 21 to 24 frame by frame on a one-row floor, then
 * checks the counters, animations, positions, sounds and projectile slots their handlers leave
 * behind. Each test adds an enemy through the fixture and presets fields such as patrolCount or
 * noticeCount to skip ahead. It then steps frames and reads projectilePool for the shots spawned.
 * Bombers also share the millisecond stamp bomberDropTime, which tests move with AdvanceMs, and
 * they aim through FindFloorUnderPlayer. The second fixture reuses the same setup to interrupt
 * attacks with a hit.
 */
#include <gtest/gtest.h>

#include "enemy_fixture.h"

namespace {

using enemy_test::EnemyTest;
using enemy_test::Grid;
using enemy_test::kBlock;
using enemy_test::kFloor;
using enemy_test::kPit;
using enemy_test::kSlope;
using enemy_test::kSpikes;
using enemy_test::LoadStageMap;

// Feet height for the player and the walking enemies, standing on the floor row that SetUp lays
// along grid row 10.
constexpr int32_t kGround = 400;

class ShooterTest : public EnemyTest {
 protected:
  // The stage map must be loaded before PlacePlayer so the player stands on the floor row from the
  // first frame.
  void SetUp() override {
    EnemyTest::SetUp();
    Grid grid;
    grid.Row(10, kFloor);
    LoadStageMap(grid);
    PlacePlayer(400, kGround);
  }
  // Returns the active projectile slot indices in pool order, so tests can take the count or read
  // the first live shot.
  std::vector<int> ActiveShots() const {
    std::vector<int> slots;
    for (int i = 0; i < kProjectilePoolSize; ++i) {
      if (projectilePool[i].active != 0) slots.push_back(i);
    }
    return slots;
  }
};

// The first frame counts 1 and the thirtieth frame starts the attack, so after 1 + 29 frames it is
// still walking in place. The shot comes four frames into the attack, on frame 34, and aims at
// where the player stands at that moment (450), not at 400.
TEST_F(ShooterTest, GunnerNoticesAttacksAndShootsWhereThePlayerIsAtTheEnd) {
  const int g = AddEnemy(17, 200, kGround, 0);  // faces right, the player 200 px ahead
  E(g).patrolCount = 50;
  Frame();
  EXPECT_EQ(E(g).noticeCount, 1);
  EXPECT_EQ(E(g).alerted, 1);
  EXPECT_EQ(Sounds(), std::vector<int>{kSoundNotice});
  Frames(29);
  EXPECT_EQ(E(g).x, 200);
  EXPECT_EQ(E(g).animation, kEnemyAnimWalk);
  Frame();
  EXPECT_EQ(E(g).animation, kEnemyAnimAttack);
  EXPECT_EQ(E(g).busy, 1);
  EXPECT_EQ(E(g).noticeCount, 0);
  Player().x = 450;  // the player moves while the attack runs
  Frames(3);
  EXPECT_TRUE(ActiveShots().empty());
  EXPECT_EQ(E(g).noticeCount, 0) << "no counting while busy";
  Frame();  // the two-frame animation wraps
  ASSERT_EQ(ActiveShots().size(), 1u);
  const GameObject& shot = projectilePool[ActiveShots()[0]];
  EXPECT_EQ(shot.kind, 0);
  // The shot starts 10 px ahead of the facing side (200 + 10) and 70 px above the feet.
  EXPECT_EQ(shot.x, 210);
  EXPECT_EQ(shot.y, kGround - 70);
  EXPECT_EQ(shot.targetX, 450);
  EXPECT_EQ(shot.targetY, kGround);
  EXPECT_EQ(shot.itemType, 1);
  EXPECT_EQ(E(g).busy, 0);
  EXPECT_EQ(E(g).animation, kEnemyAnimWalk);
  EXPECT_EQ(Sounds(), std::vector<int>{29});
}

// A player behind the gunner, or an invulnerable one ahead of it, is never counted; it patrols on
// at 2 px per frame (300 to 302).
TEST_F(ShooterTest, GunnerIgnoresAPlayerBehindItOrInvulnerable) {
  const int g = AddEnemy(18, 500, kGround, 0);  // faces right, the player behind at 400
  Frames(40);
  EXPECT_EQ(E(g).noticeCount, 0);
  EXPECT_GT(E(g).x, 500) << "it patrols on";
  EXPECT_FALSE(Played(kSoundNotice));
  const int front = AddEnemy(18, 300, kGround, 0);
  Player().invulnerable = 1;
  Frame();
  EXPECT_EQ(E(front).noticeCount, 0);
  EXPECT_EQ(E(front).x, 302);
}

// With the attack sprites 8, 9, 7, kind 20 fires a kind-23 shot when sprite 9 shows, 10 px ahead
// of its left facing (590), and a second shot when the attack ends. onceFlag reads 0 again
// afterwards, so the next attack can fire early too.
TEST_F(ShooterTest, GunnerTwentyShootsTwicePerAttack) {
  SetFrames(kEnemyAnimAttack, {8, 9, 7});
  const int g = AddEnemy(20, 600, kGround, 1);  // faces left
  E(g).patrolCount = 50;
  Frames(31);
  EXPECT_EQ(E(g).animation, kEnemyAnimAttack);
  ASSERT_EQ(ActiveShots().size(), 1u) << "the early shot on sprite 9";
  EXPECT_EQ(projectilePool[0].kind, 23);
  EXPECT_EQ(projectilePool[0].x, 590);
  EXPECT_EQ(projectilePool[0].y, kGround - 20);
  Frames(7);
  EXPECT_EQ(ActiveShots().size(), 1u);
  Frame();
  EXPECT_EQ(ActiveShots().size(), 2u) << "and the shot at the end";
  EXPECT_EQ(E(g).onceFlag, 0);
}

// The default attack has no sprite 9, so only the end shot fires, on frame 34 as for kind 17.
TEST_F(ShooterTest, GunnerTwentyWithoutSpriteNineShootsOnlyAtTheEnd) {
  const int g = AddEnemy(20, 600, kGround, 1);
  E(g).patrolCount = 50;
  Frames(35);
  EXPECT_EQ(ActiveShots().size(), 1u);
  EXPECT_EQ(E(g).busy, 0);
}

// A hidden player clears the count and sets gaveUp. When the player shows again, counting restarts
// without the notice sound while gaveUp stays set.
TEST_F(ShooterTest, GunnerGivesUpWhenThePlayerLeavesEarly) {
  const int g = AddEnemy(19, 200, kGround, 0);
  E(g).patrolCount = 50;
  Frames(5);
  EXPECT_EQ(E(g).noticeCount, 5);
  E(g).alerted = 0;  // the notice marker has been shown
  playerHidden = 1;
  Frame();
  EXPECT_EQ(E(g).gaveUp, 1);
  EXPECT_EQ(E(g).warned, 0);
  EXPECT_EQ(E(g).noticeCount, 0);
  Sounds();
  playerHidden = 0;
  Frame();
  EXPECT_EQ(E(g).noticeCount, 1);
  EXPECT_FALSE(Played(kSoundNotice)) << "no notice sound while the give-up is set";
}

// The rectangle is x - 20 - scrollX, giving 180 at x 200 with no scroll. While playing is 0 it
// keeps that value and the enemy is still drawn without a shadow. Once playing resumes it picks up
// the scroll of 50 and any move.
TEST_F(ShooterTest, LateRectangleKindsKeepTheirRectangleWhilePaused) {
  const int g = AddEnemy(19, 200, kGround, 0);
  stageMap.scrollX = 50;
  playing = 0;
  Frame();
  EXPECT_EQ(E(g).rect.left, 180) << "not remade while paused";
  EXPECT_EQ(EntryOf(g)->drawn, 1);
  EXPECT_EQ(shadowCount, 0);
  playing = 1;
  Frame();
  EXPECT_EQ(E(g).rect.left, 180 - 50 + (E(g).x - 200));
}

// Bombers fly at y 200 over the player on the floor.
TEST_F(ShooterTest, BomberWatchesApproachesAndDropsAtOnce) {
  Player().x = 300;
  const int b = AddEnemy(22, 400, 200, 1);  // faces left, the player ahead below
  E(b).patrolCount = 50;
  Frame();
  EXPECT_EQ(E(b).noticeCount, 1);
  EXPECT_EQ(E(b).alerted, 1);
  EXPECT_EQ(Sounds(), std::vector<int>{kSoundNotice});
  Frames(39);
  EXPECT_EQ(E(b).x, 400) << "it watches 40 frames";
  Frame();
  EXPECT_EQ(E(b).x, 394);
  Frames(11);
  EXPECT_EQ(E(b).x, 328);
  EXPECT_TRUE(ActiveShots().empty());
  Frame();
  EXPECT_EQ(E(b).x, 322);
  EXPECT_EQ(E(b).animation, kEnemyAnimAttack);
  EXPECT_EQ(E(b).noticeCount, 0);
  ASSERT_EQ(ActiveShots().size(), 1u);
  const GameObject& shot = projectilePool[ActiveShots()[0]];
  EXPECT_EQ(shot.kind, 21);
  EXPECT_EQ(shot.x, 322);
  EXPECT_EQ(shot.y, 240);
  EXPECT_EQ(shot.targetX, 300);
  EXPECT_EQ(shot.targetY, kGround - 40) << "the player stands on a floor cell: 40 px above the feet";
  EXPECT_EQ(Sounds(), std::vector<int>{43});
  EXPECT_EQ(E(b).y, 200) << "no gravity";
}

// A preset count of 40 starts the attack on the first frame and stamps bomberDropTime. The drop
// waits until a full 1000 ms have passed, at 999 ms nothing falls. The stamp then returns to 0 and
// the bomber walks again. Kind 21 aims at the floor point itself.
TEST_F(ShooterTest, BomberTwentyOneWaitsASecondBeforeItsDrop) {
  Player().x = 300;
  const int b = AddEnemy(21, 310, 200, 1);
  E(b).patrolCount = 50;
  E(b).noticeCount = 40;
  Frame();
  EXPECT_EQ(E(b).animation, kEnemyAnimAttack);
  EXPECT_EQ(bomberDropTime, plat::NowMs());
  AdvanceMs(999);
  Frame();
  EXPECT_TRUE(ActiveShots().empty());
  AdvanceMs(1);
  Frame();
  ASSERT_EQ(ActiveShots().size(), 1u);
  EXPECT_EQ(projectilePool[0].kind, 1);
  EXPECT_EQ(projectilePool[0].targetY, kGround) << "kind 21 aims at the floor point itself";
  EXPECT_EQ(bomberDropTime, 0u);
  EXPECT_EQ(E(b).animation, kEnemyAnimWalk);
}

// Both bombers read the one stamp. The first to drop sets it to 0, and a zero stamp lets the
// second drop on the same frame.
TEST_F(ShooterTest, TwoBombersShareTheDropClock) {
  Player().invulnerable = 1;
  const int a = AddEnemy(21, 100, 200, 1);
  const int b = AddEnemy(21, 500, 200, 1);
  E(a).SetAnimation(kEnemyAnimAttack);
  E(b).SetAnimation(kEnemyAnimAttack);
  bomberDropTime = plat::NowMs();
  AdvanceMs(500);
  Frame();
  EXPECT_TRUE(ActiveShots().empty());
  AdvanceMs(500);
  Frame();
  EXPECT_EQ(ActiveShots().size(), 2u) << "the first drop resets the stamp, the second drops at once";
}

// Column 8 with the block ahead in column 7 at the bomber's height: it stands still, clears
// patrolCount, and turns on the hundredth frame, clearing noticeCount. It then flies right at 2 px
// per frame.
TEST_F(ShooterTest, BomberPatrolsFreeAirAndTurnsAtATile) {
  Grid grid;
  grid.Row(10, kFloor);
  grid.Set(7, 5, kBlock);
  LoadStageMap(grid);
  Player().invulnerable = 1;
  const int b = AddEnemy(23, 350, 200, 1);  // column 8, the block ahead in column 7
  E(b).noticeCount = 3;
  Frame();
  EXPECT_EQ(E(b).x, 350);
  EXPECT_EQ(E(b).patrolCount, 0);
  Frames(98);
  EXPECT_EQ(E(b).mirror, 1);
  Frame();
  EXPECT_EQ(E(b).mirror, 0) << "turned after 100 frames";
  EXPECT_EQ(E(b).noticeCount, 0);
  Frame();
  EXPECT_EQ(E(b).x, 352);
}

// Cells are 40 px, so the player at (300, 400) is in cell (7, 10). The false search used for kind
// 21 passes a slope or block in the player's own cell and finds the floor below at 480, while the
// true search stops at 400. Both skip to 480 over empty air onto spikes or a pit, and fall back to
// 604 when nothing lies below. x always stays the player's.
TEST_F(ShooterTest, FloorSearchUnderThePlayer) {
  struct Case {
    const char* name;
    uint16_t own;       // the player's cell (7, 10)
    uint16_t below;     // cell (7, 12)
    int32_t kind21Y;    // FindFloorUnderPlayer(false)
    int32_t otherY;     // FindFloorUnderPlayer(true)
  } cases[] = {
      {"floor", kFloor, 0, 400, 400},
      {"slope", kSlope, kFloor, 480, 400},
      {"block", kBlock, kFloor, 480, 400},
      {"spikes below", 0, kSpikes, 480, 480},
      {"pit below", 0, kPit, 480, 480},
      {"bottomless", 0, 0, 604, 604},
  };
  for (const Case& c : cases) {
    Grid grid;
    grid.Set(7, 10, c.own);
    grid.Set(7, 12, c.below);
    LoadStageMap(grid);
    PlacePlayer(300, 400);
    EXPECT_EQ(FindFloorUnderPlayer(false).y, c.kind21Y) << c.name;
    EXPECT_EQ(FindFloorUnderPlayer(true).y, c.otherY) << c.name;
    EXPECT_EQ(FindFloorUnderPlayer(true).x, 300) << c.name;
  }
}

// A player higher than the bomber (y 150 against 200) is not noticed; it patrols left 2 px per
// frame, 320 to 314 in three frames.
TEST_F(ShooterTest, BomberIgnoresAPlayerAboveIt) {
  Player().x = 300;
  Player().y = 150;
  const int b = AddEnemy(24, 320, 200, 1);
  E(b).patrolCount = 50;
  Frames(3);
  EXPECT_EQ(E(b).noticeCount, 0);
  EXPECT_EQ(E(b).x, 314) << "it patrols at 2 px";
}

}  // namespace

namespace {

class InterruptedAttackTest : public ShooterTest {};

// A hit on frame 31 cancels the pending shot. After the five hit frames the gunner recovers,
// clears busy and counts the player again from 1. Its next attack ends with a shot within 34
// frames.
TEST_F(InterruptedAttackTest, AGunnerHitDuringItsAttackWalksAndShootsAgain) {
  const int g = AddEnemy(17, 200, kGround, 0);
  E(g).patrolCount = 50;
  Frames(31);
  ASSERT_EQ(E(g).busy, 1);
  E(g).state = kStateHit;  // hit before the shot
  Frames(5);
  EXPECT_EQ(E(g).state, kStateNormal);
  EXPECT_TRUE(ActiveShots().empty());
  Frame();
  EXPECT_EQ(E(g).busy, 0);
  EXPECT_EQ(E(g).noticeCount, 1) << "it notices the player again";
  Frames(34);
  EXPECT_EQ(ActiveShots().size(), 1u) << "and shoots at the end of its next attack";
}

// The early shot fired before the hit must not block the early shot of the next attack. Clearing
// the pool lets the count show only new shots, and the loop stops at sprite 9 or after 60 frames.
TEST_F(InterruptedAttackTest, GunnerTwentyHitAfterItsEarlyShotFiresItAgainInTheNextAttack) {
  SetFrames(kEnemyAnimAttack, {8, 9, 7});
  const int g = AddEnemy(20, 600, kGround, 1);  // faces left, the player ahead
  E(g).patrolCount = 50;
  Frames(31);
  ASSERT_EQ(ActiveShots().size(), 1u) << "the early shot";
  E(g).state = kStateHit;  // a shot lands before the attack's end
  Frames(5);
  ASSERT_EQ(E(g).state, kStateNormal);
  for (GameObject& s : projectilePool) s.active = 0;
  int frames = 0;
  while (!(E(g).animation == kEnemyAnimAttack && E(g).GetCurrentSprite() == 9) && frames < 60) {
    Frame();
    ++frames;
  }
  ASSERT_EQ(E(g).animation, kEnemyAnimAttack) << "the next attack";
  ASSERT_EQ(ActiveShots().size(), 1u) << "its early shot on sprite 9";
  EXPECT_EQ(projectilePool[ActiveShots()[0]].kind, 23);
}

}  // namespace
