// The player in underwater and overhead rounds: momentum and coasting, the
// slow rise, Down next to a floor, the constant overhead speed, the crouch
// shot that stays, spikes with and without protection, and the slope helpers.
#include "player/player_water.h"

#include <algorithm>

#include "player_fixture.h"
#include "round/bubbles.h"
#include "round/frame_dispatch.h"
#include "round/items.h"

namespace player_test {
namespace {

// With 32-px tiles, x 400 is 16 px into column 12 (12 * 32 = 384).
constexpr int32_t kStartX = 400;
constexpr int32_t kStartY = 200;  // mid-water: rows 4..6 around it are empty

// Puts the player in open water above a single ground row, with every action released and every
// latch cleared, so each test chooses the layout (Underwater or Overhead) and the input itself.
class FreeMoveTest : public PlayerTest {
 protected:
  // The latches and timers set here keep their values between tests, so each is zeroed before the
  // hero is placed.
  void SetUp() override {
    PlayerTest::SetUp();
    underwaterRound = 0;
    overheadRound = 0;
    lastDirAction = 0;
    lastVertAction = 0;
    actionLock = 0;
    buoyancyCounter = 0;
    hitSide = 1;
    hurtTime = 0;
    throwTime = 0;
    // Relies on the actions from ActionUp to ActionJump being numbered consecutively; each of them
    // is released.
    for (int action = ActionUp; action <= ActionJump; ++action) Hold(action, false);
    attackHeldForShot = 0;
    attackShotTaken = 0;
    doubleTap = 0;
    chargeReady = 0;
    Grid grid;
    grid.Row(kFloorRow, TileGround);
    LoadStageMap(grid);
    PlaceHero(kStartX, kStartY);
    Hero().bubbleTimer = 100000;  // no breath bubbles unless a test wants them
  }

  void Underwater() {
    underwaterRound = 1;
    Hero().SetAnimation(PlayerSwim);
  }
  void Overhead() {
    overheadRound = 1;
    Hero().SetAnimation(PlayerFall);
  }

  static void SwimFrame() {
    drawListCount = -1;
    PlayerControlUnderwater();
    UpdatePlayerUnderwater(0);
  }
  static void SwimFrames(int n) {
    for (int i = 0; i < n; ++i) SwimFrame();
  }
  static void WalkFrame() {
    drawListCount = -1;
    PlayerControlOverhead();
    UpdatePlayerOverhead(0);
  }
  static void WalkFrames(int n) {
    for (int i = 0; i < n; ++i) WalkFrame();
  }
};

TEST_F(FreeMoveTest, UnderwaterAHeldDirectionGainsSpeedAndAReleasedOneCoastsToAStop) {
  Underwater();
  Hero().mirror = 1;  // facing left: turning right starts from speed 0
  Hold(ActionRight, true);
  // Facing left, the first frame with Right turns the hero but leaves velX at 0.
  SwimFrame();
  EXPECT_EQ(Hero().velX, 0);
  EXPECT_EQ(Hero().mirror, 0);
  // One pixel per frame more every 11 frames, up to the walking speed.
  SwimFrames(11);
  // After 12 frames (1 + 11) the speed has gained its first step.
  EXPECT_EQ(Hero().velX, 1);
  SwimFrames(40);
  // Four steps take 44 frames after the first, so the speed reaches 4 by frame 45; the 10 further
  // frames show it holds there.
  EXPECT_EQ(Hero().velX, 4);
  SwimFrames(10);
  EXPECT_EQ(Hero().velX, 4);

  // Let go: the glide goes on and dies out within 44 frames.
  Hold(ActionRight, false);
  // Position at release, used to measure how far the glide carries.
  const int32_t releasedAt = Hero().x;
  SwimFrame();
  EXPECT_EQ(Hero().velX, 4);
  // Ends as the 1-based index of the last of the 60 frames in which x still changed.
  int moving = 0;
  for (int i = 0; i < 60; ++i) {
    const int32_t before = Hero().x;
    SwimFrame();
    if (Hero().x != before) moving = i + 1;
  }
  EXPECT_GT(moving, 30);
  // Four steps down at 11 frames each give at most 44 moving frames.
  EXPECT_LE(moving, 44);
  EXPECT_EQ(Hero().velX, 0);
  // Even the shortest allowed glide covers more than 60 px, because the speed starts at 4 and
  // falls one step at a time.
  EXPECT_GT(Hero().x, releasedAt + 60);
}

TEST_F(FreeMoveTest, UnderwaterAReversalKeepsTheOldSpeedAndTurnsOverWithin88Frames) {
  Underwater();
  Hero().mirror = 1;
  Hold(ActionRight, true);
  SwimFrames(60);
  ASSERT_EQ(Hero().velX, 4);
  Hold(ActionRight, false);
  Hold(ActionLeft, true);
  SwimFrame();
  // One frame after the reversal the hero already faces left but still moves right at 4.
  EXPECT_EQ(Hero().velX, 4);
  EXPECT_EQ(Hero().mirror, 1);
  int turnedAt = 0;
  // Counting starts at 2 because the reversal frame above was frame 1; the loop stops at the first
  // frame with velX -4.
  for (int i = 2; i <= 100 && turnedAt == 0; ++i) {
    SwimFrame();
    if (Hero().velX == -4) turnedAt = i;
  }
  // Eight steps of 11 frames after the first one.
  EXPECT_EQ(turnedAt, 1 + 88);
}

TEST_F(FreeMoveTest, UnderwaterAPlayerAtRestRisesOnePixelEveryFourFramesUntilACeiling) {
  Underwater();
  SwimFrames(8);
  // 8 frames at one pixel per four frames lift the feet 2 px, with no sideways drift.
  EXPECT_EQ(Hero().y, kStartY - 2);
  EXPECT_EQ(Hero().x, kStartX);

  // A solid ceiling in row 4 (y 128..159): the head (y - 39) stops under it.
  Grid grid;
  grid.Row(kFloorRow, TileGround);
  grid.Row(4, TileSolidBlock);
  LoadStageMap(grid);
  // With the head at y - kHotY, this puts the head at 168, 8 px below the underside of the ceiling
  // row at 160.
  PlaceHero(kStartX, 5 * kTile + kHotY + 8);
  Hero().SetAnimation(PlayerSwim);
  // Tracks the highest point reached, since the hero keeps bumping and the final y alone could
  // miss an overshoot.
  int32_t highest = Hero().y;
  for (int i = 0; i < 200; ++i) {
    SwimFrame();
    highest = std::min(highest, Hero().y);
  }
  // The head never enters the ceiling's row; it keeps bumping just under it.
  EXPECT_GE(highest - kHotY, 5 * kTile);
  EXPECT_LE(Hero().y - kHotY, 5 * kTile + 1);
}

TEST_F(FreeMoveTest, UnderwaterDownStartsAtOnceOnlyWhenAFloorIsRightBelow) {
  struct Case {
    const char* name;
    int32_t y;          // start feet
    int32_t firstVelY;  // after the first frame
  };
  // Feet 16 px above the floor's top count as a floor right below; at kStartY the rows under the
  // hero are open water.
  const Case cases[] = {
      {"open water below: momentum from 0", kStartY, 0},
      {"floor right below: full speed at once", kFloorY - 16, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceHero(kStartX, c.y);
    Underwater();
    // Vertical speed, drift, facing and the last vertical action are cleared so the first case's
    // end state does not carry into the second.
    Hero().velY = 0;
    Hero().driftY = 0;
    Hero().facingY = 0;
    lastVertAction = 0;
    Hold(ActionDown, true);
    SwimFrame();
    EXPECT_EQ(Hero().velY, c.firstVelY);
    // Either way the floor stops the feet on its top.
    SwimFrames(60);
    EXPECT_EQ(Hero().y, kFloorY);
    // Released so the next case's Hold starts a fresh press of Down.
    Hold(ActionDown, false);
  }
}

TEST_F(FreeMoveTest, UnderwaterBreathBubblesLeaveEvery120Frames) {
  Underwater();
  Hero().bubbleTimer = 0;
  SwimFrame();  // the timer goes below 0: a burst starts
  // Either of the first two emitters may take the burst, so the check accepts both.
  EXPECT_EQ(Hero().bubbleTimer, 120);
  EXPECT_TRUE(bubbleEmitters[0].active != 0 || bubbleEmitters[1].active != 0);
}

TEST_F(FreeMoveTest, OverheadMovesAtConstantSpeedAndStopsAFrameAfterRelease) {
  Overhead();
  Hold(ActionRight, true);
  WalkFrames(3);
  // There is no ramp overhead: 4 px from the first frame, so 3 frames give 12.
  EXPECT_EQ(Hero().x, kStartX + 12);
  Hold(ActionRight, false);
  WalkFrames(5);
  // The 5 frames after release add only 4 px: one more frame at speed, then none.
  EXPECT_EQ(Hero().x, kStartX + 16);
  EXPECT_EQ(Hero().animation, PlayerFall);

  // Up: the vertical speed applies twice a frame.
  Hold(ActionUp, true);
  WalkFrame();
  EXPECT_EQ(Hero().velY, -4);
  // velY -4 applied twice gives 8 px in one frame.
  EXPECT_EQ(Hero().y, kStartY - 8);
  Hold(ActionUp, false);
  WalkFrames(3);
  EXPECT_EQ(Hero().velY, 0);
  // As on the horizontal axis, there is one more frame of 8 px after release, then the speed is 0.
  EXPECT_EQ(Hero().y, kStartY - 16);
  // No slow rise overhead.
  WalkFrames(20);
  EXPECT_EQ(Hero().y, kStartY - 16);
}

TEST_F(FreeMoveTest, OverheadTheCrouchShotStaysUntilAStandingShot) {
  Overhead();
  Hold(ActionDown, true);
  // Attack held with no shot taken, together with Down, gives the crouch shot.
  attackHeldForShot = 1;
  attackShotTaken = 0;
  WalkFrame();
  ASSERT_EQ(Hero().animation, PlayerCrouchShotA);
  attackHeldForShot = 0;
  WalkFrames(40);
  // Neither 40 frames with the attack released nor letting go of Down ends the crouch shot
  // animation.
  EXPECT_EQ(Hero().animation, PlayerCrouchShotA);
  Hold(ActionDown, false);
  WalkFrames(3);
  EXPECT_EQ(Hero().animation, PlayerCrouchShotA);

  Advance(600);
  attackHeldForShot = 1;
  attackShotTaken = 0;
  WalkFrame();
  // Without Down held, the same attack input gives the standing shot.
  EXPECT_EQ(Hero().animation, PlayerShotA);
  // A standing shot ends in the overhead walk.
  attackHeldForShot = 0;
  WalkFrames(30);
  EXPECT_EQ(Hero().animation, PlayerFall);
}

TEST_F(FreeMoveTest, SpikesHurtOnlyAnUnprotectedPlayerAndOverheadSpendTheProtection) {
  struct Case {
    const char* name;
    bool overhead;
    int32_t shield;
    int32_t invulnerable;
    int32_t hpLost;
    int32_t state;
    int32_t shieldAfter;
    bool clockRestarted;
  };
  // Underwater a shield or invulnerability lets the hero pass unchanged; overhead either one is
  // used up on contact: the shield drops to 0, or the invulnerability clock restarts at Clock().
  const Case cases[] = {
      {"underwater, unprotected", false, 0, 0, 50, kStateHurt, 0, true},
      {"underwater, shielded: passes through", false, 1, 0, 0, kStateNormal, 1, false},
      {"underwater, invulnerable", false, 0, 1, 0, kStateNormal, 0, false},
      {"overhead, unprotected", true, 0, 0, 50, kStateHurt, 0, false},
      {"overhead, shielded: the shield is spent", true, 1, 0, 0, kStateNormal, 0, true},
      {"overhead, invulnerable: it starts again", true, 0, 1, 0, kStateNormal, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grid grid;
    grid.Row(kFloorRow, TileSpikes);
    LoadStageMap(grid);
    PlaceHero(kStartX, kFloorY);
    underwaterRound = c.overhead ? 0 : 1;
    overheadRound = c.overhead ? 1 : 0;
    Hero().shield = c.shield;
    // The shield picture is spawned 40 px above the feet only when shielded; -1 marks no picture.
    shieldEffect = c.shield != 0 ? SpawnEffect(kEffectLoop, kStartX, kFloorY - 40, 26, 0) : -1;
    // The slot is kept here because shieldEffect itself is expected to be -1 once the shield is
    // spent.
    const int picture = shieldEffect;
    Hero().invulnerable = c.invulnerable;
    // An invulnerable hero's clock started 1000 earlier, so a restart shows as hurtTime jumping to
    // Clock().
    hurtTime = c.invulnerable != 0 ? Clock() - 1000 : 0;
    // Moving the clock on keeps Clock() from already equalling a hurtTime of 0, so the restart
    // check only passes if the update writes hurtTime.
    Advance(10);
    const int32_t hp = Hero().hp;
    // The feet stand in the spike row.
    Hero().y = kFloorRow * kTile + 4;
    if (c.overhead) {
      UpdatePlayerOverhead(0);
    } else {
      UpdatePlayerUnderwater(0);
    }
    EXPECT_EQ(hp - Hero().hp, c.hpLost);
    EXPECT_EQ(Hero().state, c.state);
    EXPECT_EQ(Hero().shield, c.shieldAfter);
    if (c.clockRestarted) {
      EXPECT_EQ(hurtTime, Clock());
      EXPECT_EQ(Hero().invulnerable, 1);
    }
    if (c.shield != 0 && c.shieldAfter == 0) {
      EXPECT_EQ(effectPool[picture].active, 0);
      EXPECT_EQ(shieldEffect, -1);
    }
    // Frees the shield picture and the other pool entries so the next case spawns into an empty
    // pool.
    ResetAllRoundPools();
  }
}

TEST_F(FreeMoveTest, TheMenuOpenLeavesTheSwimmerWhereItIs) {
  Underwater();
  Hero().velX = 4;
  Hero().velY = 2;
  playing = 0;
  // With playing at 0, the update neither applies the velocities set above nor draws: x and y
  // stay, and drawListCount comes out 0.
  UpdatePlayerUnderwater(0);
  EXPECT_EQ(Hero().x, kStartX);
  EXPECT_EQ(Hero().y, kStartY);
  EXPECT_EQ(drawListCount, 0);
}

TEST_F(FreeMoveTest, AWallAheadStopsTheSwimmer) {
  Grid grid;
  grid.Row(kFloorRow, TileGround);
  // The wall fills every row above the floor, so the slow rise cannot carry the swimmer over it
  // during the 120 frames.
  for (int32_t r = 0; r < kFloorRow; ++r) grid.Set(15, r, TileWall);  // x 480..511
  LoadStageMap(grid);
  PlaceHero(kStartX, kStartY);
  Underwater();
  Hero().mirror = 0;
  Hold(ActionRight, true);
  SwimFrames(120);
  // The right edge (x + 9) ends on the last pixel before the wall.
  EXPECT_EQ(Hero().x + (kBodyWidth - kHotX), 15 * kTile - 1);
}

TEST_F(FreeMoveTest, UnderwaterTheExitFloorOfRound2WalksThePlayerOutAndOverheadItDoesNot) {
  for (const bool overhead : {false, true}) {
    SCOPED_TRACE(overhead ? "overhead" : "underwater");
    Grid grid;
    grid.Row(kFloorRow, TileExitFloor);
    LoadStageMap(grid);
    // x 560 is in column 17, on the exit floor row.
    PlaceHero(560, kFloorY);
    runState.round = 2;
    roundCleared = 0;
    if (overhead) {
      Overhead();
    } else {
      Underwater();
    }
    int frames = 0;
    // Stops as soon as the round is cleared, or after 60 frames, which overhead is the whole
    // budget.
    while (roundCleared == 0 && frames < 60) {
      if (overhead) {
        WalkFrame();
      } else {
        SwimFrame();
      }
      ++frames;
    }
    // Underwater the exit floor sets terrain 7 and clears the round, carrying the hero's hp over;
    // overhead the same floor leaves terrain 0 and the round running.
    EXPECT_EQ(Hero().terrain, overhead ? 0 : 7);
    EXPECT_EQ(roundCleared, overhead ? 0 : 1);
    if (!overhead) EXPECT_EQ(runValues.carriedHp, Hero().hp);
  }
}

TEST_F(FreeMoveTest, TheFlightEndsWhereThePlayerIsInTheRestingActionOfTheLayout) {
  for (const bool overhead : {false, true}) {
    SCOPED_TRACE(overhead ? "overhead" : "underwater");
    PlaceHero(kStartX, kStartY);
    Hero().SetAnimation(PlayerFlight);
    Hero().selection = 1;
    controlEnabled = 0;
    // Neither round flag is set in this test, so the layout comes only from which update is
    // called; with flightFrames at 299, that single update ends the flight.
    flightFrames = 299;
    const int32_t y = Hero().y;
    if (overhead) {
      UpdatePlayerOverhead(0);
    } else {
      UpdatePlayerUnderwater(0);
    }
    EXPECT_EQ(flightFrames, 0);
    EXPECT_EQ(controlEnabled, 1);
    EXPECT_EQ(Hero().selection, -1);
    EXPECT_EQ(Hero().animation, overhead ? PlayerFall : PlayerSwim);
    EXPECT_EQ(Hero().jumpPower, 0);
    // Ending the flight never moves the feet down.
    EXPECT_LE(Hero().y, y);
  }
}

TEST_F(FreeMoveTest, ATouchedItemIsPickedUpUnderwater) {
  Underwater();
  const int item = SpawnItem(kItemDrop, kStartX, kStartY, 5, 0);
  ASSERT_GE(item, 0);
  // The item borrows the hero's sprites and animations so UpdateScreenRect can give it a rectangle
  // at the hero's position.
  itemPool[item].SetSpriteSet(&heroSprites);
  itemPool[item].SetAnimationSet(&heroAnimations);
  itemPool[item].UpdateScreenRect(0, 0);
  runState.score = 0;
  SwimFrame();
  EXPECT_EQ(itemPool[item].active, 0);
  EXPECT_EQ(runState.score, 100);
}

TEST_F(FreeMoveTest, AHurtPlayerDriftsAwayFromTheHitAndUnderwaterABarrierPushesLeft) {
  struct Case {
    const char* name;
    bool overhead;
    int32_t side;
    int32_t terrain;
    int32_t velX;
  };
  // hitSide 0 sends the hero right (+1) and hitSide 1 left (-1); underwater, terrain 12 pushes
  // left whatever the side, while overhead it keeps the side's +1.
  const Case cases[] = {
      {"underwater, hit from the left", false, 0, 0, 1},
      {"underwater, hit from the right", false, 1, 0, -1},
      {"underwater, against a barrier", false, 0, 12, -1},
      {"overhead, against a barrier keeps the side", true, 0, 12, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceHero(kStartX, kStartY);
    if (c.overhead) {
      Overhead();
    } else {
      Underwater();
    }
    hitSide = c.side;
    Hero().terrain = c.terrain;
    Hero().state = kStateKnockBack;
    if (c.overhead) {
      PlayerControlOverhead();
    } else {
      PlayerControlUnderwater();
    }
    EXPECT_EQ(Hero().animation, PlayerKnockBack);
    EXPECT_EQ(Hero().airborne, 0);
    EXPECT_EQ(Hero().velX, c.velX);
    // Underwater() and Overhead() each set only their own flag, so both are cleared before the
    // next case.
    underwaterRound = overheadRound = 0;
  }
}

TEST_F(FreeMoveTest, MomentumDecaysOneStepEvery11Calls) {
  GameObject& p = Hero();
  p.driftX = 2;
  p.driftXCount = 0;
  // Ten calls only count; the 11th lowers driftX by one and restarts the count.
  for (int i = 0; i < 10; ++i) DecayMomentumX();
  EXPECT_EQ(p.driftX, 2);
  DecayMomentumX();
  EXPECT_EQ(p.driftX, 1);
  for (int i = 0; i < 30; ++i) DecayMomentumX();
  EXPECT_EQ(p.driftX, 0);
  // The count stays at 0 once driftX is 0; if it kept cycling, 41 calls in all would leave it at
  // 41 mod 11 = 8.
  EXPECT_EQ(p.driftXCount, 0);
}

TEST_F(FreeMoveTest, SlopeStepsOfTheFreeMovingLayouts) {
  struct Case {
    int32_t type;
    int32_t dx;
    int32_t clamped;
    int32_t positive;
  };
  // Each row is slope type and step dx, then the expected clamped and positive results; for
  // example type 10 with dx 4 gives -2 and 2, type 4 with dx -4 gives 4 and -4, and type 0 gives 0
  // from both.
  const Case cases[] = {
      {2, 4, 4, 4},   {2, -4, 0, 0},  {4, -4, 4, -4}, {4, 4, 0, 0},   {6, 4, 2, 2},
      {8, -4, 0, 0},  {10, 4, -2, 2}, {12, 4, -2, 2}, {12, -4, 0, 0}, {0, 4, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " dx " << c.dx);
    EXPECT_EQ(SlopeDeltaYClamped(c.dx, c.type), c.clamped);
    EXPECT_EQ(SlopeDeltaYPositive(c.dx, c.type), c.positive);
  }
}

TEST_F(FreeMoveTest, SlopeSnapsLiftTheFeetButNeverPullThemDown) {
  // Cell (12, 9) with a full slope falling to the right: at x 400 (16 px into
  // the cell) the surface is 9 * 32 + 16 - 1 = 303.
  Hero().x = 400;
  Hero().y = 310;
  // Feet at 310 are under the surface at 303 and are lifted to it.
  SnapToSlopeFloor(0, 12, 9, 2);
  EXPECT_EQ(Hero().y, 303);
  Hero().y = 295;
  // Feet at 295 are already above the surface and stay there.
  SnapToSlopeFloor(0, 12, 9, 2);
  EXPECT_EQ(Hero().y, 295);
  // Type 0 also leaves them at 295.
  SnapToSlopeFloor(0, 12, 9, 0);
  EXPECT_EQ(Hero().y, 295);
  // The head (x - 10, y - 39) under the same slope: the surface at x 390 is
  // 9 * 32 + 6 + 1 = 295; a head above it is pushed down to it.
  Hero().y = 300;
  SnapToSlopeWithOffset(0, 12, 9, 10, 39, 2);
  // The head at 300 - 39 = 261 lies above 295, so y becomes 295 + 39 = 334.
  EXPECT_EQ(Hero().y, 295 + 39);
  Hero().y = 340;
  SnapToSlopeWithOffset(0, 12, 9, 10, 39, 2);
  // The head at 340 - 39 = 301 is already below the surface and stays.
  EXPECT_EQ(Hero().y, 340);
}

}  // namespace
}  // namespace player_test
