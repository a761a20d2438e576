// Divers, Swoopers, Riser shooters and Droppers.
#include <gtest/gtest.h>

#include "enemy_fixture.h"

namespace {

using enemy_test::EnemyTest;
using enemy_test::Grid;
using enemy_test::kFloor;
using enemy_test::kPit;
using enemy_test::kWall;
using enemy_test::LoadStageMap;

// Feet on the top edge of floor row 10.
constexpr int32_t kGround = 400;

// The player is placed at x 1200, far from the fliers, so they move on their own until a test
// moves the player close.
class FlierTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    Grid grid;
    grid.Row(10, kFloor);
    LoadStageMap(grid);
    PlacePlayer(1200, kGround);  // far away until a test brings it near
  }
  // Active projectile slots in pool order; a growing size between frames marks the frame a shot
  // was fired.
  std::vector<int> ActiveShots() const {
    std::vector<int> slots;
    for (int i = 0; i < kProjectilePoolSize; ++i) {
      if (projectilePool[i].active != 0) slots.push_back(i);
    }
    return slots;
  }
};

// On the first frame kind 25 stores its start y, 300, in paramX as the lower limit, and that y
// minus 200 in paramY as the upper limit, clamped to 0 (150 - 200 gives 0). It rises 1 px a frame,
// 299 then 100 after 200 frames, and sinks from there.
TEST_F(FlierTest, DiverSetsItsBobLimitsOnceAndBobsBetweenThem) {
  const int d = AddEnemy(25, 300, 300);
  const int high = AddEnemy(26, 500, 150);
  Frame();
  EXPECT_EQ(E(d).paramX, 300);
  EXPECT_EQ(E(d).paramY, 100);
  EXPECT_EQ(E(d).invulnerable, 1);
  EXPECT_EQ(E(d).mirror, 1);
  EXPECT_EQ(E(d).y, 299) << "at its lower limit it starts rising";
  EXPECT_EQ(E(high).paramY, 0) << "less than 200 px below the top: the upper limit is 0";
  Frames(199);
  EXPECT_EQ(E(d).y, 100);
  Frame();
  EXPECT_EQ(E(d).y, 101) << "at its upper limit it sinks";
  E(d).y = 250;
  Frame();
  EXPECT_EQ(E(d).paramX, 300) << "the limits stay those of the first frame";
}

// At y 280 the top edge (240) is still in row 6, so it rises once more; at 279 the top edge 239 is
// in row 5, where the wall at x 280..320 stops it.
TEST_F(FlierTest, DiverBobStopsAtATile) {
  Grid grid;
  grid.Set(7, 5, kWall);  // the row its top edge reaches at y 279
  LoadStageMap(grid);
  const int d = AddEnemy(25, 300, 300);
  Frames(30);
  EXPECT_EQ(E(d).y, 279) << "it rises while the cell of its top edge is empty";
}

// The player is 150 px to the right at the same height. For 29 frames the diver faces it and holds
// still; on frame 30 it charges at 4 px a frame. On contact it explodes with a blast effect and
// sound, the player loses 50 hp (300 to 250) and is hurt, item 4 drops with no glow, and no score
// is given.
TEST_F(FlierTest, DiverChargesAtThePlayerAndExplodesOnContact) {
  Player().x = 450;
  Player().y = 300;
  const int d = AddEnemy(25, 300, 300);
  E(d).dropItem = 4;
  Frames(29);
  EXPECT_EQ(E(d).mirror, 0) << "faces the player";
  EXPECT_EQ(E(d).busy, 0);
  EXPECT_EQ(E(d).y, 300) << "no bobbing while it notices";
  Frame();
  EXPECT_EQ(E(d).busy, 1);
  EXPECT_EQ(E(d).x, 304);
  int frames = 0;
  while (E(d).active != 0 && frames < 60) {
    Frame();
    ++frames;
  }
  ASSERT_EQ(E(d).active, 0);
  EXPECT_EQ(Player().hp, 250);
  EXPECT_EQ(Player().state, kStateHurt);
  EXPECT_EQ(EffectsOfType(kEffectBlast), 1);
  ASSERT_EQ(ActiveCount(itemPool, kItemPoolSize), 1);
  EXPECT_EQ(itemPool[0].dropItem, 4);
  EXPECT_EQ(itemPool[0].kind, kItemDrop);
  EXPECT_EQ(itemPool[0].linkedEffect, -1) << "no glow";
  EXPECT_TRUE(Played(kSoundBlast));
  EXPECT_EQ(runState.score, 0);
}

// Each diver starts already charging (busy 1, limits set) over the player. The first blast is
// taken by the shield: hp is unchanged, the shield picture's slot goes inactive and shield becomes
// 0. The second blast then hurts.
TEST_F(FlierTest, TheShieldTakesADiversBlastOnceAndTheNextBlastHurts) {
  Player().x = 330;
  Player().y = 300;
  Player().shield = 1;
  shieldEffect = SpawnEffect(kEffectLoop, 330, 260, 26, 0);
  const int picture = shieldEffect;
  const int d = AddEnemy(25, 300, 300);
  E(d).invulnerable = 1;
  E(d).paramX = 300;
  E(d).busy = 1;
  Frame();
  EXPECT_EQ(E(d).active, 0);
  EXPECT_EQ(Player().hp, 300);
  EXPECT_EQ(Player().state, kStateNormal);
  EXPECT_EQ(effectPool[picture].active, 0);
  EXPECT_EQ(shieldEffect, -1) << "the picture's slot is let go with it";
  EXPECT_EQ(Player().shield, 0) << "the shield is spent";

  const int second = AddEnemy(25, 300, 300);
  E(second).invulnerable = 1;
  E(second).paramX = 300;
  E(second).busy = 1;
  Frame();
  EXPECT_EQ(E(second).active, 0);
  EXPECT_LT(Player().hp, 300);
}

// No player is near, so the charge runs its full length: 244 px is 61 steps of 4, giving 344.
// After 62 frames busy and frameCounter are 0 and it does not move on the next frame.
TEST_F(FlierTest, DiverChargeThatMissesFlies244Pixels) {
  const int d = AddEnemy(26, 100, 300);
  E(d).invulnerable = 1;
  E(d).paramX = 300;
  E(d).paramY = 100;
  E(d).mirror = 0;
  E(d).busy = 1;
  Frames(62);
  EXPECT_EQ(E(d).busy, 0);
  EXPECT_EQ(E(d).x, 344);
  EXPECT_EQ(E(d).frameCounter, 0);
  Frame();
  EXPECT_EQ(E(d).x, 344);
}

// The wall cell spans x 280..320 and y 200..240. At y 190 the probe (x, y + 20) is at 210, inside
// it, so the swooper rises 1 px a frame without drifting until 179, where the probe at 199 is
// clear. Then it drifts 1 px a frame and counts patrolCount. After patrolCount reaches 400 it
// turns on the 100th frame, counting the frame that reached 400.
TEST_F(FlierTest, SwooperDriftsRisesOutOfTilesAndTurns) {
  Grid grid;
  grid.Set(7, 5, kWall);  // under its bottom probe
  LoadStageMap(grid);
  const int s = AddEnemy(27, 300, 190);
  E(s).patrolCount = 50;
  Frame();
  EXPECT_EQ(E(s).y, 189);
  EXPECT_EQ(E(s).x, 300);
  Frames(10);
  EXPECT_EQ(E(s).y, 179) << "up until the probe (x, y + 20) is clear";
  Frame();
  EXPECT_EQ(E(s).x, 301);
  EXPECT_EQ(E(s).patrolCount, 51);
  E(s).patrolCount = 399;
  Frame();
  EXPECT_EQ(E(s).patrolCount, 400);
  Frames(98);
  EXPECT_EQ(E(s).mirror, 0);
  Frame();
  EXPECT_EQ(E(s).mirror, 1) << "after 100 frames at its turning point";
}

// The player stands 100 px ahead and 20 px lower. On frame 30 the swooper stores the player's spot
// in targetX and targetY and switches to the attack animation; drift and swoop both move it on
// that same frame.
TEST_F(FlierTest, SwooperSwoopsAtWhereItSawThePlayer) {
  Player().x = 400;
  Player().y = 300;
  const int s = AddEnemy(28, 300, 280);
  E(s).patrolCount = 50;
  Frames(30);
  EXPECT_EQ(E(s).busy, 1);
  EXPECT_EQ(E(s).targetX, 400);
  EXPECT_EQ(E(s).targetY, 300);
  EXPECT_EQ(E(s).animation, kEnemyAnimAttack);
  EXPECT_GE(E(s).x, 308) << "the first swoop step ran on the same frame";
  Player().x = 900;  // it keeps to the remembered point
  // The drift goes on during a swoop, so it settles at the point only once
  // the drift stops at the turning point.
  for (int i = 0; i < 600 && E(s).busy != 0; ++i) Frame();
  EXPECT_EQ(E(s).busy, 0);
  EXPECT_EQ(E(s).x, 400);
  EXPECT_EQ(E(s).y, 300);
  EXPECT_EQ(E(s).animation, kEnemyAnimWalk);
}

TEST_F(FlierTest, SwooperSwoopStopsBeforeAWallAndStaysBusy) {
  Grid grid;
  grid.Set(9, 7, kWall);
  LoadStageMap(grid);
  const int s = AddEnemy(27, 300, 300);
  E(s).busy = 1;
  E(s).targetX = 500;
  E(s).targetY = 300;
  E(s).SetAnimation(kEnemyAnimAttack);
  E(s).patrolCount = 50;
  Frames(10);
  // It drifts 1 px and swoops 8 px a frame: 309, 318, 327; from column 8 the
  // drift meets the wall cell ahead and stops, the swoop reaches 335, and the
  // step that would put its right probe (x + 20) into column 9 is undone.
  EXPECT_EQ(E(s).x, 335);
  EXPECT_EQ(E(s).y, 300);
  EXPECT_EQ(E(s).busy, 1);
}

// The player is to the left at x 200. The hit cancels the swoop (busy 0) and moves the swooper 2
// px away on that frame; it walks again once the two-frame hit animation ends, five frames in all.
TEST_F(FlierTest, SwooperHitIsPushedAwayAndEndsWithTheAnimation) {
  Player().x = 200;
  const int s = AddEnemy(27, 300, 200);
  E(s).busy = 1;
  E(s).targetX = 200;
  E(s).targetY = 200;
  E(s).state = kStateHit;
  Frame();
  EXPECT_EQ(E(s).busy, 0);
  EXPECT_EQ(E(s).animation, kEnemyAnimHit);
  EXPECT_EQ(E(s).x, 302);
  Frames(4);
  EXPECT_EQ(E(s).state, kStateNormal);
  EXPECT_EQ(E(s).animation, kEnemyAnimWalk);
}

// Animation 2 shows sprites 4, 5 and 6. A new shot may appear only on a frame whose current sprite
// is 5, and shots are at least 61 frames apart. The first shot, kind 26, starts 27 px ahead of the
// riser and 22 px above its feet at (327, 278), aimed at the player's x with itemType 1.
TEST_F(FlierTest, RiserShootsOnSpriteFiveAtMostOncePer61Frames) {
  SetFrames(2, {4, 5, 6});
  Player().x = 450;
  Player().y = 300;
  const int r = AddEnemy(29, 300, 300);
  std::vector<int> shotFrames;
  int shots = 0;
  for (int f = 1; f <= 200; ++f) {
    Frame();
    const int now = static_cast<int>(ActiveShots().size());
    if (now > shots) {
      shotFrames.push_back(f);
      EXPECT_EQ(E(r).GetCurrentSprite(), 5) << f;
    }
    shots = now;
  }
  ASSERT_GE(shotFrames.size(), 2u);
  for (size_t i = 1; i < shotFrames.size(); ++i) EXPECT_GE(shotFrames[i] - shotFrames[i - 1], 61);
  const GameObject& shot = projectilePool[0];
  EXPECT_EQ(shot.kind, 26);
  EXPECT_EQ(shot.x, 327);
  EXPECT_EQ(shot.y, 278);
  EXPECT_EQ(shot.targetX, 450);
  EXPECT_EQ(shot.itemType, 1);
  EXPECT_EQ(E(r).y, 300) << "it stands while the player is near";
}

// Placed 10 px above the floor, kind 30 reaches y 400 within 11 frames and switches to animation
// 1, the rise. One at y 70 has its top edge at 30, in row 0, so it stops rising at once: airborne
// 1 and animation 0.
TEST_F(FlierTest, RiserSinksToTheFloorRisesAndTurnsBackAtTheTop) {
  const int r = AddEnemy(30, 300, 390);
  Frames(11);
  EXPECT_EQ(E(r).y, 400);
  EXPECT_EQ(E(r).animation, 1) << "the floor under it starts the rise";
  const int top = AddEnemy(30, 500, 70);
  E(top).SetAnimation(1);
  Frame();
  EXPECT_EQ(E(top).airborne, 1) << "top row 0: it stops rising";
  EXPECT_EQ(E(top).animation, 0);
}

// The player is 100 px to its left. The dropper notices on the first frame, plays the notice sound
// and hovers until its 40th frame. It then closes in 3 px a frame: 397, then 325 after 24 more
// frames. On the next frame, at 322, it drops a kind-27 shot from 40 px above its feet (y 240),
// aimed at (300, 360). It also resets noticeCount and plays sound 43.
TEST_F(FlierTest, DropperHoversHomesInAndDropsOntoTheFloor) {
  Player().x = 300;
  const int d = AddEnemy(31, 400, 200, 1);
  E(d).patrolCount = 50;
  Frame();
  EXPECT_EQ(E(d).alerted, 1);
  EXPECT_EQ(Sounds(), std::vector<int>{kSoundNotice});
  Frames(39);
  EXPECT_EQ(E(d).x, 400) << "it hovers 40 frames";
  Frame();
  EXPECT_EQ(E(d).x, 397);
  Frames(24);
  EXPECT_EQ(E(d).x, 325);
  EXPECT_TRUE(ActiveShots().empty());
  Frame();
  EXPECT_EQ(E(d).x, 322);
  ASSERT_EQ(ActiveShots().size(), 1u);
  const GameObject& shot = projectilePool[0];
  EXPECT_EQ(shot.kind, 27);
  EXPECT_EQ(shot.x, 322);
  EXPECT_EQ(shot.y, 240);
  EXPECT_EQ(shot.targetX, 300);
  EXPECT_EQ(shot.targetY, 360);
  EXPECT_EQ(E(d).noticeCount, 0);
  EXPECT_EQ(Sounds(), std::vector<int>{43});
  Frame();
  EXPECT_EQ(E(d).x, 322) << "it hovers again";
  EXPECT_TRUE(Played(kSoundNotice));
}

// Column 7 (x 280..320) has no floor in rows 9 and 10 and floor in row 12 (y 480). noticeCount 40
// makes the drop happen on the first frame. With the player over the gap the shot aims at 480 -
// 40. Kind 32's shot is kind 28 and trails an effect of type 44, 21 px above the shot's y 240.
TEST_F(FlierTest, DropperOverAGapAimsAtTheFloorBelowAndKind32TrailsAnEffect) {
  Grid grid;
  grid.Row(10, kFloor);
  grid.Set(7, 9, 0);
  grid.Set(7, 10, 0);
  grid.Set(7, 12, kFloor);
  LoadStageMap(grid);
  PlacePlayer(300, 360);  // in the air over the gap
  const int d = AddEnemy(32, 310, 200, 1);
  E(d).patrolCount = 50;
  E(d).noticeCount = 40;
  Frame();
  ASSERT_EQ(ActiveShots().size(), 1u);
  EXPECT_EQ(projectilePool[0].kind, 28);
  EXPECT_EQ(projectilePool[0].targetY, 480 - 40);
  ASSERT_NE(projectilePool[0].linkedEffect, -1);
  const GameObject& trail = effectPool[projectilePool[0].linkedEffect];
  EXPECT_EQ(trail.spriteSet, &effectSpriteSets[44].sprites);
  EXPECT_EQ(trail.y, 240 - 21);
}

// It drifts 1 px a frame and its patrolCount reaches 400 on the first frame. It then stays at 301
// and faces the other way (mirror 1) by the 100th frame.
TEST_F(FlierTest, DropperPatrolsAndTurns) {
  Player().invulnerable = 1;
  const int d = AddEnemy(31, 300, 200, 0);
  E(d).patrolCount = 399;
  Frame();
  EXPECT_EQ(E(d).x, 301);
  Frames(99);
  EXPECT_EQ(E(d).mirror, 1);
  EXPECT_EQ(E(d).x, 301);
}

}  // namespace
