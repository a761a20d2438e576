/*
 * Holds the shared boss state, the attack lock and the per-kind explosion counters, and the
 * helpers each UpdateBossN calls in turn. The usual order is: release the lock, take a draw entry,
 * stop unless the script runs, step the animation, act, then refresh the screen rectangle. A
 * beaten boss instead calls RunBossDeath every frame. RunBossDeath picks that kind's parameters
 * and advances RunBossDeathSequence by at most one explosion pair per frame. Time stamps are kept
 * as int32_t and measured with unsigned subtraction through BossMsSince.
 */
#include "enemies/boss_frame.h"

#include "audio/sound_player.h"
#include "core/random.h"
#include "platform/clock.h"
#include "round/collision.h"
#include "round/effects.h"
#include "round/items.h"
#include "round/pools.h"
#include "round/run_state.h"
#include "round/shadows.h"
#include "shell/common_resources.h"

int32_t bossAttackLock = 0;
int32_t explosionCount[kBossKindCount] = {};

namespace {

// Item i (0 to 4) gets type 7 - i, x - 40 * i, y - 40 and power 40 + 10 * i, so the last item is
// type 3 at x - 160 with power 80.
constexpr int32_t kShowerItems = 5;
constexpr int32_t kShowerFirstType = 7;
constexpr int32_t kShowerStep = 40;
constexpr int32_t kShowerRise = 40;
constexpr int32_t kShowerFirstPower = 40;
constexpr int32_t kShowerPowerStep = 10;
constexpr int32_t kExplosionSpread = 10;  // rand() % 10 steps of 10 px
constexpr int32_t kSecondBlastOffset = 50;
constexpr int32_t kShadowLimit = 19;


}  // namespace

// The int32_t round trip keeps the clock's bits on two's-complement targets, so BossMsSince's
// unsigned difference stays right even after the clock passes the int32_t range.
int32_t BossNow() { return static_cast<int32_t>(plat::NowMs()); }

uint32_t BossMsSince(int32_t stamp) { return plat::NowMs() - static_cast<uint32_t>(stamp); }

BossDeathParams GetBossDeathParams(int32_t kind, const GameObject& boss) {
  BossDeathParams p;
  p.kind = kind;
  switch (kind) {
    case 3:
      p.explosionDy = (boss.animation == 0 || boss.animation == 3 || boss.animation == 4) ? 120 : 0;
      break;
    case 4:
      p.itemShower = false;
      break;
    case 6:
      p.explosionDy = -120;
      break;
    default:
      break;
  }
  return p;
}

void SpawnBossItemShower(int32_t x, int32_t y) {
  for (int32_t i = 0; i < kShowerItems; ++i) {
    const int32_t type = kShowerFirstType - i;
    const int slot = SpawnItem(kItemDrop, x - kShowerStep * i, y - kShowerRise, type,
                               kShowerFirstPower + kShowerPowerStep * i);
    if (slot < 0) continue;  // a full item pool skips the item and its sparkle
    const int glow = ItemKindToEffect(type);
    if (glow != -1) {
      GameObject& item = itemPool[slot];
      item.linkedEffect = SpawnEffect(kEffectLoop, item.x, item.y, glow, 1);
    }
  }
}

void RunBossDeathSequence(int32_t index, const BossDeathParams& params) {
  GameObject& boss = roundPool[index];
  // Kinds outside 1 to 8 fall back to counter 1, which keeps the array index in range.
  const int32_t kind = (params.kind >= 1 && params.kind < kBossKindCount) ? params.kind : 1;
  int32_t& explosions = explosionCount[kind];
  boss.shield = 1;

  // The pair that raises the count to 4 is the last one. On the next frame the count exceeds 3 and
  // the boss is removed without waiting for that pair to end.
  if (explosions > kBossExplosionsBeforeShower) {
    if (params.itemShower) SpawnBossItemShower(boss.x, boss.y);
    boss.active = 0;
    bossFellTime = BossNow();
    runState.killBonus += boss.scoreValue;
    boss.shield = 0;
    if (kind == kKindBoss3) lineEffectOn = 0;
    // Ready for the next time this boss is beaten in the same run (the boss
    // run of the last stage fights it again).
    explosions = 0;
    return;
  }

  // The next explosion waits for the last one the sequence spawned; its end
  // leaves the boss's index at -1. Before the first, the index may still
  // hold what the boss held when it fell.
  if (explosions == 0 || boss.linkedEffect == -1) {
    // The boss's score is paid once, with its first explosion.
    // Whatever the boss held before it fell (boss 2's suction) goes first.
    if (explosions == 0) ReleaseEffect(boss.linkedEffect);
    if (explosions == 0) runState.score += boss.scoreValue;
    // Each axis gets an offset of 0 to 90 in steps of 10; a roll of 3 gives +30. Explosion A also
    // gets the kind's vertical shift.
    const int32_t ex = boss.x + kExplosionSpread * (GameRand() % 10);
    const int32_t ey = boss.y + kExplosionSpread * (GameRand() % 10) + params.explosionDy;
    SpawnOwnedEffect(boss.linkedEffect, kEffectOnce, ex, ey, kEffectBossExplosionA, 0);
    PlaySoundEffect(kSoundBlast, 0);
    SpawnEffect(kEffectOnce, ex - kSecondBlastOffset, ey - kSecondBlastOffset, kEffectBossExplosionB, 0);
    PlaySoundEffect(kSoundExplosion, 0);
    explosions += 1;
  }
  // Every death frame keeps the boss's draw entry and screen rectangle current.
  AddBossDrawEntry(index);
  boss.UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
}

bool StaysBeatenThroughDeath(const GameObject& object) {
  return bossBeaten != 0 && object.kind >= kKindBoss1 && object.kind <= kKindBoss7;
}

void ReleaseBossAttackLock(GameObject& boss) {
  if (boss.lastTime != 0 && BossMsSince(boss.lastTime) > kBossAttackLockMs) {
    bossAttackLock = 0;
    boss.lastTime = 0;
  }
}

int32_t AddBossDrawEntry(int32_t index) { return AddToDrawList(index); }

bool BossScriptRuns() { return playing == 1 && frozen == 0; }

// A threshold of t advances the animation on every (t + 1)-th call; with threshold 15 that is
// every 16th frame. animEnded then holds Animate's result until the next advance.
void BossAnimationStep(GameObject& boss, int32_t threshold) {
  boss.animCounter += 1;
  if (boss.animCounter > threshold) {
    boss.animEnded = boss.Animate();
    boss.animCounter = 0;
  }
}

void BossScreenRect(int32_t index, int32_t entry) {
  GameObject& boss = roundPool[index];
  boss.UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
  if (entry >= 0) drawList[entry].drawn = IsRectOnScreen(boss.rect);
}

int32_t BossSprite(const GameObject& boss) { return boss.GetCurrentSprite(); }

void StartBossAnimation(GameObject& boss, int32_t a) {
  boss.SetAnimation(a);
  boss.animCounter = animationStep;
}

void StartBossAnimationIfNot(GameObject& boss, int32_t a) {
  if (boss.animation != a) StartBossAnimation(boss, a);
}

void SetSlowBossAnimation(GameObject& boss, int32_t a) {
  boss.SetAnimation(a);
  // Bosses 4 and 7 move on when animEnded is set. Clearing it here stops a value left from the
  // previous animation from ending the new one at once.
  boss.animEnded = 0;
}

bool InBossBand(const GameObject& boss) {
  const int32_t sx = stageMap.GetScrollX();
  const int32_t sy = stageMap.GetScrollY();
  // The x band follows the scroll: with scroll 0 it runs from -40 to 679. The y band starts at 0
  // whatever the scroll and ends at scrollY + 600.
  return boss.x >= sx - 40 && boss.x < sx + 680 && boss.y >= 0 && boss.y < sy + 600;
}

void RunBossDeath(int32_t kind, int32_t index) {
  RunBossDeathSequence(index, GetBossDeathParams(kind, roundPool[index]));
}

void BossContactHit(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (roundPool[0].invulnerable != 0) return;
  AreaHit(plat::Rect{left, top, right, bottom}, 0);
}

void PlaceBossShadow(GameObject& boss) {
  if (shadowCount >= kShadowLimit) return;
  PlaceShadow(&boss);
}
