#include "round/game_scene.h"

#include "core/ini_file.h"
#include "core/load_error.h"
#include "platform/window.h"
#include "round/round_load.h"
#include "round/round_state.h"
#include "round/run_state.h"
#include "round/save_files.h"
#include "shell/scene_codes.h"

#include <cstdio>

int32_t GameScene(int32_t entryScene) {
  int32_t s = entryScene;
  for (;;) {
    switch (s) {
      case SceneMainMenu:
      case SceneNewGame:
      case SceneQuit:
      case SceneEnding:
        return s;
      case SceneGameLoaded:
        StartLoadedGame();
        s = SceneStageStart;
        break;
      case SceneGameOver:
        s = roundScenes.gameOverScene();
        break;
      case SceneContinue:
        roundScenes.readContinueRecord();  // a record that cannot be read leaves the run as it is
        s = SceneLoadRound;
        break;
      case SceneStageStart:
        s = roundScenes.stageStartScene();
        break;
      case ScenePlayRound:
        s = roundScenes.playRoundScene();
        break;
      case SceneLoadRound:
        s = roundScenes.loadRoundScene();
        break;
      case SceneWorldMap: {
        const int32_t r = roundScenes.worldMapScene();
        s = r == SceneDone ? SceneStageStart : r;
        break;
      }
      case SceneStageCleared:
        s = roundScenes.stageClearedScene();
        break;
      case SceneRoundCleared:
        s = roundScenes.roundClearedScene();
        break;
      default:
        // 26, and any code no in-game scene returns, end the game as a failure does.
        MarkLoadFailed();
        return SceneQuit;
    }
  }
}

int32_t StageStartScene() {
  {
    IniFile ini;
    if (ini.Open("Data//Ini//Pelumia.ini", IniFile::kModeMemory) == 0) return SceneLoadFailed;
    char section[32];
    std::snprintf(section, sizeof section, "STAGE%03d", static_cast<int>(runState.stage));
    // A stage without its round count cannot be played: a load failure.
    int rounds = 0;
    if (ini.RequireInt(section, "numround", &rounds) == 0) return SceneLoadFailed;
    runState.roundCount = rounds;
  }
  int32_t r = roundScenes.stageTitleScene();
  if (r != SceneDone) return r;
  if (loadPending == 0) {
    const int32_t still = roundScenes.storyStillIndexFor(0, runState.stage, runState.round);
    if (still != -1) {
      r = roundScenes.storyStillScene(still);
      if (r != SceneDone) return r;
    }
  }
  return runState.roundCount > 0 ? SceneLoadRound : SceneStageCleared;
}

int32_t LoadRoundScene() {
  const int32_t r = StartRound();
  if (r != SceneDone) return r;
  if (loadPending != 0) {
    loadPending = 0;
    // The menu lists only saves that fit; a file changed since then leaves the
    // freshly loaded round as it is, and the game goes on.
    if (ReadSaveObjectsFile(savePath) == 0) {
      plat::MessageBox("Load save data failed !!!", "Error");
    } else {
      roundScenes.restoreRoundAfterLoad();
      if (loadedAutoSave == 0) roundScenes.skipRoundStartEvent();
    }
  }
  // A record that cannot be written is kept in memory for the continue; the
  // player is told once, until a write works again.
  static bool continueFailureTold = false;
  if (WriteContinueRecord() == 0) {
    if (!continueFailureTold) plat::MessageBox("Write continue data failed !!!", "Error");
    continueFailureTold = true;
  } else {
    continueFailureTold = false;
  }
  return ScenePlayRound;
}
