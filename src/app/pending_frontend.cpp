// Stand-ins until the title screen and the main menu exist. The main menu
// shows an empty frame until the window closes.
#include "app/message_pump.h"
#include "app/scene_codes.h"
#include "app/scenes.h"
#include "core/frame_timer.h"
#include "graphics/graphics_globals.h"
#include "graphics/present.h"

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
