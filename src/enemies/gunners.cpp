/*
 * Supplies the Gunner behaviour through the shared frame's hooks. On every frame, PrepareSight
 * stores whether the player is noticed in a flag at file scope, and Think reads it later in the
 * same frame; all Gunners share that flag, so the order matters. Think counts noticed frames,
 * plays a warning once, and starts the attack animation after more than 30 frames. If not
 * noticing, it patrols. AttackEnd fires one aimed shot when the animation ends; kind 20 fires an
 * extra shot earlier in the animation.
 */
#include "enemies/gunners.h"

#include "audio/sound_player.h"
#include "enemies/enemy_frame.h"
#include "round/collision.h"
#include "round/pools.h"
#include "round/projectiles.h"
#include "round/run_state.h"

namespace {

constexpr int32_t kPatrolStep = 2;
constexpr int32_t kNoticeFrames = 30;
constexpr int32_t kGiveUpBelow = 40;
constexpr int32_t kSightRange = 240;
constexpr int32_t kMuzzleX = 10;
constexpr int32_t kEarlyShotSprite = 9;

// Whether the player is noticed by the Gunner that runs now.
bool playerNoticed = false;

// Kind 17 and kind 18 each have their own projectile; every other kind, in practice 19 and 20,
// gets kShotBulletB.
int32_t ProjectileOf(int32_t kind) {
  switch (kind) {
    case kKindGunner17:
      return kShotGunnerBullet;
    case kKindGunner18:
      return kShotBullet;
    default:
      return kShotBulletB;
  }
}

// Kinds 17 and 18 shoot from 70 px above y; the others from 20 px.
int32_t MuzzleLift(int32_t kind) { return (kind == kKindGunner17 || kind == kKindGunner18) ? 70 : 20; }

void PrepareSight(int32_t index, EnemyTilePos tile) {
  const GameObject& e = roundPool[index];
  const GameObject& player = roundPool[0];
  // The facing-side test includes equal x. CanSeePlayer must return exactly 1; it is asked from
  // the rectangle's top-right corner and the frame-start position, with range 240.
  const bool facingSide = EnemyFacesRight(e) ? player.x >= e.x : player.x <= e.x;
  playerNoticed = facingSide && CanSeePlayer(e.rect.right, e.rect.top, tile.startX, tile.startY, kSightRange) == 1 &&
                  PlayerCanBeNoticed();
}

// The attack is over: the next one shoots its early shot again.
void EndAttack(GameObject& e) {
  e.busy = 0;
  // Clearing onceFlag re-arms kind 20's early shot.
  if (e.kind == kKindGunner20) e.onceFlag = 0;
}

void Think(int32_t index, EnemyTilePos tile) {
  GameObject& e = roundPool[index];
  if (e.busy != 0) {
    // During its own attack animation the Gunner only keeps noticeCount at 0; AttackEnd finishes
    // the attack.
    if (e.animation == kEnemyAnimAttack) {
      e.noticeCount = 0;
      return;
    }
    // A hit, a stun or a recoil replaced the attack before its shot: the
    // attack is over, or the Gunner would never notice or walk again.
    EndAttack(e);
  }
  if (playerNoticed) {
    e.noticeCount += 1;
    // The warning sound plays once per sighting streak, and never once gaveUp is set.
    if (e.gaveUp == 0 && e.warned == 0) {
      PlaySoundEffect(kSoundNotice, 0);
      e.warned = 1;
      e.alerted = 1;
    }
    // The attack starts on the 31st counted frame. The preset animCounter shortens the wait before
    // its first animation advance.
    if (e.noticeCount > kNoticeFrames && e.animation != kEnemyAnimAttack) {
      e.SetAnimation(kEnemyAnimAttack);
      e.noticeCount = 0;
      e.animCounter = 3;
      e.busy = 1;
    }
    return;
  }
  // A sighting lost after 1 to 39 counted frames sets gaveUp and clears warned, but only while
  // alerted is still 0.
  if (e.noticeCount >= 1 && e.noticeCount < kGiveUpBelow && e.alerted == 0) {
    e.gaveUp = 1;
    e.warned = 0;
  }
  e.noticeCount = 0;
  // The patrol moves 2 px a frame, and not during the hit animation.
  if (e.animation != kEnemyAnimHit) EnemyPatrolStep(index, tile, kPatrolStep);
}

void Shoot(const GameObject& e) {
  const GameObject& player = roundPool[0];
  // The muzzle sits 10 px ahead on the facing side, and the shot aims at the player's current
  // position.
  const int32_t mx = EnemyFacesRight(e) ? e.x + kMuzzleX : e.x - kMuzzleX;
  SpawnProjectile(ProjectileOf(e.kind), mx, e.y - MuzzleLift(e.kind), player.x, player.y, 0, 1);
  PlaySoundEffect(kSoundEnemyShot, 0);
}

void AttackEnd(int32_t index, EnemyTilePos) {
  GameObject& e = roundPool[index];
  // Kind 20 also fires once when its current sprite is 9, guarded by onceFlag so the shot fires
  // once per attack.
  if (e.kind == kKindGunner20 && e.GetCurrentSprite() == kEarlyShotSprite && e.onceFlag == 0) {
    Shoot(e);
    e.onceFlag = 1;
  }
  // The main shot fires only on the frame the attack animation reports its end, after the switch
  // back to walking.
  if (e.animEnded != 1) return;
  e.SetAnimation(kEnemyAnimWalk);
  Shoot(e);
  EndAttack(e);
}

// Gunners have no hold or pre-entry hooks.
constexpr EnemyFamilyHooks kHooks{PrepareSight, Think, AttackEnd, nullptr, nullptr};

}  // namespace

void UpdateGunner17(int32_t index) { RunCatchableEnemyFrame(index, kHooks); }
void UpdateGunner18(int32_t index) { RunCatchableEnemyFrame(index, kHooks); }
void UpdateGunner19(int32_t index) { RunCatchableEnemyFrame(index, kHooks); }
void UpdateGunner20(int32_t index) { RunCatchableEnemyFrame(index, kHooks); }
