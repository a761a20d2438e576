// A headless main window with the input devices and the threads of one control
// mode. Every key, button or cursor change a test makes is handed to its input
// thread, and returns once that thread's update is done, just as the event pump does.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/app_state.h"
#include "headless_platform.h"
#include "input/game_actions.h"
#include "input/input_devices.h"
#include "input/key_latches.h"
#include "input/mouse_state.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "platform/window.h"

namespace input_test {

inline intptr_t TestWindowProc(const plat::Message& message) {
  return plat::DefaultWindowProc(message);
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fresh latches, for runs of several tests in one process.
    ResetInput();
    std::memset(keyState, 0, sizeof keyState);
    mouseMoved = 0;
    mouseRingIndex = 0;
    for (MouseSample& sample : mouseRing) sample = MouseSample{};
    plat::headless::SetClockStep(0);
    plat::headless::SetClock(10000);
    mainWindow = plat::CreateMainWindow("PelumiaTest", "test", 640, 480, TestWindowProc);
    ASSERT_NE(mainWindow, nullptr);
    clientRectOnScreen = plat::ClientRectOnScreen();
  }

  void TearDown() override {
    ShutdownInput(mainWindow);
    plat::DestroyMainWindow();
    mainWindow = nullptr;
  }

  // Focus gain as the window procedure handles it, then the threads of the mode.
  uint32_t Start(int mode, uint32_t merge = 1) {
    ResumeInput();
    ResetInput();
    return InitInput(mainWindow, mode, merge);
  }

  static void Key(int code, bool down) { plat::headless::PressKey(code, down); }
  static void Tap(int code) {
    Key(code, true);
    Key(code, false);
  }
  static void Mouse(int x, int y) { plat::headless::MoveMouse(x, y); }
  static void Button(int button, bool down) { plat::headless::PressMouseButton(button, down); }
  static void Advance(uint32_t ms) { plat::SleepMs(ms); }

  // Runs a script's events frame by frame, as the screen loops do (and the
  // joystick update of each frame in joystick mode).
  static void RunScript(const std::string& text, uint32_t frames) {
    std::string error;
    plat::headless::ClearScript();
    ASSERT_TRUE(plat::headless::LoadScript(text, error)) << error;
    for (uint32_t frame = 0; frame <= frames; ++frame) {
      plat::headless::RunEventsForFrame(frame);
      if (inputControlMode == kControlJoystick) UpdateJoystickActions();
      plat::SleepMs(16);
    }
  }

  FreshHeadlessPlatform platform;
};

// "1,5,8" style list of the actions held now.
inline std::string HeldActions() {
  std::string out;
  for (int a = 1; a < kActionCount; ++a) {
    if (IsActionHeld(a) == 0) continue;
    if (!out.empty()) out += ",";
    out += std::to_string(a);
  }
  return out;
}

// Reads (and so clears) every pressed flag; the list of those that were set.
inline std::string TakePressedActions() {
  std::string out;
  for (int a = 1; a < kActionCount; ++a) {
    if (WasActionPressed(a) == 0) continue;
    if (!out.empty()) out += ",";
    out += std::to_string(a);
  }
  return out;
}

}  // namespace input_test
