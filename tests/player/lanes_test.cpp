// Three-lane rounds: lane changes, the jump that lands where it took off,
// the half-view limit, hits turned into knock-backs, the run-off once the
// time is up, death, pick-ups, and the lane test of hostile rectangles.
#include "player/lanes.h"

#include "player_fixture.h"
#include "round/collision.h"
#include "round/effects.h"
#include "round/frame_dispatch.h"
#include "round/items.h"

namespace player_test {
namespace {

// The x the fixture places the hero at; lane-change and pick-up cases measure positions from it.
constexpr int32_t kStartX = 100;

class LaneTest : public PlayerTest {
 protected:
  // A lane round with timeLeft 60, no lane change running and both latches clear; playerLane
  // starts at 1 although the hero stands on the middle lane, and a frame sets it to 2, as the
  // hostile-rectangle test shows.
  void SetUp() override {
    PlayerTest::SetUp();
    for (int action = ActionUp; action <= ActionJump; ++action) Hold(action, false);
    laneRound = 1;
    timeLeft = 60;
    roundCleared = 0;
    playerLane = 1;
    laneChangeFrames = 0;
    laneUpLatched = laneDownLatched = 0;
    jumpStartY = 0;
    hurtTime = 0;
    // An empty grid: lanes have no tile logic.
    LoadStageMap(Grid{});
    PlaceHero(kStartX, kLaneMiddleY);
  }

  // One lane frame is PlayerControlLane followed by UpdatePlayerLane(0), with drawListCount set to
  // -1 before each.
  static void LaneFrame() {
    drawListCount = -1;
    PlayerControlLane();
    UpdatePlayerLane(0);
  }
  static void LaneFrames(int n) {
    for (int i = 0; i < n; ++i) LaneFrame();
  }
};

// A one-frame tap is enough: the counter reads 1 after the press frame and 10 after nine more, by
// which time the hero is at the new lane's y and has slid 40 px (right going up, left going down);
// the 11th frame rests it at 0, and lanes number 1 at the bottom to 3 at the top.
TEST_F(LaneTest, ATapOfUpOrDownMovesOneLaneInTenStepsAndTheCounterRestsOnThe11thFrame) {
  struct Case {
    const char* name;
    int action;
    int32_t y;
    int32_t lane;
    int32_t dx;
  };
  const Case cases[] = {
      {"up", ActionUp, kLaneTopY, 3, 40},
      {"down", ActionDown, kLaneBottomY, 1, -40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceHero(kStartX, kLaneMiddleY);
    Hold(c.action, true);
    LaneFrame();
    Hold(c.action, false);
    EXPECT_EQ(laneChangeFrames, 1);
    LaneFrames(9);
    EXPECT_EQ(Hero().y, c.y);
    EXPECT_EQ(Hero().x, kStartX + c.dx);
    EXPECT_EQ(laneChangeFrames, 10);
    LaneFrame();
    EXPECT_EQ(laneChangeFrames, 0);
    LaneFrame();
    EXPECT_EQ(playerLane, c.lane);
    EXPECT_EQ(Hero().y, c.y);
  }
}

// Up on the top lane runs the counter without moving the hero, and Jump held from frame 2 stays
// grounded through frame 11, lifting off on frame 12.
TEST_F(LaneTest, UpOnTheTopLaneMovesNothingButBlocksTheJumpFor11Frames) {
  PlaceHero(kStartX, kLaneTopY);
  Hold(ActionUp, true);
  LaneFrame();
  Hold(ActionUp, false);
  Hold(ActionJump, true);
  for (int i = 2; i <= 11; ++i) {
    LaneFrame();
    EXPECT_EQ(Hero().airborne, 0) << "frame " << i;
  }
  EXPECT_EQ(Hero().y, kLaneTopY);
  EXPECT_EQ(Hero().x, kStartX);
  LaneFrame();
  EXPECT_EQ(Hero().airborne, 1);
}

// A jump from the middle lane lasts 45 frames counting take-off, passes through the fall animation
// and lands exactly on kLaneMiddleY with jumpStartY cleared; Down held in the air starts no lane
// change until the landing.
TEST_F(LaneTest, AJumpLandsOnItsTakeOffHeight45FramesLaterAndNoLaneChangeStartsInTheAir) {
  Hold(ActionJump, true);
  LaneFrame();
  Hold(ActionJump, false);
  ASSERT_EQ(Hero().airborne, 1);
  EXPECT_EQ(Hero().animation, PlayerJump);
  Hold(ActionDown, true);
  int frames = 1;
  bool fell = false;
  while (Hero().airborne != 0 && frames < 100) {
    LaneFrame();
    ++frames;
    fell = fell || Hero().animation == PlayerFall;
    EXPECT_EQ(laneChangeFrames, 0);
  }
  EXPECT_EQ(frames, 45);
  EXPECT_TRUE(fell);
  EXPECT_EQ(Hero().y, kLaneMiddleY);
  EXPECT_EQ(jumpStartY, 0);
  // Back on the ground Down starts the change.
  LaneFrame();
  EXPECT_EQ(laneChangeFrames, 1);
}

// x is clamped to 0..320: three frames of Right from 316 stop at 320, three of Left from 2 stop at
// 0.
TEST_F(LaneTest, ThePlayerStaysInTheLeftHalfOfTheView) {
  PlaceHero(316, kLaneMiddleY);
  Hold(ActionRight, true);
  LaneFrames(3);
  EXPECT_EQ(Hero().x, 320);
  Hold(ActionRight, false);
  PlaceHero(2, kLaneMiddleY);
  Hold(ActionLeft, true);
  LaneFrames(3);
  EXPECT_EQ(Hero().x, 0);
}

// A hurt state becomes a knock-back with state back to normal and invulnerability stamped at the
// current clock; it lasts exactly 3000 ms, still on at 2999 and off, with hurtTime cleared, at
// 3000.
TEST_F(LaneTest, AnyHitBecomesAKnockBackWithThreeSecondsOfInvulnerability) {
  Hero().state = kStateHurt;
  LaneFrame();
  EXPECT_EQ(Hero().animation, PlayerKnockBack);
  EXPECT_EQ(Hero().state, kStateNormal);
  EXPECT_EQ(Hero().invulnerable, 1);
  EXPECT_EQ(hurtTime, Clock());
  // The knock-back ends in the run.
  LaneFrames(20);
  EXPECT_EQ(Hero().animation, PlayerWalk);
  Advance(2999);
  LaneFrame();
  EXPECT_EQ(Hero().invulnerable, 1);
  Advance(1);
  LaneFrame();
  EXPECT_EQ(Hero().invulnerable, 0);
  EXPECT_EQ(hurtTime, 0u);
}

// With timeLeft 0 the player runs right on its own from x 320, past the half-view limit, until its
// rectangle's left edge reaches 639 and roundCleared is set; the 200-frame cap only stops a hang.
TEST_F(LaneTest, WhenTheTimeIsUpThePlayerRunsOffAndTheRoundIsWon) {
  PlaceHero(320, kLaneMiddleY);
  timeLeft = 0;
  int frames = 0;
  while (roundCleared == 0 && frames < 200) {
    LaneFrame();
    ++frames;
  }
  EXPECT_EQ(roundCleared, 1);
  EXPECT_GE(Hero().rect.left, 639);
  EXPECT_GT(Hero().x, 320);
}

// At hp 0 the death animation plays while the hero drifts left from x 4 to below 0, and playerDead
// is set when that animation ends.
TEST_F(LaneTest, ADeadPlayerDriftsLeftPastTheEdgeUntilItsAnimationEndsTheRound) {
  PlaceHero(4, kLaneMiddleY);
  Hero().hp = 0;
  playerDead = 0;
  int frames = 0;
  while (playerDead == 0 && frames < 100) {
    LaneFrame();
    ++frames;
  }
  EXPECT_EQ(playerDead, 1);
  EXPECT_EQ(Hero().animation, PlayerDeath);
  EXPECT_LT(Hero().x, 0);
}

// A type-6 item placed on the hero is picked up in one frame, deactivated, and raises coins from 3
// to 4.
TEST_F(LaneTest, TouchingAnItemPicksItUp) {
  const int item = SpawnItem(kItemScrolling, kStartX, kLaneMiddleY, 6, 0);
  ASSERT_GE(item, 0);
  itemPool[item].UpdateScreenRect(0, 0);
  // A picture under the player: the item's hit box is its frame's mask.
  itemPool[item].SetSpriteSet(&heroSprites);
  itemPool[item].SetAnimationSet(&heroAnimations);
  itemPool[item].UpdateScreenRect(0, 0);
  runState.coins = 3;
  LaneFrame();
  EXPECT_EQ(itemPool[item].active, 0);
  EXPECT_EQ(runState.coins, 4);
}

// For each slot 0..2 with one stock, PlayerControlStep drives menu and play: only slot 2 is used
// in a lane round, spending the stock and starting special attack B on the next step; slots 0 and
// 1 stay unspent with control on, and Cancel returns to play. Either way no request is left.
TEST_F(LaneTest, AnItemChosenInTheMenuIsUsedOrNotSpentAndControlComesBack) {
  playerControlHook = PlayerControlLane;
  for (int slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(slot);
    for (int s = 0; s < 4; ++s) runState.itemStock[s] = 0;
    runState.itemStock[slot] = 1;
    runState.itemTotal = 1;
    controlEnabled = 1;
    itemUseRequested = 0;
    specialAttackB = 0;
    playing = 1;
    // The item key opens the menu; Right moves to the slot; Confirm: each a
    // press on a frame of its own.
    actionPressed[ActionItem] = 1;
    PlayerControlStep();
    ASSERT_EQ(playing, 0);
    for (int i = 0; i < slot; ++i) {
      actionPressed[ActionRight] = 1;
      PlayerControlStep();
    }
    actionPressed[ActionConfirm] = 1;
    PlayerControlStep();
    if (slot == 2) {
      EXPECT_EQ(playing, 1);
      PlayerControlStep();
      UpdatePlayerLane(0);
      EXPECT_EQ(specialAttackB, 1) << "the cut-scene starts; its end gives control back";
      EXPECT_EQ(runState.itemStock[slot], 0);
    } else {
      EXPECT_EQ(runState.itemStock[slot], 1) << "not spent";
      EXPECT_EQ(controlEnabled, 1);
      actionPressed[ActionCancel] = 1;
      PlayerControlStep();
      EXPECT_EQ(playing, 1);
      LaneFrame();
      EXPECT_EQ(specialAttackB, 0);
    }
    EXPECT_EQ(itemUseRequested, 0) << "no request is left waiting";
  }
}

// A hit needs the same lane and a rectangle corner inside the player's box, edges included: a
// corner at (90, 361) counts, a rectangle from x 110 misses, and one enclosing the player misses
// although it overlaps.
TEST_F(LaneTest, HostileRectanglesHitOnlyOnThePlayersLane) {
  // The player at (100, 400) covers x 90..109, y 361..400 on screen.
  LaneFrame();
  ASSERT_EQ(playerLane, 2);
  struct Case {
    const char* name;
    plat::Rect r;
    int32_t lane;
    int hit;
  };
  const Case cases[] = {
      {"overlapping, same lane", {100, 380, 130, 390}, 2, 1},
      {"overlapping, another lane", {100, 380, 130, 390}, 1, 0},
      {"beside the player", {110, 380, 130, 390}, 2, 0},
      {"corner on the player's left and top edges", {80, 350, 90, 361}, 2, 1},
      {"the player inside, no corner in it", {50, 300, 200, 450}, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LaneRectHitsPlayer(c.r.left, c.r.top, c.r.right, c.r.bottom, c.lane), c.hit);
  }
}

}  // namespace
}  // namespace player_test
