// The scripts of bosses 1 to 4 run through their phases from placed starts.
#include <gtest/gtest.h>

#include <cstdlib>

#include "boss_fixture.h"

namespace {

using boss_test::BossTest;

// Every test here starts from this fixture, so each one begins with the player already placed and
// invulnerable. A test that needs the player elsewhere moves Player() afterwards rather than
// placing again.
class Bosses14Test : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    // The player is out of reach of contact damage unless a test says.
    PlacePlayer(100, 450).invulnerable = 1;
  }
};

// ------------------------------------------------------------------ boss 1

TEST_F(Bosses14Test, Boss1BackgroundPassStopsAtX400ForThreeVolleysAndWalksOnAfterTheLock) {
  // Each Anim call gives one boss animation its frame list. The waits below hinge on animations 6,
  // 5, 4 and 0 changing, so these list lengths set how many frames each phase takes.
  Anim(6, {0, 1});
  Anim(5, {2, 3});
  Anim(4, {17, 18, 19});
  Anim(0, {0, 1});
  // The background pass starts at x 380, 20 px short of its stop point, at y 370 in animation 6.
  const int b = AddBoss(1, 380, 370, 6, 0);
  E(b).mirror = 1;

  // Within 20 frames the boss must stop exactly on x 400, switch to animation 5 and raise the
  // attack lock.
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 5; }, 20));
  EXPECT_EQ(E(b).x, 400);
  EXPECT_EQ(bossAttackLock, 1);
  // The volley phase ends with a return to animation 6 after three volleys. By then x has moved on
  // to 404, and lastTime holds a nonzero time that the 4001 ms wait below depends on.
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 6; }, 200));
  EXPECT_EQ(boss1VolleyCount, 3);
  EXPECT_EQ(E(b).x, 404);
  EXPECT_NE(E(b).lastTime, 0);
  // Three rising volleys, then the one from the top once.
  BossFrames(30);
  // carryIndex is 1 once the top volley has been fired, and 16 shots are then active in total.
  EXPECT_EQ(E(b).carryIndex, 1);
  EXPECT_EQ(E(b).x, 404);  // held while the lock is set
  // The count is kept so that the final check can show no volley was fired during the walk out or
  // the change of layer.
  const int shots = ActiveShots();
  EXPECT_EQ(shots, 16);
  // Moving the clock on by 4001 ms is enough for the next boss frame to clear the lock.
  AdvanceMs(4001);
  BossFrame();
  EXPECT_EQ(bossAttackLock, 0);
  // Walking on, the boss comes round on layer 1 at y 450, unmirrored, in animation 0. Its pass
  // count is now 1, and the volley count and carryIndex are reset. rect.left at 640 or more puts
  // it back at the right edge.
  ASSERT_TRUE(RunUntil([&] { return E(b).layer == 1; }, 200));
  EXPECT_EQ(E(b).y, 450);
  EXPECT_EQ(E(b).mirror, 0);
  EXPECT_EQ(E(b).animation, 0);
  EXPECT_EQ(boss1PassCount, 1);
  EXPECT_EQ(boss1VolleyCount, 0);
  EXPECT_EQ(E(b).carryIndex, 0);
  EXPECT_GE(E(b).rect.left, 640);
  EXPECT_EQ(ActiveShots(), shots);
}

TEST_F(Bosses14Test, Boss1ForegroundPassShootsUntilHitThenRetreatsAndCrossesBackShielded) {
  Anim(0, {0, 1});
  Anim(2, {9, 10, 11});
  Anim(3, {12, 13, 14});
  Anim(8, {5, 6});
  Anim(6, {0, 1});
  boss1PassCount = 1;  // odd passes shoot kind 5
  // Starting at x 700 on y 450, the boss walks left until its rect's left edge is at 520 or less,
  // and then switches to animation 3 to shoot.
  const int b = AddBoss(1, 700, 450, 0, 1);

  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 3; }, 100));
  EXPECT_LE(E(b).rect.left, 520);
  // Waiting for two kind 5 shots, rather than a frame count, keeps the check apart from the
  // animation lengths. Kind 4 stays at zero because the pass count is odd.
  ASSERT_TRUE(RunUntil([&] { return ShotsOfKind(5) == 2; }, 100));
  const int32_t standX = E(b).x;
  EXPECT_LT(E(b).rect.left, 520);
  EXPECT_TRUE(Played(41));
  EXPECT_EQ(ShotsOfKind(4), 0);
  // Five more frames at the same x show that the boss holds its place while it shoots.
  BossFrames(5);
  EXPECT_EQ(E(b).x, standX);

  // The hit reaction starts on the very next frame: animation 8, shield and invulnerability on,
  // and a first 4 px step back to the right.
  E(b).state = kStateHit;
  BossFrame();
  EXPECT_EQ(E(b).animation, 8);
  EXPECT_EQ(E(b).shield, 1);
  EXPECT_EQ(E(b).invulnerable, 1);
  EXPECT_EQ(E(b).x, standX + 4);  // the retreat begins at once
  // busy turning 1 marks the turn at the far end of the retreat.
  ASSERT_TRUE(RunUntil([&] { return E(b).busy == 1; }, 200));
  EXPECT_GE(E(b).x, 890);  // it turns at x 900 and crosses in the same frame
  // Each crossing frame moves the boss 6 px left, as the next frame shows.
  const int32_t x = E(b).x;
  BossFrame();
  EXPECT_EQ(E(b).x, x - 6);
  // The crossing ends back on layer 0 once x is below -92 (-99 + 6 + 1), so the last 6 px step may
  // land anywhere under that. The boss is then back in the background pass: animation 6, y 370,
  // mirrored, with hit state, busy and invulnerability cleared.
  ASSERT_TRUE(RunUntil([&] { return E(b).layer == 0; }, 400));
  EXPECT_LT(E(b).x, -99 + 6 + 1);
  EXPECT_EQ(E(b).animation, 6);
  EXPECT_EQ(E(b).y, 370);
  EXPECT_EQ(E(b).state, 0);
  EXPECT_EQ(E(b).busy, 0);
  EXPECT_EQ(E(b).invulnerable, 0);
  EXPECT_EQ(E(b).mirror, 1);
  EXPECT_EQ(E(b).shield, 1);  // no harm until the next foreground pass
  // A hit now changes nothing.
  E(b).state = kStateHit;
  BossFrame();
  // The shield kept from the retreat blocks the hit reaction during the background pass.
  EXPECT_EQ(E(b).animation, 6);
}

// ------------------------------------------------------------------ boss 2

TEST_F(Bosses14Test, Boss2WaitsAtX700ForSixHundredFramesAndRainsThreeTimes) {
  // The boss starts 10 px left of its wait point at x 700 with the shield on. Reaching 700 within
  // 10 frames must drop the shield.
  const int b = AddBoss(2, 690, 300, 1, 0);
  E(b).shield = 1;
  ASSERT_TRUE(RunUntil([&] { return E(b).x == 700; }, 10));
  EXPECT_EQ(E(b).shield, 0);
  // Each rain is one kind 27 drop and four kind 30 drops (see the next test), so three rains give
  // the 3 and 12 counted here. The wait then ends on layer 1 in animation 0, with frameCounter
  // reset.
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 0; }, 700));
  EXPECT_EQ(E(b).layer, 1);
  EXPECT_EQ(E(b).frameCounter, 0);
  EXPECT_EQ(ShotsOfKind(27), 3);
  EXPECT_EQ(ShotsOfKind(30), 12);
  // Every drop starts at or above the top edge, with y in -99..0 and x in 0..719.
  for (const GameObject& s : projectilePool) {
    if (s.active == 0) continue;
    EXPECT_GE(s.x, 0);
    EXPECT_LT(s.x, 720);
    EXPECT_LE(s.y, 0);
    EXPECT_GT(s.y, -100);
  }
}

TEST_F(Bosses14Test, Boss2RainMovesADropTooCloseToThePreviousOneOnceByEightyPixels) {
  // Waiting at x 700, one frame before its count reaches 180.
  const int b = AddBoss(2, 700, 300, 1, 0);
  // moved counts drops that stayed within 80 px of the previous one. Three hundred random layouts
  // give the test enough chances to see at least one.
  int moved = 0;
  for (int rain = 0; rain < 300; ++rain) {
    ClearShots();
    // With frameCounter at 179, one frame takes it to 180 and triggers a single rain. Each loop
    // therefore sees one fresh set of five drops in pool slots 0..4.
    E(b).frameCounter = 179;
    BossFrame();
    ASSERT_EQ(ActiveShots(), 5);
    int32_t previous = 0;
    for (int k = 0; k < 5; ++k) {
      const GameObject& drop = projectilePool[k];
      // Slot 3 holds the kind 27 drop, whose targetY equals its own y. The others fall to y 700.
      EXPECT_EQ(drop.kind, k == 3 ? 27 : 30);
      EXPECT_EQ(drop.targetY, k == 3 ? drop.y : 700);
      // Worked example: after a previous drop at 100, a drop drawn at 150 and moved by 80 to 230
      // is far away. One drawn at 30 and moved to 110 is still 10 px close. That second case
      // passes, since 110 ≥ 80 and |30 − 100| = 70 < 80.
      if (std::abs(drop.x - previous) < 80) {
        // Only a moved drop may stay close, and only one drawn close to the
        // previous drop before it was moved.
        EXPECT_GE(drop.x, 80) << rain << " " << k;
        EXPECT_LT(std::abs(drop.x - 80 - previous), 80) << rain << " " << k;
        ++moved;
      }
      previous = drop.x;
    }
    EXPECT_GE(projectilePool[0].x, 80) << "the first drop is compared with x 0";
  }
  // At least one rain in 300 must have needed a move, or the close-drop branch would go untested.
  EXPECT_GT(moved, 0);
}

TEST_F(Bosses14Test, Boss2AttacksOnlyWhenExactlyLevelWithThePlayer) {
  Anim(2, {7, 8, 9});
  Player().y = 300;
  const int b = AddBoss(2, 580, 301, 0);
  BossFrames(100);
  EXPECT_EQ(E(b).animation, 0);  // an odd distance never closes
  EXPECT_EQ(E(b).x, 580);

  // From y 306, six px below the player, the boss levels to exactly y 300 within 10 frames and
  // starts animation 2.
  E(b).y = 306;
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 2; }, 10));
  EXPECT_EQ(E(b).y, 300);
  // The attack fires one kind 29 shot with sound 28, then returns to animation 0 without firing
  // again, with onceFlag cleared for the next attack.
  ASSERT_TRUE(RunUntil([&] { return ShotsOfKind(29) == 1; }, 10));
  EXPECT_TRUE(Played(28));
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 0; }, 20));
  EXPECT_EQ(ShotsOfKind(29), 1);
  EXPECT_EQ(E(b).onceFlag, 0);
}

TEST_F(Bosses14Test, Boss2HitFlipsItsAttackChargesOffAndWalksBackInBehind) {
  Anim(6, {5, 6});
  Anim(4, {12, 13, 14, 0});
  const int b = AddBoss(2, 500, 300, 0);
  Player().y = 300;
  // In one frame the hit flips attackToggle from 0 to 1, raises the shield and starts animation 6.
  E(b).state = kStateHit;
  BossFrame();
  EXPECT_EQ(E(b).animation, 6);
  EXPECT_EQ(boss2Script.attackToggle, 1);
  EXPECT_EQ(E(b).shield, 1);
  // After the hurt animation the boss switches to 5 and clears state. From then on each frame
  // moves it 8 px left.
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 5; }, 20));
  EXPECT_EQ(E(b).state, 0);
  int32_t x = E(b).x;
  BossFrame();
  EXPECT_EQ(E(b).x, x - 8);
  // It leaves past x -91 (-99 + 8) onto layer 0 in animation 1, then walks back to x 700, where
  // the shield drops.
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 1; }, 200));
  EXPECT_EQ(E(b).layer, 0);
  EXPECT_LT(E(b).x, -99 + 8);
  ASSERT_TRUE(RunUntil([&] { return E(b).x == 700; }, 300));
  EXPECT_EQ(E(b).shield, 0);

  // Back at the front, level with the player, the toggle chooses the suction.
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 0; }, 700));
  // With attackToggle at 1, the attack it picks is animation 4, the suction, rather than animation
  // 2.
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 4; }, 200));
}

TEST_F(Bosses14Test, Boss2SuctionPullsThePlayerTowardItsEffectAndEndsWithTheLoop) {
  Anim(4, {12, 13, 14, 0});
  const int b = AddBoss(2, 500, 300, 4);
  E(b).animCounter = 3;
  Player().x = 300;
  Player().y = 300;
  ASSERT_TRUE(RunUntil([&] { return E(b).linkedEffect != -1; }, 10));
  EXPECT_TRUE(Played(31));
  // For a boss at (500, 300), the suction effect spawns 38 px left and 45 px up, at (462, 255).
  GameObject& suction = effectPool[E(b).linkedEffect];
  EXPECT_EQ(suction.x, 462);
  EXPECT_EQ(suction.y, 255);
  // The effect's rect is widened to cover the player at (300, 300). The next frame then pulls the
  // player 6 px toward the effect, from 300 to 306.
  suction.rect = plat::Rect{200, 200, 500, 400};
  BossFrame();
  EXPECT_EQ(Player().x, 306);
  // When the suction ends, the effect is freed, linkedEffect returns to -1 and onceFlag clears,
  // while the boss stays in animation 4.
  ASSERT_TRUE(RunUntil([&] { return E(b).linkedEffect == -1; }, 20));
  EXPECT_EQ(suction.active, 0);
  EXPECT_EQ(E(b).onceFlag, 0);
  EXPECT_EQ(E(b).animation, 4);
}

// ------------------------------------------------------------------ boss 3

TEST_F(Bosses14Test, Boss3DescendsAttacksAscendsAndCrossesTheStageBothWays) {
  Anim(3, {14, 15, 16});
  Anim(4, {19, 20, 21});
  Anim(1, {0, 1});
  Anim(2, {0, 1});
  Player().x = 300;
  Player().y = 400;
  // With the boss at (320, 0) and the player at (300, 400) on its left, the first frame moves the
  // boss down 2 px, turns the line effect on and leaves it unmirrored.
  const int b = AddBoss(3, 320, 0, 0);
  BossFrame();
  EXPECT_EQ(E(b).y, 2);
  EXPECT_EQ(lineEffectOn, 1);
  EXPECT_EQ(E(b).mirror, 0);  // the player is on its left

  // It descends to y 140 and attacks in animation 3, the attack chosen while attackToggle is 0.
  // That attack plays sound 33 and clears descending.
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 3; }, 200));
  EXPECT_EQ(E(b).y, 140);
  EXPECT_EQ(boss3Script.attackToggle, 0);
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 0; }, 30));
  EXPECT_TRUE(Played(33));
  EXPECT_EQ(boss3Script.descending, 0);

  // The crossing: the boss reappears at (800, 399) in animation 1, and the line effect goes off a
  // frame later. It crosses to x 0, then switches to animation 2 at y 54 for the way back.
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 1; }, 200));
  EXPECT_EQ(E(b).x, 800);
  EXPECT_EQ(E(b).y, 399);
  BossFrame();
  EXPECT_EQ(lineEffectOn, 0);
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 2; }, 400));
  EXPECT_EQ(E(b).x, 0);
  EXPECT_EQ(E(b).y, 54);
  // The way back drops five kind 21 bombs 150 px apart. Adding 50 to each x gives 150, 300, 450,
  // 600 and 750, so the bombs' own x values run from 100 to 700.
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 0; }, 500));
  ASSERT_EQ(ShotsOfKind(21), 5);
  std::vector<int32_t> bombX;
  for (const GameObject& s : projectilePool) {
    if (s.active != 0 && s.kind == 21) bombX.push_back(s.x + 50);
  }
  EXPECT_EQ(bombX, (std::vector<int32_t>{150, 300, 450, 600, 750}));
  EXPECT_EQ(E(b).x, 670);  // the toggle chose the shot: it comes down at 670
  EXPECT_EQ(E(b).y, -258);
  EXPECT_EQ(boss3Script.descending, 1);

  // Shots are cleared so that only the next attack's shot is counted: one kind 0 shot with sound
  // 29, after which shotToggle is 1.
  ClearShots();
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 4; }, 300));
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 0; }, 30));
  EXPECT_EQ(ShotsOfKind(0), 1);
  EXPECT_EQ(boss3Script.shotToggle, 1);
  EXPECT_TRUE(Played(29));
}

TEST_F(Bosses14Test, Boss3ReactsToAHitOnlyWhileCrossing) {
  Anim(6, {5, 6});
  Anim(5, {5, 6});
  Player().y = 400;
  // The boss starts above the view at y -200 with descending cleared. A hit set outside a crossing
  // changes nothing for five frames.
  const int b = AddBoss(3, 300, -200, 0);
  boss3Script.descending = 0;
  E(b).state = kStateHit;
  BossFrames(5);
  EXPECT_EQ(E(b).animation, 0);
  EXPECT_EQ(E(b).shield, 0);
  // Once the boss crosses in animation 1, the pending hit takes effect: animation 6 with the
  // shield, then back to animation 1 with state cleared.
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 6; }, 100));
  EXPECT_EQ(E(b).shield, 1);
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 1; }, 20));
  EXPECT_EQ(E(b).state, 0);

  // The return crossing in animation 2 reacts the same way, but through animation 5.
  E(b).animation = 2;
  E(b).shield = 0;
  E(b).state = kStateHit;
  BossFrame();
  EXPECT_EQ(E(b).animation, 5);
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 2; }, 20));
  EXPECT_EQ(E(b).state, 0);
}

// ------------------------------------------------------------------ boss 4

TEST_F(Bosses14Test, Boss4RainDropsTenSpacedShotsThenEndsAfterAPause) {
  // The rain routine is called directly, once per loop, until it returns nonzero. xs collects each
  // new drop's x at its spawn height of y -10.
  std::vector<int32_t> xs;
  int calls = 0;
  int result = 0;
  while (result == 0 && calls < 1000) {
    const int before = ActiveShots();
    result = RunBoss4ProjectileRain();
    ++calls;
    if (ActiveShots() != before) {
      for (const GameObject& s : projectilePool) {
        if (s.active != 0 && s.y == -10 && std::find(xs.begin(), xs.end(), s.x) == xs.end()) xs.push_back(s.x);
      }
      // A drop appears only on calls that are multiples of 41.
      EXPECT_EQ(calls % 41, 0) << calls;
    }
  }
  // Ten drops at 41 calls each, then a pause of 121 calls before it reports done: 410 + 121 = 531
  // calls, with rainCount reset to 0.
  EXPECT_EQ(calls, 10 * 41 + 121);
  EXPECT_EQ(boss4Script.rainCount, 0);
  ASSERT_EQ(ActiveShots(), 10);
  // Each drop's x is stored in rainX and lies in 80..559. Each drop has kind 42..45 and targetY
  // 480, and neighbouring drops differ by more than 80 px.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(boss4Script.rainX[i], projectilePool[i].x);
    EXPECT_GE(projectilePool[i].x, 80);
    EXPECT_LE(projectilePool[i].x, 559);
    EXPECT_GE(projectilePool[i].kind, 42);
    EXPECT_LE(projectilePool[i].kind, 45);
    EXPECT_EQ(projectilePool[i].targetY, 480);
    if (i > 0) EXPECT_GT(std::abs(projectilePool[i].x - projectilePool[i - 1].x), 80);
  }
}

TEST_F(Bosses14Test, Boss4EntersFromARandomSideAndStopsInside) {
  const int b = AddBoss(4, -300, 200, 0);
  boss4Script.phase = 2;  // left over from an earlier round
  // The first frame sets actionFlag and onceFlag, resets the leftover phase to 0 and picks a side.
  // velX is +5 when mirrored and -5 otherwise, and y is drawn from 10..389.
  BossFrame();
  EXPECT_EQ(E(b).actionFlag, 1);
  EXPECT_EQ(boss4Script.phase, 0);
  EXPECT_EQ(E(b).onceFlag, 1);
  EXPECT_EQ(E(b).velX, E(b).mirror == 1 ? 5 : -5);
  EXPECT_GE(E(b).y, 10);
  EXPECT_LT(E(b).y, 390);
  // The boss stops with velX 0 somewhere in x 120..520, clears onceFlag and sets carryIndex 1
  // before it shoots.
  ASSERT_TRUE(RunUntil([&] { return E(b).velX == 0; }, 200));
  EXPECT_GE(E(b).x, 120);
  EXPECT_LE(E(b).x, 520);
  EXPECT_EQ(E(b).onceFlag, 0);
  EXPECT_EQ(E(b).carryIndex, 1);
  // Then it shoots: animations 1, 2, 3 and a kind 41 shot.
  ASSERT_TRUE(RunUntil([&] { return ShotsOfKind(41) == 1; }, 300));
  EXPECT_EQ(E(b).animation, 3);
}

TEST_F(Bosses14Test, Boss4AdvancesOnePhasePerHitAndHoldsItsHurtForThreeSeconds) {
  Anim(9, {5, 6});
  const int b = AddBoss(4, 300, 200, 0);
  // actionFlag and carryIndex are preset as if the boss had entered and stopped, so the hit goes
  // straight to the phase step.
  E(b).actionFlag = 1;
  E(b).carryIndex = 1;
  E(b).state = kStateHit;
  BossFrame();
  EXPECT_EQ(boss4Script.phase, 1);
  EXPECT_EQ(E(b).animation, 9);
  EXPECT_EQ(E(b).invulnerable, 1);
  // Even after 3000 ms and two frames, the state is still kStateHit. The hurt only ends once the
  // boss has left and come back and more than 3000 ms have passed.
  AdvanceMs(3000);
  BossFrames(2);
  EXPECT_EQ(E(b).state, kStateHit);
  // The hurt animation ends: the boss leaves the view, and only then, with
  // the 3 s over, is the hurt reaction done.
  ASSERT_TRUE(RunUntil([&] { return boss4Script.leaving == 1; }, 100));
  // The boss leaves to the right at 5 px per frame.
  EXPECT_EQ(E(b).velX, 5);
  BossFrame();
  EXPECT_EQ(E(b).state, kStateHit);
  // The boss is back in animation 0 with carryIndex and leaving cleared, but the clock stands at
  // exactly 3000 ms. One more millisecond lets the next frame end the hurt.
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 0; }, 200));
  EXPECT_EQ(E(b).carryIndex, 0);
  EXPECT_EQ(boss4Script.leaving, 0);
  EXPECT_EQ(E(b).state, kStateHit);  // exactly 3000 ms: not yet
  AdvanceMs(1);
  BossFrame();
  EXPECT_EQ(E(b).state, 0);
  EXPECT_EQ(E(b).invulnerable, 0);

  // A second hit moves the phase to 2 without animation 9. A hit after that hurt has ended leaves
  // the phase at 2.
  E(b).state = kStateHit;
  BossFrame();
  EXPECT_EQ(boss4Script.phase, 2);
  EXPECT_NE(E(b).animation, 9);
  AdvanceMs(3001);
  BossFrame();
  E(b).state = kStateHit;
  BossFrame();
  EXPECT_EQ(boss4Script.phase, 2);
}

TEST_F(Bosses14Test, Boss4DropsOntoThePlayerAndReturnsToThePassPhase) {
  const int b = AddBoss(4, 300, 200, 0);
  E(b).actionFlag = 1;
  // In phase 2, on the first frame, the boss snaps to the player's x of 250 in animation 8. It
  // then falls to y 681 or below and returns to phase 0 with onceFlag cleared.
  boss4Script.phase = 2;
  Player().x = 250;
  BossFrame();
  EXPECT_EQ(E(b).animation, 8);
  EXPECT_EQ(E(b).x, 250);
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 0; }, 200));
  EXPECT_GE(E(b).y, 681);
  EXPECT_EQ(boss4Script.phase, 0);
  EXPECT_EQ(E(b).onceFlag, 0);
}

TEST_F(Bosses14Test, Boss4IsDrawnOnlyInsideItsBand) {
  const int b = AddBoss(4, 700, 200, 0);
  E(b).actionFlag = 1;
  // EntryOf gives null when the boss has no draw entry. Here x 700 and x -41 give none, while x
  // 679 gives one.
  playing = 0;
  BossFrame();
  EXPECT_EQ(EntryOf(b), nullptr);
  E(b).x = 679;
  BossFrame();
  EXPECT_NE(EntryOf(b), nullptr);
  E(b).x = -41;
  BossFrame();
  EXPECT_EQ(EntryOf(b), nullptr);
}

}  // namespace
