#include "app/scenes.h"
#include "round/run_state.h"

int32_t StageTitleScene() { return StageTitleScreen(runState.stage); }

int32_t RoundLoadingScene() { return RoundLoadingScreen(runState.stage, runState.round); }
