// The screen functions the outer scene machine calls. Each runs its own loop
// under PumpScreenMessages and returns a SceneCode.
#pragma once
#include <cstdint>

#include "round/round_state.h"

int32_t PlayLogoMovie(const char* path);
int32_t LoadingScene();
int32_t TitleScene();
int32_t MainMenuScene(int32_t inGame);
int32_t StoryStillScene(int32_t which);
int32_t TitleStillScene(int32_t which, uint32_t lastPageTimeoutMs);
int32_t GameScene(int32_t entryScene);

int32_t LoadCommonResources(int32_t stage, int32_t round);
void ReleaseCommonResources();
