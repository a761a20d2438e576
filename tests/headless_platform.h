// The headless platform as a new process finds it, for fixtures whose tests
// run one after another in one process: no window, message, frame count,
// watchdog, script, captured frame, desktop-mode request, device state, sound
// or message box is left from an earlier test. The clock step the test sets is
// put back when the guard ends, and the script and watchdog it loaded dropped,
// so that nothing a test scripted reaches the next one.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "platform/window.h"

class FreshHeadlessPlatform {
 public:
  FreshHeadlessPlatform() {
    EXPECT_TRUE(plat::SelectBackend(plat::Backend::Headless));
    clockStep = plat::headless::ClockStep();
    plat::headless::ClearScript();
    plat::headless::ResetWindowState();
    plat::headless::ResetDisplayState();
    plat::headless::ResetInputDevices();
    plat::headless::ClearAudioLog();
  }
  ~FreshHeadlessPlatform() {
    plat::headless::ClearScript();
    plat::headless::SetWatchdog(0);
    plat::headless::SetClockStep(clockStep);
  }
  FreshHeadlessPlatform(const FreshHeadlessPlatform&) = delete;
  FreshHeadlessPlatform& operator=(const FreshHeadlessPlatform&) = delete;

 private:
  uint32_t clockStep = 1;
};
