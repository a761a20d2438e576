// The boss of three-lane rounds (kind 1 there): it runs ahead of the player
// on the right and throws shots into the lanes in fixed patterns of five
// steps, one throw per 60 frames, until the round's time runs out; then it
// runs off to the right. It cannot be beaten.
#pragma once
#include <cstdint>

// The lane boss's state outside its object; a death restart and a round's
// start reset it, so every attempt of a lane round that lasts until 15
// seconds are left drops the heal item.
struct LaneBossScript {
  int32_t frameCounter = 0;  // 0..60 within a step
  int32_t pauseCounter = 0;  // runs 1..29 after each change of pattern set
  int32_t itemDropped = 0;
};
extern LaneBossScript laneBossScript;

// One step of a pattern set: the move during frames 50..59 (up: y - 8 and
// x + 4 per frame; down: y + 8 and x - 4), the kind of the shot and its lane.
struct LaneBossStep {
  bool up;
  int32_t kind;
  int32_t lane;
};
constexpr int32_t kLaneBossSetCount = 3;
constexpr int32_t kLaneBossStepCount = 5;
extern const LaneBossStep kLaneBossPatterns[kLaneBossSetCount][kLaneBossStepCount];

void UpdateLaneBoss(int32_t index);
