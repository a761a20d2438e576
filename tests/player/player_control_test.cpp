// The side-view control: walking, jumping, crouching, the idle cycle, the
// hurt, knock-back and death sequences, carrying and throwing, the flight move.
#include <gtest/gtest.h>

#include <tuple>

#include "player_fixture.h"

namespace player_test {
namespace {

class PlayerControlTest : public PlayerTest {};

TEST_F(PlayerControlTest, WalkingMovesByWalkSpeedAndStopsOnRelease) {
  GameObject& p = Hero();
  Hold(ActionRight, true);
  Frame();
  EXPECT_EQ(p.animation, PlayerWalk);
  EXPECT_EQ(p.mirror, 0);
  EXPECT_EQ(p.velX, 4);
  EXPECT_EQ(p.x, 204);
  Frames(4);
  EXPECT_EQ(p.x, 220);
  Hold(ActionRight, false);
  Hold(ActionLeft, true);
  Frame();
  EXPECT_EQ(p.mirror, 1);
  EXPECT_EQ(p.velX, -4);
  EXPECT_EQ(p.x, 216);
  Hold(ActionLeft, false);
  Frame();
  EXPECT_EQ(p.animation, PlayerStand);
  EXPECT_EQ(p.velX, 0);
  EXPECT_EQ(p.x, 216);
  EXPECT_EQ(lastDirAction, 0);
}

// A held Jump: the jump, the fall, the landing crouch, and a new jump on the
// frame after the landing.
TEST_F(PlayerControlTest, AHeldJumpJumpsAgainAfterEachLanding) {
  GameObject& p = Hero();
  Hold(ActionJump, true);
  Frame();
  EXPECT_EQ(p.animation, PlayerJump);
  EXPECT_EQ(p.airborne, 1);
  EXPECT_EQ(p.jumpPower, 60 - 3);
  bool fell = false;
  int frames = 1;
  while (p.airborne != 0 && frames < 100) {
    Frame();
    ++frames;
    fell = fell || p.animation == PlayerFall;
  }
  EXPECT_TRUE(fell);
  EXPECT_EQ(frames, 45);
  EXPECT_EQ(p.y, kFloorY);
  Frame();
  EXPECT_EQ(p.airborne, 1);
  EXPECT_EQ(p.animation, PlayerJump);
}

TEST_F(PlayerControlTest, ThePowerUpJumpsHigherForFiveSeconds) {
  GameObject& p = Hero();
  powerUpTime = 1;
  powerUpStart = Clock();
  Hold(ActionJump, true);
  Frame();
  EXPECT_EQ(p.jumpPower, 80 - 3);
  EXPECT_EQ(powerUpTime, 1);
  Hold(ActionJump, false);
  Frames(70);
  Advance(5001);
  Hold(ActionJump, true);
  Frame();  // the first jump after 5 s still has power 80 and ends the power-up
  EXPECT_EQ(p.jumpPower, 80 - 3);
  EXPECT_EQ(powerUpTime, 0);
  Hold(ActionJump, false);
  Frames(70);
  Hold(ActionJump, true);
  Frame();
  EXPECT_EQ(p.jumpPower, 60 - 3);
}

TEST_F(PlayerControlTest, DownCrouchesAndReleaseStands) {
  GameObject& p = Hero();
  Hold(ActionDown, true);
  Frames(3);
  EXPECT_EQ(p.animation, PlayerCrouch);
  EXPECT_EQ(p.velX, 0);
  Hold(ActionDown, false);
  Frame();
  EXPECT_EQ(p.animation, PlayerStand);
}

// Down + Jump on a thin floor with nothing 2 to 14 rows below only arms the
// drop request.
// Down + Jump on a thin floor with nothing 2 to 14 rows below is a plain
// jump that arms the drop request; its fall then lands like a drop-through
// (on any floor row but the last drop row) and clears the held Jump.
TEST_F(PlayerControlTest, DropWithoutAFloorBelowJumpsAndArmsTheRequest) {
  GameObject& p = Hero();
  Hold(ActionDown, true);
  Frame();
  Hold(ActionJump, true);
  Frame();
  EXPECT_EQ(dropRequested, 1);
  EXPECT_EQ(p.airborne, 1);
  EXPECT_EQ(p.animation, PlayerJump);
  for (int i = 0; i < 60 && p.airborne != 0; ++i) Frame();
  EXPECT_EQ(p.y, kFloorY);
  EXPECT_EQ(p.animation, PlayerCrouch);
  EXPECT_EQ(dropRequested, 0);
  EXPECT_EQ(jumpHeld, 0u);
}

TEST_F(PlayerControlTest, IsGroundBelowPlayerLooksTwoToFourteenRowsDown) {
  struct Case {
    int32_t rowsBelow;
    uint16_t attr;
    int expected;
  };
  // The feet are on row 9; rows 11 .. 23 count (the grid has 20 rows).
  for (const Case& c : {Case{1, TileGround, 0}, Case{2, TileGround, 1}, Case{9, TileGround, 1},
                        Case{3, TileSolidBlock, 1}, Case{3, static_cast<uint16_t>(TileGround | TileSpikes), 0},
                        Case{3, 2, 0}}) {
    Grid grid;
    grid.Set(6, kFloorRow - 1 + c.rowsBelow, c.attr);
    LoadStageMap(grid);
    PlaceHero(200, kFloorY);
    EXPECT_EQ(IsGroundBelowPlayer(), c.expected) << c.rowsBelow << " " << c.attr;
  }
}

TEST_F(PlayerControlTest, TheIdleCycleRunsEvery960Frames) {
  GameObject& p = Hero();
  Frames(239);
  EXPECT_EQ(p.animation, PlayerStand);
  Frame();  // idle counter 240
  EXPECT_EQ(p.animation, PlayerIdleA);
  Frames(240);
  EXPECT_EQ(p.animation, PlayerStand);
  Frames(240);
  EXPECT_EQ(p.animation, PlayerIdleB);
  Advance(500);
  Frame();
  EXPECT_EQ(p.animation, PlayerIdleBLoop);
  someInput = 1;
  Frame();
  EXPECT_EQ(p.animation, PlayerStand);
  someInput = 0;
  // Any other action restarts the count (from the next frame on).
  Hold(ActionRight, true);
  Frames(2);
  EXPECT_EQ(idleCounter, 1);
}

TEST_F(PlayerControlTest, KnockBackPushesAwayFromTheHitSideAndEnds) {
  GameObject& p = Hero();
  p.state = kStateKnockBack;
  hitSide = 1;
  Frame();
  EXPECT_EQ(p.animation, PlayerKnockBack);
  EXPECT_EQ(p.airborne, 1);
  EXPECT_EQ(p.x, 198);  // pushed 2 px left in the air
  EXPECT_EQ(p.invulnerable, 0);
  for (int i = 0; i < 40 && p.state != kStateNormal; ++i) Frame();
  EXPECT_EQ(p.state, kStateNormal);
  EXPECT_EQ(hurtFrames, 0);
  EXPECT_LT(p.x, 198);
  Frames(30);
  EXPECT_EQ(p.airborne, 0);
  EXPECT_EQ(p.animation, PlayerStand);
}

TEST_F(PlayerControlTest, HurtStatesEnterTheHurtActionOnce) {
  struct Case {
    int32_t state;
    int32_t invulnerable;
    int32_t power;
    int32_t airborne;
  };
  for (const Case& c : {Case{kStateHurt, 1, 40, 1}, Case{kStateBumped, 1, 40, 1}, Case{kStateHeldByEnemy, 0, 0, 0}}) {
    SCOPED_TRACE(c.state);
    PlaceHero(200, kFloorY);
    hurtFrames = 0;
    hurtTime = 0;
    Hero().state = c.state;
    PlayerControlSideView();
    EXPECT_EQ(Hero().animation, PlayerHurt);
    EXPECT_EQ(Hero().invulnerable, c.invulnerable);
    EXPECT_EQ(Hero().jumpPower, c.power);
    EXPECT_EQ(Hero().airborne, c.airborne);
    EXPECT_EQ(hurtTime, Clock());
  }
}

TEST_F(PlayerControlTest, AHitLosesACharge) {
  GameObject& p = Hero();
  p.SetAnimation(PlayerCharging);
  p.chargeCount = 2;
  p.bossFlag = 1;
  p.linkedEffect = SpawnEffect(kEffectLoop, p.x, p.y, 9, 0);
  const int glow = p.linkedEffect;
  ASSERT_GE(glow, 0);
  p.state = kStateKnockBack;
  Frame();
  EXPECT_EQ(effectPool[glow].active, 0);
  EXPECT_EQ(p.linkedEffect, -1);
  EXPECT_EQ(p.chargeCount, 0);
  EXPECT_EQ(p.bossFlag, 0);
}

TEST_F(PlayerControlTest, DeathPlaysOutAndMarksThePlayerDead) {
  GameObject& p = Hero();
  p.hp = 0;
  Frame();
  EXPECT_EQ(p.animation, PlayerDeath);
  EXPECT_EQ(playerDead, 0);
  for (int i = 0; i < 40 && playerDead == 0; ++i) Frame();
  EXPECT_EQ(playerDead, 1);
  EXPECT_EQ(p.active, 0);
}

class CarryTest : public PlayerControlTest {
 protected:
  void SetUp() override {
    PlayerControlTest::SetUp();
    PlacementRecord record;
    record.kind = 9;
    record.active = 1;
    record.x = 220;
    record.y = kFloorY;
    roundPool[1].Init(record);
    roundObjectCount = 2;
    GameObject& p = Hero();
    p.SetAnimation(PlayerStandCarrying);
    p.carryIndex = 1;
    carriedIndex = 1;
    carryReady = 1;
    roundPool[1].state = kStateCarried;
  }
};

TEST_F(CarryTest, AttackThrowsTheCarriedEnemy) {
  GameObject& p = Hero();
  Hold(ActionAttack, true);
  attackHeldForShot = 1;
  Frame();
  EXPECT_EQ(p.animation, PlayerThrow);
  EXPECT_EQ(p.carryIndex, 0);
  EXPECT_EQ(carryReady, 0);
  EXPECT_EQ(roundPool[1].state, kStateThrown);
  EXPECT_EQ(roundPool[1].x, 240);
  EXPECT_EQ(roundPool[1].y, kFloorY + 20);
  EXPECT_EQ(throwFacing, 0);
  EXPECT_EQ(throwTime, Clock());
  EXPECT_EQ(LiveShots(), 0);  // no shot in the 500 ms after a throw
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(p.animation, PlayerStand);
}

TEST_F(CarryTest, AHitDropsTheEnemyInPlace) {
  Hero().state = kStateKnockBack;
  Frame();
  EXPECT_EQ(Hero().carryIndex, 0);
  EXPECT_EQ(roundPool[1].state, kStateNormal);
  EXPECT_EQ(roundPool[1].x, 220);
}

TEST_F(CarryTest, WalkingCarryingAndStandingAgain) {
  Hold(ActionLeft, true);
  Frame();
  EXPECT_EQ(Hero().animation, PlayerWalkCarrying);
  EXPECT_EQ(Hero().x, 196);
  Hold(ActionLeft, false);
  Frame();
  EXPECT_EQ(Hero().animation, PlayerStandCarrying);
}

TEST_F(PlayerControlTest, FlightMoveFliesOnAndStopsAtBlockedCells) {
  Grid grid;
  grid.Set(9, 5, TileGround);  // a block right of the player at x 288 .. 319
  LoadStageMap(grid);
  PlaceHero(260, 200);  // body x 250 .. 269, y 161 .. 200; middle row 180 (row 5)
  GameObject& p = Hero();
  p.mirror = 0;
  PlayerFlightMove();  // facing right, nothing held: flies on
  EXPECT_EQ(p.x, 264);
  Hold(ActionLeft, true);
  PlayerFlightMove();  // the opposite arrow holds it in place
  EXPECT_EQ(p.x, 264);
  Hold(ActionLeft, false);
  p.x = 278;  // right edge at 288: the block
  PlayerFlightMove();
  EXPECT_EQ(p.x, 278);
  Hold(ActionUp, true);
  p.y = 4;
  PlayerFlightMove();
  EXPECT_EQ(p.y, 0);
}

TEST_F(PlayerControlTest, SetVelocityToward4) {
  GameObject o;
  o.x = 10;
  o.y = 10;
  for (const auto& [tx, ty, vx, vy] :
       {std::tuple{20, 10, 4, 0}, std::tuple{5, 30, -4, 4}, std::tuple{10, 0, 0, -4}}) {
    o.walkInX = tx;
    o.walkInY = ty;
    SetVelocityToward4(&o);
    EXPECT_EQ(o.velX, vx);
    EXPECT_EQ(o.velY, vy);
  }
}

// The flight item: take-off, flight on in the facing direction with its trail,
// and the hop when the 300 frames are over.
TEST_F(PlayerControlTest, TheFlightItemTakesOffFliesAndEnds) {
  GameObject& p = Hero();
  p.selection = 1;
  itemUseRequested = 1;
  Frame();
  EXPECT_EQ(p.animation, PlayerFlightTakeOff);
  EXPECT_EQ(itemUseRequested, 0);
  EXPECT_EQ(flightFrames, 2);
  for (int i = 0; i < 40 && p.animation != PlayerFlight; ++i) Frame();
  ASSERT_EQ(p.animation, PlayerFlight);
  EXPECT_EQ(p.airborne, 0);
  const int32_t x = p.x;
  const int32_t y = p.y;
  Frames(10);
  EXPECT_EQ(p.x, x + 40);
  EXPECT_EQ(p.y, y);  // held in the air
  EXPECT_NE(p.linkedEffect, -1);  // the trail
  for (int i = 0; i < 300 && flightFrames != 0; ++i) Frame();
  EXPECT_EQ(flightFrames, 0);
  EXPECT_EQ(p.selection, -1);
  EXPECT_EQ(p.airborne, 1);
  EXPECT_EQ(p.animation, PlayerJump);
}

// The trail plays once and frees itself; the slot then belongs to whoever
// takes it next, and the flying player never turns or frees that effect.
TEST_F(PlayerControlTest, AnEndedFlightTrailLeavesItsSlotToTheNextOwner) {
  GameObject& p = Hero();
  p.mirror = 1;  // flies left
  p.selection = 1;
  itemUseRequested = 1;
  int trail = -1;
  for (int i = 0; i < 200 && trail == -1; ++i) {
    Frame();
    if (p.animation == PlayerFlight) trail = p.linkedEffect;
    UpdateEffects();
  }
  ASSERT_NE(trail, -1);
  ASSERT_EQ(effectPool[trail].mirror, 1) << "the trail faces the flight";
  for (int i = 0; i < 200 && effectPool[trail].active != 0; ++i) {
    Frame();
    UpdateEffects();
  }
  ASSERT_EQ(effectPool[trail].active, 0) << "the trail ended";
  EXPECT_NE(p.linkedEffect, trail);
  // Another owner's looping effect takes the freed slot (the lowest free one).
  for (int slot = 0; slot < trail; ++slot) {
    if (effectPool[slot].active == 0) SpawnEffect(kEffectLoop, 0, 0, 3, 0);
  }
  const int stranger = SpawnEffect(kEffectLoop, 0, 0, 3, 0);
  ASSERT_EQ(stranger, trail);
  for (int i = 0; i < 30; ++i) {
    Frame();
    UpdateEffects();
    ASSERT_EQ(effectPool[stranger].active, 1) << i;
    ASSERT_EQ(effectPool[stranger].mirror, 0) << i;
  }
  // Holding attack lets go of the player's attached effect: never the stranger.
  Hold(ActionAttack, true);
  Frames(2);
  EXPECT_EQ(effectPool[stranger].active, 1);
}

TEST_F(PlayerControlTest, HintsClearAfterFiveSeconds) {
  runValues.hintStock = 1;
  runValues.hintKey = 1;
  hintDoorKey = 1;
  hintTime = Clock();
  Advance(5000);
  Frame();
  EXPECT_EQ(runValues.hintKey, 1);
  Advance(1);
  Frame();
  EXPECT_EQ(runValues.hintStock, 0);
  EXPECT_EQ(runValues.hintKey, 0);
  EXPECT_EQ(hintDoorKey, 0);
  EXPECT_EQ(hintTime, 0u);
}

}  // namespace
}  // namespace player_test
