// Stand-ins until the story and title stills exist.
#include "app/scene_codes.h"
#include "app/scenes.h"

int32_t StoryStillScene(int32_t /*which*/) { return SceneDone; }
int32_t TitleStillScene(int32_t /*which*/, uint32_t /*lastPageTimeoutMs*/) { return SceneDone; }
