// The game's own screens in the in-game scene machine's table (roundScenes
// starts as DefaultRoundScenes()): the round calls the front end and the bonus
// games only through it.
#pragma once
#include <cstdint>

#include "round/game_scene.h"

RoundSceneTable DefaultRoundScenes();

// The stage title and the round loading screen of the run's current stage and round.
int32_t StageTitleScene();
int32_t RoundLoadingScene();
