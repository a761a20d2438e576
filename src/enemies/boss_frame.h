// What the eight boss handlers share: the attack lock, the frame skeleton
// (death check, lock release, draw-list entry, pause gate, animation step,
// screen rectangle) and the death sequence of bosses 1 to 7: four
// explosions, each waiting for the one before it (held in the boss's
// linkedEffect) to end, then the item shower and the boss's removal, which
// lets the round loop end the round.
//
// The combat code sets a boss's state to 6 when a shot touches it, takes hit
// points unless its shield is 1, and sets bossBeaten when a hit finds it with
// none left. The status bar reads bossIndex and bossHp, written by the round
// loader; the handlers never write them.
#pragma once
#include <cstdint>

#include "round/effects.h"
#include "shell/sound_ids.h"

class GameObject;

// Set by boss 1 when it stops to attack, cleared by every boss handler 4000 ms
// after the boss's lastTime, and by the death restart.
extern int32_t bossAttackLock;

// The timers of a boss have fields of their own: the combat code clears
// stateTime at every hit (the dizzy clock of the other enemies), which must
// neither cut short nor freeze a boss's wait.
//   lastTime  ms time the attack lock's wait began (0 = none)
//   auxC      bosses 4 and 7: ms time the hit reaction began

// Death explosions spawned so far, per boss kind (index 1..7; 0 and 8 unused).
// 0 at a round's start and again when the boss vanishes; a death in the
// round leaves them, as it leaves the beaten boss (below).
constexpr int32_t kBossKindCount = 9;
extern int32_t explosionCount[kBossKindCount];

// The explosions before the item shower.
constexpr int32_t kBossExplosionsBeforeShower = 3;  // the shower comes once the count exceeds this
// The attack lock frees this long after stateTime.
constexpr uint32_t kBossAttackLockMs = 4000;
// Bosses 4 and 7 animate once their animCounter exceeds this.
constexpr int32_t kSlowBossAnimationStep = 15;
// Bosses 4 and 7 stay invulnerable this long after a hit.
constexpr uint32_t kSlowBossHurtMs = 3000;

// The per-boss differences of the death sequence.
struct BossDeathParams {
  int32_t kind = 1;          // 1..7: which explosion counter
  int32_t explosionDy = -100;
  bool itemShower = true;    // boss 4 drops nothing
};
// The death parameters of boss kind 1..7 (boss 3's dy depends on its animation).
BossDeathParams GetBossDeathParams(int32_t kind, const GameObject& boss);

// One frame of the death sequence of the boss in roundPool[index].
void RunBossDeathSequence(int32_t index, const BossDeathParams& params);
// Whether a round object is a beaten boss of kinds 1 to 7, which goes on
// dying, or stays gone, through the player's death: the death restart leaves
// it as it is, so its score, kill bonus and item shower come once a round.
// Boss 8 is no such boss: the player's death takes its beating back itself.
bool StaysBeatenThroughDeath(const GameObject& object);
// The five items of a beaten boss: types 7, 6, 5, 4, 3 from its x leftwards in
// 40 px steps, each with its sparkle.
void SpawnBossItemShower(int32_t x, int32_t y);

// Step 2 of the skeleton: clears bossAttackLock and lastTime once more than
// 4000 ms have passed since lastTime (when it is not 0).
void ReleaseBossAttackLock(GameObject& boss);
// The draw-list entry of roundPool[index] (visible 1, its layer); -1 when full.
int32_t AddBossDrawEntry(int32_t index);
// 1 while the boss script runs (playing 1 and frozen 0).
bool BossScriptRuns();
// Animation step with the given threshold (animationStep for most bosses, 15
// for bosses 4 and 7).
void BossAnimationStep(GameObject& boss, int32_t threshold);
// Screen rectangle with the stage scroll and the entry's visible flag (entry
// -1: none).
void BossScreenRect(int32_t index, int32_t entry);
// The sprite number the boss's current frame shows (-1 without one).
int32_t BossSprite(const GameObject& boss);
// Starts animation a with its first frame advancing at once (animCounter 3).
void StartBossAnimation(GameObject& boss, int32_t a);
// StartBossAnimation unless the boss already shows animation a.
void StartBossAnimationIfNot(GameObject& boss, int32_t a);
// Bosses 4 and 7: starts animation a from its first frame, animEnded cleared.
void SetSlowBossAnimation(GameObject& boss, int32_t a);
// Bosses 4 and 7: the boss is near enough to the view to be drawn and hit.
bool InBossBand(const GameObject& boss);
// One frame of the death sequence of boss `kind` with its own parameters.
void RunBossDeath(int32_t kind, int32_t index);
// Contact damage through the rectangle unless the player is invulnerable.
void BossContactHit(int32_t left, int32_t top, int32_t right, int32_t bottom);
// Now as a time stamp of stateTime.
int32_t BossNow();
// Unsigned milliseconds since stamp.
uint32_t BossMsSince(int32_t stamp);
// The shadow of a visible boss while fewer than 19 are placed.
void PlaceBossShadow(GameObject& boss);
