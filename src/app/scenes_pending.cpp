// Screens whose content is still to come. Each returns what the scene machine
// expects of it, so the program runs from the logo to quit; the main menu
// waits for the window to close.
#include "app/message_pump.h"
#include "app/scene_codes.h"
#include "app/scenes.h"
#include "core/frame_timer.h"
#include "graphics/graphics_globals.h"
#include "graphics/present.h"

int32_t PlayLogoMovie(const char* /*path*/) { return SceneDone; }
int32_t LoadingScene() { return SceneDone; }
int32_t TitleScene() { return SceneDone; }

int32_t MainMenuScene(int32_t /*inGame*/) {
  frameTimer.SetFps(60);
  for (;;) {
    const PumpResult pump = PumpScreenMessages();
    if (pump == PumpResult::Quit) return SceneQuit;
    if (pump == PumpResult::Inactive) continue;
    if (frameTimer.Tick() == 0) continue;
    renderTarget->Fill(0);
    PresentFrame();
  }
}

int32_t StoryStillScene(int32_t /*which*/) { return SceneDone; }
int32_t TitleStillScene(int32_t /*which*/, uint32_t /*lastPageTimeoutMs*/) { return SceneDone; }
int32_t GameScene(int32_t /*entryScene*/) { return SceneMainMenu; }

void ResetRunState() {}
int32_t LoadCommonResources(int32_t /*stage*/, int32_t /*round*/) { return 1; }
void ReleaseCommonResources() {}
