/*
 * Tests the per-frame round machinery. InstallObjectHandlers picks the player handler, control
 * hook, camera dead zone and boss handlers from the round's layout flags. PlayerControlStep
 * decides whether the item key opens the menu before the control hook runs. ClampPlayerToBounds
 * and ScrollCameraToPlayer keep the player and the camera inside the map. DispatchObjectHandlers
 * calls the handler table for each pool slot, and UpdateWorldSystems runs the world-system steps
 * in table order, skipping those the round does not use. The fixture loads stage 1 round 1 with
 * intros skipped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/bosses_1_4.h"
#include "enemies/bosses_5_8.h"
#include "enemies/brawlers.h"
#include "enemies/gunners.h"
#include "enemies/lane_boss.h"
#include "enemies/risers.h"
#include "input/game_actions.h"
#include "player/lanes.h"
#include "player/player_physics.h"
#include "player/player_water.h"
#include "player/walk_in.h"
#include "round/frame_dispatch.h"
#include "round/pools.h"
#include "round/round_load.h"
#include "round/run_state.h"
#include "roundcore_fixture.h"
#include "shell/scene_codes.h"

namespace roundcore_test {
namespace {

// Shared log: the control-hook recorder and the world-step recorders append to it, and each case
// clears it first.
std::vector<std::string> calls;

class FrameDispatchTest : public RoundCoreTest {
 protected:
  void SetUp() override {
    RoundCoreTest::SetUp();
    runState.stage = 1;
    runState.round = 1;
    runValues.skipIntros = 1;
    ASSERT_EQ(StartRound(), SceneDone);
    calls.clear();
    // The player shows sprite 0 of object set 0: 8 x 8, hot spot (4, 8).
    GameObject& p = roundPool[0];
    p.spriteSet = &objectSprites[0];
    p.animationSet = &objectAnims[0];
    p.SetAnimation(0);
    // A recorder replaces the control hook, so a test can see whether the player's control ran.
    playerControlHook = [] { calls.push_back("control"); };
  }
  void TearDown() override {
    for (WorldSystemStep& step : worldSystemSteps) step.run = saved[&step - worldSystemSteps];
    RoundCoreTest::TearDown();
  }
  // Holds each world step's run pointer, indexed like worldSystemSteps; only the world-systems
  // test fills it before swapping in recorders.
  void (*saved[kWorldSystemStepCount])() = {};
};

TEST_F(FrameDispatchTest, HandlersAreInstalledByLayout) {
  struct Case {
    int overhead, underwater, lane;
    ObjectHandler player;
    PlayerControlFunc control;
    int32_t zoneLeft;
    ObjectHandler boss1;
  };
  const Case cases[] = {
      {1, 1, 0, UpdatePlayerOverhead, PlayerControlOverhead, 10, UpdateBoss1},
      {0, 1, 1, UpdatePlayerUnderwater, PlayerControlUnderwater, 240, UpdateLaneBoss},
      {0, 0, 1, UpdatePlayerLane, PlayerControlLane, 240, UpdateLaneBoss},
      {0, 0, 0, UpdatePlayerSideView, RunRoundStartEvent, 240, UpdateBoss1},
  };
  // Overhead wins over the other flags, and underwater wins over lane for the player, while lane
  // still picks the lane boss. The dead zone's left edge is 10 only for overhead rounds.
  for (const Case& c : cases) {
    overheadRound = c.overhead;
    underwaterRound = c.underwater;
    laneRound = c.lane;
    walkInRunning = 1;
    walkInArmed = 0;
    // Slots 1 and 2 are set to known values first, so the checks show which boss slots the install
    // writes.
    ObjectHandlerTable[1] = nullptr;
    ObjectHandlerTable[2] = NullObjectHandler;
    InstallObjectHandlers();
    EXPECT_EQ(ObjectHandlerTable[0], c.player);
    EXPECT_EQ(playerControlHook, c.control);
    EXPECT_EQ(cameraDeadZone.left, c.zoneLeft);
    EXPECT_EQ(walkInRunning, 0);
    // The walk-in is stopped in every layout and armed only in a plain side-view round.
    EXPECT_EQ(walkInArmed, c.overhead + c.underwater + c.lane == 0 ? 1 : 0);
    EXPECT_EQ(ObjectHandlerTable[1], c.boss1);
    // Lane rounds leave the other boss slots as they were.
    EXPECT_EQ(ObjectHandlerTable[2], c.lane != 0 ? &NullObjectHandler : &UpdateBoss2);
    EXPECT_EQ(ObjectHandlerTable[9], &UpdateBrawler09);
    EXPECT_EQ(ObjectHandlerTable[20], &UpdateGunner20);
    EXPECT_EQ(ObjectHandlerTable[32], &UpdateDropper32);
  }
  // The bottom is checked once; the last case is the side-view layout.
  EXPECT_EQ(cameraDeadZone.bottom, 240);
}

TEST_F(FrameDispatchTest, TheItemKeyOpensTheItemMenuOnlyWhenItMay) {
  struct Case {
    const char* name;
    int32_t hp, controlEnabled, walkIn, carry, state, itemTotal;
    int32_t playingAfter;
    bool controlRuns;
  };
  // The menu opens (playing becomes 0) only with hp above 0, control enabled, no walk-in, nothing
  // carried, state 0 and at least one item. Opening it replaces the control run for that frame.
  const Case cases[] = {
      {"opens with a stock", 300, 1, 0, 0, 0, 2, 0, false},
      {"no stock: nothing, the control runs", 300, 1, 0, 0, 0, 0, 1, true},
      {"carrying an enemy", 300, 1, 0, 3, 0, 2, 1, true},
      {"hurt", 300, 1, 0, 0, 1, 2, 1, true},
      {"during the walk-in", 300, 1, 1, 0, 0, 2, 1, true},
      {"control disabled", 300, 0, 0, 0, 0, 2, 1, true},
      {"dead: the key is not read", 0, 1, 0, 0, 0, 2, 1, true},
  };
  for (const Case& c : cases) {
    calls.clear();
    playing = 1;
    GameObject& p = roundPool[0];
    p.hp = c.hp;
    p.carryIndex = c.carry;
    p.state = c.state;
    p.selection = 5;
    controlEnabled = c.controlEnabled;
    walkInRunning = c.walkIn;
    runState.itemTotal = c.itemTotal;
    actionPressed[ActionItem] = 1;
    actionPressed[ActionJump] = 1;
    PlayerControlStep();
    EXPECT_EQ(playing, c.playingAfter) << c.name;
    EXPECT_EQ(!calls.empty(), c.controlRuns) << c.name;
    // Whenever the player is alive the item press is used up, even when the menu stays shut.
    if (c.hp > 0) EXPECT_EQ(actionPressed[ActionItem], 0) << c.name;
    if (c.playingAfter == 0) {
      EXPECT_EQ(p.selection, 0) << c.name;
      EXPECT_EQ(actionMergeMode, 1u) << c.name;
      // Opening also resets the selection, switches actionMergeMode to 1 and consumes the jump
      // press, so the jump does not reach the menu.
      EXPECT_EQ(actionPressed[ActionJump], 0) << c.name;
    }
  }
  // The key closes it again.
  actionPressed[ActionItem] = 1;
  roundPool[0].hp = 300;
  roundPool[0].carryIndex = 0;
  roundPool[0].state = 0;
  controlEnabled = 1;
  walkInRunning = 0;
  runState.itemTotal = 1;
  // With the menu open (playing 0), the same key closes it and switches actionMergeMode back to 0.
  playing = 0;
  PlayerControlStep();
  EXPECT_EQ(playing, 1);
  EXPECT_EQ(actionMergeMode, 0u);
}

TEST_F(FrameDispatchTest, ThePlayerIsKeptInsideTheMap) {
  // Map 1280 x 480; the player's frame is 8 x 8 with its hot spot at (4, 8).
  struct Case {
    const char* name;
    int overhead, underwater, lane;
    int32_t mirror, state, x, y;
    int32_t expectX, expectY;
  };
  // The frame spans x - 4 .. x + 4 and y - 8 .. y. Side view keeps x within 4..1276 and y at most
  // 480. Overhead clamps x to the 640-wide view and the feet to 400. Lane rounds let the whole
  // frame leave the map: x runs from -4 to 1284. Lane also clamps the falling state, which side
  // view leaves alone.
  const Case cases[] = {
      {"right edge", 0, 0, 0, 0, 0, 1279, 300, 1276, 300},
      {"left edge", 0, 0, 0, 0, 0, 2, 300, 4, 300},
      {"mirrored at the left edge stops its far edge at 0", 0, 0, 0, 1, 0, 1, 300, 4, 300},
      {"mirrored at the right edge", 0, 0, 0, 1, 0, 1279, 300, 1276, 300},
      {"below the map", 0, 0, 0, 0, 0, 100, 500, 100, 480},
      {"falling into a pit is not held", 0, 0, 0, 0, 2, 100, 500, 100, 500},
      {"held by a grabber is not held", 0, 0, 0, 0, 10, 100, 500, 100, 500},
      {"underwater top", 0, 1, 0, 0, 0, 100, 3, 100, 8},
      {"side view top is open", 0, 0, 0, 0, 0, 100, 3, 100, 3},
      {"overhead feet stay at 400", 1, 0, 0, 0, 0, 100, 450, 100, 400},
      {"overhead top", 1, 0, 0, 0, 0, 100, 3, 100, 8},
      {"overhead width is the view's", 1, 0, 0, 0, 0, 700, 300, 636, 300},
      {"lane left", 0, 0, 1, 0, 0, -10, 300, -4, 300},
      {"lane right", 0, 0, 1, 0, 0, 1300, 300, 1284, 300},
      {"lane below", 0, 0, 1, 0, 2, 100, 500, 100, 480},
  };
  for (const Case& c : cases) {
    overheadRound = c.overhead;
    underwaterRound = c.underwater;
    laneRound = c.lane;
    GameObject& p = roundPool[0];
    p.mirror = c.mirror;
    p.state = c.state;
    p.x = c.x;
    p.y = c.y;
    ClampPlayerToBounds();
    EXPECT_EQ(p.x, c.expectX) << c.name;
    EXPECT_EQ(p.y, c.expectY) << c.name;
  }
}

TEST_F(FrameDispatchTest, TheCameraFollowsThePlayerOutOfItsDeadZone) {
  stageMap.SetScroll(0, 0);
  // The dead zone is in screen coordinates and the player's rect in world coordinates. Right 458
  // exceeds 400 by 58 and bottom 308 exceeds 240 by 68, so the scroll becomes (58, 68).
  cameraDeadZone = plat::Rect{240, 140, 400, 240};
  GameObject& p = roundPool[0];
  p.rect = plat::Rect{450, 300, 458, 308};
  ScrollCameraToPlayer();
  EXPECT_EQ(stageMap.GetScrollX(), 58);
  EXPECT_EQ(stageMap.GetScrollY(), 68);
  // Inside the zone nothing moves.
  p.rect = plat::Rect{58 + 300, 68 + 150, 58 + 308, 68 + 158};
  ScrollCameraToPlayer();
  EXPECT_EQ(stageMap.GetScrollX(), 58);
  EXPECT_EQ(stageMap.GetScrollY(), 68);
  // Overhead rounds never scroll vertically.
  overheadRound = 1;
  // On screen the right edge is 566 - 58 = 508, which is 108 past 400, so x scrolls to 166. The
  // top at screen 0 is above the zone, yet overhead rounds leave y at 68.
  p.rect = plat::Rect{58 + 500, 68 + 0, 58 + 508, 68 + 8};
  ScrollCameraToPlayer();
  EXPECT_EQ(stageMap.GetScrollX(), 58 + 108);
  EXPECT_EQ(stageMap.GetScrollY(), 68);
}

// Indexes the recording handlers were called with, in call order.
std::vector<int32_t> handled;

TEST_F(FrameDispatchTest, HandlersRunByKindInIndexOrder) {
  for (int32_t k = 0; k < kObjectHandlerCount; ++k) {
    ObjectHandlerTable[k] = [](int32_t index) {
      handled.push_back(index);
      if (index == 1) roundPool[3].active = 0;  // freed during the pass
    };
  }
  ObjectHandlerTable[7] = NullObjectHandler;
  // Only slots 0..5 are visited. Slot 2 is inactive; slot 3 is freed by slot 1's handler before
  // the pass reaches it. Slot 4 runs NullObjectHandler rather than the recorder, and slot 5's kind
  // has no table slot.
  roundObjectCount = 6;
  for (int32_t i = 0; i < 6; ++i) {
    roundPool[i].active = 1;
    roundPool[i].kind = 9;
  }
  roundPool[2].active = 0;
  roundPool[4].kind = 7;   // the null handler
  roundPool[5].kind = 40;  // no slot: skipped
  handled.clear();
  DispatchObjectHandlers();
  EXPECT_EQ(handled, (std::vector<int32_t>{0, 1}));
  roundPool[6].active = 1;  // past the used slots
  // Slot 3 is active again, but slot 1's handler frees it before the pass gets there. Slot 6 lies
  // past roundObjectCount, so the result repeats.
  roundPool[3].active = 1;
  handled.clear();
  DispatchObjectHandlers();
  EXPECT_EQ(handled, (std::vector<int32_t>{0, 1}));
}

TEST_F(FrameDispatchTest, WorldSystemsRunInTheirOrderWhenTheirRoundUsesThem) {
  for (WorldSystemStep& step : worldSystemSteps) saved[&step - worldSystemSteps] = step.run;
  // The captureless lambdas below must convert to plain function pointers, so they reach the log
  // through this static pointer rather than a capture.
  static std::vector<std::string>* names = &calls;
  // Each step records its own name through a table of recorders.
  static void (*const recorders[kWorldSystemStepCount])() = {
#define R(i) [] { names->push_back(worldSystemSteps[i].name); }
      R(0),  R(1),  R(2),  R(3),  R(4),  R(5),  R(6),  R(7),  R(8),  R(9),  R(10),
      R(11), R(12), R(13), R(14), R(15), R(16), R(17), R(18), R(19), R(20),
#undef R
  };
  // Recorder i logs the name of step i, so the log lists step names in the order the steps ran.
  for (int i = 0; i < kWorldSystemStepCount; ++i) worldSystemSteps[i].run = recorders[i];

  struct Case {
    const char* name;
    std::function<void()> set;
    std::vector<std::string> expected;
  };
  // Turns every optional system off with the round playing, so each case switches on only what it
  // tests.
  const auto none = [] {
    playing = 1;
    underwaterRound = 0;
    ambientFlower = ambientPaper = ambientWater = ambientBat = ambientLamp = ambientBug = ambientLeaf =
        ambientSpore = lineEffectOn = chainEffectOn = ambientFish = 0;
    mapFileObjectCount = 0;
  };
  // With the menu open (playing 0), projectiles and their collisions are left out. Underwater
  // rounds swap in their own item step and add the two bubble steps. Traps run once
  // mapFileObjectCount is above 0. The ambient steps always come after doors, in a fixed order.
  const std::vector<Case> cases = {
      {"a plain side-view round", [&] { none(); },
       {"platforms", "projectiles", "projectile collisions", "items", "effects", "doors"}},
      {"the item menu open: projectiles stand still", [&] { none(); playing = 0; },
       {"platforms", "items", "effects", "doors"}},
      {"underwater: its items, then the bubbles", [&] { none(); underwaterRound = 1; },
       {"platforms", "projectiles", "projectile collisions", "items underwater", "bubble emitters",
        "bubble sources", "effects", "doors"}},
      {"every ambient effect and traps, in their order",
       [&] {
         none();
         ambientFlower = ambientPaper = ambientWater = ambientBat = ambientLamp = ambientBug = ambientLeaf =
             ambientSpore = lineEffectOn = chainEffectOn = ambientFish = 1;
         mapFileObjectCount = 3;
       },
       {"platforms", "projectiles", "projectile collisions", "items", "effects", "doors", "flower petals",
        "paper scraps", "water drops", "bats", "lamps", "bugs", "leaves", "spores", "traps", "lines", "chains",
        "fish"}},
  };
  for (const Case& c : cases) {
    calls.clear();
    c.set();
    UpdateWorldSystems();
    EXPECT_EQ(calls, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace roundcore_test
