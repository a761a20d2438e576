// The screen functions the scene machines call, from the folders that own
// them. Each runs its own loop under PumpScreenMessages and returns a SceneCode.
#pragma once
#include <cstdint>

#include "app/round_scenes.h"
#include "frontend/story_stills.h"
#include "frontend/title_menu.h"
#include "frontend/title_stills.h"
#include "round/game_scene.h"
#include "round/round_state.h"
#include "shell/common_resources.h"
#include "shell/loading_screens.h"
