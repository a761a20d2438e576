// The lane boss in a three-lane round: its throwing patterns, the item it
// drops at 15 seconds and its exit when the time is over.
#include <gtest/gtest.h>

#include "boss_fixture.h"
#include "round/frame_dispatch.h"

namespace {

using boss_test::BossTest;

// Every test starts a three-lane round with the boss at (500, 300) facing right, and the player at
// (100, 400).
class LaneBossTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    PlacePlayer(100, 400);
    laneRound = 1;
    boss_ = AddBoss(1, 500, 300, 0);
  }

  int boss_ = 1;
};

// laneRound decides what InstallObjectHandlers puts in slot 1. Slot 8 keeps its own boss handler
// either way.
TEST_F(LaneBossTest, ThreeLaneRoundsRunTheLaneBossForKindOne) {
  InstallObjectHandlers();
  EXPECT_EQ(ObjectHandlerTable[1], &UpdateLaneBoss);
  laneRound = 0;
  InstallObjectHandlers();
  EXPECT_EQ(ObjectHandlerTable[1], &UpdateBoss1);
  EXPECT_EQ(ObjectHandlerTable[8], &UpdateBoss8);
}

// Throws come on call 51 and every 60 calls after it, five per set. A longer pause follows the
// set: 291 to 380 is 89 calls. A throw is spotted by a change in the shot count, and the newest
// shot is taken from the last filled slot.
TEST_F(LaneBossTest, AStepThrowsAtFrameFiftyAndASetOfFiveIsFollowedByAPause) {
  std::vector<int> throwFrames;
  std::vector<int> kinds;
  std::vector<int> lanes;
  for (int frame = 1; frame <= 400; ++frame) {
    const int before = ActiveShots();
    BossFrame(true);
    if (ActiveShots() != before) {
      throwFrames.push_back(frame);
      const GameObject& shot = projectilePool[ActiveShots() - 1];
      kinds.push_back(shot.kind);
      lanes.push_back(shot.layer);
    }
  }
  EXPECT_EQ(throwFrames, (std::vector<int>{51, 111, 171, 231, 291, 380}));
  EXPECT_EQ(kinds, (std::vector<int>{10, 11, 13, 12, 10, 11}));
  EXPECT_EQ(lanes, (std::vector<int>{1, 2, 3, 2, 3, 2}));
  EXPECT_EQ(E(boss_).weaponLevel, 1);
  EXPECT_EQ(E(boss_).animation, 0);
  EXPECT_EQ(E(boss_).mirror, 1);
}

// The call that finds the counter at 50 both throws and starts the shift. The shot starts from the
// old position, 500 + 4 - 80 = 424 and 300 - 8 - 10 = 282. Lanes are 80 px apart in y (300, 220,
// 140), and x stays 540 once shifted.
TEST_F(LaneBossTest, TheBossShiftsOneLaneAfterEachThrow) {
  BossFrames(50, true);
  EXPECT_EQ(E(boss_).x, 500);
  EXPECT_EQ(E(boss_).y, 300);
  BossFrame(true);  // counter 50: the move and the throw
  const GameObject& shot = projectilePool[0];
  EXPECT_EQ(shot.x, 500 + 4 - 80);
  EXPECT_EQ(shot.y, 300 - 8 - 10);
  EXPECT_EQ(shot.targetX, 0);
  EXPECT_EQ(shot.itemType, 1);
  BossFrames(9, true);
  EXPECT_EQ(E(boss_).x, 540);
  EXPECT_EQ(E(boss_).y, 220);
  BossFrames(60, true);  // step 1 of set 0 goes up again
  EXPECT_EQ(E(boss_).y, 140);
  BossFrames(60, true);  // step 2 goes down
  EXPECT_EQ(E(boss_).y, 220);
  EXPECT_EQ(E(boss_).x, 540);
}

// With the player in lane 2, the shots into lanes 2 and 3 get effectParam 1 and the shot into lane
// 1 keeps 0.
TEST_F(LaneBossTest, AShotIntoALaneBelowThePlayersIsDrawnBehindIt) {
  playerLane = 2;
  // Set 0 throws into lanes 1, 2, 3.
  BossFrames(51 + 60 + 60, true);
  ASSERT_EQ(ActiveShots(), 3);
  EXPECT_EQ(projectilePool[0].layer, 1);
  EXPECT_EQ(projectilePool[0].effectParam, 0);
  EXPECT_EQ(projectilePool[1].layer, 2);
  EXPECT_EQ(projectilePool[1].effectParam, 1);
  EXPECT_EQ(projectilePool[2].layer, 3);
  EXPECT_EQ(projectilePool[2].effectParam, 1);
}

// One scrolling item falls at the boss's x and y 200 when timeLeft reaches 15. Passing 16 does not
// rearm the drop, and only a frame at 20 does.
TEST_F(LaneBossTest, OneItemFallsAtFifteenSecondsAndTheFlagRearmsOnlyAtTwenty) {
  timeLeft = 15;
  BossFrames(5, true);
  ASSERT_EQ(ActiveCount(itemPool, kItemPoolSize), 1);
  EXPECT_EQ(itemPool[0].kind, kItemScrolling);
  EXPECT_EQ(itemPool[0].x, E(boss_).x);
  EXPECT_EQ(itemPool[0].y, 200);
  // A later round that starts below 20 seconds drops nothing.
  itemPool[0].active = 0;
  timeLeft = 16;
  BossFrame(true);
  timeLeft = 15;
  BossFrames(3, true);
  EXPECT_EQ(ActiveCount(itemPool, kItemPoolSize), 0);
  timeLeft = 20;
  BossFrame(true);
  timeLeft = 15;
  BossFrame(true);
  EXPECT_EQ(ActiveCount(itemPool, kItemPoolSize), 1);
}

// Time over sends it off at 8 px per frame, 240 px in 30 calls, and no throw comes even past call
// 51.
TEST_F(LaneBossTest, WhenTheTimeIsOverItRunsOffAndThrowsNothing) {
  BossFrames(40, true);
  timeLeft = 0;
  const int32_t x = E(boss_).x;
  BossFrames(30, true);
  EXPECT_EQ(E(boss_).x, x + 240);
  EXPECT_EQ(ActiveShots(), 0);
}

// Player animation 26 restarts the step counter. It reads 1 after that same call. The counter
// still runs while playing is 0.
TEST_F(LaneBossTest, ThePlayersDeathRestartsTheStep) {
  BossFrames(45, true);
  EXPECT_EQ(laneBossScript.frameCounter, 45);
  Player().SetAnimationKeepFrame(26);
  BossFrame(true);
  EXPECT_EQ(laneBossScript.frameCounter, 1);
  // It runs while the item menu pauses play.
  Player().SetAnimationKeepFrame(0);
  playing = 0;
  BossFrames(10, true);
  EXPECT_EQ(laneBossScript.frameCounter, 11);
}

}  // namespace
