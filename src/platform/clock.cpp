/*
 * Serves NowMs, SleepMs and calendar reads. IsHeadless chooses between the real steady and system
 * clocks and a virtual clock with an optional fixed calendar, both held in this file's state. The
 * virtual counters are atomics, and the fixed calendar is guarded by calendarMutex. Once
 * SetCalendar or StopCalendarAt has run, LocalTime, UtcTime and UtcToLocal all use the fixed
 * calendar.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>

#include "platform/platform.h"

namespace plat {
namespace {

// Headless virtual clock.
std::atomic<uint32_t> virtualNow{1000};
// Added on every NowMs read; a step of 0 would hold virtual time still except for sleeps.
std::atomic<uint32_t> virtualStep{1};

std::mutex calendarMutex;
// Set by SetCalendar; nothing here clears it.
bool calendarFixed = false;
CalendarTime fixedLocal;
CalendarTime fixedUtc;

// tm counts years from 1900 and months from 0.
CalendarTime FromTm(const std::tm& tm, int millisecond) {
  CalendarTime out;
  out.year = tm.tm_year + 1900;
  out.month = tm.tm_mon + 1;
  out.day = tm.tm_mday;
  out.dayOfWeek = tm.tm_wday;
  out.hour = tm.tm_hour;
  out.minute = tm.tm_min;
  out.second = tm.tm_sec;
  out.millisecond = millisecond;
  return out;
}

CalendarTime SystemCalendar(bool local) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // time_t drops the milliseconds, so they are taken from the epoch count modulo 1000.
  const int ms = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  if (local) {
    localtime_r(&seconds, &tm);
  } else {
    gmtime_r(&seconds, &tm);
  }
  return FromTm(tm, ms);
}

// The day of week and milliseconds are not carried, and tm_isdst stays 0.
std::tm ToTm(const CalendarTime& t) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  return tm;
}

}  // namespace

uint32_t NowMs() {
  // fetch_add returns the old value, so the result is the value after the step: from 1000 with
  // step 1, the first read is 1001. Unsigned addition wraps at 2^32.
  if (IsHeadless()) return virtualNow.fetch_add(virtualStep.load()) + virtualStep.load();
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  // Truncated to 32 bits, so the count wraps about every 49.7 days.
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void SleepMs(uint32_t ms) {
  if (IsHeadless()) {
    // A virtual sleep returns at once after moving the clock forward.
    virtualNow.fetch_add(ms);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

CalendarTime LocalTime() {
  if (IsHeadless()) {
    // The lock is released before any system calendar read.
    std::lock_guard lock(calendarMutex);
    if (calendarFixed) return fixedLocal;
  }
  return SystemCalendar(true);
}

CalendarTime UtcTime() {
  if (IsHeadless()) {
    std::lock_guard lock(calendarMutex);
    if (calendarFixed) return fixedUtc;
  }
  return SystemCalendar(false);
}

CalendarTime UtcToLocal(const CalendarTime& utc) {
  std::tm tm = ToTm(utc);
  std::time_t seconds = timegm(&tm);
  std::tm out{};
  bool fixed = false;
  if (IsHeadless()) {
    std::lock_guard lock(calendarMutex);
    if (calendarFixed) {
      // The fixed calendar's own offset stands for the time zone.
      std::tm local = ToTm(fixedLocal);
      std::tm universal = ToTm(fixedUtc);
      // The offset is fixedLocal minus fixedUtc in seconds; local 11:00 with UTC 09:00 adds 7200.
      // gmtime_r then keeps the host's zone out of the result.
      seconds += timegm(&local) - timegm(&universal);
      fixed = true;
    }
  }
  if (fixed) {
    gmtime_r(&seconds, &out);
  } else {
    localtime_r(&seconds, &out);
  }
  // The input's milliseconds are kept; the day of week comes from the tm conversion.
  return FromTm(out, utc.millisecond);
}

namespace headless {

void SetClock(uint32_t nowMs) { virtualNow.store(nowMs); }

void SetClockStep(uint32_t msPerRead) { virtualStep.store(msPerRead); }
uint32_t ClockStep() { return virtualStep.load(); }

void SetCalendar(const CalendarTime& local, const CalendarTime& utc) {
  std::lock_guard lock(calendarMutex);
  calendarFixed = true;
  fixedLocal = local;
  fixedUtc = utc;
}

bool StopCalendarAt(CalendarTime utc) {
  std::tm tm = ToTm(utc);
  const std::time_t seconds = timegm(&tm);  // normalises tm: 30 February becomes 2 March
  std::tm check{};
  gmtime_r(&seconds, &check);
  const CalendarTime back = FromTm(check, utc.millisecond);
  // A moment that does not exist comes back changed by the round trip and is refused, for example
  // 30 February or second 60.
  if (back.year != utc.year || back.month != utc.month || back.day != utc.day || back.hour != utc.hour ||
      back.minute != utc.minute || back.second != utc.second)
    return false;
  // Using one time for both local and UTC gives a zero offset; `back` carries the day of week
  // worked out by gmtime_r.
  SetCalendar(back, back);
  return true;
}

}  // namespace headless
}  // namespace plat
