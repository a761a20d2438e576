/*
 * Tests the headless virtual clock. Each NowMs read advances the time by the set step, SleepMs
 * jumps it forward, and the 32-bit value wraps to zero. The calendar can be fixed directly or by a
 * script line.
 */
#include <gtest/gtest.h>

#include <string>

#include "headless_platform.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/script.h"

namespace {

TEST(VirtualClock, AdvancesOnEveryReadAndJumpsOnSleep) {
  ASSERT_TRUE(plat::IsHeadless());
  FreshHeadlessPlatform platform;
  plat::headless::SetClock(100);
  plat::headless::SetClockStep(2);
  // The first read already adds the step: 100 + 2.
  EXPECT_EQ(plat::NowMs(), 102u);
  EXPECT_EQ(plat::NowMs(), 104u);
  plat::SleepMs(1000);
  // 104 + 1000 from the sleep, plus 2 for this read.
  EXPECT_EQ(plat::NowMs(), 1106u);
}

TEST(VirtualClock, WrapsAtTwoToTheThirtyTwo) {
  FreshHeadlessPlatform platform;
  plat::headless::SetClock(0xFFFFFFFEu);
  plat::headless::SetClockStep(1);
  EXPECT_EQ(plat::NowMs(), 0xFFFFFFFFu);
  // 0xFFFFFFFF + 1 wraps to 0; then 0 + 5 + 1 gives 6.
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

TEST(VirtualClock, AScriptCanStopTheCalendarInUtc) {
  std::string error;
  // The script sets local time and UTC to the same value, so UtcToLocal leaves hour 19.
  ASSERT_TRUE(plat::headless::LoadScript("calendar 2026-12-14 19:38:05\n", error)) << error;
  const plat::CalendarTime local = plat::LocalTime();
  const plat::CalendarTime utc = plat::UtcTime();
  EXPECT_EQ(local.year, 2026);
  EXPECT_EQ(local.month, 12);
  EXPECT_EQ(local.day, 14);
  EXPECT_EQ(local.dayOfWeek, 1);  // a Monday
  EXPECT_EQ(local.hour, 19);
  EXPECT_EQ(local.minute, 38);
  EXPECT_EQ(local.second, 5);
  EXPECT_EQ(utc.hour, 19);
  EXPECT_EQ(plat::UtcToLocal(utc).hour, 19);
}

}  // namespace
