/*
 * Checks the three reset levels of the game's global state: a death restart (RestartAfterDeath), a
 * round start (ResetRoundState) and a new run (ResetRunState), with the program start
 * (ResetProgramState) checked last. Tables of Field entries point straight at the globals and at
 * single members of boss scripts and pools, each with its expected reset value. A test writes
 * kDirty through every pointer, calls one reset, then expects each value at its reset value or,
 * where that level must keep it, still at kDirty. LifeFields must reset at every level and
 * RoundOnlyFields only from a round start up, while the run state record is checked field by field
 * by index.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "enemies/bombers.h"
#include "enemies/boss_frame.h"
#include "enemies/bosses_1_4.h"
#include "enemies/bosses_5_8.h"
#include "enemies/brawlers.h"
#include "enemies/lane_boss.h"
#include "player/lanes.h"
#include "player/player_attacks.h"
#include "player/player_control.h"
#include "player/player_physics.h"
#include "player/player_water.h"
#include "player/walk_in.h"
#include "round/ambient.h"
#include "round/combat.h"
#include "round/effects.h"
#include "round/map_effects.h"
#include "round/pools.h"
#include "round/projectiles.h"
#include "round/round_loop.h"
#include "round/round_state.h"
#include "round/run_state.h"
#include "round/status_bar.h"

namespace {

// A value of a scope, the value a test dirties it with and the value its
// reset leaves.
struct Field {
  const char* name;
  // Points at the live global or member itself, so writing through it changes the very state the
  // reset functions work on.
  int32_t* value;
  // Expected value after the reset; kDirty never equals any of these, so a value a reset skipped
  // still reads 77 and fails.
  int32_t reset;
};

// A time stamp of a life; every one must read 0 after a death restart or a round start.
struct TimeField {
  const char* name;
  uint32_t* value;
};

// Values a death restart must set back: plain globals plus chosen members of the boss scripts, one
// tracker of boss 7 and lamp slot 3.
std::vector<Field> LifeFields() {
  return {
      {"playerHidden", &playerHidden, 0},
      {"frozen", &frozen, 0},
      {"powerUpTime", &powerUpTime, 0},
      {"hurtFrames", &hurtFrames, 0},
      {"flightFrames", &flightFrames, 0},
      {"dropRequested", &dropRequested, 0},
      {"dropRow", &dropRow, 0},
      {"idleCounter", &idleCounter, 1},
      {"idleVariantA", &idleVariantA, 0},
      {"idleVariantB", &idleVariantB, 0},
      {"lastDirAction", &lastDirAction, 0},
      {"lastVertAction", &lastVertAction, 0},
      {"carryReady", &carryReady, 0},
      {"carriedIndex", &carriedIndex, 0},
      {"throwFacing", &throwFacing, 1},
      {"hitSide", &hitSide, 1},
      {"standOnIndex", &standOnIndex, 0},
      {"buoyancyCounter", &buoyancyCounter, 0},
      {"doubleTap", &doubleTap, 0},
      {"chargeReady", &chargeReady, 0},
      {"shotAlternate", &shotAlternate, 1},
      {"playerLane", &playerLane, 1},
      {"laneChangeFrames", &laneChangeFrames, 0},
      {"laneUpLatched", &laneUpLatched, 0},
      {"laneDownLatched", &laneDownLatched, 0},
      {"jumpStartY", &jumpStartY, 0},
      {"controlEnabled", &controlEnabled, 1},
      {"itemUseRequested", &itemUseRequested, 0},
      {"actionLock", &actionLock, 0},
      {"shieldEffect", &shieldEffect, -1},
      {"paperTriggerEffect", &paperTriggerEffect, -1},
      {"beamHitDone", &beamHitDone, 0},
      {"grabShakeCount", &grabShakeCount, 0},
      {"grabLastFacing", &grabLastFacing, 0},
      {"bossAttackLock", &bossAttackLock, 0},
      {"boss1VolleyCount", &boss1VolleyCount, 0},
      {"boss1PassCount", &boss1PassCount, 0},
      {"volleyRepeat", &volleyRepeat, 0},
      {"boss2 attackToggle", &boss2Script.attackToggle, 0},
      {"boss3 descending", &boss3Script.descending, 1},
      {"boss3 attackToggle", &boss3Script.attackToggle, 1},
      {"boss3 shotToggle", &boss3Script.shotToggle, 0},
      {"boss4 phase", &boss4Script.phase, 0},
      {"boss4 rainCount", &boss4Script.rainCount, 0},
      {"boss4 rainFrames", &boss4Script.rainFrames, 0},
      {"boss5 shooting", &boss5Script.shooting, 0},
      {"boss5 pattern", &boss5Script.pattern, 0},
      {"boss6 armed", &boss6Script.armed, 1},
      {"boss6 attackToggle", &boss6Script.attackToggle, 0},
      {"boss7 tracked shot", &boss7Script.trackers[1].projectile, -1},
      {"boss8 fleeing", &boss8Script.fleeing, 0},
      {"boss8 gone", &boss8Script.gone, 0},
      {"lane boss frameCounter", &laneBossScript.frameCounter, 0},
      {"lane boss pauseCounter", &laneBossScript.pauseCounter, 0},
      {"lane boss itemDropped", &laneBossScript.itemDropped, 0},
      {"hookReturning", &hookReturning, 0},
      {"chainLinkCount", &chainLinkCount, 0},
      {"playerDead", &playerDead, 0},
      {"frameCounter", &frameCounter, 0},
      {"timeLeft", &timeLeft, 0},
      {"lamp glow", &lampPool[3].linkedEffect, -1},
  };
}

// Dirtied with 123456 in the tests, far from the 0 every reset must leave.
std::vector<TimeField> LifeTimes() {
  return {{"powerUpStart", &powerUpStart}, {"hurtTime", &hurtTime},   {"idleTime", &idleTime},
          {"throwTime", &throwTime},       {"pitHangTime", &pitHangTime}};
}

// What a round keeps through a death and loses at its end.
std::vector<Field> RoundOnlyFields() {
  return {
      {"roundEnding", &roundEnding, 0},
      {"bossBeaten", &bossBeaten, 0},
      {"bossFellTime", &bossFellTime, 0},
      {"bossIndex", &bossIndex, 0},
      {"bossHp", &bossHp, 0},
      {"liftRestoreSaved", &liftRestoreSaved, 0},
      {"liftRestoreX", &liftRestoreX, 0},
      {"liftRestoreY", &liftRestoreY, 0},
      {"hiddenCoverPair", &hiddenCoverPair, -1},
      {"turretShotFired", &turretShotFired, 0},
      {"scorePopups[4].value", &scorePopups[4].value, 0},
      {"scorePopups[4].age", &scorePopups[4].age, 0},
      {"explosionCount[2]", &explosionCount[2], 0},
      {"explosionCount[7]", &explosionCount[7], 0},
      {"noSaveRound", &noSaveRound, 0},
      {"batTurnCounter", &batTurnCounter, 0},
      {"paperTimer", &paperTimer, 0},
  };
}

// Differs from every reset value in these tables (0, 1, -1, 318, 322), so a value a reset misses
// cannot match by chance.
constexpr int32_t kDirty = 77;

class RoundStateTest : public ::testing::Test {
 protected:
  // Each test starts from the program's start state with lives at 3, so the death test can see
  // exactly one life taken, 3 to 2.
  void SetUp() override {
    ResetAllRoundPools();
    ResetProgramState();
    runState.lives = 3;
  }
  // Clears the pools again so entries dirtied here, such as the lamp slot and score popups, do not
  // carry into the next test.
  void TearDown() override { ResetAllRoundPools(); }

  // Writes kDirty through each pointer; the reset values in the table are left alone.
  static void Dirty(const std::vector<Field>& fields) {
    for (const Field& f : fields) *f.value = kDirty;
  }
};

// A death restart starts the next life from a known state and leaves what
// the round keeps through a death (the lift to put back, the boss's end).
TEST_F(RoundStateTest, ADeathRestartResetsEveryValueOfALifeAndNothingOfTheRound) {
  Dirty(LifeFields());
  Dirty(RoundOnlyFields());
  for (const TimeField& t : LifeTimes()) *t.value = 123456;
  // Life values and times must go back, round-only values must still read 77, and one life is
  // taken.
  RestartAfterDeath();
  for (const Field& f : LifeFields()) EXPECT_EQ(*f.value, f.reset) << f.name;
  for (const TimeField& t : LifeTimes()) EXPECT_EQ(*t.value, 0u) << t.name;
  for (const Field& f : RoundOnlyFields()) EXPECT_EQ(*f.value, kDirty) << f.name << " outlives a death";
  EXPECT_EQ(runState.lives, 2);
}

TEST_F(RoundStateTest, ARoundStartResetsEveryValueOfALifeAndOfTheRound) {
  Dirty(LifeFields());
  Dirty(RoundOnlyFields());
  for (const TimeField& t : LifeTimes()) *t.value = 123456;
  // These flags are checked only here: a round start must clear each of them to 0.
  for (int32_t* flag : {&roundCleared, &saveRequested, &bonusGameRequested, &specialAttackA, &specialAttackB}) {
    *flag = 1;
  }
  // A round start covers more than a death restart: every table, life and round alike, must read
  // its reset value afterwards.
  ResetRoundState();
  for (const Field& f : LifeFields()) EXPECT_EQ(*f.value, f.reset) << f.name;
  for (const TimeField& t : LifeTimes()) EXPECT_EQ(*t.value, 0u) << t.name;
  for (const Field& f : RoundOnlyFields()) EXPECT_EQ(*f.value, f.reset) << f.name;
  for (int32_t* flag : {&roundCleared, &saveRequested, &bonusGameRequested, &specialAttackA, &specialAttackB}) {
    EXPECT_EQ(*flag, 0);
  }
}

// A new game: the record starts a run again and keeps what outlives one;
// everything else of the run goes back to its start, the round's and a
// life's state with it. The program's start clears the record too.
TEST_F(RoundStateTest, ANewRunResetsTheRunAndTheProgramStartClearsTheRecordToo) {
  // Field i holds 100 + i, so the expected array can tell a kept field (still 100 + i) from one
  // set to a start value.
  for (int i = 0; i < kRunStateFieldCount; ++i) *RunStateField(runState, i) = 100 + i;
  // Run-wide values outside the run state record, with the start values both ResetRunState and
  // ResetProgramState must give them.
  std::vector<Field> run = {
      {"carriedHp", &runValues.carriedHp, 0},
      {"carriedWeaponLevel", &runValues.carriedWeaponLevel, 0},
      {"hintStock", &runValues.hintStock, 0},
      {"hintKey", &runValues.hintKey, 0},
      {"hintKeyShown", &runValues.hintKeyShown, 0},
      {"hintStockShown", &runValues.hintStockShown, 0},
      {"hintDoorKeyShown", &runValues.hintDoorKeyShown, 0},
      {"bossRun", &runValues.bossRun, 0},
      {"skipIntros", &runValues.skipIntros, 0},
      {"bossRunStage", &runValues.bossRunStage, 1},
      {"bossRunIntroStarted", &bossRunScript.introStarted, 0},
      {"bossRunIntroFrames", &bossRunScript.introFrames, 0},
      {"bossRunReturn", &bossRunScript.returnPending, 0},
      {"curtainLeft", &bossRunScript.curtainLeft, 318},
      {"curtainRight", &bossRunScript.curtainRight, 322},
      {"roundCleared", &roundCleared, 0},
  };
  Dirty(run);
  Dirty(LifeFields());
  Dirty(RoundOnlyFields());
  // lifeGained lies outside every table; it must survive ResetRunState but not ResetProgramState.
  lifeGained = 7;
  ResetRunState();
  // One value per run state field in field order; e.g. field 2 (stage) was 102 and must read 1,
  // while field 3 (roundCount) must still read 103.
  const int32_t expected[kRunStateFieldCount] = {
      100,  // stageCount kept
      101,  // maxStage kept
      1,    // stage
      103,  // roundCount kept
      104,  // maxRound kept
      1,    // round
      106,  // reservedA untouched
      3,    // lives
      300,  // maxHp
      109,  // roundEndHp kept
      110,  // killBonus kept
      0,    // stageClearValue
      0, 0, 0, 0, 0, 0,  // score, coins, keys, door keys
      0, 0, 0, 0,        // stocks
      122,               // reservedB untouched
      0,                 // itemTotal
  };
  for (int i = 0; i < kRunStateFieldCount; ++i) EXPECT_EQ(*RunStateField(runState, i), expected[i]) << "field " << i;
  for (const Field& f : run) EXPECT_EQ(*f.value, f.reset) << f.name;
  for (const Field& f : LifeFields()) EXPECT_EQ(*f.value, f.reset) << f.name;
  for (const Field& f : RoundOnlyFields()) EXPECT_EQ(*f.value, f.reset) << f.name;
  EXPECT_EQ(lifeGained, 7) << "the status bar's last change of lives outlives a run";

  // Marked again before the program start, so its reset is checked from the same state rather than
  // from what ResetRunState left.
  for (int i = 0; i < kRunStateFieldCount; ++i) *RunStateField(runState, i) = 100 + i;
  Dirty(run);
  debugMode = 1;
  // The program start zeroes every run state field, kept ones included, and clears debugMode and
  // lifeGained as well.
  ResetProgramState();
  for (int i = 0; i < kRunStateFieldCount; ++i) EXPECT_EQ(*RunStateField(runState, i), 0) << "field " << i;
  for (const Field& f : run) EXPECT_EQ(*f.value, f.reset) << f.name;
  EXPECT_EQ(debugMode, 0);
  EXPECT_EQ(lifeGained, 0);
}

}  // namespace
