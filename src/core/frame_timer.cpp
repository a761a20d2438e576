/*
 * Defines the one frame timer. SetFps and Reset restart the count from now, Tick gates a frame,
 * and WaitFrame spins until the next frame is due.
 */
#include "core/frame_timer.h"

#include "platform/clock.h"

FrameTimer frameTimer;

FrameTimer::FrameTimer() : frameInterval(kDefaultInterval), lastTickTime(plat::NowMs()) {}

FrameTimer::~FrameTimer() = default;

void FrameTimer::SetFps(uint32_t fps) {
  lastTickTime = plat::NowMs();
  if (fps != 0) frameInterval = 1000u / fps;
}

void FrameTimer::Reset() {
  lastTickTime = plat::NowMs();
  frameInterval = kDefaultInterval;
}

int FrameTimer::Tick() {
  uint32_t now = plat::NowMs();
  // With interval 16 and the last tick at 1000, now 1016 gives 0 and now 1017 gives 1.
  if (static_cast<uint32_t>(now - lastTickTime) <= frameInterval) return 0;
  lastTickTime = now;
  return 1;
}

void FrameTimer::WaitFrame() {
  uint32_t now = plat::NowMs();
  while (static_cast<uint32_t>(now - lastTickTime) < frameInterval) now = plat::NowMs();
  lastTickTime = now;
}
