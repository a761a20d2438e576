#include "core/frame_timer.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "headless_platform.h"
#include "platform/clock.h"
#include "platform/platform.h"

namespace {

// The headless clock advances by its step on every read; with a step of 0 it
// stands still until the test moves it.
class FrameTimerTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::headless::SetClockStep(0); }
  static void At(uint32_t ms) { plat::headless::SetClock(ms); }
  FreshHeadlessPlatform platform;
};

TEST_F(FrameTimerTest, TickReportsAFrameOnlyAfterMoreThanTheInterval) {
  for (uint32_t start : {1000u, 0xFFFFFFF8u /* the clock wraps inside the frame */}) {
    SCOPED_TRACE(start);
    FrameTimer timer;
    At(start);
    timer.SetFps(60);
    EXPECT_EQ(timer.Interval(), 16u);
    EXPECT_EQ(timer.LastTick(), start);

    At(start + 16);
    EXPECT_EQ(timer.Tick(), 0);
    At(start + 17);
    EXPECT_EQ(timer.Tick(), 1);
    EXPECT_EQ(timer.LastTick(), start + 17);
    EXPECT_EQ(timer.Tick(), 0);
    At(start + 17 + 16);
    EXPECT_EQ(timer.Tick(), 0);
    At(start + 17 + 17);
    EXPECT_EQ(timer.Tick(), 1);
  }
}

TEST_F(FrameTimerTest, TickAfterALongPauseGivesOneFrame) {
  FrameTimer timer;
  At(0xFFFF0000u);
  timer.Reset();
  At(0x00010000u);  // 128 s later, across the wrap
  EXPECT_EQ(timer.Tick(), 1);
  EXPECT_EQ(timer.Tick(), 0);
}

TEST_F(FrameTimerTest, WaitFrameReturnsAtOnceWhenTheFrameIsOverdue) {
  FrameTimer timer;
  At(5000);
  timer.SetFps(60);
  At(5020);
  timer.WaitFrame();
  EXPECT_EQ(timer.LastTick(), 5020u);
}

TEST_F(FrameTimerTest, WaitFramePollsUntilTheIntervalHasPassed) {
  for (uint32_t start : {2000u, 0xFFFFFFF0u}) {
    SCOPED_TRACE(start);
    plat::headless::SetClockStep(0);
    FrameTimer timer;
    At(start);
    timer.SetFps(60);
    plat::headless::SetClockStep(1);  // each read moves the clock 1 ms on
    timer.WaitFrame();
    EXPECT_EQ(timer.LastTick(), start + 16);  // exactly 16 ms: >= the interval is enough
    timer.WaitFrame();
    EXPECT_EQ(timer.LastTick(), start + 32);
  }
}

TEST_F(FrameTimerTest, SetFpsResetAndZero) {
  FrameTimer timer;
  At(100);
  timer.SetFps(30);
  EXPECT_EQ(timer.Interval(), 33u);
  At(200);
  timer.SetFps(0);  // keeps the interval instead of dividing by zero
  EXPECT_EQ(timer.Interval(), 33u);
  EXPECT_EQ(timer.LastTick(), 200u);
  At(300);
  timer.Reset();
  EXPECT_EQ(timer.Interval(), 16u);
  EXPECT_EQ(timer.LastTick(), 300u);
}

TEST_F(FrameTimerTest, GlobalTimerAndVirtualSetFps) {
  EXPECT_EQ(frameTimer.Interval(), FrameTimer::kDefaultInterval);
  struct Recording : FrameTimer {
    uint32_t seen = 0;
    void SetFps(uint32_t fps) override { seen = fps; }
  } recording;
  FrameTimer& base = recording;
  base.SetFps(60);
  EXPECT_EQ(recording.seen, 60u);
}

}  // namespace
