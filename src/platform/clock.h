// Millisecond clock, sleeping and calendar time.
//
// NowMs is an unsigned 32-bit millisecond count that wraps like the game's
// timers expect. In the headless backend the clock is virtual: every read
// advances it by a fixed step (so busy-wait loops make progress) and SleepMs
// jumps it forward; it can be set to start near 2^32 to test the wrap.
#pragma once
#include <cstdint>

namespace plat {

uint32_t NowMs();
void SleepMs(uint32_t ms);

struct CalendarTime {
  int year = 0;        // e.g. 2026
  int month = 0;       // 1..12
  int day = 0;         // 1..31
  int dayOfWeek = 0;   // 0 = Sunday
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

CalendarTime LocalTime();
CalendarTime UtcTime();
// The local time of a moment given in UTC (day of week included). Headless
// with a fixed calendar, the offset between its local and UTC times is the zone.
CalendarTime UtcToLocal(const CalendarTime& utc);

namespace headless {
// Virtual clock controls (headless backend only).
void SetClock(uint32_t nowMs);
void SetClockStep(uint32_t msPerRead);
uint32_t ClockStep();
void SetCalendar(const CalendarTime& local, const CalendarTime& utc);
// The wall clock stands still at utc (its day of week is worked out), in a
// zone without offset. False, changing nothing, for a day or time that does
// not exist.
bool StopCalendarAt(CalendarTime utc);
}  // namespace headless

}  // namespace plat
