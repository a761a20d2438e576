// Stand-ins until the loading screens and the common resources exist: each
// returns what the scene machine expects of it.
#include "app/scene_codes.h"
#include "app/scenes.h"

int32_t PlayLogoMovie(const char* /*path*/) { return SceneDone; }
int32_t LoadingScene() { return SceneDone; }
void ResetRunState() {}
int32_t LoadCommonResources(int32_t /*stage*/, int32_t /*round*/) { return 1; }
void ReleaseCommonResources() {}
