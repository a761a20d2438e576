// The scripts of bosses 5 to 8.
//
//   Boss 5: comes in from the right at the player's height; three attacks in
//           turn (double shot, repeating double shot, hook); retreats when hit
//           and shoots ten times from off screen.
//   Boss 6: runs across the stage at 10 px a frame and stops at x 570 to
//           shoot, one of its two attacks per pass.
//   Boss 7: a large stationary boss; a twin shot, a falling shot or a homing
//           shot chosen at random. Its handler is installed once the
//           round-start walk-in has ended.
//   Boss 8: a target that flees in an 800 x 600 arena; once beaten it falls,
//           walks, dashes off to the side and wins the round itself.
#pragma once
#include <cstdint>

struct Boss5Script {
  int32_t shooting = 0;      // shooting from off screen after a retreat
  int32_t shotsFired = 0;    // 0..10
  int32_t frameCounter = 0;  // one shot per 61 frames
  int32_t pattern = 0;       // 0 double shot, 1 repeating double shot, 2 hook
};
struct Boss6Script {
  int32_t armed = 1;         // stops to shoot on the next pass
  int32_t attackToggle = 0;  // 1: animation 2 next, 0: animation 3
};
// A shot boss 7 watches: its projectile slot and the animation it should show
// (-1, -1 when free).
struct Boss7Tracker {
  int32_t projectile = -1;
  int32_t animation = -1;
};
struct Boss7Script {
  Boss7Tracker trackers[2];
};
struct Boss8Script {
  int32_t escapeX = 0;
  int32_t escapeY = 0;
  int32_t fleeing = 0;
  int32_t gone = 0;
};
extern Boss5Script boss5Script;
extern Boss6Script boss6Script;
extern Boss7Script boss7Script;
extern Boss8Script boss8Script;

void UpdateBoss5(int32_t index);
void UpdateBoss6(int32_t index);
void UpdateBoss7(int32_t index);
void UpdateBoss8(int32_t index);

// Boss 8's arena.
constexpr int32_t kBoss8ArenaWidth = 800;
constexpr int32_t kBoss8ArenaHeight = 600;

struct EscapePoint {
  int32_t x = 0;
  int32_t y = 0;
};
// One of the eight points 400 px (or 300 px on both axes) away from (x, y)
// that lie in the arena, picked with GameRand; (x, y) itself when none does.
EscapePoint PickEscapePoint(int32_t x, int32_t y);
