/*
 * Checks the round's hit and motion helpers against hand-worked numbers: point and rectangle
 * tests, outline sampling, stepping and velocity toward a target, hit damage, screen visibility,
 * free pool slots and the draw-list hit tests. The plain TEST cases call the helpers on local
 * values. The WorldTest cases share the fixture's pools, drawList, drawListCount, stageMap scroll
 * and round flags; they build a scene with PlacePlayer and AddEnemy, change that state, then read
 * it back. A nonzero scroll keeps world coordinates apart from the screen coordinates most hit
 * tests use, and noSaveRound = 1 switches the helpers to their boss-round rules.
 */
#include <gtest/gtest.h>

#include "round/status_bar.h"
#include "world_fixture.h"

namespace {

using world_test::WorldTest;

// One probe point and the PointInRect result expected for it: 1 inside, 0 outside.
struct PointCase {
  int32_t x, y;
  int expected;
};

TEST(HitPoints, PointInRectExcludesTheRightAndBottomEdges) {
  // Read as left, top, right, bottom. The cases show left and top are inclusive and right and
  // bottom exclusive, so (29, 39) is the last point inside while (30, 20) and (10, 40) fall out.
  const plat::Rect r{10, 20, 30, 40};
  const PointCase cases[] = {
      {10, 20, 1}, {29, 39, 1}, {30, 20, 0}, {10, 40, 0}, {9, 20, 0}, {10, 19, 0}, {30, 40, 0}, {20, 30, 1},
  };
  for (const PointCase& c : cases) EXPECT_EQ(PointInRect(r, c.x, c.y), c.expected) << c.x << "," << c.y;
  // Left and right are both 5, so no x satisfies 5 <= x < 5, and even a point on the left edge
  // misses.
  EXPECT_EQ(PointInRect(plat::Rect{5, 5, 5, 9}, 5, 6), 0) << "an empty rectangle holds nothing";
}

TEST(HitPoints, CornersAndOutlineInTheirOrder) {
  HitPoint p[6];
  // The expected order is the four corners (top-left, top-right, bottom-left, bottom-right), then
  // the left and right ends of a middle row. The corners use right and bottom themselves, 10 and
  // 7, not the last pixel inside, and the middle row lies at 0 + 7 / 2 = 3.
  RectOutline(plat::Rect{0, 0, 10, 7}, p);
  const HitPoint expected[6] = {{0, 0}, {10, 0}, {0, 7}, {10, 7}, {0, 3}, {10, 3}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(p[i].x, expected[i].x) << i;
    EXPECT_EQ(p[i].y, expected[i].y) << i;
  }
  // The middle row rounds toward zero for rectangles above the origin too.
  RectOutline(plat::Rect{0, -7, 4, 0}, p);
  // -4 matches top plus half the height, -7 + 7 / 2 = -7 + 3, while halving the sum of top and
  // bottom would give -7 / 2 = -3.
  EXPECT_EQ(p[4].y, -4);
}

// Each case gives a start, a target, a step, the expected return (1 when a move happened, 0 when
// already at the target) and the position after one call. The larger distance gets the full step
// and the other axis a truncated share, and neither overshoots: toward (2, 0) the step of 4
// shrinks to 2, and toward (5, 5) both axes move 4.
TEST(MotionHelpers, MoveTowardStepsOnTheDominantAxis) {
  struct Case {
    int32_t x, y, tx, ty, step;
    int result;
    int32_t ex, ey;
  } cases[] = {
      {0, 0, 10, 3, 4, 1, 4, 1},    // ax / ay = 3: the minor axis moves 4 / 3 = 1
      {0, 0, -10, -3, 4, 1, -4, -1},
      {0, 0, 3, 10, 4, 1, 1, 4},
      {0, 0, 5, 5, 4, 1, 4, 4},
      {0, 0, 2, 0, 4, 1, 2, 0},     // never past the target
      {0, 0, 0, -9, 4, 1, 0, -4},
      {0, 0, 100, 1, 4, 1, 4, 0},   // the minor share rounds down to nothing
      {7, 7, 7, 7, 4, 0, 7, 7},     // already there: nothing moves
  };
  for (const Case& c : cases) {
    // Fresh copies per case, since MoveToward writes the new position through the pointers.
    int32_t x = c.x;
    int32_t y = c.y;
    EXPECT_EQ(MoveToward(&x, &y, c.tx, c.ty, c.step), c.result) << c.tx << "," << c.ty;
    EXPECT_EQ(x, c.ex) << c.tx << "," << c.ty;
    EXPECT_EQ(y, c.ey) << c.tx << "," << c.ty;
  }
}

TEST(MotionHelpers, MoveTowardReachesItsTargetAndThenReportsArrival) {
  int32_t x = 0;
  int32_t y = 0;
  int steps = 0;
  // Steps until the call stops returning 1. The ASSERT_LT bound ends the test instead of looping
  // forever if arrival is never reported.
  while (MoveToward(&x, &y, 37, -11, 5) == 1) {
    ASSERT_LT(++steps, 100);
  }
  EXPECT_EQ(x, 37);
  EXPECT_EQ(y, -11);
  // 37 / 5 = 7.4, so x needs seven full steps and a shortened eighth of 2 px.
  EXPECT_GE(steps, 8);  // 37 px at 5 px a step
}

// Each case sets a target offset (dx, dy) from (100, 200) and expects velocities whose signs
// follow the offset. The minor axis gets speed, and the major axis gets speed times the
// major-to-minor ratio, rounded to nearest and limited to cap: (30, 10) at speed 4 gives 4 * 3 =
// 12, (25, 10) at speed 2 gives 2 * 2.5 = 5, and (100, 1) would be 400 but stops at 12. With one
// offset zero the other axis gets speed, and equal offsets give speed on both.
TEST(MotionHelpers, SetVelocityTowardScalesAndCapsTheMajorAxis) {
  struct Case {
    int32_t dx, dy, speed, cap, vx, vy;
  } cases[] = {
      {30, 10, 4, 12, 12, 4},    // (4 * 30 * 10 / 10 + 5) / 10 = 12
      {-30, 10, 4, 12, -12, 4},
      {10, -30, 4, 12, 4, -12},
      {100, 1, 4, 12, 12, 4},    // capped
      {25, 10, 2, 12, 5, 2},     // (2 * 25 * 10 / 10 + 5) / 10 = 5
      {0, -5, 4, 12, 0, -4},
      {-7, 0, 4, 12, -4, 0},
      {6, -6, 3, 12, 3, -3},
      {0, 0, 4, 12, 0, 0},
  };
  for (const Case& c : cases) {
    GameObject o;
    o.x = 100;
    o.y = 200;
    o.targetX = 100 + c.dx;
    o.targetY = 200 + c.dy;
    // Both are set to 99 first, so a case that left a velocity unwritten, such as the zero offset
    // expecting 0, 0, would fail.
    o.velX = o.velY = 99;
    SetVelocityToward(&o, c.speed, c.cap);
    EXPECT_EQ(o.velX, c.vx) << c.dx << "," << c.dy;
    EXPECT_EQ(o.velY, c.vy) << c.dx << "," << c.dy;
  }
  SetVelocityToward(nullptr, 4, 12);  // nothing to do, no crash
}

// By these cases kinds 1 to 3 deal 100, kind 14 deals 200 plus 100 per weapon level, kinds 15 and
// 16 deal 150, 17 and 18 deal 200, and every other kind tried deals 50. The call returns 1 while
// the target keeps hit points.
TEST_F(WorldTest, ApplyHitDamageByHitKind) {
  struct Case {
    int kind, weaponLevel;
    int32_t damage;
  } cases[] = {
      {1, 0, 100}, {2, 0, 100}, {3, 0, 100}, {14, 0, 200}, {14, 1, 300}, {14, 2, 400}, {15, 0, 150},
      {16, 0, 150}, {17, 0, 200}, {18, 0, 200}, {0, 0, 50},  {4, 0, 50},  {13, 0, 50},  {19, 0, 50},
      {45, 0, 50},
  };
  PlacePlayer(100, 100);
  const int e = AddEnemy(9, 300, 200, 1000);
  for (const Case& c : cases) {
    roundPool[0].weaponLevel = c.weaponLevel;
    // hp is reset for each case so the damages do not add up.
    roundPool[e].hp = 1000;
    EXPECT_EQ(ApplyHitDamage(c.kind, e), 1);
    EXPECT_EQ(roundPool[e].hp, 1000 - c.damage) << "kind " << c.kind;
  }
  // Exactly the damage left beats the object.
  roundPool[0].weaponLevel = 1;
  // At weapon level 1 kind 14 deals 300, so 300 hp reaches exactly 0 and the call returns 0; with
  // 301 hp one point is left and it returns 1.
  roundPool[e].hp = 300;
  EXPECT_EQ(ApplyHitDamage(14, e), 0);
  EXPECT_EQ(roundPool[e].hp, 0);
  roundPool[e].hp = 301;
  EXPECT_EQ(ApplyHitDamage(14, e), 1);
  EXPECT_EQ(roundPool[e].hp, 1);
  // Indices -1 and kRoundPoolSize lie outside roundPool; the call returns 1 for both.
  EXPECT_EQ(ApplyHitDamage(2, -1), 1);
  EXPECT_EQ(ApplyHitDamage(2, kRoundPoolSize), 1);
}

// By these cases a sample point at x 0 is off screen and one at x 1 is on, x 639 is off, and y 399
// is off while y 398 is on. Only points on the rectangle's outline are tested, so a rectangle
// wider than the view on both sides reports 0 even though it covers the view.
TEST(ScreenTests, IsRectOnScreenSamplesTheOutline) {
  struct Case {
    plat::Rect r;
    int expected;
  } cases[] = {
      {{-10, 100, 0, 120}, 0},   // right side at x 0: no point has x >= 1
      {{-10, 100, 1, 120}, 1},
      {{639, 10, 700, 20}, 0},
      {{600, 10, 700, 20}, 1},
      {{100, 399, 200, 500}, 0},
      {{100, 398, 200, 500}, 1},
      {{-100, -100, 800, 600}, 0},  // covers the view but no sample point is in it
      {{-100, 10, 800, 20}, 0},
      {{-100, 10, 600, 20}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsRectOnScreen(c.r), c.expected) << c.r.left << "," << c.r.top << "," << c.r.right;
    // The overload that takes four separate edges must agree with the Rect overload on every case.
    EXPECT_EQ(IsRectOnScreen(c.r.left, c.r.top, c.r.right, c.r.bottom), c.expected);
  }
}

// Pool ids 0 and 4 give -1, as does a full pool. Otherwise the lowest inactive index comes back,
// so with items 0 and 1 busy the answer is 2.
TEST_F(WorldTest, FindFreePoolSlotPerPoolAndWhenFull) {
  EXPECT_EQ(FindFreePoolSlot(kPoolProjectiles), 0);
  EXPECT_EQ(FindFreePoolSlot(kPoolItems), 0);
  EXPECT_EQ(FindFreePoolSlot(kPoolEffects), 0);
  EXPECT_EQ(FindFreePoolSlot(0), -1);
  EXPECT_EQ(FindFreePoolSlot(4), -1);
  projectilePool[0].active = 1;
  itemPool[0].active = 1;
  itemPool[1].active = 1;
  EXPECT_EQ(FindFreePoolSlot(kPoolProjectiles), 1);
  EXPECT_EQ(FindFreePoolSlot(kPoolItems), 2);
  for (GameObject& e : effectPool) e.active = 1;
  EXPECT_EQ(FindFreePoolSlot(kPoolEffects), -1);
  // Freeing only the last slot shows that the scan reaches the final index.
  effectPool[kEffectPoolSize - 1].active = 0;
  EXPECT_EQ(FindFreePoolSlot(kPoolEffects), kEffectPoolSize - 1);
}

TEST_F(WorldTest, PlayerCornerInRectUsesThePlayersScreenRectangle) {
  stageMap.scrollX = 400;
  stageMap.scrollY = 0;
  PlacePlayer(500, 300);  // world (490, 280, 510, 300), screen (90, 280, 110, 300)
  // The player's screen rectangle is its world rectangle minus the scroll, 490 - 400 = 90 on the
  // left, so its bottom-right corner (110, 300) lies inside (100, 290, 200, 400); with a left edge
  // of 111 that corner is one pixel short.
  EXPECT_EQ(PlayerCornerInRect(plat::Rect{100, 290, 200, 400}), 1);  // holds corner (110, 300)
  EXPECT_EQ(PlayerCornerInRect(plat::Rect{111, 290, 200, 400}), 0);
  EXPECT_EQ(PlayerCornerInRect(plat::Rect{480, 270, 520, 310}), 0) << "world coordinates do not count";
  // This rectangle lies inside the player's body but holds none of its four corners.
  EXPECT_EQ(PlayerCornerInRect(plat::Rect{95, 285, 105, 295}), 0) << "only the corners are tested";
}

TEST_F(WorldTest, HitTestRectFindsDrawnEnemiesButNeverThrownOnesOrThePlayer) {
  PlacePlayer(50, 300);
  const int a = AddEnemy(9, 200, 300);  // screen (190, 280, 210, 300)
  const int b = AddEnemy(9, 300, 300);  // (290, 280, 310, 300)
  // -5 is no valid side, so the first expectation also shows that the call wrote it.
  int side = -5;
  // In mode 0 the call returns the roundPool index of a drawn enemy whose screen rectangle meets
  // the given one, and sets side from the lefts: a's left 190 <= 195 gives 0, and 190 > 150 gives
  // 1.
  EXPECT_EQ(HitTestRect(195, 285, 250, 295, 0, &side), a);
  EXPECT_EQ(side, 0) << "target left <= rect left";
  EXPECT_EQ(HitTestRect(150, 285, 195, 295, 0, &side), a);
  EXPECT_EQ(side, 1);
  EXPECT_EQ(HitTestRect(40, 285, 60, 295, 0, &side), -1) << "the player is never a mode-0 target";

  roundPool[a].state = kStateThrown;
  // The rectangle 150..295 reaches both a (190..210) and b (290..310); with a thrown, b is
  // returned.
  EXPECT_EQ(HitTestRect(150, 285, 295, 295, 0, &side), b) << "a thrown enemy is passed over";
  drawList[b].drawn = 0;
  EXPECT_EQ(HitTestRect(150, 285, 295, 295, 0, &side), -1) << "an undrawn enemy is not hit";
  // A null side pointer is accepted.
  EXPECT_EQ(HitTestRect(150, 285, 295, 295, 0, nullptr), -1);
}

// With noSaveRound = 1 only draw-list entry 1, here the first enemy added, is considered, and only
// while its layer matches the player's. Layer 0 together with a cleared drawn flag on entry 1
// still gives no hit.
TEST_F(WorldTest, HitTestRectInBossRoundsTestsOnlyTheFirstEntryOnThePlayersLayer) {
  noSaveRound = 1;
  PlacePlayer(50, 300);
  const int boss = AddEnemy(1, 200, 300);
  const int other = AddEnemy(9, 300, 300);
  int side = 0;
  EXPECT_EQ(HitTestRect(195, 285, 250, 295, 0, &side), boss);
  EXPECT_EQ(HitTestRect(295, 285, 350, 295, 0, &side), -1) << "entry 2 is never tested";
  (void)other;
  roundPool[boss].layer = 2;
  EXPECT_EQ(HitTestRect(195, 285, 250, 295, 0, &side), -1) << "another layer";
  roundPool[boss].layer = 0;
  drawList[1].drawn = 0;
  EXPECT_EQ(HitTestRect(195, 285, 250, 295, 0, &side), -1);
}

// Mode 1 tests the player's screen box instead of enemies and returns 0, the player's index. Its
// side runs the other way from mode 0: 1 when the box's left 90 is at or left of the rectangle's
// left 105, and 0 for a rectangle starting at 70.
TEST_F(WorldTest, HitTestRectModeOneHitsThePlayersFrameBoxOnScreen) {
  stageMap.scrollX = 300;
  PlacePlayer(400, 300);  // screen (90, 280, 110, 300)
  int side = -1;
  EXPECT_EQ(HitTestRect(105, 290, 130, 296, 1, &side), 0);
  EXPECT_EQ(side, 1) << "box left <= rect left";
  EXPECT_EQ(HitTestRect(70, 290, 95, 296, 1, &side), 0);
  EXPECT_EQ(side, 0);
  // Without subtracting the scroll of 300, world 390..410 lies far to the right of the screen box
  // 90..110.
  EXPECT_EQ(HitTestRect(390, 290, 410, 296, 1, &side), -1) << "world coordinates miss";
  EXPECT_EQ(HitTestRect(110, 290, 130, 296, 1, &side), -1) << "right edge excluded";
}

// In an ordinary round these cases hit only when the area's top lies inside the player's height:
// top 250, above the player's 280, misses and top 290 hits. A boss round takes the first area
// anyway. Each hit costs 50 hp, and the third also ends the running flight item, setting selection
// to -1 and controlEnabled back to 1.
TEST_F(WorldTest, AreaHitOnThePlayerInOrdinaryAndBossRounds) {
  GameObject& p = PlacePlayer(200, 300);  // screen (190, 280, 210, 300)
  // Spans the player's whole height, starting above and ending below: no hit.
  AreaHit(plat::Rect{180, 250, 220, 350}, 0);
  EXPECT_EQ(p.invulnerable, 0);
  EXPECT_EQ(p.hp, 300);

  noSaveRound = 1;
  AreaHit(plat::Rect{180, 250, 220, 350}, 0);
  EXPECT_EQ(p.state, kStateHurt);
  EXPECT_EQ(p.invulnerable, 1);
  EXPECT_EQ(p.hp, 250);

  noSaveRound = 0;
  // Cleared after the boss-round hit, so the third call starts from a player who is not
  // invulnerable.
  p.invulnerable = 0;
  p.selection = 1;  // the flight item runs
  controlEnabled = 0;
  AreaHit(plat::Rect{180, 290, 220, 350}, 0);  // top inside the player's height
  EXPECT_EQ(p.hp, 200);
  EXPECT_EQ(p.selection, -1);
  EXPECT_EQ(controlEnabled, 1);
}

TEST_F(WorldTest, AreaHitClampsItsRightEdgeAndTheShieldTakesTheBlow) {
  GameObject& p = PlacePlayer(640, 300);  // screen (630, 280, 650, 300)
  // The player's screen box starts at 630. The area's right edge of 700 is clamped to 620, so
  // 600..620 falls short and hp stays 300.
  AreaHit(plat::Rect{600, 290, 700, 310}, 0);  // right clamped to 620
  EXPECT_EQ(p.hp, 300);

  PlacePlayer(200, 300);
  roundPool[0].shield = 1;
  shieldEffect = SpawnEffect(kEffectLoop, 200, 300, 3, 1);
  const int picture = shieldEffect;
  ASSERT_GE(picture, 0);
  // With the shield up, the area removes the shield and its looping picture and sets shieldEffect
  // to -1, and it leaves hp and invulnerability untouched.
  AreaHit(plat::Rect{180, 290, 220, 350}, 0);
  EXPECT_EQ(roundPool[0].shield, 0);
  EXPECT_EQ(effectPool[picture].active, 0);
  EXPECT_EQ(shieldEffect, -1);
  EXPECT_EQ(roundPool[0].hp, 300);
  EXPECT_EQ(roundPool[0].invulnerable, 0);
}

TEST_F(WorldTest, AreaHitOnEnemiesDefeatsThemWithScoreDropAndExplosion) {
  stageMap.scrollX = 100;
  PlacePlayer(150, 300);
  const int a = AddEnemy(9, 300, 300, 100, 20);  // screen (190, 280, 210, 300)
  const int b = AddEnemy(9, 500, 300, 100, 30);
  roundPool[a].dropItem = 4;  // glows with effect type 0
  // In mode 1 the rectangle is in world coordinates. The scroll of 100 turns it into screen (180,
  // 270, 250, 310), which meets a's box at 190..210 but not b's at 390..410.
  AreaHit(plat::Rect{280, 270, 350, 310}, 1);  // world; screen (180, 270, 250, 310)
  EXPECT_EQ(roundPool[a].active, 0);
  EXPECT_EQ(roundPool[b].active, 1);
  // Beating a adds its score of 20 to score and killBonus and writes a pop-up at a's screen
  // top-left. It also drops an item at world (300, 260), 40 px above a's y of 300, with jump power
  // 60 and a looping glow; the second active effect is the explosion.
  EXPECT_EQ(runState.score, 20);
  EXPECT_EQ(runState.killBonus, 20);
  EXPECT_EQ(scorePopups[0].value, 20);
  EXPECT_EQ(scorePopups[0].x, 190);
  EXPECT_EQ(scorePopups[0].y, 280);
  ASSERT_EQ(itemPool[0].active, 1);
  EXPECT_EQ(itemPool[0].kind, kItemDrop);
  EXPECT_EQ(itemPool[0].x, 300);
  EXPECT_EQ(itemPool[0].y, 260);
  EXPECT_EQ(itemPool[0].jumpPower, 60);
  ASSERT_GE(itemPool[0].linkedEffect, 0);
  EXPECT_EQ(effectPool[itemPool[0].linkedEffect].kind, kEffectLoop);
  EXPECT_EQ(ActiveCount(effectPool, kEffectPoolSize), 2) << "the glow and the explosion";
}

TEST_F(WorldTest, AreaHitInBossRoundsTakesThreeHundredOrBeatsTheBoss) {
  noSaveRound = 1;
  PlacePlayer(50, 300);
  const int boss = AddEnemy(1, 300, 300, 700);  // rect (290, 280, 310, 300)
  roundPool[boss].layer = 1;
  // The boss's target box is (370, 320, 410, 400).
  AreaHit(plat::Rect{360, 310, 420, 410}, 1);
  // Each mode-1 area in a boss round takes 300: 700 goes to 400, then 100. The third hit stops at
  // 0 instead of going negative, sets bossBeaten and leaves the boss active.
  EXPECT_EQ(roundPool[boss].hp, 400);
  EXPECT_EQ(roundPool[boss].state, kStateHit);
  AreaHit(plat::Rect{360, 310, 420, 410}, 1);
  EXPECT_EQ(roundPool[boss].hp, 100);
  EXPECT_EQ(bossBeaten, 0);
  AreaHit(plat::Rect{360, 310, 420, 410}, 1);
  EXPECT_EQ(roundPool[boss].hp, 0);
  EXPECT_EQ(bossBeaten, 1);
  EXPECT_EQ(roundPool[boss].active, 1) << "the boss frame takes it from there";
}

TEST_F(WorldTest, EnemyUnderThePlayersFeetSkipsBombers) {
  PlacePlayer(200, 280);  // bottom middle (200, 280)
  const int bomber = AddEnemy(21, 200, 300);
  // FindEnemyUnderPlayerFeet returns the index of an enemy under the player's bottom middle point,
  // or 0, the player's own index, when there is none. The bomber, kind 21, stands right there yet
  // is skipped.
  EXPECT_EQ(FindEnemyUnderPlayerFeet(), 0) << "a bomber is never stood on";
  const int brawler = AddEnemy(10, 205, 300);
  // The brawler at 205 has the box 195..215, which holds x 200, so it is found; exactly one effect
  // is expected active afterwards.
  EXPECT_EQ(FindEnemyUnderPlayerFeet(), brawler);
  EXPECT_EQ(ActiveCount(effectPool, kEffectPoolSize), 1);
  (void)bomber;
  PlacePlayer(200, 250);
  // Feet at y 250 are above the brawler's top of 280.
  EXPECT_EQ(FindEnemyUnderPlayerFeet(), 0);
}

TEST_F(WorldTest, HitTestsSeeOnlyTheEntriesFilledThisFrame) {
  PlacePlayer(200, 280);               // feet at (200, 280)
  const int a = AddEnemy(9, 100, 300);
  const int b = AddEnemy(9, 200, 300);  // (190, 280, 210, 300), under the feet
  // Last frame both were drawn; this frame only the first has its entry yet.
  drawListCount = a;
  // drawListCount is the last entry index read, not a count. With it set to a, entry b is not
  // read, so neither hit test finds b's enemy under the feet; set to b, both see it.
  EXPECT_EQ(HitTestRect(195, 285, 205, 295, 0, nullptr), -1);
  EXPECT_EQ(FindEnemyUnderPlayerFeet(), 0);
  drawListCount = b;
  EXPECT_EQ(HitTestRect(195, 285, 205, 295, 0, nullptr), b);
  EXPECT_EQ(FindEnemyUnderPlayerFeet(), b);
  // A boss round whose list holds only the player has no first enemy entry.
  noSaveRound = 1;
  // In a boss round a value of 0 or -1 leaves entry 1 unread, so nothing is hit.
  drawListCount = 0;
  EXPECT_EQ(HitTestRect(95, 285, 105, 295, 0, nullptr), -1);
  drawListCount = -1;
  EXPECT_EQ(HitTestRect(95, 285, 105, 295, 0, nullptr), -1);
}

TEST_F(WorldTest, AreaAttackEnemiesStunsOrBeats) {
  PlacePlayer(50, 300);
  const int a = AddEnemy(9, 200, 300);
  const int b = AddEnemy(9, 260, 300);
  roundPool[b].state = kStateHit;
  // Mode 0 stuns enemies in kStateNormal and leaves the others, such as b in kStateHit.
  AreaAttackEnemies(plat::Rect{0, 0, 640, 400}, 0);
  EXPECT_EQ(roundPool[a].state, kStateStunned);
  EXPECT_EQ(roundPool[b].state, kStateHit) << "only enemies in state 0 are stunned";

  roundPool[a].linkedEffect = SpawnEffect(kEffectLoop, 200, 260, 1, 1);
  const int stars = roundPool[a].linkedEffect;
  // Mode 1 beats enemies inside the rectangle: a at screen 190..210 lies within 150..230, while b
  // at 250..270 does not. Beating a switches off its linked stars effect, and the explosion takes
  // the freed slot, so that index now holds a kEffectOnce and only one effect is active.
  AreaAttackEnemies(plat::Rect{150, 250, 230, 320}, 1);
  EXPECT_EQ(roundPool[a].active, 0);
  // The stars' slot was switched off and reused by the explosion.
  EXPECT_EQ(effectPool[stars].kind, kEffectOnce);
  EXPECT_EQ(ActiveCount(effectPool, kEffectPoolSize), 1);
  EXPECT_EQ(roundPool[b].active, 1);

  noSaveRound = 1;
  roundPool[b].state = kStateNormal;
  AreaAttackEnemies(plat::Rect{0, 0, 640, 400}, 0);
  EXPECT_EQ(roundPool[b].state, kStateNormal) << "no stun in boss rounds";
}

TEST_F(WorldTest, CanSeePlayerNeedsRangeBelowTheEyeAndAClearView) {
  world_test::Grid grid;
  world_test::LoadStageMap(grid);
  PlacePlayer(200, 300);  // corners (190, 280) .. (210, 300)
  EXPECT_EQ(CanSeePlayer(200, 200, 200, 200, 100), 1);
  // The player's top corners at y 280 lie 80 below an eye at y 200, so range 100 reaches them and
  // 79 falls short.
  EXPECT_EQ(CanSeePlayer(200, 200, 200, 200, 79), 0) << "the nearest corner is 80 away";
  EXPECT_EQ(CanSeePlayer(200, 300, 200, 200, 1000), 0) << "no corner below the eye";

  // Marks the tile holding (200, 250) as sight-blocking, between the eye at y 200 and the player's
  // top at 280, then loads the grid and places the player again.
  grid.Set(200 / world_test::kTile, 250 / world_test::kTile, world_test::kSight);
  world_test::LoadStageMap(grid);
  PlacePlayer(200, 300);
  EXPECT_EQ(CanSeePlayer(200, 200, 200, 200, 1000), 0) << "a sight-blocking tile on the way";
  EXPECT_EQ(CanSeePlayer(200, 200, 200, 290, 1000), 1) << "the view starts below the tile";
  // A slanted sight line passes the tile's column only above it.
  EXPECT_EQ(CanSeePlayer(200, 200, 40, 100, 1000), 1);
}

}  // namespace
