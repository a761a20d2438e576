#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/platform.h"

namespace {

TEST(VirtualClock, AdvancesOnEveryReadAndJumpsOnSleep) {
  ASSERT_TRUE(plat::IsHeadless());
  plat::headless::SetClock(100);
  plat::headless::SetClockStep(2);
  EXPECT_EQ(plat::NowMs(), 102u);
  EXPECT_EQ(plat::NowMs(), 104u);
  plat::SleepMs(1000);
  EXPECT_EQ(plat::NowMs(), 1106u);
}

TEST(VirtualClock, WrapsAtTwoToTheThirtyTwo) {
  plat::headless::SetClock(0xFFFFFFFEu);
  plat::headless::SetClockStep(1);
  EXPECT_EQ(plat::NowMs(), 0xFFFFFFFFu);
  EXPECT_EQ(plat::NowMs(), 0u);
  plat::SleepMs(5);
  EXPECT_EQ(plat::NowMs(), 6u);
}

TEST(VirtualClock, CalendarCanBeFixed) {
  plat::CalendarTime local{2026, 12, 14, 1, 9, 5, 7, 42};
  plat::CalendarTime utc = local;
  utc.hour = 0;
  plat::headless::SetCalendar(local, utc);
  EXPECT_EQ(plat::LocalTime().hour, 9);
  EXPECT_EQ(plat::LocalTime().millisecond, 42);
  EXPECT_EQ(plat::UtcTime().hour, 0);
}

}  // namespace
