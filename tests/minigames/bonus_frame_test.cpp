/*
 * Drives the prize screen after a bonus game one step at a time. StartBonusReward picks the prize
 * from the game kind and the result r, and the first RunBonusRewardStep sets it up. Later steps
 * count the prize into runState until subState reaches 2, and the step after that sets leaving;
 * actionMergeMode is 1 only in between. A confirm press pays whatever is left at once.
 * ReadBonusTimeLimit is checked as well: it reads seconds from the MINIGAME section of the ini
 * file and returns milliseconds, 30000 when absent and clamped to 1..999 seconds.
 */
#include "minigames/bonus_frame.h"

#include "bonus_fixture.h"
#include "input/game_actions.h"
#include "platform/audio.h"
#include "platform/clock.h"

namespace bonus_test {
namespace {

class BonusRewardTest : public BonusTest {
 protected:
  // Runs reward steps until the prize is paid (sub-state 2) or the game
  // would leave; returns the steps taken.
  int RunUntilPaid(BonusReward& reward, int limit = 5000) {
    // Each step mixes 20 ms of audio so prize sounds can finish; the loop also stops once leaving
    // is set or limit steps have run, so a prize that never pays cannot hang the test.
    int steps = 0;
    while (reward.subState != 2 && reward.leaving == 0 && steps < limit) {
      RunBonusRewardStep(reward);
      plat::headless::MixAudioMs(20);
      ++steps;
    }
    return steps;
  }
  // Sets the flag directly; the next RunBonusRewardStep sees it.
  static void PressConfirm() { actionPressed[ActionConfirm] = 1; }
};

TEST_F(BonusRewardTest, TheScorePrizeCountsUpByTheGamesStep) {
  // r 3, or r 4 on the slot machine, is a 5000-point prize; spot the difference adds 125 per step
  // and pays in 40 steps, while the other two add 5 per step and take 1000.
  const struct {
    BonusGameKind game;
    int32_t r;
    int steps;
  } cases[] = {{BonusGameKind::SpotDifference, 3, 40},
               {BonusGameKind::SameImage, 3, 1000},
               {BonusGameKind::SlotMachine, 4, 1000}};
  for (const auto& c : cases) {
    runState.score = 100;
    BonusReward reward;
    StartBonusReward(reward, c.game, c.r);
    EXPECT_EQ(reward.shown, c.r);
    RunBonusRewardStep(reward);  // set-up
    EXPECT_EQ(reward.amountShown, 5000);
    EXPECT_EQ(actionMergeMode, 1u);
    EXPECT_EQ(RunUntilPaid(reward), c.steps);
    EXPECT_EQ(runState.score, 5100);
    RunBonusRewardStep(reward);
    EXPECT_EQ(reward.leaving, 1);
    EXPECT_EQ(actionMergeMode, 0u);
  }
}

TEST_F(BonusRewardTest, ConfirmFinishesTheScoreCountAtOnce) {
  runState.score = 700;
  BonusReward reward;
  StartBonusReward(reward, BonusGameKind::SameImage, 3);
  // One set-up step and ten counting steps of 5 points each move 700 to 750.
  for (int i = 0; i < 11; ++i) RunBonusRewardStep(reward);
  EXPECT_EQ(runState.score, 750);
  PressConfirm();
  RunBonusRewardStep(reward);
  EXPECT_EQ(runState.score, 5700);
  EXPECT_EQ(reward.subState, 2);
}

TEST_F(BonusRewardTest, GemsPastAHundredCoinsGiveALifeOrPointsAtFiveLives) {
  for (const int32_t lives : {3, 5}) {
    runState.lives = lives;
    runState.coins = 80;
    runState.score = 0;
    lifeGained = 0;
    BonusReward reward;
    // r 2 is 50 coins paid one per step; 80 + 50 = 130 passes a hundred once, which takes a
    // hundred coins off and gives a life, or gives 5000 points when lives are already 5.
    StartBonusReward(reward, BonusGameKind::SpotDifference, 2);
    RunBonusRewardStep(reward);
    EXPECT_EQ(reward.amountShown, 50);
    EXPECT_EQ(RunUntilPaid(reward), 50);
    EXPECT_EQ(runState.coins, 30);
    EXPECT_EQ(runState.lives, lives == 5 ? 5 : 4);
    EXPECT_EQ(runState.score, lives == 5 ? 5000 : 0);
    EXPECT_EQ(lifeGained, lives == 5 ? 0 : 1);
  }
}

TEST_F(BonusRewardTest, ConfirmDuringGemsPaysOnlyTheRest) {
  runState.coins = 80;
  runState.lives = 2;
  BonusReward reward;
  StartBonusReward(reward, BonusGameKind::SlotMachine, 1);
  // The set-up step comes first; the loop after it adds one coin per step.
  RunBonusRewardStep(reward);
  for (int i = 0; i < 25; ++i) RunBonusRewardStep(reward);  // 105 -> 5 and a life
  EXPECT_EQ(runState.coins, 5);
  EXPECT_EQ(runState.lives, 3);
  PressConfirm();
  RunBonusRewardStep(reward);
  // 80 + 50 = 130: one life and 30 coins, the hundred counted once.
  EXPECT_EQ(runState.coins, 30);
  EXPECT_EQ(runState.lives, 3);
  EXPECT_EQ(reward.subState, 2);
}

TEST_F(BonusRewardTest, ALifePrizeAtFiveLivesPaysPointsAndKeepsTheLifeShown) {
  runState.lives = 5;
  runState.score = 10;
  BonusReward reward;
  // r 0 is a life; with five lives already it turns into the 5000-point prize, yet shown and the
  // sprite stay those of the life.
  StartBonusReward(reward, BonusGameKind::SpotDifference, 0);
  RunBonusRewardStep(reward);
  EXPECT_EQ(reward.shown, 0);
  EXPECT_EQ(reward.hasSprite, 1);
  EXPECT_EQ(RunUntilPaid(reward), 41);  // the switch, then 40 steps of 125
  EXPECT_EQ(runState.score, 5010);
  EXPECT_EQ(runState.lives, 5);
  EXPECT_EQ(reward.amountShown, 1);
  EXPECT_EQ(reward.shown, 0);
}

TEST_F(BonusRewardTest, ALifePrizeWaitsForItsSoundAndTheStatusBar) {
  runState.lives = 2;
  lifeGained = 0;
  BonusReward reward;
  StartBonusReward(reward, BonusGameKind::SlotMachine, 0);
  // The life is granted at set-up and lifeGained raised, before any counting.
  RunBonusRewardStep(reward);
  EXPECT_EQ(runState.lives, 3);
  EXPECT_EQ(lifeGained, 1);
  RunUntilPaid(reward);
  EXPECT_EQ(reward.subState, 2);
  for (int i = 0; i < 5; ++i) RunBonusRewardStep(reward);
  EXPECT_EQ(reward.leaving, 0);  // the status bar still shows the life
  // Only once lifeGained is back to 0 does the next step set leaving.
  lifeGained = 0;
  RunBonusRewardStep(reward);
  EXPECT_EQ(reward.leaving, 1);
}

TEST_F(BonusRewardTest, ItemPrizesRaiseTheirStockUpToNine) {
  const struct {
    BonusGameKind game;
    int32_t r;
    int slot;
  } cases[] = {{BonusGameKind::SameImage, 1, 2}, {BonusGameKind::SlotMachine, 2, 2}, {BonusGameKind::SlotMachine, 3, 1}};
  for (const auto& c : cases) {
    // A stock of 4 rises to 5 and a stock of 9 stays at 9; the prize is given within two steps,
    // after which the screen is already leaving.
    for (const int32_t before : {4, 9}) {
      runState.itemStock[c.slot] = before;
      runState.itemTotal = before;
      BonusReward reward;
      StartBonusReward(reward, c.game, c.r);
      RunBonusRewardStep(reward);
      RunBonusRewardStep(reward);
      EXPECT_EQ(reward.leaving, 1);
      EXPECT_EQ(runState.itemStock[c.slot], before == 9 ? 9 : 5);
      EXPECT_EQ(runState.itemTotal, before == 9 ? 9 : 5);
    }
  }
}

TEST_F(BonusRewardTest, NoPrizeLeavesAfterTwoSecondsOrOnConfirm) {
  // r 4 has no prize: the first step sets leaving, and ended follows after more than 2000 ms, or
  // within 10 ms when confirm is pressed.
  for (const bool confirm : {false, true}) {
    BonusReward reward;
    StartBonusReward(reward, BonusGameKind::SpotDifference, 4);
    EXPECT_EQ(reward.shown, -1);
    RunBonusRewardStep(reward);
    EXPECT_EQ(reward.leaving, 1);
    const uint32_t left = plat::NowMs();
    if (confirm) PressConfirm();
    while (reward.ended == 0) RunBonusRewardStep(reward);
    if (confirm) {
      EXPECT_LT(plat::NowMs() - left, 10u);
    } else {
      EXPECT_GT(plat::NowMs() - left, 2000u);
    }
  }
  BonusReward slot;
  // A negative r on the slot machine also shows nothing.
  StartBonusReward(slot, BonusGameKind::SlotMachine, -1);
  EXPECT_EQ(slot.shown, -1);
}

class BonusTimeLimitTest : public BonusTest {
 protected:
  int Ditime() const override { return 45; }
  // Returning -1 leaves sitime out of the written ini file, so its limit falls back to the
  // default.
  int Sitime() const override { return -1; }
};

TEST_F(BonusTimeLimitTest, TheLimitComesFromTheMinigameSectionOrIsThirtySeconds) {
  EXPECT_EQ(ReadBonusTimeLimit("ditime"), 45000);
  EXPECT_EQ(ReadBonusTimeLimit("sitime"), 30000);
  // With no ini file at all, the default of 30 seconds is returned.
  ASSERT_TRUE(plat::RemoveFile("Data/Ini/Pelumia.ini"));
  EXPECT_EQ(ReadBonusTimeLimit("ditime"), 30000);
}

TEST_F(BonusTimeLimitTest, ALimitOutsideOneTo999SecondsIsClamped) {
  const struct {
    int seconds;
    int32_t ms;
  } cases[] = {{0, 1000}, {-5, 1000}, {1, 1000}, {999, 999000}, {1000, 999000}, {2147483, 999000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    IniWriter ini;
    ini.Section("MINIGAME");
    ini.Int("ditime", c.seconds);
    // Each case rewrites the file with only a MINIGAME section, replacing the version the tree
    // wrote.
    ASSERT_TRUE(ini.SaveToFile("Data//Ini//Pelumia.ini"));
    EXPECT_EQ(ReadBonusTimeLimit("ditime"), c.ms);
  }
}

}  // namespace
}  // namespace bonus_test
