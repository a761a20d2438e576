// The loop every screen runs, in two kinds, one for each way of pacing frames.
//
// Each pass starts with the message pump (see message_pump.h): the quit
// message ends the loop with SceneQuit, and a pass while the window is
// inactive does nothing more. An active pass runs the screen's own steps:
//
//   update      reads the input and moves the screen on;
//   draw        draws a frame and shows it, returning true when it did;
//                 tick pacing: only on the passes where frameTimer.Tick()
//                 says a frame is due;
//                 wait pacing: on every pass, and when a frame was shown the
//                 pass then waits out the frame (frameTimer.WaitFrame());
//   afterFrame  what the screen does after the frame, on every active pass.
//
// A step that returns a scene code ends the loop with it; std::nullopt goes
// on. beforePump runs at the start of every pass, inactive ones included, and
// ends the loop the same way (a screen shown for a set time). Any step may be
// left out but draw. What the screen loaded is freed after the loop.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "shell/message_pump.h"

using ScreenStep = std::function<std::optional<int32_t>()>;

struct ScreenSteps {
  ScreenStep beforePump = {};
  ScreenStep update = {};
  std::function<bool()> draw = {};
  ScreenStep afterFrame = {};
  PumpResult (*pump)() = PumpScreenMessages;
};

// A prompt that blinks on a screen: shown for 35 passes, hidden for 20, and
// each time it shows again it turns to the other of its two sprite frames
// (firstFrame and the one after it).
struct BlinkingPrompt {
  explicit BlinkingPrompt(int32_t firstFrame) : firstFrame(firstFrame), frame(firstFrame) {}
  void Step() {
    if (++counter > (shown ? 35 : 20)) {
      counter = 0;
      shown = !shown;
      if (shown) frame = frame == firstFrame ? firstFrame + 1 : firstFrame;
    }
  }
  int32_t firstFrame;
  int32_t frame;
  bool shown = true;
  int32_t counter = 0;
};

int32_t RunTickPacedLoop(const ScreenSteps& steps);
int32_t RunWaitPacedLoop(const ScreenSteps& steps);
