// The in-game scene machine and its two own scenes: the stage start and the
// round load.
#pragma once
#include <cstdint>

// Runs the in-game scenes from entryScene until one leaves the game: 0, 6, 9
// or 21 as they come, 9 after a load failure (marked as failed).
int32_t GameScene(int32_t entryScene);

// 17 (first round), 19 (a stage without rounds), 26, or an intro's code.
int32_t StageStartScene();
// 16, 26, or StartRound's code when that is not 28.
int32_t LoadRoundScene();

// The screens and steps the in-game scenes call; tests replace them with
// scripted stand-ins. roundScenes starts with the game's own, filled at the
// top of the program (app/round_scenes.h), since most of them are screens of
// the folders above the round.
struct RoundSceneTable {
  // The machine's own scenes.
  int32_t (*gameOverScene)();
  int32_t (*stageStartScene)();
  int32_t (*playRoundScene)();
  int32_t (*loadRoundScene)();
  int32_t (*worldMapScene)();
  int32_t (*stageClearedScene)();
  int32_t (*roundClearedScene)();
  int32_t (*readContinueRecord)();
  int32_t (*stageBonusScene)();
  // Screens shown around and inside a round.
  int32_t (*stageTitleScene)();
  int32_t (*roundLoadingScene)();
  int32_t (*storyStillIndexFor)(int32_t kind, int32_t stage, int32_t round);
  int32_t (*storyStillScene)(int32_t which);
  int32_t (*briefingScene)();
  int32_t (*fileMenuScene)(int32_t loadMode);
  int32_t (*mainMenuScene)(int32_t inGame);
  int32_t (*viewStillScene)(int32_t index);
  int32_t (*runSpecialAttackA)();
  int32_t (*runSpecialAttackB)();
  // Indexed by stage % 3: spot the difference, same-image pairs, slot machine.
  int32_t (*bonusGames[3])();
  // After a save file's objects were laid over the loaded round.
  void (*restoreRoundAfterLoad)();
  void (*skipRoundStartEvent)();
};
extern RoundSceneTable roundScenes;
