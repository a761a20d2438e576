// The message pump every screen loop runs at the top of each pass:
//
//   for (;;) {
//     const PumpResult pump = PumpScreenMessages();
//     if (pump == PumpResult::Quit) { free what the screen loaded; return SceneQuit; }
//     if (pump == PumpResult::Inactive) continue;
//     ... read the game actions, draw a frame (FrameTimer::Tick or WaitFrame) ...
//   }
//
// The screens run this loop through RunTickPacedLoop or RunWaitPacedLoop
// (screen_loop.h), which take the screen's own steps.
//
// Waiting messages are dispatched to the window procedure first. While the
// window is inactive the screen does nothing: no drawing, no input, no frame
// timers. In joystick mode the joystick is polled once per active pass.
#pragma once

enum class PumpResult {
  Quit,      // the quit message arrived: the screen frees what it loaded and returns 9
  Inactive,  // the window has no focus: skip this pass
  Active,    // run one pass of the screen
};

PumpResult PumpScreenMessages();
