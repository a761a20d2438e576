// Map effects (lights, covers, the exit door and the barrier with door keys)
// and the traps of the map's object layer.
#include <gtest/gtest.h>

#include "gimmicks_fixture.h"
#include "input/game_actions.h"

namespace gimmick_test {
namespace {

// Shared setup for the door, barrier, light and trap tests. Most of them place a single object by
// hand, put the player near it and run one update per frame.
class MapEffectTest : public GimmickTest {
 protected:
  void SetUp() override {
    GimmickTest::SetUp();
    // No action starts held; the barrier tests set ActionRight or ActionLeft themselves.
    for (uint8_t& held : actionHeld) held = 0;
    // Round 2 makes the tests follow the rules outside the first round: the barrier holds back a
    // push to the right, the exit lift stops at 160, and the crane hook goes 100 px down.
    runState.round = 2;
    // Lifts: pictures that hang below their point, (x - 20, y) .. (x + 20, y + 40).
    world_test::MakeAnimations(hangingAnims_, 4, 1, 0, kHalf, 0);
  }

  // Writes the effect straight into the given slot, so tests choose slots and find results by slot
  // number.
  GameObject& AddMapEffect(int32_t slot, int32_t kind, int32_t x, int32_t y) {
    GameObject& o = mapEffectPool[slot];
    Make(o, kind, x, y);
    return o;
  }

  void DoorFrame() {
    // The player's world rect is refreshed first, so zone checks see any x, y or mirror the test
    // just changed.
    roundPool[0].UpdateWorldRect();
    UpdateDoorGimmicks();
  }
  void TrapFrame() {
    roundPool[0].UpdateWorldRect();
    UpdateTrapGimmicks();
  }

  AnimationSet hangingAnims_;
};

TEST_F(MapEffectTest, ExitDoorTakesAKeyWhenFacedWithOneElseHintsOncePerRun) {
  struct Case {
    int32_t mirror;
    int32_t keys;
    bool opens;
  };
  // The cases are: facing the door with a key, facing away with a key, and facing it with no key.
  for (const Case c : {Case{0, 1, true}, Case{1, 1, false}, Case{0, 0, false}}) {
    SCOPED_TRACE(testing::Message() << "mirror " << c.mirror << " keys " << c.keys);
    // The hint flags are cleared for each case because the hint is shown only once per run.
    hintDoorKey = 0;
    runValues.hintDoorKeyShown = 0;
    hintTime = 0;
    // The door's zone is its lowest 40 px: (300, 200) .. (340, 240).
    GameObject& door = AddMapEffect(0, kMapEffectExitDoor, 300, 200);
    // The player's point (x + 10, y - 40) falls inside the door's zone.
    GameObject& p = PlacePlayer(310, 250);  // (x + 10, y - 40) = (320, 210)
    p.mirror = c.mirror;
    runState.doorKeys = c.keys;
    DoorFrame();
    if (c.opens) {
      EXPECT_EQ(door.active, 0);
      EXPECT_EQ(p.terrain, kTerrainExitWalk);
      EXPECT_EQ(runState.doorKeys, 0);
      EXPECT_EQ(hintDoorKey, 0);
    } else {
      EXPECT_EQ(door.active, 1);
      EXPECT_EQ(p.terrain, 0);
      EXPECT_EQ(runState.doorKeys, c.keys);
      EXPECT_EQ(hintDoorKey, 1);
      EXPECT_EQ(runValues.hintDoorKeyShown, 1);
      EXPECT_NE(hintTime, 0u);
      // Once per run: the hint does not come back.
      hintDoorKey = 0;
      DoorFrame();
      EXPECT_EQ(hintDoorKey, 0);
    }
  }
}

TEST_F(MapEffectTest, BarrierHoldsThePlayerBackWithoutAKeyAndGoesWithOne) {
  GameObject& barrier = AddMapEffect(0, kMapEffectBarrier, 300, 200);
  GameObject& p = PlacePlayer(310, 250);
  runState.doorKeys = 0;
  actionHeld[ActionRight] = 1;
  DoorFrame();
  // Each pushing frame moves the player back 4 px: 310, then 306, then 302.
  EXPECT_EQ(p.x, 306);
  EXPECT_EQ(p.terrain, kTerrainBarrier);
  DoorFrame();
  EXPECT_EQ(p.x, 302);
  EXPECT_EQ(barrier.active, 1);
  // Not pushing: it stays.
  actionHeld[ActionRight] = 0;
  DoorFrame();
  EXPECT_EQ(p.x, 302);
  // With a key the barrier goes at once.
  runState.doorKeys = 2;
  DoorFrame();
  EXPECT_EQ(barrier.active, 0);
  EXPECT_EQ(runState.doorKeys, 1);
  // Out of its zone the barrier's hold is cleared.
  barrier.active = 1;
  p.x = 100;
  DoorFrame();
  EXPECT_EQ(p.terrain, 0);
}

TEST_F(MapEffectTest, BarrierInTheFirstRoundHoldsBackAPlayerGoingLeft) {
  runState.round = 1;
  AddMapEffect(0, kMapEffectBarrier, 300, 200);
  GameObject& p = PlacePlayer(310, 250);
  actionHeld[ActionLeft] = 1;
  DoorFrame();
  // In round 1 the hold works the other way: holding left moves the player right by 4 px, from 310
  // to 314.
  EXPECT_EQ(p.x, 314);
}

TEST_F(MapEffectTest, BlinkingLightShowsEightFramesOfSixteen) {
  GameObject& light = AddMapEffect(0, kMapEffectBlink, 300, 200);
  PlacePlayer(100, 100);
  std::string pattern;
  for (int i = 0; i < 32; ++i) {
    DoorFrame();
    pattern += light.visible != 0 ? '#' : '.';
  }
  // Over 32 frames, two periods of 16, the light starts visible.
  EXPECT_EQ(pattern, "########........########........");
}

TEST_F(MapEffectTest, PairedCoversHideTogetherWhileThePlayerIsInOne) {
  GameObject& a = AddMapEffect(0, kMapEffectCoverPair, 300, 200);
  GameObject& b = AddMapEffect(1, kMapEffectCoverPair, 500, 200);
  // The front point is the player's x + 10, y - 10 while facing right (mirror 0).
  GameObject& p = PlacePlayer(285, 190);  // front point (295, 180) inside cover a
  p.mirror = 0;
  DoorFrame();
  EXPECT_EQ(a.visible, 0);
  EXPECT_EQ(b.visible, 0);
  // Both covers hide even though the player is only in cover a.
  EXPECT_EQ(hiddenCoverPair, 1);
  p.x = 100;
  DoorFrame();
  EXPECT_EQ(a.visible, 1);
  EXPECT_EQ(b.visible, 1);
  // -1 means no pair is hidden.
  EXPECT_EQ(hiddenCoverPair, -1);
}

TEST_F(MapEffectTest, ExitLightShowsOnlyDuringTheExitWalk) {
  GameObject& light = AddMapEffect(0, kMapEffectExitLight, 300, 200);
  GameObject& p = PlacePlayer(100, 100);
  DoorFrame();
  EXPECT_EQ(light.visible, 0);
  p.terrain = kTerrainExitWalk;
  DoorFrame();
  EXPECT_EQ(light.visible, 1);
}

TEST_F(MapEffectTest, FindersAnswerByKindAndLink) {
  AddMapEffect(0, 7, 100, 100);
  AddMapEffect(3, 7, 200, 100);
  AddMapEffect(4, 10, 200, 100).active = 0;
  // FindDoorOfKind returns a slot holding that kind other than the slot given: kind 7 from slot 0
  // gives 3, and from slot 3 gives 0.
  EXPECT_EQ(FindDoorOfKind(7, 0), 3);
  EXPECT_EQ(FindDoorOfKind(7, 3), 0);
  EXPECT_EQ(FindDoorOfKind(10, 0), 4);  // inactive ones count
  EXPECT_EQ(FindDoorOfKind(6, 0), -1);
  AddTrap(1, 10, 10);
  AddTrap(35, 10, 10);
  AddTrap(35, 20, 10);
  // Slot 1 is the first trap of kind 35 (slot 0 holds kind 1), and link 5 finds it; link 6 finds
  // nothing among the three traps added.
  EXPECT_EQ(FindTrapByLink(5), 1);
  EXPECT_EQ(FindTrapByLink(6), -1);
  // Traps beyond the used count are not searched.
  trapPool[10].kind = 36;
  // Slot 10 lies past the three traps added, so the search still returns -1.
  EXPECT_EQ(FindTrapByLink(6), -1);
}

TEST_F(MapEffectTest, FlameBurnsThirtyFramesOfEveryHundredTwenty) {
  GameObject& flame = AddTrap(kTrapFlame, 300, 200);
  GameObject& p = PlacePlayer(300, 210);  // the flame's bottom edge crosses the player
  // The large hp keeps the player alive through 60 hits.
  p.hp = 100000;
  int shown = 0;
  int hurts = 0;
  for (int i = 0; i < 240; ++i) {
    // Invulnerability is cleared every frame, so each frame the flame shows can hurt once.
    p.invulnerable = 0;
    const int32_t hp = p.hp;
    TrapFrame();
    shown += flame.visible;
    hurts += p.hp < hp ? 1 : 0;
  }
  // 240 frames are two periods of 120, with 30 burning frames in each.
  EXPECT_EQ(shown, 60);
  EXPECT_EQ(hurts, 60);
}

TEST_F(MapEffectTest, CrusherStopsOnThePlayerHurtsItOnceAndRisesAfterItsWait) {
  GameObject& crusher = trapPool[0];
  // Counts the one placed trap, so the update reaches slot 0.
  mapFileObjectCount = 1;
  PlacementRecord r;
  r.kind = kTrapCrusherFirst;
  r.active = 1;
  r.x = 300;
  r.y = 334;
  r.spriteSet = &bodySprites_;
  r.animationSet = &bodyAnimations_;  // (x - 10, y - 20) .. (x + 10, y)
  // Built from a PlacementRecord through Init rather than Make, starting at y 334 with the body
  // animations.
  crusher.Init(r);
  // Set airborne so the crusher starts coming down.
  crusher.airborne = 1;
  crusher.UpdateScreenRect(0, 0);
  GameObject& p = PlacePlayer(300, 420);
  p.hp = 300;
  int hurts = 0;
  int32_t lowest = crusher.y;
  int waitedAtBottom = 0;
  bool backAtTop = false;
  for (int i = 0; i < 200 && !backAtTop; ++i) {
    const int32_t hp = p.hp;
    const int32_t before = crusher.y;
    TrapFrame();
    if (p.hp < hp) {
      ++hurts;
      p.invulnerable = 1;  // the player's own update does this
    }
    if (crusher.y > lowest) lowest = crusher.y;
    // Frames that end without movement at the lowest point reached count as waiting at the bottom.
    if (crusher.y == before && crusher.y == lowest && lowest > 334) ++waitedAtBottom;
    if (lowest > 334 && crusher.y <= 334) backAtTop = true;
  }
  EXPECT_EQ(hurts, 1);
  EXPECT_EQ(p.state, kStateHurt);
  // The crusher's bottom edge stops between 380 and 420, which is where the player standing at y
  // 420 is.
  EXPECT_LT(lowest, 420);  // it stopped on the player
  EXPECT_GT(lowest, 380);
  EXPECT_GE(waitedAtBottom, 22);
  EXPECT_TRUE(backAtTop);
}

TEST_F(MapEffectTest, ExitLiftThatReturnsToItsTopWithThePlayerWinsTheRound) {
  GameObject& lift = AddTrap(kTrapExitLift, 300, 100);
  lift.SetAnimationSet(&hangingAnims_);
  lift.UpdateScreenRect(0, 0);
  GameObject& p = PlacePlayer(600, 100);
  p.hp = 222;
  // Ride down alone to its bottom (160 outside the first round).
  for (int i = 0; i < 200 && !(lift.onceFlag == 1 && lift.y >= 160); ++i) TrapFrame();
  ASSERT_EQ(lift.y, 160);
  EXPECT_EQ(roundCleared, 0);
  p.x = 300;
  // The player is put 15 px below the lift's point and falling, where the lift should catch it.
  p.y = lift.y + 15;
  p.jumpPower = -1;
  for (int i = 0; i < 300 && roundCleared == 0; ++i) {
    TrapFrame();
    ASSERT_EQ(p.terrain, kTerrainTrapLift);
    // The player must stay 0 to 4 px below the lift's point each frame while the lift rises.
    ASSERT_LE(p.y - (lift.y + 15), 4);  // put on the lift before it moves
    ASSERT_GE(p.y - (lift.y + 15), 0);
  }
  EXPECT_EQ(roundCleared, 1);
  // Clearing the round stores the player's hp, 222, in runValues.carriedHp.
  EXPECT_EQ(runValues.carriedHp, 222);
  EXPECT_LE(lift.y, 100);
}

TEST_F(MapEffectTest, OnlyTheLiftThatCarriesThePlayerLetsItGo) {
  GameObject& near = AddTrap(kTrapLift, 300, 1000);
  near.SetAnimationSet(&hangingAnims_);
  near.UpdateScreenRect(0, 0);
  GameObject& far = AddTrap(kTrapLift, 500, 1000);
  far.SetAnimationSet(&hangingAnims_);
  far.UpdateScreenRect(0, 0);
  // The two lifts sit at y 1000, and the camera is put at the top of the map.
  stageMap.scrollY = 0;
  GameObject& p = PlacePlayer(300, 1015);
  p.hp = 300;
  p.jumpPower = -1;
  TrapFrame();
  EXPECT_EQ(p.terrain, kTerrainTrapLift);
  // invulnerable marks the lift the player is on: only the near lift, under the player's x, has it
  // set.
  EXPECT_EQ(near.invulnerable, 1);
  EXPECT_EQ(far.invulnerable, 0);
}

TEST_F(MapEffectTest, TurretsShareOneShotPerAttack) {
  SpriteSet wide;
  // Two 120 px square sprites. Animation 1 gets a third frame whose middle frame uses sprite 1,
  // hung from its bottom centre.
  LoadSquares(wide, {120, 120}, 0);
  AnimationSet anims;
  world_test::MakeAnimations(anims, 2, 1, 0, 60, 120);
  anims.animations[1].frameCount = 3;
  anims.animations[1].frames[1].sprite = 1;
  anims.animations[1].frames[1].hotX = 60;
  anims.animations[1].frames[1].hotY = 120;
  // Both turrets are stacked at the same point, so the player in sight sets off both at once.
  for (int k = 0; k < 2; ++k) {
    GameObject& t = AddTrap(kTrapTurretRight, 300, 150);
    t.SetSpriteSet(&wide);
    t.SetAnimationSet(&anims);
    t.UpdateScreenRect(0, 0);
  }
  GameObject& p = PlacePlayer(300, 250);
  p.invulnerable = 1;
  TrapFrame();
  ASSERT_EQ(trapPool[0].GetAnimation(), 1);
  ASSERT_EQ(trapPool[1].GetAnimation(), 1);
  p.x = 800;  // out of sight: no second attack
  for (int i = 0; i < 30; ++i) TrapFrame();
  // Only one projectile comes out of both attacks, and turretShotFired is clear again once the
  // attacks end.
  EXPECT_EQ(ActiveCount(projectilePool, kProjectilePoolSize), 1);
  EXPECT_EQ(turretShotFired, 0);
  EXPECT_EQ(trapPool[0].GetAnimation(), 0);
}

TEST_F(MapEffectTest, CraneHookGrabsAtDepthRisesAndItsRailTravelsUntilThePartnerTakesOver) {
  // Hook 35 and rail 45 start at x 100; hook 36 and rail 46 are their partners at x 400; the
  // kind-5 trap is the chain under hook 35.
  GameObject& hook = AddTrap(35, 100, 100);
  GameObject& hook2 = AddTrap(36, 400, 100);
  GameObject& rail = AddTrap(45, 100, 50);
  GameObject& rail2 = AddTrap(46, 400, 50);
  GameObject& chain = AddTrap(5, 100, 150);  // hangs from hook 35
  PlacePlayer(600, 380);
  int32_t deepest = 0;
  bool chainShownLow = false;
  bool chainHiddenHigh = false;
  int frames = 0;
  // Runs until the partner rail becomes airborne, capped at 1000 frames; frames == 0 lets the
  // first frame run before airborne is tested.
  for (; frames < 1000 && (frames == 0 || rail2.airborne == 0); ++frames) {
    TrapFrame();
    if (frames == 0) {
      EXPECT_EQ(rail2.airborne, 0);  // the partner waits out of play
      EXPECT_EQ(hook2.airborne, 0);
    }
    // The depth is only measured while rail.actionFlag is 0.
    if (rail.actionFlag == 0 && hook.y > deepest) deepest = hook.y;
    // The chain should show while the hook is at or below y 150, its own y, and hide while the
    // hook is above it.
    if (hook.y >= 150 && chain.visible != 0) chainShownLow = true;
    if (hook.y < 150 && chain.visible == 0) chainHiddenHigh = true;
  }
  EXPECT_EQ(deepest, 200);  // 100 below its start outside the first round
  EXPECT_TRUE(chainShownLow);
  EXPECT_TRUE(chainHiddenHigh);
  ASSERT_EQ(rail2.airborne, 1);
  EXPECT_EQ(hook2.airborne, 1);
  EXPECT_EQ(rail.airborne, 0);
  EXPECT_EQ(hook.airborne, 0);
  EXPECT_EQ(rail.x, 100);  // back at their starts
  EXPECT_EQ(hook.x, 100);
  EXPECT_EQ(rail.actionFlag, 0);
  // The partner's hook now works: it goes down from its start.
  const int32_t y = hook2.y;
  TrapFrame();
  TrapFrame();
  EXPECT_GT(hook2.y, y);
}

TEST_F(MapEffectTest, TimedFixtureOpensEveryHundredEightyFrames) {
  GameObject& fixture = AddTrap(kTrapTimed, 300, 200);
  PlacePlayer(100, 100);
  int opened = 0;
  for (int frame = 1; frame <= 300 && opened == 0; ++frame) {
    TrapFrame();
    if (fixture.GetAnimation() != 0) opened = frame;
  }
  // The fixture changes animation on frame 181.
  EXPECT_EQ(opened, 181);
  // Only one effect is active once the fixture has opened.
  EXPECT_EQ(ActiveCount(effectPool, kEffectPoolSize), 1);  // its effect, once
}

TEST_F(MapEffectTest, DecorationsAnimateAndTrackTheScreen) {
  PlacePlayer(100, 100);
  GameObject& decor = decorPool[0];
  Make(decor, 12, 300, 200);
  // animCounter is seeded at 10 before the first frame.
  decor.animCounter = 10;
  decorCount = 1;
  // Both counts cover slot 0, so the decoration is updated.
  mapFileObjectCount = 1;
  TrapFrame();
  EXPECT_EQ(decor.visible, 1);
  // With the camera moved 600 px right, the decoration at x 300 is off screen and hidden.
  stageMap.scrollX = 600;
  TrapFrame();
  EXPECT_EQ(decor.visible, 0);
}

}  // namespace
}  // namespace gimmick_test
