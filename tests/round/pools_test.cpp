/*
 * Checks three pieces of shared round state: the order of the run-state fields, the program reset,
 * and the fixed-size object pools and draw list. The tests write to globals such as runState,
 * roundPool and drawList, so one test can see what an earlier one left behind. ResetProgramState
 * and ResetAllRoundPools are what bring them back to their start values. SpawnIntoPool and
 * FindFreeSlot work on any GameObject array, given its length.
 */
#include <gtest/gtest.h>

#include "round/pools.h"
#include "round/round_state.h"
#include "round/run_state.h"

namespace {

TEST(RunStateRecord, FieldsKeepTheirStoredOrder) {
  RunState s;
  // Field i gets i + 1, so each expected value is the field's index plus one. For example, stage
  // is field 2, score is field 12 and itemTotal is field 23.
  for (int i = 0; i < kRunStateFieldCount; ++i) *RunStateField(s, i) = i + 1;
  EXPECT_EQ(s.stageCount, 1);
  EXPECT_EQ(s.stage, 3);
  EXPECT_EQ(s.round, 6);
  EXPECT_EQ(s.lives, 8);
  EXPECT_EQ(s.score, 13);
  EXPECT_EQ(s.doorKeys, 18);
  EXPECT_EQ(s.itemStock[0], 19);
  EXPECT_EQ(s.itemStock[3], 22);
  EXPECT_EQ(s.reservedB, 23);
  EXPECT_EQ(s.itemTotal, 24);
  // Indices outside 0 .. kRunStateFieldCount - 1, on either side, give nullptr instead of a
  // pointer.
  EXPECT_EQ(RunStateField(s, -1), nullptr);
  EXPECT_EQ(RunStateField(s, kRunStateFieldCount), nullptr);
}

// A start of the game in a process that played before begins where a new
// process begins.
TEST(RunStateRecord, TheProgramResetGivesTheStartValues) {
  // Every value set here differs from its start value, so the reset must write each one. Several
  // start values are not zero: 1 for the flags and bossRunStage, and -1 for drawListCount.
  runState.score = 500;
  runState.stage = 3;
  playing = 0;
  controlEnabled = 0;
  autoSaveArmed = 0;
  runValues.bossRunStage = 4;
  drawListCount = 7;
  stageRenderer = [] {};
  roundPool[0].active = 1;
  mapObjectCount = 3;
  // The last trap slot is used so that the test fails if the reset stops short of the pool's end.
  trapPool[kTrapPoolSize - 1].active = 1;
  ResetProgramState();
  for (int i = 0; i < kRunStateFieldCount; ++i) EXPECT_EQ(*RunStateField(runState, i), 0) << i;
  EXPECT_EQ(playing, 1);
  EXPECT_EQ(controlEnabled, 1);
  EXPECT_EQ(autoSaveArmed, 1);
  EXPECT_EQ(runValues.bossRunStage, 1);
  EXPECT_EQ(drawListCount, -1);
  EXPECT_EQ(stageRenderer, nullptr);
  EXPECT_EQ(roundPool[0].active, 0);
  EXPECT_EQ(mapObjectCount, 0);
  EXPECT_EQ(trapPool[kTrapPoolSize - 1].active, 0);
}

// Only kind, active and x are set; every other field keeps its PlacementRecord default.
PlacementRecord Record(int32_t kind, int32_t x) {
  PlacementRecord r;
  r.kind = kind;
  r.active = 1;
  r.x = x;
  return r;
}

TEST(PoolSpawning, TakesTheFirstFreeSlotAndAnswersMinusOneWhenFull) {
  GameObject pool[3];
  EXPECT_EQ(SpawnIntoPool(pool, 3, Record(5, 10)), 0);
  EXPECT_EQ(SpawnIntoPool(pool, 3, Record(6, 20)), 1);
  EXPECT_EQ(SpawnIntoPool(pool, 3, Record(7, 30)), 2);
  EXPECT_EQ(pool[1].kind, 6);
  EXPECT_EQ(pool[1].x, 20);
  // A spawned object starts with no linked effect, marked by -1.
  EXPECT_EQ(pool[1].linkedEffect, -1);
  // A full pool answers -1 and writes nothing; the next line checks that no slot took kind 8.
  EXPECT_EQ(SpawnIntoPool(pool, 3, Record(8, 40)), -1);
  for (const GameObject& o : pool) EXPECT_NE(o.kind, 8);
  pool[1].active = 0;  // freed
  EXPECT_EQ(FindFreeSlot(pool, 3), 1);
  EXPECT_EQ(SpawnIntoPool(pool, 3, Record(9, 50)), 1);
  EXPECT_EQ(pool[1].kind, 9);
}

TEST(PoolSpawning, ResetAndCopyStayInsideThePools) {
  GameObject from[4];
  GameObject to[2];
  for (int i = 0; i < 4; ++i) from[i].Init(Record(i + 1, i));
  // Four records into a pool of two: only records 0 and 1 are copied, so to[1] holds kind 2.
  CopyPool(to, from, 4, 2);  // cut to the destination's capacity
  EXPECT_EQ(to[1].kind, 2);
  // ResetPool clears active and sets kind to -1 in each slot.
  ResetPool(to, 2);
  EXPECT_EQ(to[0].active, 0);
  EXPECT_EQ(to[1].kind, -1);
}

TEST(DrawList, AppendsEntriesUntilFull) {
  roundPool[4].layer = 2;
  // The return value is the entry's index. drawListCount holds the last used index, so it is 0
  // after one entry and -1 when the list is empty.
  EXPECT_EQ(AddToDrawList(4), 0);
  EXPECT_EQ(drawListCount, 0);
  EXPECT_EQ(drawList[0].drawn, 1);
  EXPECT_EQ(drawList[0].layer, 2);
  EXPECT_EQ(drawList[0].index, 4);
  for (int i = 1; i < kDrawListSize; ++i) ASSERT_EQ(AddToDrawList(1), i);
  // A full list answers -1 and leaves the count at its last index.
  EXPECT_EQ(AddToDrawList(1), -1);
  EXPECT_EQ(drawListCount, kDrawListSize - 1);
  ResetAllRoundPools();
  EXPECT_EQ(drawListCount, -1);
  EXPECT_EQ(drawList[0].index, -1);
  EXPECT_EQ(roundPool[4].kind, -1);
}

}  // namespace
