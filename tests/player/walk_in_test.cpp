// The round-start walk-in (the player walks to its start, object 1 then walks
// to its own, control and boss 7's handler come after), the scripted step of
// a round object, skipping the walk-in and restoring a loaded round, and the
// boss-run script of the last stage's third round.
#include "player/walk_in.h"

#include "app/scene_machine.h"
#include "enemies/bosses_5_8.h"
#include "player_fixture.h"
#include "round/frame_dispatch.h"
#include "round/items.h"
#include "shell/common_resources.h"

namespace player_test {
namespace {

constexpr int32_t kStartX = 100;
constexpr int32_t kTargetX = 200;

class WalkInTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    for (int action = ActionUp; action <= ActionJump; ++action) Hold(action, false);
    underwaterRound = overheadRound = laneRound = 0;
    roundStartEvent = 2;
    playerControlHook = RunRoundStartEvent;
    ObjectHandlerTable[7] = NullObjectHandler;
    walkInArmed = 1;
    walkInRunning = 0;
    roundObjectCount = 1;
    lastDirAction = 0;
    actionLock = 0;
    PlaceHero(kStartX, kFloorY);
    Hero().walkInX = kTargetX;
    Hero().walkInY = kFloorY;
  }

  // One frame as the round plays it: the control step (with the item-menu
  // toggle), then the player's physics.
  static void RoundFrame() {
    drawListCount = -1;
    PlayerControlStep();
    if (Hero().active != 0) UpdatePlayerSideView(0);
  }

  static GameObject& Guest() { return roundPool[1]; }

  static void PlaceGuest(int32_t x, int32_t targetX) {
    PlacementRecord record;
    record.kind = 7;
    record.active = 1;
    record.x = x;
    record.y = kFloorY;
    Guest().Init(record);
    Guest().walkInX = targetX;
    Guest().walkInY = kFloorY;
    roundObjectCount = 2;
  }
};

TEST_F(WalkInTest, WithoutAnEventThePlayerHasControlOnTheFirstFrame) {
  roundStartEvent = 0;
  Hold(ActionRight, true);
  RoundFrame();
  EXPECT_EQ(playerControlHook, &PlayerControlSideView);
  EXPECT_EQ(ObjectHandlerTable[7], &UpdateBoss7) << "boss 7 acts from the start";
  // The side-view control already ran this frame.
  EXPECT_EQ(Hero().animation, PlayerWalk);
  EXPECT_EQ(lastDirAction, ActionRight);
  EXPECT_EQ(walkInRunning, 0);
}

TEST_F(WalkInTest, ThePlayerWalksToItsStartThenGetsControlAndBoss7Starts) {
  runState.itemStock[0] = 1;
  runState.itemTotal = 1;
  RoundFrame();
  int frames = 1;
  while (playerControlHook == &RunRoundStartEvent && frames < 100) {
    // Once the walk-in runs the item menu cannot be opened.
    actionPressed[ActionItem] = 1;
    RoundFrame();
    ++frames;
    if (playerControlHook == &RunRoundStartEvent) {
      EXPECT_EQ(walkInRunning, 1);
      EXPECT_EQ(Hero().animation, PlayerWalk);
    }
    EXPECT_EQ(playing, 1);
  }
  // 25 steps of 4 px; the control sees the arrival on the next frame.
  EXPECT_EQ(frames, (kTargetX - kStartX) / 4 + 1);
  EXPECT_EQ(Hero().x, kTargetX);
  EXPECT_EQ(Hero().velX, 0);
  EXPECT_EQ(walkInRunning, 0);
  EXPECT_EQ(ObjectHandlerTable[7], &UpdateBoss7);

  // From now on the player answers the input.
  Hold(ActionLeft, true);
  RoundFrame();
  RoundFrame();
  EXPECT_EQ(Hero().mirror, 1);
  EXPECT_LT(Hero().x, kTargetX);
}

TEST_F(WalkInTest, InEventOneThePlayerStopsAndObject1WalksInBeforeTheBossStarts) {
  roundStartEvent = 1;
  PlaceGuest(500, 300);
  for (int i = 0; i < 25; ++i) RoundFrame();
  ASSERT_EQ(Hero().x, kTargetX);
  EXPECT_EQ(Guest().x, 500);
  // The arrival: object 1 takes its first step.
  RoundFrame();
  EXPECT_EQ(walkInArmed, 0);
  EXPECT_EQ(Guest().x, 496);
  // The player stops walking on the next frame.
  RoundFrame();
  EXPECT_EQ(Hero().animation, PlayerStand);
  EXPECT_EQ(Hero().x, kTargetX);
  EXPECT_EQ(Guest().x, 492);
  EXPECT_EQ(ObjectHandlerTable[7], &NullObjectHandler);
  EXPECT_EQ(walkInRunning, 1);

  int frames = 0;
  while (playerControlHook == &RunRoundStartEvent && frames < 100) {
    RoundFrame();
    ++frames;
    if (playerControlHook == &RunRoundStartEvent) EXPECT_EQ(ObjectHandlerTable[7], &NullObjectHandler);
  }
  EXPECT_EQ(frames, (492 - 300) / 4);
  EXPECT_EQ(Guest().x, 300);
  EXPECT_EQ(Hero().x, kTargetX);
  EXPECT_EQ(ObjectHandlerTable[7], &UpdateBoss7);
  EXPECT_EQ(walkInArmed, 1);
  EXPECT_EQ(walkInRunning, 0);
}

TEST_F(WalkInTest, AScriptedObjectIsDrawnOnlyInsideTheBandAroundTheView) {
  stageMap.scrollX = 100;
  PlaceGuest(900, 0);
  Guest().velX = -4;
  drawListCount = -1;
  MoveObjectToScriptTarget(1);
  EXPECT_EQ(Guest().x, 896);
  EXPECT_EQ(drawListCount, -1);

  Guest().x = 600;
  MoveObjectToScriptTarget(1);
  EXPECT_EQ(Guest().x, 596);
  ASSERT_EQ(drawListCount, 0);
  EXPECT_EQ(drawList[0].index, 1);
  EXPECT_EQ(drawList[0].drawn, 1);
  EXPECT_EQ(Guest().screenX, 496);

  // A step past the target ends on it; an inactive object stays.
  Guest().walkInX = 594;
  MoveObjectToScriptTarget(1);
  EXPECT_EQ(Guest().x, 594);
  Guest().active = 0;
  MoveObjectToScriptTarget(1);
  EXPECT_EQ(Guest().x, 594);
}

TEST_F(WalkInTest, SkippingTheWalkInGivesControlAtOnceOnlyInSideViewRounds) {
  underwaterRound = 1;
  SkipRoundStartEvent();
  EXPECT_EQ(playerControlHook, &RunRoundStartEvent);
  EXPECT_EQ(ObjectHandlerTable[7], &NullObjectHandler);
  underwaterRound = 0;
  SkipRoundStartEvent();
  EXPECT_EQ(playerControlHook, &PlayerControlSideView);
  EXPECT_EQ(ObjectHandlerTable[7], &UpdateBoss7);
}

TEST_F(WalkInTest, RestoringALoadedRoundBringsBackTheShieldTheItemPicturesAndTheOpenedBoxes) {
  Hero().weaponLevel = 2;
  Hero().shield = 1;
  runValues.carriedWeaponLevel = 0;
  // A drop of type 5, a drop with a type from a damaged file, an opened box
  // and a closed one, as the save file left them.
  GameObject& drop = itemPool[0];
  drop.active = 1;
  drop.kind = kItemDrop;
  drop.dropItem = 5;
  GameObject& odd = itemPool[1];
  odd.active = 1;
  odd.kind = kItemDrop;
  odd.dropItem = 77;
  odd.SetSpriteSet(&itemSpriteSets[3].sprites);
  GameObject& opened = itemPool[2];
  opened.active = 1;
  opened.kind = kItemBox;
  opened.invulnerable = 1;
  opened.x = 300;
  opened.y = 250;
  GameObject& closed = itemPool[3];
  closed.active = 1;
  closed.kind = kItemBox;

  RestoreRoundAfterLoad();
  EXPECT_EQ(runValues.carriedWeaponLevel, 2);
  ASSERT_GE(shieldEffect, 0);
  EXPECT_EQ(effectPool[shieldEffect].GetSpriteSet(), &effectSpriteSets[26].sprites);
  EXPECT_EQ(effectPool[shieldEffect].y, Hero().y - 40);
  EXPECT_EQ(drop.GetSpriteSet(), &itemSpriteSets[5].sprites);
  EXPECT_EQ(drop.GetAnimationSet(), &itemSpriteSets[5].animations);
  EXPECT_EQ(odd.GetSpriteSet(), &itemSpriteSets[3].sprites);  // kept: its type is no item's
  EXPECT_EQ(opened.spawnCount, 1);
  EXPECT_EQ(closed.spawnCount, 0);
  int boxEffects = 0;
  for (const GameObject& e : effectPool) {
    if (e.active == 0 || e.GetSpriteSet() != &effectSpriteSets[7].sprites) continue;
    ++boxEffects;
    EXPECT_EQ(e.x, 308);
    EXPECT_EQ(e.y, 200);
  }
  EXPECT_EQ(boxEffects, 1);
}

// The boss run as stage 7 round 3 plays it: the intro, the curtain that opens
// and starts the run, and, once the round loop has played the run, the
// return. Runs the script from the round's first frame to that return.
void PlayTheBossRunToItsReturn() {
  runState.stage = 7;
  runState.round = 3;
  roundCleared = 0;
  RunBossRunScript();
  ASSERT_NE(bossRunScript.introEffect, -1);
  EXPECT_EQ(effectPool[bossRunScript.introEffect].GetSpriteSet(), &effectSpriteSets[53].sprites);
  EXPECT_EQ(effectPool[bossRunScript.introEffect].x, 253);
  for (int i = 2; i <= 120; ++i) RunBossRunScript();
  EXPECT_EQ(runValues.bossRun, 0);
  // Frame 121: the run starts and the band opens 10 px a side a frame.
  const int intro = bossRunScript.introEffect;
  RunBossRunScript();
  EXPECT_EQ(runValues.bossRun, 1);
  EXPECT_EQ(runValues.skipIntros, 1);
  EXPECT_EQ(bossRunScript.curtainLeft, 308);
  EXPECT_EQ(bossRunScript.curtainRight, 332);
  EXPECT_EQ(effectPool[intro].active, 0);
  int frames = 1;
  while (roundCleared == 0 && frames < 100) {
    RunBossRunScript();
    ++frames;
  }
  EXPECT_EQ(frames, 33);
  EXPECT_EQ(bossRunScript.curtainLeft, -2);
  EXPECT_EQ(bossRunScript.returnPending, 1);
  EXPECT_EQ(bossRunScript.introEffect, -1);

  // The round loop plays the boss run, then comes back here.
  runValues.bossRun = 0;
  runValues.bossRunStage = 7;
  roundCleared = 0;
  mapEffectPool[0].SetAnimation(0);
  RunBossRunScript();
  EXPECT_EQ(runValues.skipIntros, 0);
  EXPECT_EQ(bossRunScript.returnPending, 0);
  EXPECT_EQ(mapEffectPool[0].GetAnimation(), 1);
}

TEST_F(WalkInTest, TheBossRunIntroOpensTheCurtainStartsTheRunAndComesBack) {
  ASSERT_NO_FATAL_FAILURE(PlayTheBossRunToItsReturn());

  // Later visits in the same game: no intro, no run.
  ResetAllRoundPools();
  for (int i = 0; i < 300; ++i) RunBossRunScript();
  EXPECT_EQ(runValues.bossRun, 0);
  EXPECT_EQ(roundCleared, 0);
  for (const GameObject& e : effectPool) EXPECT_EQ(e.active, 0);
}

// After the ending the main menu starts a new game; when that game reaches
// stage 7 round 3 its boss run plays again from the first boss.
TEST_F(WalkInTest, ANewGameFromTheMainMenuPlaysTheBossRunAgain) {
  ASSERT_NO_FATAL_FAILURE(PlayTheBossRunToItsReturn());

  // The outer scene machine from the ending: its stills, the main menu's new
  // game, the prologue, then the new game, which is left here.
  SceneTable scenes = GameScenes();
  scenes.storyStillScene = [](int32_t) { return int32_t{SceneDone}; };
  scenes.titleStillScene = [](int32_t, uint32_t) { return int32_t{SceneDone}; };
  scenes.mainMenuScene = [](int32_t) { return int32_t{SceneNewGame}; };
  scenes.gameScene = [](int32_t) { return int32_t{SceneQuit}; };
  scenes.releaseCommonResources = [] {};
  RunSceneMachine(scenes, SceneEnding);
  EXPECT_EQ(runState.stage, 1);
  EXPECT_EQ(runValues.bossRunStage, 1) << "the run starts with the first stage's boss";

  // The new game reaches stage 7 round 3.
  ResetRoundState();
  ResetAllRoundPools();
  ASSERT_NO_FATAL_FAILURE(PlayTheBossRunToItsReturn());
}

}  // namespace
}  // namespace player_test
