// Ends the test program when a step that must fail at once waits instead, as
// opening a FIFO the usual way does (for good, until a writer comes). The
// alarm's default action ends the process, so the program fails loudly
// instead of hanging until the test runner's time limit.
#pragma once
#include <unistd.h>

class AlarmWatchdog {
 public:
  explicit AlarmWatchdog(unsigned seconds = 20) { ::alarm(seconds); }
  ~AlarmWatchdog() { ::alarm(0); }
  AlarmWatchdog(const AlarmWatchdog&) = delete;
  AlarmWatchdog& operator=(const AlarmWatchdog&) = delete;
};
