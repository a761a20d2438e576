/*
 * Fills the table of scene callbacks that the round flow calls through, mostly with the game's
 * scene functions. StageTitleScene and RoundLoadingScene read the stage and round from runState
 * when called, so they follow the run in progress. The three bonus games go through local wrappers
 * that take no arguments. The table is built once, when roundScenes is initialized before main.
 */
#include "app/round_scenes.h"

#include "frontend/briefing.h"
#include "frontend/save_menu.h"
#include "frontend/story_stills.h"
#include "frontend/title_menu.h"
#include "frontend/title_stills.h"
#include "frontend/world_map.h"
#include "minigames/same_image.h"
#include "minigames/slot_machine.h"
#include "minigames/spot_difference.h"
#include "player/special_attack.h"
#include "player/walk_in.h"
#include "round/round_end.h"
#include "round/round_loop.h"
#include "round/run_state.h"
#include "round/save_files.h"
#include "shell/loading_screens.h"

// Reads runState at call time, not when the table is built.
int32_t StageTitleScene() { return StageTitleScreen(runState.stage); }

int32_t RoundLoadingScene() { return RoundLoadingScreen(runState.stage, runState.round); }

namespace {
// Wrappers stored in bonusGames at indices 0, 1 and 2, in this order.
int32_t SpotDifference() { return SpotDifferenceScene(); }
int32_t SameImage() { return SameImageScene(); }
int32_t SlotMachine() { return SlotMachineScene(); }
}  // namespace

RoundSceneTable DefaultRoundScenes() {
  // Brace-initialized, so any member not assigned below keeps its default or zero value.
  RoundSceneTable table{};
  table.gameOverScene = GameOverScene;
  table.stageStartScene = StageStartScene;
  table.playRoundScene = PlayRoundScene;
  table.loadRoundScene = LoadRoundScene;
  table.worldMapScene = WorldMapScene;
  table.stageClearedScene = StageClearedScene;
  table.roundClearedScene = RoundClearedScene;
  table.readContinueRecord = ReadContinueRecord;
  table.stageBonusScene = StageBonusScene;
  table.stageTitleScene = StageTitleScene;
  table.roundLoadingScene = RoundLoadingScene;
  table.storyStillIndexFor = StoryStillIndexFor;
  table.storyStillScene = StoryStillScene;
  table.briefingScene = BriefingScene;
  table.fileMenuScene = FileMenuScene;
  table.mainMenuScene = MainMenuScene;
  table.viewStillScene = ViewStillScene;
  table.runSpecialAttackA = RunSpecialAttackA;
  table.runSpecialAttackB = RunSpecialAttackB;
  table.bonusGames[0] = SpotDifference;
  table.bonusGames[1] = SameImage;
  table.bonusGames[2] = SlotMachine;
  table.restoreRoundAfterLoad = RestoreRoundAfterLoad;
  table.skipRoundStartEvent = SkipRoundStartEvent;
  return table;
}

// A mutable global, so entries can be swapped after startup; DefaultRoundScenes rebuilds the
// original set.
RoundSceneTable roundScenes = DefaultRoundScenes();
