// The player's shots: one per press, the double tap, the charge and its
// release, the up-attack's upward shot, and the states in which nothing fires.
#include <gtest/gtest.h>

#include <algorithm>

#include "player_fixture.h"

namespace player_test {
namespace {

// The helpers record what the input side stores on a press or release, step frames 16 ms apart,
// and find shots and effects in the pools.
class PlayerAttackTest : public PlayerTest {
 protected:
  // The input thread's view of a press of Attack now.
  static void PressAttack() {
    // Clearing attackShotTaken allows one shot for this press; attackPressTime is cleared when
    // charging starts while attackPressStamp is kept, so the charge tests time from the stamp.
    Hold(ActionAttack, true);
    attackHeldForShot = 1;
    attackShotTaken = 0;
    attackPressTime = Clock();
    attackPressStamp = Clock();
  }
  // attackReleaseTime is what UpdateAttackTiming compares with the next press to find a double
  // tap.
  static void ReleaseAttack() {
    Hold(ActionAttack, false);
    attackHeldForShot = 0;
    attackReleaseTime = Clock();
  }
  // A frame 16 ms later.
  static void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      Advance(16);
      Frame();
    }
  }
  static const GameObject* Shot(int kind) {
    for (const GameObject& s : projectilePool) {
      if (s.active != 0 && s.kind == kind) return &s;
    }
    return nullptr;
  }
  // Counts active effects at exactly (x, y), which is how the muzzle flash is found.
  static int EffectCount(int32_t x, int32_t y) {
    int n = 0;
    for (const GameObject& e : effectPool) n += (e.active != 0 && e.x == x && e.y == y) ? 1 : 0;
    return n;
  }
};

// chargeReady rises only once more than 1000 ms have passed since the press: 1000 ms leaves it 0,
// 1001 sets it.
TEST_F(PlayerAttackTest, AttackTimingFlags) {
  const uint32_t t = Clock();
  attackPressTime = t;
  Advance(1000);
  UpdateAttackTiming();
  EXPECT_EQ(chargeReady, 0);
  Advance(1);
  UpdateAttackTiming();
  EXPECT_EQ(chargeReady, 1);

  struct Case {
    uint32_t release;
    uint32_t press;
    int32_t doubleTap;
  };
  // doubleTap needs a press under 200 ms after the release (199 counts, 200 does not), and a zero
  // time on either side never counts.
  for (const Case& c : {Case{t, t + 199, 1}, Case{t, t + 200, 0}, Case{t, 0, 0}, Case{0, t, 0}}) {
    doubleTap = 0;
    attackReleaseTime = c.release;
    attackPressTime = c.press;
    UpdateAttackTiming();
    EXPECT_EQ(doubleTap, c.doubleTap) << c.release << " " << c.press;
  }
}

// The forward shot by weapon level, facing and stance: kind, start and target.
TEST_F(PlayerAttackTest, ForwardShotGeometry) {
  // Levels 0, 1 and 2 give kinds 2, 15 and 17, starting 20, 25 and 40 px out and aimed 200, 250
  // and 300 px ahead; mirroring negates both, and crouching raises dy from -25 to -20. Example:
  // level 2 mirrored at x 300 starts at 260 and aims at 0.
  struct Case {
    int32_t level;
    int32_t mirror;
    bool crouch;
    int kind;
    int32_t startDx;
    int32_t targetDx;
    int32_t dy;
  };
  const Case cases[] = {
      {0, 0, false, 2, 20, 200, -25},  {1, 0, false, 15, 25, 250, -25}, {2, 0, false, 17, 40, 300, -25},
      {0, 1, false, 2, -20, -200, -25}, {2, 1, false, 17, -40, -300, -25}, {1, 0, true, 15, 25, 250, -20},
      {2, 1, true, 17, -40, -300, -20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " " << c.mirror << " " << c.crouch);
    // Pools cleared and the clock moved on 1000 ms, so the previous case's shot and press timing
    // cannot count.
    ResetAllRoundPools();
    PlaceHero(300, kFloorY);
    Hero().weaponLevel = c.level;
    Hero().mirror = c.mirror;
    Advance(1000);
    PressAttack();
    Hold(ActionDown, c.crouch);
    Frame();
    ASSERT_EQ(LiveShots(), 1);
    const GameObject* shot = Shot(c.kind);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->x, 300 + c.startDx);
    EXPECT_EQ(shot->y, kFloorY + c.dy);
    EXPECT_EQ(shot->targetX, 300 + c.targetDx);
    EXPECT_EQ(shot->targetY, kFloorY + c.dy);
    EXPECT_EQ(shot->itemType, 0);  // not hostile to the player
    EXPECT_EQ(Hero().animation, c.crouch ? PlayerCrouchShotA : PlayerShotA);
    // The muzzle flash: 10 px further out standing, at the start crouching.
    const int32_t flashX = 300 + c.startDx + (c.crouch ? 0 : (c.mirror != 0 ? -10 : 10));
    // Example: level 0 standing, facing right, gives the flash at 300 + 20 + 10 = 330.
    EXPECT_EQ(EffectCount(flashX, kFloorY + c.dy), 1);
    ReleaseAttack();
    Hold(ActionDown, false);
  }
}

// One press fires one shot; holding 992 ms adds none, at press + 1000 nothing changes, and at
// press + 1001 charging starts, busy is set and attackPressTime is cleared without another shot.
TEST_F(PlayerAttackTest, HoldingAttackFiresOneShotThenChargesAfterOneSecond) {
  GameObject& p = Hero();
  PressAttack();
  Frame();
  EXPECT_EQ(LiveShots(), 1);
  EXPECT_EQ(p.animation, PlayerShotA);
  EXPECT_EQ(p.lastTime, 0);  // a double tap may follow at once
  EXPECT_EQ(attackShotTaken, 1u);
  const uint32_t pressed = attackPressTime;
  // 62 frames of 16 ms: 992 ms held, no charge yet.
  Tick(62);
  EXPECT_EQ(LiveShots(), 1);
  EXPECT_NE(p.animation, PlayerCharging);
  plat::headless::SetClock(pressed + 1000);
  Frame();
  EXPECT_NE(p.animation, PlayerCharging);
  plat::headless::SetClock(pressed + 1001);
  Frame();
  EXPECT_EQ(p.animation, PlayerCharging);
  EXPECT_EQ(p.busy, 1);
  EXPECT_EQ(attackPressTime, 0u);
  EXPECT_EQ(LiveShots(), 1);
}

// Held for 2 s and more: each loop of the charge adds a step with a new glow;
// the release fires the charge shot.
TEST_F(PlayerAttackTest, AFullChargeFiresTheChargeShot) {
  GameObject& p = Hero();
  PressAttack();
  Frame();
  const uint32_t pressed = attackPressStamp;
  plat::headless::SetClock(pressed + 1001);
  Frame();
  ASSERT_EQ(p.animation, PlayerCharging);
  // The first glow (effect 8, looping) behind the player.
  for (int i = 0; i < 8 && p.linkedEffect == -1; ++i) Tick();
  ASSERT_NE(p.linkedEffect, -1);
  const int32_t firstGlow = p.linkedEffect;
  EXPECT_EQ(effectPool[firstGlow].kind, kEffectLoop);
  EXPECT_EQ(effectPool[firstGlow].x, p.x - 20);
  // 640 ms more reaches at least one charge step; the first glow is then gone or switched to play
  // once.
  Tick(40);
  EXPECT_GE(p.chargeCount, 1);
  EXPECT_NE(p.linkedEffect, firstGlow);  // a later step's glow replaced the first
  EXPECT_EQ(effectPool[firstGlow].active == 0 || effectPool[firstGlow].kind == kEffectOnce, true);
  // Released at 2500 ms, past 2 s: the release animation plays, then the charged shot fires from
  // (x + 20, y - 40) aimed 300 px ahead, every looping glow stops, and 20 frames later the hero
  // stands with actionLock 0.
  plat::headless::SetClock(pressed + 2500);
  ReleaseAttack();
  bool released = false;
  for (int i = 0; i < 40 && Shot(kShotCharged) == nullptr; ++i) {
    Tick();
    released = released || p.animation == PlayerChargeRelease;
  }
  EXPECT_TRUE(released);
  const GameObject* shot = Shot(kShotCharged);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->x, p.x + 20);
  EXPECT_EQ(shot->y, p.y - 40);
  EXPECT_EQ(shot->targetX, p.x + 20 + 300);
  for (const GameObject& e : effectPool) EXPECT_FALSE(e.active != 0 && e.kind == kEffectLoop);  // the glow is off
  Tick(20);
  EXPECT_EQ(p.animation, PlayerStand);
  EXPECT_EQ(actionLock, 0);
}

// Released well under 2000 ms after the press, as asserted: charging drops straight to standing,
// chargeCount and attackPressStamp are cleared, and no charged shot appears even 30 frames later.
TEST_F(PlayerAttackTest, ReleasingBeforeTwoSecondsLosesTheCharge) {
  GameObject& p = Hero();
  PressAttack();
  Frame();
  const uint32_t pressed = attackPressStamp;
  plat::headless::SetClock(pressed + 1001);
  Frame();
  ASSERT_EQ(p.animation, PlayerCharging);
  Tick(20);  // past the first loop
  ASSERT_GE(p.chargeCount, 1);
  ReleaseAttack();
  for (int i = 0; i < 20 && p.animation == PlayerCharging; ++i) Tick();
  ASSERT_LT(Clock() - pressed, 2000u);
  EXPECT_EQ(p.animation, PlayerStand);
  EXPECT_EQ(p.chargeCount, 0);
  EXPECT_EQ(attackPressStamp, 0u);
  EXPECT_EQ(Shot(kShotCharged), nullptr);
  Tick(30);
  EXPECT_EQ(Shot(kShotCharged), nullptr);
}

// A double tap fires at once after a standing shot; the next double tap
// within 500 ms waits and fires when they are over, in the other action.
TEST_F(PlayerAttackTest, DoubleTapsAlternateAndWaitHalfASecond) {
  // The first tap (release, then a press 100 ms later) fires at once as shot A, sets shotAlternate
  // 2, consumes the release time and stamps lastTime. The next tap is seen but held until lastTime
  // + 500: nothing at 499, shot B at 500, with shotAlternate 1.
  GameObject& p = Hero();
  PressAttack();
  Frame();
  ASSERT_EQ(LiveShots(), 1);
  Advance(50);
  ReleaseAttack();
  Frame();
  Advance(100);
  PressAttack();
  Frame();
  EXPECT_EQ(LiveShots(), 2);
  EXPECT_EQ(p.animation, PlayerShotA);
  EXPECT_EQ(shotAlternate, 2);
  EXPECT_EQ(attackReleaseTime, 0u);
  EXPECT_EQ(static_cast<uint32_t>(p.lastTime), Clock());
  const uint32_t firstTap = Clock();
  Advance(50);
  ReleaseAttack();
  Frame();
  Advance(100);
  PressAttack();
  Frame();
  EXPECT_EQ(doubleTap, 1);
  EXPECT_EQ(LiveShots(), 2);  // pending
  ReleaseAttack();
  plat::headless::SetClock(firstTap + 499);
  Frame();
  EXPECT_EQ(LiveShots(), 2);
  plat::headless::SetClock(firstTap + 500);
  Frame();
  EXPECT_EQ(LiveShots(), 3);
  EXPECT_EQ(p.animation, PlayerShotB);
  EXPECT_EQ(shotAlternate, 1);
}

// A crouching shot stamps lastTime, so even the first double tap waits: the press 150 ms later
// fires only at shot + 500, still crouching.
TEST_F(PlayerAttackTest, ACrouchingShotDelaysTheDoubleTap) {
  GameObject& p = Hero();
  Hold(ActionDown, true);
  Frame();
  PressAttack();
  Frame();
  ASSERT_EQ(LiveShots(), 1);
  EXPECT_EQ(static_cast<uint32_t>(p.lastTime), Clock());
  const uint32_t shot = Clock();
  Advance(50);
  ReleaseAttack();
  Frame();
  Advance(100);
  PressAttack();
  Frame();
  EXPECT_EQ(LiveShots(), 1);
  plat::headless::SetClock(shot + 500);
  Frame();
  EXPECT_EQ(LiveShots(), 2);
  EXPECT_EQ(p.animation, PlayerCrouchShotA);
}

// Each case resets, adds one blocking condition, then a fresh press 1000 ms later must fire
// nothing.
TEST_F(PlayerAttackTest, NoShotWhileBlocked) {
  struct Case {
    const char* name;
    void (*arrange)();
  };
  const Case cases[] = {
      {"up held", [] { Hold(ActionUp, true); }},
      {"carrying", [] { Hero().carryIndex = 1; }},
      {"stomp bounce", [] { Hero().SetAnimation(PlayerStompBounce); }},
      {"hurt", [] { Hero().state = kStateHurt; }},
      {"knock-back", [] { Hero().state = kStateKnockBack; }},
      {"pit", [] { Hero().state = kStatePit; }},
      {"control off", [] { controlEnabled = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAllRoundPools();
    PlaceHero(300, kFloorY);
    controlEnabled = 1;
    Hold(ActionUp, false);
    c.arrange();
    Advance(1000);
    PressAttack();
    Frame();
    EXPECT_EQ(LiveShots(), 0);
    ReleaseAttack();
  }
}

// Up with Attack starts the up-attack airborne with jumpPower 40 - 3; within 10 frames an upward
// shot appears 10 px right and 60 px above the hero's position on the frame before it, aimed 120
// px higher; after landing the hero stands and no second shot was fired.
TEST_F(PlayerAttackTest, TheUpAttackJumpsAndShootsUpward) {
  GameObject& p = Hero();
  Hold(ActionUp, true);
  PressAttack();
  Frame();
  EXPECT_EQ(p.animation, PlayerUpAttack);
  EXPECT_EQ(p.airborne, 1);
  EXPECT_EQ(p.jumpPower, 40 - 3);
  const GameObject* shot = nullptr;
  int32_t x = 0;
  int32_t y = 0;
  for (int i = 0; i < 10 && shot == nullptr; ++i) {
    x = p.x;
    y = p.y;
    Tick();
    shot = Shot(kUpwardShotKind[0]);
  }
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(LiveShots(), 1);
  EXPECT_EQ(shot->x, x + 10);
  EXPECT_EQ(shot->y, y - 60);
  EXPECT_EQ(shot->targetX, x + 10);
  EXPECT_EQ(shot->targetY, y - 60 - 120);
  Hold(ActionUp, false);
  Hold(ActionAttack, false);
  for (int i = 0; i < 60 && p.airborne != 0; ++i) Tick();
  Tick();
  EXPECT_EQ(p.animation, PlayerStand);
  EXPECT_EQ(LiveShots(), 1);
}

// In an overhead round a crouching double tap fires nothing and stays pending; outside one the
// same call fires one shot and clears doubleTap.
TEST_F(PlayerAttackTest, OverheadRoundsIgnoreACrouchingDoubleTap) {
  overheadRound = 1;
  Hold(ActionDown, true);
  Hero().lastTime = 0;
  doubleTap = 1;
  PlayerAttack();
  EXPECT_EQ(LiveShots(), 0);
  EXPECT_EQ(doubleTap, 1);
  overheadRound = 0;
  PlayerAttack();
  EXPECT_EQ(LiveShots(), 1);
  EXPECT_EQ(doubleTap, 0);
}

// A request with slot 0 selected starts the wide attack; within 10 frames five kind-19 beams
// appear at x 225, 350, 475, 600 and 725 (200 + 25 + 125 k), and 20 more frames add none and
// return the hero to standing.
TEST_F(PlayerAttackTest, TheWideAttackFiresFiveBeams) {
  GameObject& p = Hero();
  p.selection = 0;
  itemUseRequested = 1;
  Frame();
  EXPECT_EQ(p.animation, PlayerWideAttack);
  for (int i = 0; i < 10 && LiveShots() == 0; ++i) Tick();
  ASSERT_EQ(ShotCount(19), 5);
  int32_t xs[5];
  int n = 0;
  for (const GameObject& s : projectilePool) {
    if (s.active != 0 && s.kind == 19) xs[n++] = s.x;
  }
  std::sort(xs, xs + 5);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(xs[k], 200 + 25 + 125 * k);
  Tick(20);
  EXPECT_EQ(ShotCount(19), 5);  // once per use
  EXPECT_EQ(p.animation, PlayerStand);
}

}  // namespace
}  // namespace player_test
