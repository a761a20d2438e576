// The in-game scene machine (GameScene, declared in app/scenes.h) and its two
// own scenes: the stage start and the round load.
#pragma once
#include <cstdint>

// 17 (first round), 19 (a stage without rounds), 26, or an intro's code.
int32_t StageStartScene();
// 16, 26, or StartRound's code when that is not 28.
int32_t LoadRoundScene();
