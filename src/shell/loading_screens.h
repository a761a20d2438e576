// The screens shown while the program starts and while a stage or a round
// begins. Each returns 28, 9 on quit, or 26 when a picture cannot be loaded
// (the logo movie always returns 28).
#pragma once
#include <cstdint>

int32_t PlayLogoMovie(const char* path);
int32_t LoadingScene();
// The title picture of the stage.
int32_t StageTitleScreen(int32_t stage);
// The loading cat with the stage and round numbers.
int32_t RoundLoadingScreen(int32_t stage, int32_t round);
