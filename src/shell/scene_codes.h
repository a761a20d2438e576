// The code every screen function returns; the scene machines dispatch on it.
#pragma once
#include <cstdint>

enum SceneCode : int32_t {
  SceneMainMenu = 0,
  SceneNewGame = 6,
  SceneSaveChosen = 7,
  SceneGameLoaded = 8,
  SceneQuit = 9,
  SceneResume = 10,
  SceneGame = 11,
  SceneGameOver = 12,
  SceneContinue = 13,
  SceneStageStart = 15,
  ScenePlayRound = 16,
  SceneLoadRound = 17,
  SceneWorldMap = 18,
  SceneStageCleared = 19,
  SceneRoundCleared = 20,
  SceneEnding = 21,
  SceneTitle = 23,
  SceneLogoMovie = 24,
  SceneLoading = 25,
  SceneLoadFailed = 26,
  SceneCancelled = 27,
  SceneDone = 28,
};
