// Stand-in until the in-game scene machine exists: back to the main menu.
#include "app/scene_codes.h"
#include "app/scenes.h"

int32_t GameScene(int32_t /*entryScene*/) { return SceneMainMenu; }
