// The scripts of bosses 1 to 4. Each handler runs one frame of the boss in
// its roundPool slot; the boss's animation drives its script: a movement per
// animation before the animation step, actions per animation after it, shots
// keyed to the sprite number of the running frame.
//
//   Boss 1: a background pass at y 370 walking right (stops at x 400 for three
//           volleys and a top volley), then a foreground pass at y 450 facing
//           left (walks in, shoots until hit, retreats, crosses leftwards).
//   Boss 2: waits at x 700 dropping rain, approaches, shoots or sucks the
//           player in, charges off to the left when hit, walks back in behind.
//   Boss 3: hangs from a line, slams or shoots, crosses the floor leftwards
//           and the top rightwards dropping bombs.
//   Boss 4: three phases, one per hit: passes and shoots, rains shots, drops
//           onto the player.
#pragma once
#include <cstdint>

// Boss 1: volleys of the current background pass, and times it left the
// screen on the right. A death restart and a round's start clear them.
extern int32_t boss1VolleyCount;
extern int32_t boss1PassCount;

// Script state kept outside the objects; a death restart and a round's
// start reset it (round/round_state.h).
struct Boss2Script {
  int32_t attackToggle = 0;  // 1: the suction next, 0: the shot; flips at every hit
};
struct Boss3Script {
  int32_t descending = 1;
  int32_t attackToggle = 1;  // 1: the slam next, 0: the shot
  int32_t shotToggle = 0;    // 1: kind 22 next, 0: kind 0
};
struct Boss4Script {
  int32_t phase = 0;         // 0 pass and shoot, 1 rain, 2 drop
  int32_t frameCounter = 0;
  int32_t leaving = 0;
  int32_t rainCount = 0;     // shots of the rain fired, 0..10
  int32_t rainFrames = 0;
  int32_t rainX[10] = {};
};
extern Boss2Script boss2Script;
extern Boss3Script boss3Script;
extern Boss4Script boss4Script;

void UpdateBoss1(int32_t index);
void UpdateBoss2(int32_t index);
void UpdateBoss3(int32_t index);
void UpdateBoss4(int32_t index);

// One frame of boss 4's rain of ten shots: 1 on the call that ends it, else 0.
int RunBoss4ProjectileRain();
