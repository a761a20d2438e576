/*
 * Drives the ground enemies of kinds 9 to 14 frame by frame on a flat stage. It checks their
 * notice, charge, give-up, patrol, hop, grab, explosion and beam rules against exact positions,
 * counts and sounds. BrawlerTest lays floor row 10 across the map and stands the player at x 350
 * on ground y 400. Each test then adds one enemy at a chosen x and facing, presets any fields it
 * needs, steps Frame or Frames and reads the enemy back.
 */
#include <gtest/gtest.h>

#include "enemy_fixture.h"

namespace {

using enemy_test::EnemyTest;
using enemy_test::Grid;
using enemy_test::kFloor;
using enemy_test::LoadStageMap;

// Floor row 10 with 40 px cells puts the ground at y 400, as the hopper's y / 40 row check shows.
constexpr int32_t kGround = 400;

class BrawlerTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    Grid grid;
    grid.Row(10, kFloor);
    LoadStageMap(grid);
    PlacePlayer(350, kGround);
  }
};

TEST_F(BrawlerTest, NoticesWaitsThirtyFramesThenChargesAtEightPixels) {
  const int b = AddEnemy(9, 200, kGround, 1);  // faces right, the player 150 px ahead
  // One frame of noticing sets noticeCount 1, warned and alerted, aims paramX 80 px past the
  // player (430) and plays the notice sound.
  Frame();
  EXPECT_EQ(E(b).noticeCount, 1);
  EXPECT_EQ(E(b).warned, 1);
  EXPECT_EQ(E(b).alerted, 1);
  EXPECT_EQ(E(b).paramX, 350 + 80);
  EXPECT_EQ(Sounds(), std::vector<int>{kSoundNotice});
  // The enemy stands through frames 1..30, and the 31st starts the charge animation. From the next
  // frame it moves 8 px per frame: 200, 208, 216.
  Frames(29);
  EXPECT_EQ(E(b).x, 200) << "it stands while it notices";
  EXPECT_EQ(E(b).animation, kEnemyAnimWalk);
  Frame();
  EXPECT_EQ(E(b).animation, kEnemyAnimAttack) << "the 31st frame starts the charge animation";
  EXPECT_EQ(E(b).x, 200);
  Frame();
  EXPECT_EQ(E(b).x, 208);
  Frame();
  EXPECT_EQ(E(b).x, 216);
  EXPECT_TRUE(Sounds().empty()) << "the notice sound plays once";
}

TEST_F(BrawlerTest, APlayerBehindHiddenOrInvulnerableIsNotNoticed) {
  const int behind = AddEnemy(13, 200, kGround, 1);  // kind 13: mirror 1 faces left, the player is right
  const int hidden = AddEnemy(9, 250, kGround, 1);
  playerHidden = 1;
  // The kind 13 enemy faces away and the kind 9 enemy cannot see the hidden player, so neither
  // notices. The hidden one patrols 4 px per frame, from 250 to 262 in three frames.
  Frames(3);
  EXPECT_EQ(E(behind).noticeCount, 0);
  EXPECT_EQ(E(hidden).noticeCount, 0);
  EXPECT_EQ(E(hidden).x, 262) << "it patrols";
  playerHidden = 0;
  Player().invulnerable = 1;
  Frame();
  EXPECT_EQ(E(hidden).noticeCount, 0);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(BrawlerTest, ChargerWhoseFloorEndsStandsAndTurnsThirtyFramesLater) {
  // A shorter floor row ends under the charger, so it stays at x 250 with patrolCount 100. It
  // turns to face left 30 frames later.
  Grid grid;
  grid.Row(10, kFloor, 0, 6);
  LoadStageMap(grid);
  Player().x = 300;
  const int b = AddEnemy(9, 250, kGround, 1);
  E(b).noticeCount = 31;
  E(b).warned = 1;
  E(b).paramX = 380;
  E(b).SetAnimation(kEnemyAnimAttack);
  Frame();
  EXPECT_EQ(E(b).x, 250);
  EXPECT_EQ(E(b).patrolCount, 100);
  Frames(28);
  EXPECT_EQ(E(b).mirror, 1);
  Frame();
  EXPECT_EQ(E(b).mirror, 0) << "facing left after 30 frames";
  EXPECT_EQ(E(b).x, 250);
}

TEST_F(BrawlerTest, PassingTheTargetGivesUpAndFreezesWhileTheMarkerShows) {
  const int b = AddEnemy(13, 182, kGround, 1);  // faces left
  E(b).SetAnimation(kEnemyAnimAttack);
  E(b).noticeCount = 40;
  E(b).warned = 1;
  E(b).paramX = 170;  // the player has left the box
  playerHidden = 1;
  // It keeps charging 8 px per frame (182, 174, 166) past paramX 170. On the next frame it gives
  // up, clears its notice fields and walks.
  Frame();
  EXPECT_EQ(E(b).x, 174);
  Frame();
  EXPECT_EQ(E(b).x, 166);
  EXPECT_EQ(E(b).gaveUp, 0);
  Frame();
  EXPECT_EQ(E(b).gaveUp, 1);
  EXPECT_EQ(E(b).paramX, 0);
  EXPECT_EQ(E(b).noticeCount, 0);
  EXPECT_EQ(E(b).warned, 0);
  EXPECT_EQ(E(b).patrolCount, 0);
  EXPECT_EQ(E(b).animation, kEnemyAnimWalk) << "kinds 11, 12, 13 and 15 stop the charge animation";

  // The player back in the box while the give-up marker shows: it stands still.
  playerHidden = 0;
  Player().x = 100;
  const int32_t x = E(b).x;
  Frames(5);
  EXPECT_EQ(E(b).x, x);
  EXPECT_EQ(E(b).noticeCount, 0);
  EXPECT_TRUE(Sounds().empty());
  E(b).gaveUp = 0;  // the marker has finished
  Frame();
  EXPECT_EQ(E(b).noticeCount, 1);
  EXPECT_TRUE(Played(kSoundNotice));
}

TEST_F(BrawlerTest, ChargeEndsWhenThePlayerIsGoneAndNoTargetIsLeft) {
  // A charge with no target and the player outside the box ends on the first frame.
  const int b = AddEnemy(9, 200, kGround, 1);
  E(b).SetAnimation(kEnemyAnimAttack);
  Player().x = 1000;  // out of the box
  Frame();
  EXPECT_EQ(E(b).animation, kEnemyAnimWalk);
}

TEST_F(BrawlerTest, HopperBouncesOnItsFloorAndRecordsItsHomeRow) {
  Player().x = 1000;
  const int h = AddEnemy(10, 200, kGround, 1);
  // The first frame records weaponLevel 10, the hopper's home row (y 400 / 40), sets invulnerable
  // and hops 8 px.
  Frame();
  EXPECT_EQ(E(h).weaponLevel, 10);
  EXPECT_EQ(E(h).invulnerable, 1);
  EXPECT_EQ(E(h).y, kGround - 8);
  int bounces = 1;
  for (int i = 0; i < 120; ++i) {
    const int32_t before = E(h).y;
    // On the ground row a y off the 40 px grid first moves down 1 px, then the hop lifts it 8 px.
    // It never goes below y 439.
    const bool onGround = before / 40 == 10;
    Frame();
    if (onGround) {
      EXPECT_EQ(E(h).y, before + (before % 40 != 0 ? 1 : 0) - 8) << i;
      ++bounces;
    }
    EXPECT_LE(E(h).y, 439);
  }
  EXPECT_GE(bounces, 3);
  EXPECT_EQ(E(h).weaponLevel, 10) << "recorded once";
}

TEST_F(BrawlerTest, GrabberHoldsUntilThePlayerTurnsTenTimes) {
  Player().x = 300;
  const int g = AddEnemy(11, 320, kGround, 1);
  E(g).SetAnimation(kEnemyAnimHold);
  E(g).patrolCount = 50;
  // The held grabber pins itself at x 320, 40 px above the ground.
  Frame();
  EXPECT_EQ(E(g).x, 320);
  EXPECT_EQ(E(g).y, kGround - 40);
  // Each change of the player's facing adds a shake and lowers waitCount. The tenth change
  // releases the grab and throws the grabber 80 px away, from 320 to 400.
  for (int turn = 1; turn <= 9; ++turn) {
    Player().mirror = 1 - Player().mirror;
    Frame();
  }
  EXPECT_EQ(grabShakeCount, 9);
  EXPECT_EQ(E(g).animation, kEnemyAnimHold);
  EXPECT_EQ(E(g).waitCount, -10);
  Player().mirror = 1 - Player().mirror;
  Frame();
  EXPECT_EQ(E(g).animation, kEnemyAnimWalk);
  EXPECT_EQ(E(g).x, 400) << "thrown 80 px off, away from the player";
  EXPECT_EQ(grabShakeCount, 0);
  EXPECT_EQ(E(g).waitCount, -11);
}

TEST_F(BrawlerTest, GrabberLetsADeadPlayerGo) {
  Player().x = 300;
  // A kind 12 grabber on the player's left is thrown 80 px left, to 200, once the player's hp is
  // 0.
  const int g = AddEnemy(12, 280, kGround, 0);
  E(g).SetAnimation(kEnemyAnimHold);
  Frame();
  EXPECT_EQ(E(g).x, 280);
  Player().hp = 0;
  Frame();
  EXPECT_EQ(E(g).x, 200);
  EXPECT_EQ(E(g).animation, kEnemyAnimWalk);
  EXPECT_EQ(E(g).spawnCount, 1) << "kind 12 counts the release frame too";
}

TEST_F(BrawlerTest, ExplodingGrabberAfter120FramesHurtsThePlayerWithoutScore) {
  Player().x = 300;
  Player().hp = 500;
  const int g = AddEnemy(12, 320, kGround, 1);
  E(g).SetAnimation(kEnemyAnimHold);
  E(g).dropItem = 5;
  Frames(119);
  EXPECT_EQ(E(g).active, 1);
  Sounds();
  // On frame 120 the hold explodes. The grabber is removed with no score or item, and the player
  // loses 100 hp, becomes hurt and invulnerable, and hurtTime is set to now.
  Frame();
  EXPECT_EQ(E(g).active, 0);
  EXPECT_EQ(E(g).spawnCount, 0);
  EXPECT_EQ(runState.score, 0);
  EXPECT_EQ(ActiveCount(itemPool, kItemPoolSize), 0);
  EXPECT_EQ(Player().hp, 400);
  EXPECT_EQ(Player().state, kStateHurt);
  EXPECT_EQ(Player().invulnerable, 1);
  EXPECT_EQ(hurtTime, plat::NowMs());
  EXPECT_EQ(EffectsOfType(kEffectBlast), 1);
  EXPECT_TRUE(Played(kSoundBlast));
}

TEST_F(BrawlerTest, BeamCasterFiresTwoBeamsOncePerAttackLoop) {
  SetFrames(kEnemyAnimAttack, {2, 3, 4});
  Player().x = 250;
  const int b = AddEnemy(14, 400, kGround, 1);  // faces left, the player in its box
  E(b).patrolCount = 50;                         // away from its turning points
  beamHitDone = 1;
  // The caster notices for 30 frames without moving or firing. On the 31st it attacks and fires
  // two hostile beams at y 365, 150 and 275 px ahead (x 250 and 125).
  Frames(30);
  EXPECT_EQ(E(b).noticeCount, 30);
  EXPECT_EQ(E(b).x, 400);
  EXPECT_EQ(ActiveCount(projectilePool, kProjectilePoolSize), 0);
  Frame();
  EXPECT_EQ(E(b).animation, kEnemyAnimAttack);
  ASSERT_EQ(ActiveCount(projectilePool, kProjectilePoolSize), 2) << "the first tick shows sprite 3";
  for (int slot = 0; slot < 2; ++slot) {
    const GameObject& beam = projectilePool[slot];
    EXPECT_EQ(beam.kind, 20);
    EXPECT_EQ(beam.itemType, 1) << "hostile";
    EXPECT_EQ(beam.targetX, beam.x);
    EXPECT_EQ(beam.targetY, beam.y);
    EXPECT_EQ(beam.y, kGround - 35);
  }
  EXPECT_EQ(projectilePool[0].x, 400 - 150);
  EXPECT_EQ(projectilePool[1].x, 400 - 275);
  EXPECT_EQ(E(b).x, 400) << "it never charges";
  // beamHitDone stays set until the animation wraps eight frames later, and onceFlag clears at the
  // same time. The next pair appears four frames after that, on sprite 3.
  Frames(7);
  EXPECT_EQ(beamHitDone, 1);
  Frame();
  EXPECT_EQ(ActiveCount(projectilePool, kProjectilePoolSize), 2);
  EXPECT_EQ(beamHitDone, 0) << "cleared when the animation wrapped";
  EXPECT_EQ(E(b).onceFlag, 0);
  Frames(3);
  EXPECT_EQ(ActiveCount(projectilePool, kProjectilePoolSize), 2);
  Frame();
  EXPECT_EQ(ActiveCount(projectilePool, kProjectilePoolSize), 4) << "sprite 3 again, one loop later";
}

TEST_F(BrawlerTest, BeamsFacingRight) {
  SetFrames(kEnemyAnimAttack, {2, 3, 4});
  Player().x = 500;
  const int b = AddEnemy(14, 400, kGround, 0);  // faces right
  E(b).noticeCount = 30;
  E(b).paramX = 580;
  E(b).warned = 1;
  // Facing right, the beams land 25 and 150 px ahead (425 and 550), against 150 and 275 when
  // facing left. The gap between the two beams is 125 px either way.
  Frame();
  ASSERT_EQ(E(b).animation, kEnemyAnimAttack);
  ASSERT_EQ(ActiveCount(projectilePool, kProjectilePoolSize), 2);
  EXPECT_EQ(projectilePool[0].x, 425);
  EXPECT_EQ(projectilePool[1].x, 550);
}

}  // namespace
