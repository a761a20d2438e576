/*
 * Runs each projectile kind through SpawnProjectile and frame-by-frame UpdateProjectiles on the
 * WorldTest fixture's map, player and pools. Each test watches positions, linked effects and pool
 * counts. A projectile's kind chooses its flight; its last spawn argument, stored as itemType, is
 * 0 for the player's shots and 1 for hostile ones. Hit and landing effects go into effectPool, so
 * counting active effects tells how many shots ended with an impact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "world_fixture.h"

namespace {

using world_test::Grid;
using world_test::kTile;
using world_test::LoadSquares;
using world_test::LoadStageMap;
using world_test::MakeAnimations;
using world_test::WorldTest;

class ProjectilesTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Every shot animation: two frames of a 10 x 10 square with its hot spot in the middle.
    LoadSquares(boomSprites, {10}, 0);
    MakeAnimations(boomAnimations, 46, 2, 0, 5, 5);
  }

  // Counts active effects at exactly (x, y); this shows that an impact was placed where the shot
  // ended.
  int CountEffects(int32_t x, int32_t y) const {
    int n = 0;
    for (const GameObject& e : effectPool) n += (e.active != 0 && e.x == x && e.y == y) ? 1 : 0;
    return n;
  }

  // Returns the number of frames stepped, so a test can check how long a shot lasted. The limit
  // keeps a shot that never ends from hanging the test.
  int RunUntilAllEnded(int limit) {
    int frames = 0;
    while (ActiveCount(projectilePool, kProjectilePoolSize) > 0 && frames < limit) {
      UpdateProjectiles();
      ++frames;
    }
    return frames;
  }
};

TEST_F(ProjectilesTest, SpawnFillsTheSlotAndAFullPoolRefuses) {
  // Kind 2 flies from (100, 200) towards (300, 200). The 7 lands in jumpPower and the 0 in
  // itemType.
  const int s = SpawnProjectile(2, 100, 200, 300, 200, 7, 0);
  ASSERT_EQ(s, 0);
  const GameObject& shot = projectilePool[s];
  EXPECT_EQ(shot.kind, 2);
  EXPECT_EQ(shot.x, 100);
  EXPECT_EQ(shot.targetX, 300);
  EXPECT_EQ(shot.mirror, 1) << "start left of the target";
  EXPECT_EQ(shot.jumpPower, 7);
  EXPECT_EQ(shot.itemType, 0);
  EXPECT_EQ(shot.animCounter, 3);
  EXPECT_EQ(shot.GetSpriteSet(), &boomSprites);
  // Starting at x 300 with its target at 100, the shot faces the other way: mirror is 0.
  EXPECT_EQ(projectilePool[SpawnProjectile(0, 300, 0, 100, 0, 0, 1)].mirror, 0);
  // Spawns until the pool refuses, which fills every slot.
  while (SpawnProjectile(0, 0, 0, 10, 10, 0, 1) != -1) {
  }
  EXPECT_EQ(ActiveCount(projectilePool, kProjectilePoolSize), kProjectilePoolSize);
}

TEST_F(ProjectilesTest, PlayerShotAtItsOwnTargetEndsAtOnceWithItsImpact) {
  // The start equals the target, so the first update ends the shot where it is, with one impact
  // effect.
  const int s = SpawnProjectile(2, 150, 150, 150, 150, 0, 0);
  UpdateProjectiles();
  EXPECT_EQ(projectilePool[s].active, 0);
  EXPECT_EQ(projectilePool[s].x, 150);
  EXPECT_EQ(CountEffects(150, 150), 1) << "impact effect 25";
}

TEST_F(ProjectilesTest, PlayerShotsStopOnCeilingsAndSlopesOnly) {
  struct Case {
    uint16_t attr;
    bool stops;
  } cases[] = {{0x2001, true}, {0x0002, true}, {0x0008, true}, {0x0001, false}, {0x8000, false}, {0x2000, false}};
  for (const Case& c : cases) {
    Grid grid;
    // With 32-pixel cells, cell (5, 3) spans x 160 .. 191.
    grid.Set(5, 3, c.attr);  // x 160 .. 191, y 96 .. 127
    LoadStageMap(grid);
    ResetPool(projectilePool, kProjectilePoolSize);
    const int s = SpawnProjectile(2, 130, 100, 400, 100, 0, 0);
    // Starting at 130, the shot moves 10 px a frame.
    for (int frame = 0; frame < 5; ++frame) UpdateProjectiles();
    // At x 140, 150, 160 (in the cell at the start of the fourth frame), 170, 180.
    EXPECT_EQ(projectilePool[s].active == 0, c.stops) << std::hex << c.attr;
    if (c.stops) EXPECT_EQ(projectilePool[s].x, 170) << "ends after the move of that frame";
  }
}

TEST_F(ProjectilesTest, ChargedShotStopsOnAnyTileAndLeavesATrail) {
  Grid grid;
  grid.Set(10, 3, world_test::kFloor);  // x 320 .. 351
  LoadStageMap(grid);
  // Cell 10 spans x 320 .. 351. The upper bound below lets the shot end as far as 14 px past the
  // cell.
  const int s = SpawnProjectile(14, 100, 100, 600, 100, 0, 0);
  for (int frame = 0; frame < 20 && projectilePool[s].active != 0; ++frame) UpdateProjectiles();
  EXPECT_EQ(projectilePool[s].active, 0);
  EXPECT_GE(projectilePool[s].x, 320);
  EXPECT_LT(projectilePool[s].x, 352 + 14);
  EXPECT_EQ(projectilePool[s].mirror, 1);
  // A trail puff every fifth frame gives at least three effects before the shot stops.
  EXPECT_GE(ActiveCount(effectPool, kEffectPoolSize), 3) << "a trail puff every fifth frame";
}

TEST_F(ProjectilesTest, FallingVolleyShotHangsSixFramesThenFallsToTheGround) {
  // A hostile kind-10 shot is aimed straight down, from y 0 towards y 600.
  const int s = SpawnProjectile(10, 300, 0, 300, 600, 0, 1);
  for (int frame = 0; frame < 6; ++frame) {
    UpdateProjectiles();
    EXPECT_EQ(projectilePool[s].y, 0) << "frame " << frame;
  }
  UpdateProjectiles();
  EXPECT_EQ(projectilePool[s].y, 1);
  int32_t lastStep = 1;
  int32_t lastY = 1;
  while (projectilePool[s].active != 0) {
    UpdateProjectiles();
    if (projectilePool[s].active == 0) break;
    const int32_t step = projectilePool[s].y - lastY;
    EXPECT_GE(step, lastStep) << "falls ever faster";
    lastStep = step;
    lastY = projectilePool[s].y;
  }
  // The shot ends once it reaches the fixture map's ground, at y 440 or below.
  EXPECT_GE(projectilePool[s].y, 440);
  EXPECT_EQ(ActiveCount(effectPool, kEffectPoolSize), 1) << "effect 13 where it landed";
}

TEST_F(ProjectilesTest, BossVolleyRepeatsThreeTimes) {
  PlacePlayer(100, 300);
  // volleyRepeat starts at 1, and the volley repeats until the counter is back at 0.
  bossIndex = AddEnemy(1, 500, 300);
  volleyRepeat = 1;
  SpawnVolley(bossIndex, 0);
  EXPECT_EQ(ActiveCount(projectilePool, kProjectilePoolSize), 4);
  // The shots sit at offsets 0, 40, 120 and 240 from the player's x of 100.
  const int32_t xs[4] = {100, 140, 220, 340};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(projectilePool[i].kind, 10 + i);
    EXPECT_EQ(projectilePool[i].x, xs[i]);
    EXPECT_EQ(projectilePool[i].itemType, 1) << "falling volley shots are hostile";
  }
  RunUntilAllEnded(2000);
  EXPECT_EQ(volleyRepeat, 0);
  // Three volleys of four shots each make twelve landing effects.
  EXPECT_EQ(ActiveCount(effectPool, kEffectPoolSize), 12) << "twelve falling shots landed";
}

TEST_F(ProjectilesTest, RisingVolleyIsThePlayers) {
  PlacePlayer(100, 300);
  const int attacker = AddEnemy(1, 500, 300);
  SpawnVolley(attacker, 1);
  // The shots sit at the attacker's x of 500 plus -30, -20, 0 and 30, at y 180, which is 120 above
  // the attacker.
  const int32_t xs[4] = {470, 480, 500, 530};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(projectilePool[i].kind, 6 + i);
    EXPECT_EQ(projectilePool[i].x, xs[i]);
    EXPECT_EQ(projectilePool[i].y, 180);
    EXPECT_EQ(projectilePool[i].itemType, 0);
  }
  UpdateProjectiles();
  // 40 / 6 in integer arithmetic is 6, so y goes from 180 to 174.
  EXPECT_EQ(projectilePool[0].y, 174) << "40 / 6 px up a frame";
  // Mode 2 and attacker -1 both add nothing, so the count stays at the four rising shots.
  SpawnVolley(attacker, 2);
  SpawnVolley(-1, 0);
  EXPECT_EQ(ActiveCount(projectilePool, kProjectilePoolSize), 4);
}

TEST_F(ProjectilesTest, LaneShotBouncesOnItsLaneFloorAndLeavesOnTheLeft) {
  // laneRound makes the shot bounce on the floor of its layer; layer 2 is set by hand below.
  laneRound = 1;
  const int s = SpawnProjectile(11, 400, 380, 0, 0, 0, 1);
  projectilePool[s].layer = 2;
  std::vector<int32_t> bounceYs;
  for (int frame = 0; frame < 200 && projectilePool[s].active != 0; ++frame) {
    UpdateProjectiles();
    // A jumpPower of 40 marks the frame of a bounce, so the y recorded there is the lane floor.
    if (projectilePool[s].jumpPower == 40) bounceYs.push_back(projectilePool[s].y);
  }
  EXPECT_EQ(projectilePool[s].active, 0);
  EXPECT_LE(projectilePool[s].x, 0);
  ASSERT_FALSE(bounceYs.empty());
  for (int32_t y : bounceYs) EXPECT_GE(y, 400);
}

TEST_F(ProjectilesTest, HomingShotFollowsThePlayerFor181FramesThenFliesOn) {
  PlacePlayer(1000, 300);
  // The target is ignored at spawn; on each update the homing shot copies the player's x into
  // targetX.
  const int s = SpawnProjectile(24, 100, 300, 0, 0, 0, 1);
  for (int frame = 0; frame < 181; ++frame) {
    roundPool[0].x = 1000 + frame;
    UpdateProjectiles();
    ASSERT_EQ(projectilePool[s].targetX, 1000 + frame);
  }
  roundPool[0].x = 5000;
  UpdateProjectiles();
  // Frames 0 .. 180 make 181 updates. The last target copied is 1000 + 180 = 1180, and later
  // player moves no longer change it.
  EXPECT_EQ(projectilePool[s].targetX, 1180) << "the last point it aimed at";
  RunUntilAllEnded(2000);
  EXPECT_EQ(projectilePool[s].x, 1180);
  EXPECT_EQ(projectilePool[s].spawnCount, 0);
  // The shot reaches 1180 and ends with no effect and a spawnCount of 0.
  EXPECT_EQ(ActiveCount(effectPool, kEffectPoolSize), 0) << "it simply vanishes";
}

TEST_F(ProjectilesTest, BeamsEndWithTheirAnimation) {
  const int s = SpawnProjectile(19, 100, 100, 100, 100, 0, 0);
  int frames = RunUntilAllEnded(100);
  // The beam never moves; it lasts exactly as long as its animation.
  EXPECT_EQ(frames, 5) << "two frames of delay 1, stepped on frames 1 and 5";
  EXPECT_EQ(projectilePool[s].x, 100);
}

TEST_F(ProjectilesTest, BombShotFallsPastItsTargetAndBlastsThePlayer) {
  GameObject& player = PlacePlayer(160, 305);  // screen (150, 285, 170, 305)
  // The bomb falls from y 200 towards 300 and keeps going past its target before it blasts.
  const int s = SpawnProjectile(21, 100, 200, 100, 300, 0, 1);
  RunUntilAllEnded(200);
  EXPECT_GT(projectilePool[s].y, 300);
  // The blast takes the player's hp from 300 to 250 and switches its state to hurt.
  EXPECT_EQ(player.hp, 250) << "the blast reaches 70 px to each side";
  EXPECT_EQ(player.state, kStateHurt);

  // An invulnerable player is spared by a shot's blast.
  player.hp = 300;
  player.invulnerable = 1;
  SpawnProjectile(21, 100, 200, 100, 300, 0, 1);
  RunUntilAllEnded(200);
  EXPECT_EQ(player.hp, 300);
}

TEST_F(ProjectilesTest, HookLaysLinksOnTheWayOutAndNoneBack) {
  PlacePlayer(100, 300);
  const int boss = AddEnemy(5, 600, 300);
  ASSERT_EQ(boss, 1);
  // paramX and paramY hold the point the hook returns to, which is its start at (500, 200).
  const int s = SpawnProjectile(35, 500, 200, 460, 200, 0, 1);
  projectilePool[s].paramX = 500;
  projectilePool[s].paramY = 200;
  std::vector<int32_t> xs;
  for (int frame = 0; frame < 6; ++frame) {
    UpdateProjectiles();
    xs.push_back(projectilePool[s].x);
  }
  // The hook moves 8 px a frame: 40 px takes five moves, and the sixth update is the arrival
  // frame, which stays at 460.
  EXPECT_EQ(xs, (std::vector<int32_t>{492, 484, 476, 468, 460, 460}));
  EXPECT_EQ(chainLinkCount, 6) << "one link a frame, the arrival frame too";
  EXPECT_EQ(hookReturning, 1);
  // Five more frames at 8 px bring it back to 500.
  for (int frame = 0; frame < 5; ++frame) UpdateProjectiles();
  EXPECT_EQ(projectilePool[s].x, 500);
  EXPECT_EQ(chainLinkCount, 6) << "none on the way back";
  // The update after the return ends the hook, clears the chain and the return flag, and marks the
  // boss busy.
  UpdateProjectiles();
  EXPECT_EQ(projectilePool[s].active, 0);
  EXPECT_EQ(hookReturning, 0);
  EXPECT_EQ(chainLinkCount, 0);
  EXPECT_EQ(roundPool[boss].busy, 1);
  EXPECT_EQ(FindHookProjectile(), s) << "found by kind even when it has ended";

  // The boss's animation 6 calls the hook back at once.
  roundPool[boss].busy = 0;
  const int t = SpawnProjectile(36, 500, 200, 100, 200, 0, 1);
  // Animation 6 on the boss ends a kind-36 hook on the next update, wherever it is.
  roundPool[boss].SetAnimation(6);
  UpdateProjectiles();
  EXPECT_EQ(projectilePool[t].active, 0);
  EXPECT_EQ(roundPool[boss].busy, 1);
}

TEST_F(ProjectilesTest, BossSevenShotsTurnOrEndOnlyOnceOffTheMap) {
  // Boss 7's ball: out in a straight line until it leaves the map, then home.
  const int s = SpawnProjectile(31, 300, 200, 100, 200, 0, 1);
  GameObject& ball = projectilePool[s];
  UpdateProjectiles();
  const int aura = ball.linkedEffect;
  ASSERT_GE(aura, 0);
  // The ball moves 4 px a frame, and its aura effect is placed at the ball's position.
  EXPECT_EQ(ball.x, 296);
  EXPECT_EQ(effectPool[aura].x, 296);
  EXPECT_EQ(effectPool[aura].y, 200);
  int32_t leftmost = ball.x;
  int frames = 1;
  while (ball.active != 0 && frames < 400) {
    UpdateProjectiles();
    leftmost = std::min(leftmost, ball.x);
    if (ball.active != 0) EXPECT_EQ(effectPool[aura].x, ball.x);
    ++frames;
  }
  EXPECT_LT(leftmost, 0) << "it turns only once it has left the map";
  // After leaving the map it comes back to exactly its start, (300, 200), and its aura ends with
  // it.
  EXPECT_EQ(ball.x, 300);
  EXPECT_EQ(ball.y, 200);
  EXPECT_EQ(effectPool[aura].active, 0);

  // Once boss 7 has been hit, the ball vanishes where it leaves the map.
  const int t = SpawnProjectile(31, 300, 200, 100, 200, 0, 1);
  UpdateProjectiles();
  // The test marks boss 7 as hit through the ball's own invulnerable flag.
  projectilePool[t].invulnerable = 1;
  const int tAura = projectilePool[t].linkedEffect;
  RunUntilAllEnded(400);
  EXPECT_LT(projectilePool[t].x, 0);
  EXPECT_EQ(effectPool[tAura].active, 0);

  // The slow shot flies straight on and ends only off the map.
  const int u = SpawnProjectile(33, 300, 200, 100, 200, 0, 1);
  UpdateProjectiles();
  EXPECT_EQ(projectilePool[u].active, 1);
  // Kind 33 moves 2 px a frame.
  EXPECT_EQ(projectilePool[u].x, 298);
  RunUntilAllEnded(400);
  EXPECT_LT(projectilePool[u].x, 0);
}

TEST_F(ProjectilesTest, BossFourShotCarriesItsAuraAheadOfIt) {
  const int s = SpawnProjectile(41, 100, 200, 400, 200, 0, 1);
  GameObject& shot = projectilePool[s];
  ASSERT_EQ(shot.mirror, 1);
  UpdateProjectiles();
  const int aura = shot.linkedEffect;
  ASSERT_GE(aura, 0);
  // The shot moves 10 px a frame. The aura sits 100 px ahead of it and 7 px lower, at (210, 207),
  // and faces the same way.
  EXPECT_EQ(shot.x, 110);
  EXPECT_EQ(effectPool[aura].x, 210);
  EXPECT_EQ(effectPool[aura].y, 207);
  EXPECT_EQ(effectPool[aura].mirror, 1);
  RunUntilAllEnded(100);
  // The shot stops exactly at its target x of 400 and takes its aura down with it.
  EXPECT_EQ(shot.x, 400);
  EXPECT_EQ(effectPool[aura].active, 0);

  // Flying left, the aura trails 100 px on the other side.
  const int t = SpawnProjectile(41, 400, 200, 100, 200, 0, 1);
  UpdateProjectiles();
  EXPECT_EQ(effectPool[projectilePool[t].linkedEffect].x, projectilePool[t].x - 100);
}

TEST_F(ProjectilesTest, ADropperShotThatHitsThePlayerEndsWithItsGlowAndFlashes) {
  PlacePlayer(100, 300);
  // A Dropper's shot carries its glow from the start.
  const int s = SpawnProjectile(28, 200, 200, 100, 300, 0, 1);
  // SpawnProjectile does not create the glow, so the test links one by hand: 21 px above the shot,
  // so 179 for y 200.
  const int glow = SpawnEffect(kEffectLoop, 200, 179, 40, 1);
  projectilePool[s].linkedEffect = glow;
  UpdateProjectiles();
  EXPECT_EQ(effectPool[glow].x, projectilePool[s].x) << "the glow travels with it";
  EXPECT_EQ(effectPool[glow].y, projectilePool[s].y - 21);
  for (int frame = 0; frame < 100 && projectilePool[s].active != 0; ++frame) {
    // Collisions are checked before each move, and the move is skipped once the shot has ended.
    UpdateProjectileCollisions();
    if (projectilePool[s].active != 0) UpdateProjectiles();
  }
  ASSERT_EQ(projectilePool[s].active, 0);
  // The hit takes the player's hp from 300 to 250, and the shot's link is cleared to -1.
  EXPECT_EQ(roundPool[0].hp, 250) << "it ended on the player";
  EXPECT_EQ(projectilePool[s].linkedEffect, -1);
  // The flash reuses the glow's slot: the slot is still active but no longer shows effect set 40.
  ASSERT_EQ(effectPool[glow].active, 1) << "the flash took the glow's slot";
  EXPECT_NE(effectPool[glow].spriteSet, &effectSpriteSets[40].sprites);
  EXPECT_EQ(CountEffects(projectilePool[s].x, projectilePool[s].y), 1) << "effect 35 at the shot";
  // With noSaveRound 0, or with a shot index outside 0 .. kProjectilePoolSize - 1, no effect is
  // added, so the count stays at 1.
  SpawnProjectileHitEffect(0, s);  // outside boss rounds: nothing
  SpawnProjectileHitEffect(0, -1);
  SpawnProjectileHitEffect(0, kProjectilePoolSize);
  EXPECT_EQ(ActiveCount(effectPool, kEffectPoolSize), 1);

  // In boss rounds an aimed shot flashes at the middle of the player's frame.
  noSaveRound = 1;
  SpawnProjectileHitEffect(22, s);
  // The flash sits at the player's x and at its y minus half of kBodyHeight.
  EXPECT_EQ(CountEffects(100, 300 - kBodyHeight / 2), 1);
}

TEST(SquareRootTest, IsTheStandardSquareRoot) {
  // Both cases match std::sqrt: 4 for 16 and the square root of 2 for 2.
  EXPECT_DOUBLE_EQ(SquareRoot(16.0f), 4.0);
  EXPECT_DOUBLE_EQ(SquareRoot(2.0f), std::sqrt(2.0));
}

}  // namespace
