/*
 * Checks the order in which RunSceneMachine calls the screens of a SceneTable and how it follows
 * their result codes. Each screen in the table records its name and arguments in calls and returns
 * the next scripted code from results. A case gives the codes to return and the calls expected,
 * and every scripted code must be used up, so an extra or missing call fails it. The second test
 * checks that a load failure during a run is remembered until ResetLoadFailure clears it.
 */
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/scene_machine.h"
#include "core/load_error.h"

namespace {

// Stand-in screens: each records its call and returns the next scripted result.
std::vector<std::string> calls;
std::deque<int32_t> results;

// Once the script is used up, every further screen answers SceneQuit, so a machine that asks for
// more screens ends instead of running on.
int32_t Next() {
  if (results.empty()) return SceneQuit;
  const int32_t result = results.front();
  results.pop_front();
  return result;
}

// The lambdas capture nothing; they reach the shared calls and results directly. The table is
// value-initialised before each member is set.
SceneTable Recording() {
  SceneTable table{};
  table.playLogoMovie = [](const char* path) {
    calls.push_back(std::string("logo ") + path);
    return Next();
  };
  table.loadingScene = [] {
    calls.push_back("loading");
    return Next();
  };
  table.titleScene = [] {
    calls.push_back("title");
    return Next();
  };
  // The argument is recorded; every case here expects 0.
  table.mainMenuScene = [](int32_t inGame) {
    calls.push_back("menu " + std::to_string(inGame));
    return Next();
  };
  table.resetRunState = [] { calls.push_back("reset"); };
  table.storyStillScene = [](int32_t which) {
    calls.push_back("story " + std::to_string(which));
    return Next();
  };
  table.titleStillScene = [](int32_t which, uint32_t timeout) {
    calls.push_back("stills " + std::to_string(which) + " " + std::to_string(timeout));
    return Next();
  };
  // The cases expect entry 18 after a new game and entry 8 after a loaded save, or after a new
  // game that follows one.
  table.gameScene = [](int32_t entry) {
    calls.push_back("game " + std::to_string(entry));
    return Next();
  };
  table.releaseCommonResources = [] { calls.push_back("release"); };
  return table;
}

struct Case {
  const char* name;
  std::vector<int32_t> results;
  std::vector<std::string> calls;
};

// For example, in "a new game": logo, loading and title answer SceneDone, and the menu answers
// SceneNewGame. Reset then runs, and the prologue answers SceneDone, leading to game 18. That game
// answers SceneMainMenu, the menu then answers SceneQuit, and release ends the run.
TEST(SceneMachine, RunsTheScreensInOrder) {
  const Case cases[] = {
      {"straight to quit from the menu",
       {SceneDone, SceneDone, SceneDone, SceneQuit},
       {"logo data//TarvoLogo.avi", "loading", "title", "menu 0", "release"}},
      {"the logo's result is ignored; a failed loading screen quits",
       {SceneQuit, SceneLoadFailed},
       {"logo data//TarvoLogo.avi", "loading", "release"}},
      {"a new game: reset, prologue, game at the world map",
       {SceneDone, SceneDone, SceneDone, SceneNewGame, SceneDone, SceneMainMenu, SceneQuit},
       {"logo data//TarvoLogo.avi", "loading", "title", "menu 0", "reset", "story 0", "game 18",
        "menu 0", "release"}},
      {"a quit from the prologue skips the game",
       {SceneDone, SceneDone, SceneDone, SceneNewGame, SceneQuit},
       {"logo data//TarvoLogo.avi", "loading", "title", "menu 0", "reset", "story 0", "release"}},
      {"after a loaded save even a new game starts at the stage start (via 8)",
       {SceneDone, SceneDone, SceneDone, SceneGameLoaded, SceneMainMenu, SceneNewGame, SceneDone,
        SceneQuit},
       {"logo data//TarvoLogo.avi", "loading", "title", "menu 0", "game 8", "menu 0", "reset",
        "story 0", "game 8", "release"}},
      {"the ending: epilogue, credits, then the menu without the title",
       {SceneDone, SceneDone, SceneDone, SceneGameLoaded, SceneEnding, SceneDone, SceneDone,
        SceneQuit},
       {"logo data//TarvoLogo.avi", "loading", "title", "menu 0", "game 8", "story 1",
        "stills 0 60000", "menu 0", "release"}},
      {"a quit during the credits",
       {SceneDone, SceneDone, SceneDone, SceneGameLoaded, SceneEnding, SceneDone, SceneQuit},
       {"logo data//TarvoLogo.avi", "loading", "title", "menu 0", "game 8", "story 1",
        "stills 0 60000", "release"}},
      {"a load failure in the game quits",
       {SceneDone, SceneDone, SceneDone, SceneGameLoaded, SceneLoadFailed},
       {"logo data//TarvoLogo.avi", "loading", "title", "menu 0", "game 8", "release"}},
      {"an unknown code ends the run as quit does",
       {SceneDone, SceneDone, SceneDone, 99},
       {"logo data//TarvoLogo.avi", "loading", "title", "menu 0", "release"}},
      {"the title's own result is followed",
       {SceneDone, SceneDone, SceneQuit},
       {"logo data//TarvoLogo.avi", "loading", "title", "release"}},
  };
  // Recording builds a fresh table for each run, and the script is reloaded from the case so no
  // codes carry over.
  for (const Case& c : cases) {
    calls.clear();
    results.assign(c.results.begin(), c.results.end());
    RunSceneMachine(Recording(), SceneLogoMovie);
    EXPECT_EQ(calls, c.calls) << c.name;
    EXPECT_TRUE(results.empty()) << c.name;
  }
}

}  // namespace

namespace {

// The flag outlives a run, so it is reset first. A run of plain SceneDone codes ending in
// SceneQuit leaves it false. A later run whose loading screen fails sets it.
TEST(SceneMachine, ALoadFailureIsRememberedForTheExitStatus) {
  calls.clear();
  results.assign({SceneDone, SceneDone, SceneDone, SceneQuit});
  ResetLoadFailure();
  RunSceneMachine(Recording(), SceneLogoMovie);
  EXPECT_FALSE(RunLoadFailed());

  results.assign({SceneDone, SceneLoadFailed});
  RunSceneMachine(Recording(), SceneLogoMovie);
  EXPECT_TRUE(RunLoadFailed());
}

}  // namespace
