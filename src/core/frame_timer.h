// Paces the screen loops at a fixed frame rate on the millisecond clock.
//
// Two ways to use it:
//  - tick-gated: draw a frame only when Tick() returns 1 (never waits);
//  - wait-paced: draw every pass, then WaitFrame() busy-waits for the interval.
// Clock differences are unsigned 32-bit subtractions, so the wrap of the
// millisecond clock needs no special case. Main thread only.
#pragma once
#include <cstdint>

class FrameTimer {
 public:
  FrameTimer();           // last tick = now, interval 16 ms
  virtual ~FrameTimer();

  // Last tick = now; interval = 1000 / fps (60 gives 16). 0 keeps the interval.
  virtual void SetFps(uint32_t fps);

  // Last tick = now, interval 16 ms.
  void Reset();

  // 1 when strictly more than the interval has passed since the last tick (the
  // last tick then becomes now), else 0.
  int Tick();

  // Polls the clock until at least the interval has passed since the last tick,
  // then sets the last tick to now. Neither sleeps nor yields.
  void WaitFrame();

  uint32_t Interval() const { return frameInterval; }
  uint32_t LastTick() const { return lastTickTime; }

  static constexpr uint32_t kDefaultInterval = 16;

 private:
  uint32_t frameInterval;
  uint32_t lastTickTime;
};

// The one frame timer every screen uses.
extern FrameTimer frameTimer;
