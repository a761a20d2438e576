/*
 * Runs a screen's steps in a loop until a step or the message pump gives a scene code. Both public
 * entry points share this one loop and differ only in how frames are paced.
 */
#include "shell/screen_loop.h"

#include "core/frame_timer.h"
#include "shell/scene_codes.h"

namespace {

enum class Pacing { Tick, Wait };

int32_t RunLoop(const ScreenSteps& steps, Pacing pacing) {
  for (;;) {
    if (steps.beforePump) {
      if (const std::optional<int32_t> end = steps.beforePump()) return *end;
    }
    const PumpResult pump = steps.pump();
    if (pump == PumpResult::Quit) return SceneQuit;
    if (pump == PumpResult::Inactive) continue;
    if (steps.update) {
      if (const std::optional<int32_t> end = steps.update()) return *end;
    }
    if (pacing == Pacing::Tick) {
      // A nonzero tick means a frame is due. The result of draw is not used under tick pacing.
      if (frameTimer.Tick() != 0) steps.draw();
    } else if (steps.draw()) {
      frameTimer.WaitFrame();
    }
    if (steps.afterFrame) {
      if (const std::optional<int32_t> end = steps.afterFrame()) return *end;
    }
  }
}

}  // namespace

int32_t RunTickPacedLoop(const ScreenSteps& steps) { return RunLoop(steps, Pacing::Tick); }

int32_t RunWaitPacedLoop(const ScreenSteps& steps) { return RunLoop(steps, Pacing::Wait); }
