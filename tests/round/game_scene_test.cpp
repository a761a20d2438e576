#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include <deque>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "frontend/save_menu.h"
#include "platform/files.h"
#include "player/walk_in.h"
#include "round/game_scene.h"
#include "round/pools.h"
#include "round/round_end.h"
#include "round/round_loop.h"
#include "round/run_state.h"
#include "round/save_files.h"
#include "roundcore_fixture.h"
#include "shell/scene_codes.h"

namespace roundcore_test {
namespace {

// Stand-in scenes: each records its call and returns the next scripted result.
std::vector<std::string> calls;
std::deque<int32_t> results;

int32_t Next() {
  if (results.empty()) return SceneQuit;
  const int32_t result = results.front();
  results.pop_front();
  return result;
}

int32_t Record(const char* name) {
  calls.push_back(name);
  return Next();
}

RoundSceneTable Recording() {
  RoundSceneTable table = DefaultRoundScenes();
  table.gameOverScene = [] { return Record("game over"); };
  table.stageStartScene = [] { return Record("stage start"); };
  table.playRoundScene = [] { return Record("play"); };
  table.loadRoundScene = [] { return Record("load round"); };
  table.worldMapScene = [] { return Record("world map"); };
  table.stageClearedScene = [] { return Record("stage cleared"); };
  table.roundClearedScene = [] { return Record("round cleared"); };
  table.readContinueRecord = [] {
    calls.push_back("continue record");
    return int32_t{0};
  };
  table.stageBonusScene = [] { return Record("bonus"); };
  table.stageTitleScene = [] { return Record("stage title"); };
  table.storyStillIndexFor = [](int32_t kind, int32_t stage, int32_t round) {
    calls.push_back("still? " + std::to_string(kind) + " " + std::to_string(stage) + " " + std::to_string(round));
    // Stage 2 has a stage-start still, every round end of stage 1 one.
    if (kind == 0 && stage == 2) return int32_t{5};
    if (kind == 3 && stage == 1) return int32_t{2};
    if (kind == 1) return int32_t{4};
    return int32_t{-1};
  };
  table.storyStillScene = [](int32_t which) {
    calls.push_back("still " + std::to_string(which));
    return Next();
  };
  return table;
}

struct Case {
  const char* name;
  int32_t entry;
  std::vector<int32_t> results;
  int32_t expected;
  std::vector<std::string> calls;
};

TEST(GameSceneMachine, RunsTheInGameScenesInOrder) {
  const Case cases[] = {
      {"a new game: world map, stage, round, play, round won twice, stage cleared, next world map",
       SceneWorldMap,
       {SceneDone, SceneLoadRound, ScenePlayRound, SceneRoundCleared, SceneLoadRound, ScenePlayRound,
        SceneRoundCleared, SceneStageCleared, SceneWorldMap, SceneMainMenu},
       SceneMainMenu,
       {"world map", "stage start", "load round", "play", "round cleared", "load round", "play", "round cleared",
        "stage cleared", "world map"}},
      {"a loaded save enters at the stage start", SceneGameLoaded, {ScenePlayRound, SceneQuit}, SceneQuit,
       {"stage start", "play"}},
      {"game over, continue: the record, then the round loads again", ScenePlayRound,
       {SceneGameOver, SceneContinue, ScenePlayRound, SceneNewGame}, SceneNewGame,
       {"play", "game over", "continue record", "load round", "play"}},
      {"the last stage cleared ends the game with the ending", SceneStageCleared, {SceneEnding}, SceneEnding,
       {"stage cleared"}},
      {"a load failure ends the game with quit", SceneLoadRound, {SceneLoadFailed}, SceneQuit, {"load round"}},
      {"a code no scene returns ends the game as a failure does", ScenePlayRound, {SceneTitle}, SceneQuit,
       {"play"}},
      {"the world map's own code passes through", SceneWorldMap, {SceneQuit}, SceneQuit, {"world map"}},
      {"leaving codes return at once", SceneMainMenu, {}, SceneMainMenu, {}},
  };
  for (const Case& c : cases) {
    calls.clear();
    results.assign(c.results.begin(), c.results.end());
    roundScenes = Recording();
    EXPECT_EQ(GameScene(c.entry), c.expected) << c.name;
    EXPECT_EQ(calls, c.calls) << c.name;
    EXPECT_TRUE(results.empty()) << c.name;
  }
  roundScenes = DefaultRoundScenes();
}

// The stage start and the round-end scenes with stand-in stills.
class InGameScenesTest : public RoundCoreTest {
 protected:
  void SetUp() override {
    RoundCoreTest::SetUp();
    calls.clear();
    results.clear();
    roundScenes = Recording();
    runState.stageCount = 7;
    runState.stage = 1;
    runState.round = 1;
    runState.roundCount = 0;
    runValues.skipIntros = 0;
    loadPending = 0;
  }
};

TEST_F(InGameScenesTest, StageStartReadsTheRoundCountAndShowsItsStill) {
  runState.stage = 2;
  results = {SceneDone, SceneDone};
  EXPECT_EQ(StageStartScene(), SceneLoadRound);
  EXPECT_EQ(runState.roundCount, 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"stage title", "still? 0 2 1", "still 5"}));

  // A loaded save shows the title but no still.
  calls.clear();
  loadPending = 1;
  results = {SceneDone};
  EXPECT_EQ(StageStartScene(), SceneLoadRound);
  EXPECT_EQ(calls, (std::vector<std::string>{"stage title"}));

  // A quit in the title is passed on.
  results = {SceneQuit};
  EXPECT_EQ(StageStartScene(), SceneQuit);
}

TEST_F(InGameScenesTest, AStageWithoutRoundsGoesStraightToItsEnd) {
  IniWriter ini;
  ini.Section("STAGE003");
  ini.Int("numround", 0);
  ASSERT_TRUE(ini.SaveToFile("Data//Ini//Pelumia.ini"));
  runState.stage = 3;
  runState.roundCount = 4;
  results = {SceneDone};
  EXPECT_EQ(StageStartScene(), SceneStageCleared);
  EXPECT_EQ(runState.roundCount, 0);
  // The stage end then skips the bonus tally.
  calls.clear();
  results = {SceneDone};
  EXPECT_EQ(StageClearedScene(), SceneWorldMap);
  EXPECT_EQ(calls, (std::vector<std::string>{"still? 1 3 1", "still 4"}));
  EXPECT_EQ(runState.stage, 4);
  EXPECT_EQ(runState.maxStage, 3);

  // Without the stage file the stage cannot start.
  ASSERT_TRUE(plat::RemoveFile("Data//Ini//Pelumia.ini"));
  EXPECT_EQ(StageStartScene(), SceneLoadFailed);
}

TEST_F(InGameScenesTest, RoundClearedBooksTheRoundAndMovesOn) {
  runState.roundCount = 2;
  runState.stageClearValue = 100;
  timeLeft = 42;
  roundCleared = 1;
  roundObjectCount = 2;
  roundPoolInitial[1].active = 1;
  roundPoolInitial[1].kind = 9;
  itemPoolInitial[29].active = 1;
  results = {SceneDone};
  EXPECT_EQ(RoundClearedScene(), SceneLoadRound);
  EXPECT_EQ(runState.round, 2);
  EXPECT_EQ(runState.maxRound, 1);
  EXPECT_EQ(runState.stageClearValue, 142);
  EXPECT_EQ(timeLeft, 0);
  EXPECT_EQ(roundCleared, 0);
  EXPECT_EQ(roundPoolInitial[1].kind, -1);
  EXPECT_EQ(itemPoolInitial[29].active, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"still? 3 1 1", "still 2"}));

  // The stage's last round goes to the stage end and back to round 1.
  results = {SceneDone};
  EXPECT_EQ(RoundClearedScene(), SceneStageCleared);
  EXPECT_EQ(runState.round, 1);
  EXPECT_EQ(runState.maxRound, 0);

  // During the boss run no still is shown.
  calls.clear();
  runValues.skipIntros = 1;
  EXPECT_EQ(RoundClearedScene(), SceneLoadRound);
  EXPECT_TRUE(calls.empty());

  // A quit in the still is passed on, the round not counted on.
  runValues.skipIntros = 0;
  runState.round = 1;
  results = {SceneQuit};
  EXPECT_EQ(RoundClearedScene(), SceneQuit);
  EXPECT_EQ(runState.round, 1);
}

TEST_F(InGameScenesTest, StageClearedRunsTheBonusThenTheNextStageOrTheEnding) {
  runState.roundCount = 2;
  runState.stage = 7;
  noSaveRound = 1;
  bossBeaten = 1;
  bossFellTime = 1234;
  results = {SceneDone, SceneDone};
  EXPECT_EQ(StageClearedScene(), SceneEnding);
  EXPECT_EQ(calls, (std::vector<std::string>{"bonus", "still? 1 7 1", "still 4"}));
  EXPECT_EQ(noSaveRound + bossBeaten + bossFellTime, 0);
  EXPECT_EQ(runState.maxStage, 7);

  // A failed bonus screen is passed on.
  runState.stage = 2;
  results = {SceneLoadFailed};
  EXPECT_EQ(StageClearedScene(), SceneLoadFailed);
  EXPECT_EQ(runState.stage, 2);
}

TEST_F(InGameScenesTest, LoadRoundWritesTheContinueRecord) {
  runValues.skipIntros = 1;
  runState.stage = 1;
  runState.round = 1;
  ASSERT_TRUE(plat::MakeFolder("Save"));
  EXPECT_EQ(LoadRoundScene(), ScenePlayRound);
  std::string bytes;
  ASSERT_TRUE(plat::ReadWholeFile("SAVE//Auto.sav", bytes));
  ASSERT_EQ(bytes.size(), 36u);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[4], 1);
  EXPECT_EQ(static_cast<uint8_t>(bytes[12]) | (static_cast<uint8_t>(bytes[13]) << 8), 300);

  // A save chosen to load is laid over the fresh round; a player's save skips
  // the walk-in, the automatic one keeps it.
  roundPool[1].x = 321;
  ASSERT_EQ(WriteSaveFile("Save//Data04.sav", 0), 1);
  UnloadRound();
  roundScenes.restoreRoundAfterLoad = [] { calls.push_back("restore"); };
  roundScenes.skipRoundStartEvent = [] { calls.push_back("skip walk-in"); };
  for (const int32_t automatic : {0, 1}) {
    calls.clear();
    loadPending = 1;
    loadedAutoSave = automatic;
    std::snprintf(savePath, sizeof savePath, "%s", "Save//Data04.sav");
    EXPECT_EQ(LoadRoundScene(), ScenePlayRound);
    EXPECT_EQ(loadPending, 0);
    EXPECT_EQ(roundPool[1].x, 321);
    const std::vector<std::string> expected =
        automatic != 0 ? std::vector<std::string>{"restore"} : std::vector<std::string>{"restore", "skip walk-in"};
    EXPECT_EQ(calls, expected);
    UnloadRound();
  }

  // A save whose object part cannot be read by now (the menu lists only
  // saves that fit) leaves the fresh round as it is: the game goes on, told so.
  for (const char* bytes : {"", "short"}) {
    calls.clear();
    plat::headless::ClearMessageBoxes();
    ASSERT_TRUE(plat::WriteFileAtomically("Save//Data05.sav", bytes, std::strlen(bytes)));
    loadPending = 1;
    std::snprintf(savePath, sizeof savePath, "%s", "Save//Data05.sav");
    EXPECT_EQ(LoadRoundScene(), ScenePlayRound);
    EXPECT_EQ(loadPending, 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(headless_game::MessageBoxTexts(), std::vector<std::string>{"Load save data failed !!!"});
    UnloadRound();
  }
}

// A save chosen in the pause menu during the boss run is played as saved: the
// boss run ends with the game it belonged to, and the loaded round, once won,
// leads on to the loaded stage's next round, not to the boss run's next boss.
TEST_F(InGameScenesTest, ASaveLoadedDuringTheBossRunPlaysAsSaved) {
  ASSERT_TRUE(plat::MakeFolder("Save"));
  // The boss run is at the fourth stage's boss.
  runValues.bossRun = 1;
  runValues.skipIntros = 1;
  runValues.bossRunStage = 4;
  bossRunScript.introStarted = kBossRunIntroDone;
  bossRunScript.returnPending = 1;
  // The menu copied in the save's record: stage 1 round 1.
  runState.stage = 1;
  runState.round = 1;
  runState.roundCount = 2;
  roundScenes.stageStartScene = [] {
    calls.push_back("stage start");
    return int32_t{SceneLoadRound};
  };
  roundScenes.roundLoadingScene = [] {
    calls.push_back("loading screen");
    return int32_t{SceneDone};
  };
  roundScenes.loadRoundScene = [] {
    if (StartRound() != SceneDone) return int32_t{SceneLoadFailed};
    stageRenderer = nullptr;
    return int32_t{ScenePlayRound};
  };
  // The round is played, and won on its first frame.
  roundScenes.playRoundScene = PlayRoundScene;
  roundFrameSteps.dispatchHandlers = [] { roundCleared = 1; };
  roundScenes.roundClearedScene = [] {
    calls.push_back("won, on to " + std::to_string(runState.stage) + "-" + std::to_string(runState.round));
    return int32_t{SceneQuit};
  };
  EXPECT_EQ(GameScene(SceneGameLoaded), SceneQuit);
  EXPECT_EQ(calls, (std::vector<std::string>{"stage start", "loading screen", "still? 2 1 1", "won, on to 1-1"}));
  // Its own boss run starts from its beginning at stage 7 round 3.
  EXPECT_EQ(runValues.bossRunStage, 1);
  EXPECT_EQ(bossRunScript.introStarted, 0);
}

// A continue record that cannot be written ("Save" is a regular file, so no
// write reaches the folder, whoever runs the game) ends nothing: the round is
// played, the player is told once, and a game over continues from the record
// kept in memory.
TEST_F(InGameScenesTest, AContinueRecordThatCannotBeWrittenIsToldOnceAndKept) {
  runValues.skipIntros = 1;
  std::filesystem::remove_all("Save");
  ASSERT_TRUE(plat::WriteFileAtomically("Save", "file", 4));
  plat::headless::ClearMessageBoxes();
  for (int i = 0; i < 2; ++i) {
    runState.stage = 1;
    runState.round = 1;
    EXPECT_EQ(LoadRoundScene(), ScenePlayRound) << i;
    UnloadRound();
  }
  EXPECT_EQ(headless_game::MessageBoxTexts(), std::vector<std::string>{"Write continue data failed !!!"});
  // Game over later at another stage with no lives; the continue restores the round start.
  runState.stage = 3;
  runState.round = 2;
  runState.lives = 0;
  roundPool[0].hp = 0;
  EXPECT_EQ(ReadContinueRecord(), 1);
  EXPECT_EQ(runState.stage, 1);
  EXPECT_EQ(runState.round, 1);
  EXPECT_EQ(runState.lives, 3);
  EXPECT_EQ(roundPool[0].hp, 300);
}

}  // namespace
}  // namespace roundcore_test
