/*
 * Runs a scripted boss through a table of three sets of five steps. weaponLevel picks the set,
 * pushCount picks the step, and laneBossScript.frameCounter times each step at 60 frames. From
 * frame 50 of a step the boss moves diagonally, and on frame 50 exactly it throws the step's
 * projectile into the step's lane. A set change freezes the step timer for a short pause.
 * laneBossScript is a single global, so every object updated here shares one set of counters. The
 * timer also drives a scrolling item drop, and the boss's exit when time runs out.
 */
#include "enemies/lane_boss.h"

#include "enemies/boss_frame.h"
#include "player/lanes.h"
#include "round/items.h"
#include "round/pools.h"
#include "round/projectiles.h"
#include "round/run_state.h"

LaneBossScript laneBossScript;

const LaneBossStep kLaneBossPatterns[kLaneBossSetCount][kLaneBossStepCount] = {
    {{true, kShotVolleyFallFirst, 1}, {true, kShotVolleyBounceA, 2}, {false, kShotVolleyFallLast, 3},
     {false, kShotVolleyBounceB, 2}, {true, kShotVolleyFallFirst, 3}},
    {{false, kShotVolleyBounceA, 2}, {true, kShotVolleyBounceB, 1}, {true, kShotVolleyBounceB, 2},
     {false, kShotVolleyFallLast, 3}, {true, kShotVolleyFallFirst, 2}},
    {{false, kShotVolleyFallLast, 3}, {false, kShotVolleyBounceA, 2}, {true, kShotVolleyBounceA, 1},
     {true, kShotVolleyFallFirst, 2}, {false, kShotVolleyBounceB, 3}},
};

namespace {

constexpr int32_t kStepFrames = 60;
constexpr int32_t kThrowFrame = 50;
constexpr int32_t kPauseEnd = 30;
constexpr int32_t kItemDropSeconds = 15;
constexpr int32_t kItemRearmSeconds = 20;
constexpr int32_t kItemY = 200;
constexpr int32_t kLeaveStep = 8;
constexpr int32_t kPlayerDeathAnimation = 26;

// The shadow is placed only when the draw entry exists and is marked drawn.
void PlaceAndAnimate(int32_t index, int32_t entry) {
  GameObject& b = roundPool[index];
  BossScreenRect(index, entry);
  if (entry >= 0 && drawList[entry].drawn != 0) PlaceBossShadow(b);
  BossAnimationStep(b, animationStep);
}

}  // namespace

void UpdateLaneBoss(int32_t index) {
  GameObject& b = roundPool[index];
  LaneBossScript& s = laneBossScript;
  // The boss is kept on animation 0 and mirror 1 every frame, whatever other code sets.
  if (b.animation != 0) b.SetAnimation(0);
  b.mirror = 1;
  const int32_t entry = AddBossDrawEntry(index);

  // While the player plays the death animation, the current step restarts and any pause is
  // cancelled.
  if (roundPool[0].animation == kPlayerDeathAnimation) {
    s.frameCounter = 0;
    s.pauseCounter = 0;
  }
  // The drop flag clears whenever timeLeft reads 20, so a later reading of 15 drops another item.
  if (timeLeft == kItemDropSeconds && s.itemDropped == 0) {
    SpawnItem(kItemScrolling, b.x, kItemY, 0, 0);
    s.itemDropped = 1;
  }
  if (timeLeft == kItemRearmSeconds) s.itemDropped = 0;

  // With no time left the boss slides right 8 px a frame and throws nothing more.
  if (timeLeft == 0) {
    b.x += kLeaveStep;
    PlaceAndAnimate(index, entry);
    return;
  }

  // Sets and steps are kept in range whatever the object was loaded with.
  if (b.weaponLevel < 0 || b.weaponLevel >= kLaneBossSetCount) b.weaponLevel = 0;
  if (b.pushCount < 0 || b.pushCount >= kLaneBossStepCount) b.pushCount = 0;
  const int32_t setBefore = b.weaponLevel;
  if (s.frameCounter >= kStepFrames) {
    // After the fifth step, the set changes: 0 goes to 1, 1 to 2, and 2 back to 1, so the sets run
    // 0, 1, 2, 1, 2 and so on.
    if (b.pushCount >= kLaneBossStepCount - 1) {
      b.pushCount = 0;
      b.weaponLevel = b.weaponLevel < 2 ? b.weaponLevel + 1 : b.weaponLevel - 1;
    } else {
      b.pushCount += 1;
    }
    s.frameCounter = 0;
  }
  // A set change sets pauseCounter to 1, and the next line raises it to 2 on the same frame. It
  // then counts to 30 while frameCounter stays at 0, a stop of 29 frames with no movement or
  // throw.
  if (b.weaponLevel != setBefore) s.pauseCounter = 1;
  if (s.pauseCounter != 0) s.pauseCounter += 1;

  const LaneBossStep& step = kLaneBossPatterns[b.weaponLevel][b.pushCount];
  // Steps advance when the count reaches 60, so frames 50 to 59 move: 10 frames, 80 px vertically
  // and 40 px sideways. An up step lowers y and raises x.
  if (s.frameCounter >= kThrowFrame) {
    if (step.up) {
      b.y -= 8;
      b.x += 4;
    } else {
      b.y += 8;
      b.x -= 4;
    }
  }
  if (s.frameCounter == kThrowFrame) {
    // The shot starts 80 px left of and 10 px above the boss and aims along that same height.
    // effectParam is 0 when the step's lane is below playerLane, and 1 otherwise.
    const int slot = SpawnProjectile(step.kind, b.x - 80, b.y - 10, 0, b.y - 10, 0, 1);
    if (slot >= 0) {
      projectilePool[slot].layer = step.lane;
      projectilePool[slot].effectParam = step.lane < playerLane ? 0 : 1;
    }
  }
  PlaceAndAnimate(index, entry);

  // The step timer runs only when no pause is counting.
  if (s.pauseCounter == 0) {
    s.frameCounter += 1;
  } else if (s.pauseCounter >= kPauseEnd) {
    s.pauseCounter = 0;
  }
}
