// The outer scene machine: from the logo movie to quit.
#pragma once
#include <cstdint>

#include "shell/scene_codes.h"

// The screens the machine calls; tests replace them with scripted stand-ins.
struct SceneTable {
  int32_t (*playLogoMovie)(const char* path);
  int32_t (*loadingScene)();
  int32_t (*titleScene)();
  int32_t (*mainMenuScene)(int32_t inGame);
  void (*resetRunState)();
  int32_t (*storyStillScene)(int32_t which);
  int32_t (*titleStillScene)(int32_t which, uint32_t lastPageTimeoutMs);
  int32_t (*gameScene)(int32_t entryScene);
  void (*releaseCommonResources)();
};

// The screens of the game.
SceneTable GameScenes();

// Runs the machine from startScene until scene 9 has run. A screen that ends
// on 26, or a code the machine does not know, ends the run as quit does and
// marks it as failed (MarkLoadFailed) for the exit status.
void RunSceneMachine(const SceneTable& scenes, int32_t startScene);
