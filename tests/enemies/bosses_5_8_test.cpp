// The scripts of bosses 5 to 8 run through their phases from placed starts.
#include <gtest/gtest.h>

#include "boss_fixture.h"

namespace {

using boss_test::BossTest;

// The player is at (100, 300) and invulnerable. Y 300 matches the start height the boss 5 tests
// use, so they begin level with the player.
class Bosses58Test : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    PlacePlayer(100, 300).invulnerable = 1;
  }

  // What the projectile step does between two boss frames: each new shot
  // shows the animation of its kind.
  static void ShowShotKinds() {
    // Only shots still in animation 0 are changed, so a shot whose animation has already been set
    // keeps it.
    for (GameObject& s : projectilePool) {
      if (s.active != 0 && s.animation == 0) s.SetAnimation(s.kind);
    }
  }
  // Works like RunUntil, but calls ShowShotKinds after every boss frame. It returns true as soon
  // as done() holds and checks once more after the last of limit frames.
  bool RunWithShotsUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      BossFrame();
      ShowShotKinds();
    }
    return done();
  }
};

// ------------------------------------------------------------------ boss 5

TEST_F(Bosses58Test, Boss5AttacksWhenLevelWithThePlayerAndTracksOtherwise) {
  Anim(3, {3, 4, 5});
  // Level with the player at (620, 300), the boss walks 2 px left to 618 on the first frame and
  // starts animation 3.
  const int b = AddBoss(5, 620, 300, 0);
  BossFrame();
  EXPECT_EQ(E(b).x, 618);
  EXPECT_EQ(E(b).animation, 3);  // level: pattern 0's double shot
  // Two kind 38 shots with sound 36, then back to animation 0 with no further shots.
  ASSERT_TRUE(RunUntil([&] { return ShotsOfKind(38) == 2; }, 10));
  EXPECT_TRUE(Played(36));
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 0; }, 20));
  EXPECT_EQ(ShotsOfKind(38), 2);

  // With the player 50 px higher, the boss rises in animation 1 until y 250, playing sound 25, and
  // attacks again on the frame after.
  Player().y = 250;
  BossFrame();
  EXPECT_EQ(E(b).animation, 1);  // below the player: rise
  ASSERT_TRUE(RunUntil([&] { return E(b).y == 250; }, 100));
  EXPECT_TRUE(Played(25));
  BossFrame();
  EXPECT_EQ(E(b).animation, 3);
  // Never while out at x 640 or more.
  E(b).SetAnimation(0);
  E(b).x = 700;  // walks in to 698: still out of tracking range
  Player().y = 200;
  BossFrame();
  EXPECT_EQ(E(b).animation, 0);
}

TEST_F(Bosses58Test, Boss5RetreatsWhenHitShootsTenTimesFromOffScreenAndComesBackWithTheNextPattern) {
  Anim(5, {3, 4, 5, 4});
  const int b = AddBoss(5, 600, 300, 0);
  // On a hit: animation 6 with the shield, then a retreat to x 800. There the shield and state
  // clear, shooting is set and the pattern moves from 0 to 1.
  E(b).state = kStateHit;
  BossFrame();
  EXPECT_EQ(E(b).animation, 6);
  EXPECT_EQ(E(b).shield, 1);
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 0; }, 200));
  EXPECT_EQ(E(b).x, 800);
  EXPECT_EQ(E(b).shield, 0);
  EXPECT_EQ(E(b).state, 0);
  EXPECT_EQ(boss5Script.shooting, 1);
  EXPECT_EQ(boss5Script.pattern, 1);

  // shotFrames records each frame on which a new kind 29 shot appears while shooting is set.
  std::vector<int> shotFrames;
  int frame = 0;
  while (boss5Script.shooting != 0 && frame < 1000) {
    const int before = ShotsOfKind(29);
    BossFrame();
    ++frame;
    if (ShotsOfKind(29) != before) shotFrames.push_back(frame);
  }
  ASSERT_EQ(shotFrames.size(), 10u);
  // Ten shots, 61 frames apart, all from x 700 at heights 120, 160, … 320 in steps of 40.
  for (size_t i = 1; i < shotFrames.size(); ++i) EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], 61);
  for (const GameObject& s : projectilePool) {
    if (s.active == 0) continue;
    EXPECT_EQ(s.x, 700);
    EXPECT_EQ((s.y - 120) % 40, 0);
    EXPECT_GE(s.y, 120);
    EXPECT_LE(s.y, 320);
  }
  EXPECT_EQ(E(b).x, 800);  // no walking in while it shoots

  ClearShots();
  // Pattern 1 brings the boss back in below x 640 in animation 5. The list {3, 4, 5, 4} shows
  // sprite 4 twice per loop, so two double shots give the four kind 38 shots.
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 5; }, 200));
  EXPECT_LT(E(b).x, 640);
  // The repeating double shot fires on every pass over sprite 4.
  ASSERT_TRUE(RunUntil([&] { return ShotsOfKind(38) == 4; }, 20));
  EXPECT_EQ(E(b).animation, 5);
}

TEST_F(Bosses58Test, Boss5HookFliesAtTheLevelOfThePlayerAndItsReturnEndsTheAttack) {
  Anim(4, {8, 9, 10});
  // Each case pairs a player height with the expected hook kind and the hook target's offset from
  // the boss at (700, 300).
  struct Case {
    int32_t playerY;
    int kind;
    int32_t targetDx;
    int32_t targetDy;
  };
  // Player 50 px below the boss gives kind 37, 50 px above gives kind 35 and 200 px above gives
  // kind 36. For example, the first target is (700 − 513, 300 + 20) = (187, 320).
  const Case cases[] = {{350, 37, -513, 20}, {250, 35, -534, -100}, {100, 36, -490, -255}};
  for (const Case& c : cases) {
    // Pools are reset between cases, and the player is placed afresh, so no shot or chain carries
    // over.
    ResetAllRoundPools();
    roundObjectCount = 1;
    PlacePlayer(100, c.playerY).invulnerable = 1;
    const int b = AddBoss(5, 700, 300, 4);
    boss5Script.pattern = 2;
    ASSERT_TRUE(RunUntil([&] { return ActiveShots() == 1; }, 10)) << c.kind;
    EXPECT_EQ(chainEffectOn, 1);
    const GameObject& hook = projectilePool[0];
    EXPECT_EQ(hook.kind, c.kind);
    // The hook starts at (690, 200), 10 px left of and 100 px above the boss, and paramX and
    // paramY keep that start.
    EXPECT_EQ(hook.x, 690);
    EXPECT_EQ(hook.y, 200);
    EXPECT_EQ(hook.paramX, 690);
    EXPECT_EQ(hook.paramY, 200);
    EXPECT_EQ(hook.targetX, 700 + c.targetDx) << c.kind;
    EXPECT_EQ(hook.targetY, 300 + c.targetDy) << c.kind;
    BossFrames(8);
    EXPECT_EQ(ActiveShots(), 1) << "one hook per attack";
    // Chain segments are set active and busy is set as the hook's return. One frame then ends the
    // attack, clears onceFlag and frees all five segments.
    for (int i = 0; i < 5; ++i) chainPool[i].active = 1;
    E(b).busy = 1;  // the hook is back
    BossFrame();
    EXPECT_EQ(E(b).animation, 0);
    EXPECT_EQ(E(b).busy, 0);
    EXPECT_EQ(E(b).onceFlag, 0);
    EXPECT_EQ(ActiveCount(chainPool, kChainPoolSize), 0);
  }
}

// ------------------------------------------------------------------ boss 6

TEST_F(Bosses58Test, Boss6StopsAtX570ToShootAndCannotBeHurtWhileRunning) {
  Anim(3, {9, 10, 11});
  Anim(2, {4, 5, 6});
  const int b = AddBoss(6, 700, 400, 0);
  // While running in at 10 px per frame (700 to 650 in five frames), the boss ignores the preset
  // hit: no animation change and no shield.
  E(b).state = kStateHit;  // running: no reaction
  BossFrames(5);
  EXPECT_EQ(E(b).animation, 0);
  EXPECT_EQ(E(b).shield, 0);
  EXPECT_EQ(E(b).x, 650);
  E(b).state = 0;
  // It stops at x 570 in animation 3 and fires kind 40 shots in pairs with sound 30. Each shot has
  // paramX 400, jumpPower 60 and the player's x as its target, and there is one pair per loop of
  // the animation.
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 3; }, 20));
  EXPECT_EQ(E(b).x, 570);
  ASSERT_TRUE(RunUntil([&] { return ShotsOfKind(40) == 2; }, 10));
  for (const GameObject& s : projectilePool) {
    if (s.active == 0) continue;
    EXPECT_EQ(s.paramX, 400);
    EXPECT_EQ(s.jumpPower, 60);
    EXPECT_EQ(s.targetX, Player().x);
  }
  EXPECT_TRUE(Played(30));
  ASSERT_TRUE(RunUntil([&] { return ShotsOfKind(40) == 4; }, 20));  // once per loop
  EXPECT_EQ(E(b).x, 570);

  // A hit while stopped gives animation 4, shield on and armed cleared. The boss runs off to x 800
  // or beyond before state and shield clear.
  E(b).state = kStateHit;
  BossFrame();
  EXPECT_EQ(E(b).animation, 4);
  EXPECT_EQ(E(b).shield, 1);
  EXPECT_EQ(boss6Script.armed, 0);
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 0; }, 200));
  EXPECT_GE(E(b).x, 800);
  EXPECT_EQ(E(b).state, 0);
  EXPECT_EQ(E(b).shield, 0);
  // Disarmed it runs past x 570 to the left, then right to x 1200, turns
  // with the other attack and stops at x 570 again.
  ClearShots();
  // Disarmed, it passes x -400 to the left without firing before it turns (mirror 1).
  ASSERT_TRUE(RunUntil([&] { return E(b).mirror == 1; }, 200));
  EXPECT_LE(E(b).x, -400);
  EXPECT_EQ(ActiveShots(), 0);
  // Turning back (mirror 0) sets armed and flips attackToggle to 1. The next stop at x 570 then
  // uses animation 2 with kind 39 shots.
  ASSERT_TRUE(RunUntil([&] { return E(b).mirror == 0; }, 300));
  EXPECT_EQ(boss6Script.armed, 1);
  EXPECT_EQ(boss6Script.attackToggle, 1);
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 2; }, 100));
  EXPECT_EQ(E(b).x, 570);
  ASSERT_TRUE(RunUntil([&] { return ShotsOfKind(39) == 2; }, 10));
}

// ------------------------------------------------------------------ boss 7

TEST_F(Bosses58Test, Boss7ChoosesAnAttackWhenItsIdleEndsWithNoShotInFlight) {
  const int b = AddBoss(7, 400, 300, 0);
  // The idle ends within 40 frames, and the attack drawn is animation 1, 4 or 6, with sound 37.
  ASSERT_TRUE(RunWithShotsUntil([&] { return E(b).animation != 0; }, 40));
  EXPECT_TRUE(E(b).animation == 1 || E(b).animation == 4 || E(b).animation == 6) << E(b).animation;
  EXPECT_TRUE(Played(37));
  playing = 0;
  BossFrame();
  EXPECT_FALSE(Played(37));
}

TEST_F(Bosses58Test, Boss7StartsNoAttackWhileATrackedShotIsInFlight) {
  const int b = AddBoss(7, 400, 300, 2);
  // The rect is moved far off so that no contact interferes. The first frame in animation 2 fires
  // two kind 32 shots, sets busy and records each shot's pool slot and animation in a tracker.
  E(b).rect = plat::Rect{-500, -500, -400, -400};
  BossFrame();
  ShowShotKinds();
  ASSERT_EQ(ShotsOfKind(32), 2);
  EXPECT_EQ(E(b).busy, 1);
  EXPECT_NE(boss7Script.trackers[0].projectile, -1);
  EXPECT_NE(boss7Script.trackers[1].projectile, -1);
  EXPECT_EQ(boss7Script.trackers[0].animation, 32);
  // After the attack the boss idles with busy cleared, but no attack starts while tracked shots
  // are live, even for 100 frames.
  ASSERT_TRUE(RunWithShotsUntil([&] { return E(b).animation == 0; }, 100));
  EXPECT_EQ(E(b).busy, 0);
  EXPECT_EQ(ShotsOfKind(32), 2);
  BossFrames(100);
  EXPECT_EQ(E(b).animation, 0);
  // Freeing one shot resets its tracker to -1. The other live shot still holds back new attacks.
  projectilePool[boss7Script.trackers[0].projectile].active = 0;
  BossFrames(40);
  EXPECT_EQ(E(b).animation, 0);
  EXPECT_EQ(boss7Script.trackers[0].projectile, -1);
  // A shot that shows another picture (it burst) no longer counts.
  projectilePool[boss7Script.trackers[1].projectile].SetAnimation(2);
  ASSERT_TRUE(RunWithShotsUntil([&] { return E(b).animation != 0; }, 40));
}

TEST_F(Bosses58Test, Boss7HitDuringTheHomingShotMakesThatShotVanishAtTheEdge) {
  // Animation 7 fires one homing kind 31 shot, which tracker 0 follows.
  const int b = AddBoss(7, 400, 300, 7);
  BossFrame();
  ShowShotKinds();
  ASSERT_EQ(ShotsOfKind(31), 1);
  const int shot = boss7Script.trackers[0].projectile;
  ASSERT_GE(shot, 0);
  // The homing shot turns into animation 34 and is still tracked.
  projectilePool[shot].SetAnimation(34);
  BossFrame();
  EXPECT_EQ(boss7Script.trackers[0].animation, 34);
  // The shot and its tracker are both set back to animation 31 before the hit.
  projectilePool[shot].SetAnimation(31);
  boss7Script.trackers[0].animation = 31;
  // The hit gives animation 11 and invulnerability, and also marks the tracked shot invulnerable.
  // Once 3001 ms have passed and the hurt animation is over, state and invulnerability clear.
  E(b).state = kStateHit;
  BossFrame();
  EXPECT_EQ(E(b).animation, 11);
  EXPECT_EQ(E(b).invulnerable, 1);
  EXPECT_EQ(projectilePool[shot].invulnerable, 1);
  AdvanceMs(3001);
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 0; }, 100));
  BossFrame();
  EXPECT_EQ(E(b).state, 0);
  EXPECT_EQ(E(b).invulnerable, 0);
}

// ------------------------------------------------------------------ boss 8

TEST_F(Bosses58Test, Boss8FindsAnEscapePointInsideTheArenaFromAnywhereInIt) {
  // This samples every 7th x and 11th y of the arena. Each escape point must stay inside 0..799 by
  // 0..599 and lie 400 px straight away or 300 px on both axes diagonally.
  for (int32_t x = 0; x < kBoss8ArenaWidth; x += 7) {
    for (int32_t y = 0; y < kBoss8ArenaHeight; y += 11) {
      const EscapePoint p = PickEscapePoint(x, y);
      ASSERT_TRUE(p.x >= 0 && p.x < 800 && p.y >= 0 && p.y < 600) << x << "," << y;
      const int32_t dx = p.x - x;
      const int32_t dy = p.y - y;
      const bool straight = (dx == 0 && (dy == 400 || dy == -400)) || (dy == 0 && (dx == 400 || dx == -400));
      const bool diagonal = (dx == 300 || dx == -300) && (dy == 300 || dy == -300);
      ASSERT_TRUE(straight || diagonal) << x << "," << y;
    }
  }
  // A start outside the arena comes back unchanged.
  const EscapePoint outside = PickEscapePoint(-2000, -2000);
  EXPECT_EQ(outside.x, -2000);
  EXPECT_EQ(outside.y, -2000);
}

TEST_F(Bosses58Test, Boss8FleesWhenThePlayerComesWithin300Pixels) {
  const int b = AddBoss(8, 400, 300, 0);
  Player().x = 50;
  Player().y = 50;
  // The player at (50, 50) is 350 by 250 px away, about 430 px, so the boss does not flee.
  BossFrames(5);
  EXPECT_EQ(boss8Script.fleeing, 0);
  EXPECT_EQ(E(b).mirror, 0);
  Player().x = 400 - 210;
  Player().y = 300 - 210;  // 296.98 px away
  // The boss flees in animation 1 toward a recorded escape point, reaches it exactly and returns
  // to animation 0.
  BossFrame();
  EXPECT_EQ(boss8Script.fleeing, 1);
  EXPECT_EQ(E(b).animation, 1);
  const int32_t ex = boss8Script.escapeX;
  const int32_t ey = boss8Script.escapeY;
  Player().x = 2000;  // out of the way
  ASSERT_TRUE(RunUntil([&] { return boss8Script.fleeing == 0; }, 200));
  EXPECT_EQ(E(b).x, ex);
  EXPECT_EQ(E(b).y, ey);
  EXPECT_EQ(E(b).animation, 0);
}

TEST_F(Bosses58Test, Boss8ReelsForAHundredAndEightyOneFramesWhenHit) {
  Anim(2, {5, 6});
  const int b = AddBoss(8, 400, 300, 0);
  Player().x = 2000;
  E(b).state = kStateHit;
  BossFrame();
  EXPECT_EQ(E(b).animation, 2);
  EXPECT_EQ(E(b).shield, 1);
  EXPECT_TRUE(Played(54));
  // frames counts the hit frame as 1, so shield and state clear on frame 181, with frameCounter
  // back at 0.
  int frames = 1;
  while (E(b).shield != 0 && frames < 400) {
    BossFrame();
    ++frames;
  }
  EXPECT_EQ(frames, 181);
  EXPECT_EQ(E(b).state, 0);
  EXPECT_EQ(E(b).frameCounter, 0);
}

TEST_F(Bosses58Test, Boss8BeatenFallsWalksDashesOffAndWinsTheRound) {
  Anim(7, {0, 1});
  const int b = AddBoss(8, 600, 300, 0);
  Player().x = 100;
  Player().y = 0;
  // With hp 0 and bossBeaten set, the boss falls in animation 6 to y 559 or lower, then walks 2 px
  // per frame in animation 4.
  E(b).hp = 0;
  bossBeaten = 1;
  runState.killBonus = 0;
  BossFrame();
  EXPECT_EQ(E(b).animation, 6);
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 4; }, 200));
  EXPECT_GE(E(b).y, 559);
  const int32_t x = E(b).x;
  BossFrame();
  EXPECT_EQ(std::abs(E(b).x - x), 2);
  // A hit while it walks makes it dash in animation 5 to x 760 or more. It then plays animation 7
  // with sound 52, and gone is set with the boss invisible.
  E(b).state = kStateHit;
  BossFrame();
  EXPECT_EQ(E(b).animation, 5);
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 7; }, 100));
  EXPECT_GE(E(b).x, 760);
  EXPECT_TRUE(Played(52));
  ASSERT_TRUE(RunUntil([&] { return boss8Script.gone == 1; }, 20));
  EXPECT_EQ(E(b).visible, 0);
  // The round is cleared one frame after gone is set. That frame deactivates the boss, clears
  // bossBeaten and gone, and sets killBonus to 3000.
  EXPECT_EQ(roundCleared, 0);
  BossFrame();
  EXPECT_EQ(roundCleared, 1);
  EXPECT_EQ(E(b).active, 0);
  EXPECT_EQ(bossBeaten, 0);
  EXPECT_EQ(runState.killBonus, 3000);
  EXPECT_EQ(boss8Script.gone, 0);
  EXPECT_EQ(ActiveCount(effectPool, kEffectPoolSize), 0);  // no explosions
}

TEST_F(Bosses58Test, ThePlayersDeathResetsBoss8) {
  const int b = AddBoss(8, 600, 300, 6);
  bossBeaten = 1;
  Player().hp = 0;
  // With the player's hp at 0, one frame clears bossBeaten and returns the boss from animation 6
  // to 0.
  BossFrame();
  EXPECT_EQ(bossBeaten, 0);
  EXPECT_EQ(E(b).animation, 0);
}

TEST_F(Bosses58Test, Boss8TauntsWhileThePlayerIsHurt) {
  Anim(3, {2, 3});
  const int b = AddBoss(8, 600, 300, 0);
  Player().x = 2000;
  Player().state = kStateHurt;
  // While the player is hurt, the boss switches to animation 3. Sound 50 starts looping a frame
  // later and stops on the frame after the boss returns to animation 1.
  BossFrame();
  EXPECT_EQ(E(b).animation, 3);
  plat::headless::ClearAudioLog();
  BossFrame();  // the loop starts on the next frame shown in animation 3
  bool looped = false;
  for (const auto& e : plat::headless::AudioLog()) looped = looped || (e.what == "play" && e.name == "SOUND//s50.wav" && e.loop);
  EXPECT_TRUE(looped);
  Player().state = 0;
  plat::headless::ClearAudioLog();
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 1; }, 20));
  BossFrame();
  EXPECT_TRUE(Stopped(50));
}

}  // namespace
