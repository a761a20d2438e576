#include "round/projectiles.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "audio/sound_player.h"
#include "player/player_physics.h"
#include "round/ambient.h"
#include "round/collision.h"
#include "round/effects.h"
#include "round/pools.h"
#include "round/run_state.h"
#include "shell/common_resources.h"
#include "shell/sound_ids.h"

int32_t hookReturning = 0;
int32_t chainLinkCount = 0;
int32_t volleyRepeat = 0;

namespace {


bool StopsShot(uint16_t attr) { return (attr & TileSolidBlock) == TileSolidBlock || (attr & TileSlopeMask) != 0; }

void ShowKind(GameObject& shot) {
  if (shot.animation != shot.kind) shot.SetAnimation(shot.kind);
}

// One aimed step; true when the shot was already at its target.
bool AimArrived(GameObject& shot, int step) {
  return MoveToward(&shot.x, &shot.y, shot.targetX, shot.targetY, step) == 0;
}

void Fall(GameObject& shot, int divisor, int pull) {
  shot.y -= shot.jumpPower / divisor;
  shot.jumpPower -= pull;
}

// Bounces along the floor to the left; ends at the left edge of the map.
void Bounce(GameObject& shot, int dx, int32_t floor, int32_t power, int sound, bool restartSound) {
  shot.y -= shot.jumpPower / 6;
  shot.x -= dx;
  shot.jumpPower -= 3;
  if (shot.x >= 0 && shot.y >= floor) {
    shot.jumpPower = power;
    if (sound >= 0) {
      if (restartSound) {
        RestartSoundEffect(sound, 0);
      } else {
        PlaySoundEffect(sound, 0);
      }
    }
  }
  if (shot.x <= 0) EndProjectile(shot);
}

void Blast(GameObject& shot) {
  SpawnEffect(kEffectOnce, shot.x, shot.y, kEffectBlast, 1);
  if (roundPool[0].invulnerable == 0) {
    AreaHit(plat::Rect{shot.rect.left - 70, shot.rect.top, shot.rect.right + 70, shot.rect.bottom}, 0);
  }
  RestartSoundEffect(kSoundBlast, 0);
}

void Impact(const GameObject& shot, int animation, bool mirrored) {
  const int e = SpawnEffect(kEffectOnce, shot.x, shot.y, kEffectShotImpact, 1);
  if (e < 0) return;
  effectPool[e].SetAnimation(animation);
  if (mirrored) effectPool[e].mirror = 1;
}

void MoveLinkedEffect(const GameObject& shot, int32_t x, int32_t y) {
  if (shot.linkedEffect >= 0 && shot.linkedEffect < kEffectPoolSize) {
    effectPool[shot.linkedEffect].x = x;
    effectPool[shot.linkedEffect].y = y;
  }
}

bool LeftMapRect(const GameObject& shot) {
  int32_t w = 0;
  int32_t h = 0;
  stageMap.GetMainLayerSize(&w, &h);
  return shot.Overlaps(plat::Rect{0, 0, w, h}) == 0;
}

// The player's shots: aimed, stopped by ceilings and slopes, an impact at the end.
void PlayerShot(GameObject& shot, int step, int impact, bool facesTarget, bool stopTile) {
  ShowKind(shot);
  if (facesTarget) shot.mirror = shot.x >= shot.targetX ? 1 : 0;
  if (AimArrived(shot, step) || stopTile) {
    EndProjectile(shot);
    Impact(shot, impact, facesTarget && roundPool[0].x > shot.x);
  }
}

void AimedShot(GameObject& shot, int step) {
  ShowKind(shot);
  if (AimArrived(shot, step)) EndProjectile(shot);
}

// Homing shots aim at the player for the given number of frames.
void Homing(GameObject& shot, int32_t frames) {
  ShowKind(shot);
  if (shot.spawnCount <= frames) {
    shot.targetX = roundPool[0].x;
    shot.targetY = roundPool[0].y;
    shot.spawnCount += 1;
  }
}

int VolleyAttacker() { return bossIndex >= 1 && bossIndex < kRoundPoolSize ? bossIndex : 1; }

void FallingVolleyShot(GameObject& shot, int pull, bool repeat) {
  Fall(shot, 6, pull);
  if (shot.y < 440) return;
  EndProjectile(shot);
  SpawnEffect(kEffectOnce, shot.x, shot.y, kEffectLandingDust, 1);
  RestartSoundEffect(kSoundThump, 0);
  if (!repeat) return;
  if (volleyRepeat == 3) {
    volleyRepeat = 0;
  } else if (volleyRepeat != 0) {
    SpawnVolley(VolleyAttacker(), 0);
    volleyRepeat += 1;
  }
}

int32_t LaneFloor(int32_t lane) {
  switch (lane) {
    case 2:
      return 400;
    case 3:
      return 320;
    default:
      return 480;
  }
}

// Moves `value` by at most `step` toward `target`.
int32_t StepToward(int32_t value, int32_t target, int32_t step) {
  if (value < target) return value + std::min(step, target - value);
  if (value > target) return value - std::min(step, value - target);
  return value;
}

// One rule per shot kind: each moves its shot one frame and ends it when it is
// done. A rule is called with the shot's slot and the tile attribute under the
// shot before it moved.
using ShotRule = void (*)(GameObject& shot, int slot, uint16_t startAttr);

template <int Step>
void MoveAimed(GameObject& shot, int, uint16_t) {
  AimedShot(shot, Step);
}

template <int Step, int ImpactAnimation, bool FacesTarget>
void MovePlayerShot(GameObject& shot, int, uint16_t startAttr) {
  PlayerShot(shot, Step, ImpactAnimation, FacesTarget, StopsShot(startAttr));
}

// Falls from its start and bursts below its target height.
void MoveDroppedBomb(GameObject& shot, int, uint16_t) {
  ShowKind(shot);
  Fall(shot, 10, 1);
  if (shot.y > shot.targetY) {
    EndProjectile(shot);
    SpawnEffect(kEffectOnce, shot.x, shot.y, kEffectBombBurst, 1);
    PlaySoundEffect(kSoundExplosion, 0);
  }
}

// Aimed; its animation restarts every frame.
void MoveStraight(GameObject& shot, int, uint16_t) {
  shot.SetAnimation(shot.kind);
  if (AimArrived(shot, 4)) EndProjectile(shot);
}

void MoveBouncer(GameObject& shot, int, uint16_t) {
  shot.SetAnimation(shot.kind);
  Bounce(shot, 4, 450, 80, kSoundThump, true);
}

// Boss 1's rising volley: up by its power until it leaves the top.
void MoveRising(GameObject& shot, int, uint16_t) {
  ShowKind(shot);
  shot.y -= shot.jumpPower / 6;
  if (shot.y <= 0) EndProjectile(shot);
}

// Boss 1's falling volley; aimed in lane rounds.
void MoveVolleyDrop(GameObject& shot, int, uint16_t) {
  ShowKind(shot);
  if (laneRound != 0) {
    if (AimArrived(shot, 8)) EndProjectile(shot);
  } else {
    FallingVolleyShot(shot, 1, shot.kind == kShotVolleyFallFirst);
  }
}

// Boss 1's falling volley; bouncing along its lane's floor in lane rounds.
void MoveVolleyBouncer(GameObject& shot, int, uint16_t) {
  ShowKind(shot);
  if (laneRound != 0) {
    Bounce(shot, 8, LaneFloor(shot.layer), 40, kSoundThump, false);
  } else {
    FallingVolleyShot(shot, 2, false);
  }
}

// Leaves a puff every fifth frame; any tile stops it.
void MoveTrailing(GameObject& shot, int, uint16_t startAttr) {
  ShowKind(shot);
  shot.mirror = shot.x < shot.targetX ? 1 : 0;
  shot.chargeCount += 1;
  if (shot.chargeCount >= 5) {
    shot.chargeCount = 0;
    SpawnEffect(kEffectOnce, shot.x, shot.y, kEffectChargeTrail, 0);
  }
  if (AimArrived(shot, 14) || startAttr != 0) EndProjectile(shot);
}

// Stays; UpdateProjectiles ends it with its animation or on a tile ahead.
void MoveStanding(GameObject& shot, int, uint16_t) { ShowKind(shot); }

void MoveFallingBlast(GameObject& shot, int, uint16_t) {
  ShowKind(shot);
  Fall(shot, 10, 1);
  if (shot.y > shot.targetY) {
    EndProjectile(shot);
    Blast(shot);
  }
}

void MoveHoming(GameObject& shot, int, uint16_t) {
  Homing(shot, 180);
  if (AimArrived(shot, 2)) {
    shot.spawnCount = 0;
    EndProjectile(shot);
  }
}

void MoveHomingBlast(GameObject& shot, int, uint16_t) {
  Homing(shot, 120);
  if (AimArrived(shot, 3)) {
    shot.spawnCount = 0;
    EndProjectile(shot);
    Blast(shot);
  }
}

// Blasts when its animation ends; until then it sinks until it rests on something.
void MoveSinkingMine(GameObject& shot, int, uint16_t startAttr) {
  ShowKind(shot);
  if (shot.busy == 0) {
    shot.busy = 1;
    shot.animCounter = 3;
  }
  if (shot.animEnded != 0) {
    EndProjectile(shot);
    Blast(shot);
    return;
  }
  if (startAttr == 0) shot.y += 1;
}

// Homing, with its linked effect held above it.
void MoveMarkedHomingBlast(GameObject& shot, int, uint16_t) {
  Homing(shot, 120);
  const bool arrived = AimArrived(shot, 2);
  MoveLinkedEffect(shot, shot.x, shot.y - 21);
  if (arrived) {
    shot.spawnCount = 0;
    EndProjectile(shot);
    Blast(shot);
  }
}

// Moves only while its animation shows sprite 56.
void MoveOnCue(GameObject& shot, int, uint16_t) {
  ShowKind(shot);
  if (shot.GetCurrentSprite() == 56 && AimArrived(shot, 6)) EndProjectile(shot);
}

// Flies out along its first aim with a looped effect; when it leaves the map
// it flies back to where it started (or, if invulnerable, it ends there).
void MoveBoomerang(GameObject& shot, int, uint16_t) {
  ShowKind(shot);
  if (shot.busy == 0) {
    SetVelocityToward(&shot, 4, 12);
    shot.linkedEffect = SpawnEffect(kEffectLoop, shot.x, shot.y, kEffectSpinAura, 1);
    shot.targetX = shot.x;
    shot.targetY = shot.y;
    shot.busy = 1;
    shot.walkSpeed = 1;
  }
  if (shot.walkSpeed == 1) {
    PlaySoundEffect(kSoundSpinShot, 0);
    shot.x += shot.velX;
    shot.y += shot.velY;
    if (LeftMapRect(shot)) {
      if (shot.invulnerable != 0) {
        EndProjectile(shot);
        return;
      }
      shot.walkSpeed = 0;
    }
  } else {
    const bool back = AimArrived(shot, 4);
    PlaySoundEffect(kSoundSpinShot, 0);
    if (back || (shot.invulnerable != 0 && LeftMapRect(shot))) {
      EndProjectile(shot);
      return;
    }
  }
  MoveLinkedEffect(shot, shot.x, shot.y);
}

// Lines up with the player's height, then dashes left with a looped effect.
void MoveCharger(GameObject& shot, int, uint16_t) {
  const GameObject& player = roundPool[0];
  ShowKind(shot);
  if (shot.busy == 0) {
    shot.y = StepToward(shot.y, player.y - 40, 4);
    if (shot.x < player.x || (player.y - 60 < shot.y && shot.y < player.y - 20)) {
      shot.x += 70;
      shot.busy = 1;
      shot.linkedEffect = SpawnEffect(kEffectLoop, shot.x, shot.y, kEffectDashAura, 1);
    }
  } else {
    shot.x -= 10;
    if (shot.linkedEffect >= 0 && shot.linkedEffect < kEffectPoolSize) {
      effectPool[shot.linkedEffect].x = shot.x + 70;
    }
    if (LeftMapRect(shot)) {
      EndProjectile(shot);
    }
  }
}

// Drifts along its first aim until it leaves the map; animation 33 once, then 34 holds.
void MoveDrifter(GameObject& shot, int, uint16_t) {
  if (shot.animation != 33 && shot.animation != 34) shot.SetAnimation(33);
  if (shot.animation == 33 && shot.animEnded != 0) shot.SetAnimation(34);
  if (shot.busy == 0) {
    SetVelocityToward(&shot, 2, 6);
    shot.targetX = shot.x;
    shot.targetY = shot.y;
    shot.busy = 1;
  }
  PlaySoundEffect(kSoundDriftShot, 0);
  shot.x += shot.velX;
  shot.y += shot.velY;
  if (LeftMapRect(shot)) EndProjectile(shot);
}

void MoveHook(GameObject& shot, int slot, uint16_t) { UpdateHookProjectile(slot, shot.kind); }

// Bounces along the floor height it was given, silently.
void MoveRoller(GameObject& shot, int, uint16_t) {
  ShowKind(shot);
  Bounce(shot, 4, shot.paramX, 80, -1, false);
}

// Aimed, with an aura effect that keeps its side of the shot.
void MoveWithAura(GameObject& shot, int, uint16_t) {
  ShowKind(shot);
  if (shot.busy == 0) {
    const int32_t offset = shot.mirror != 0 ? 100 : -100;
    shot.linkedEffect = SpawnEffect(kEffectLoop, shot.x + offset, shot.y + 7, kEffectTether, 1);
    if (shot.linkedEffect >= 0) {
      effectPool[shot.linkedEffect].walkSpeed = offset;
      effectPool[shot.linkedEffect].mirror = shot.mirror;
    }
    shot.busy = 1;
  }
  const bool arrived = AimArrived(shot, 10);
  PlaySoundEffect(kSoundHook, 0);
  if (shot.linkedEffect >= 0 && shot.linkedEffect < kEffectPoolSize) {
    GameObject& aura = effectPool[shot.linkedEffect];
    aura.x = shot.x + aura.walkSpeed;
  }
  if (arrived) {
    EndProjectile(shot);
  }
}

constexpr int kShotKindCount = kShotRainLast + 1;

// Kind 34 (between the drifting shot and the hook) has no rule.
constexpr std::array<ShotRule, kShotKindCount> kShotRules = [] {
  std::array<ShotRule, kShotKindCount> rules{};
  rules[kShotGunnerBullet] = MoveAimed<4>;
  rules[kShotBomb] = MoveDroppedBomb;
  rules[kShotPlayerForward0] = MovePlayerShot<10, 0, true>;
  rules[kShotPlayerUp0] = MovePlayerShot<10, 1, false>;
  rules[kShotBoss1] = MoveStraight;
  rules[kShotBoss1Bouncing] = MoveBouncer;
  for (int kind = kShotVolleyRiseFirst; kind <= kShotVolleyRiseLast; ++kind) rules[kind] = MoveRising;
  rules[kShotVolleyFallFirst] = MoveVolleyDrop;
  rules[kShotVolleyBounceA] = MoveVolleyBouncer;
  rules[kShotVolleyBounceB] = MoveVolleyBouncer;
  rules[kShotVolleyFallLast] = MoveVolleyDrop;
  rules[kShotCharged] = MoveTrailing;
  rules[kShotPlayerForward1] = MovePlayerShot<11, 2, true>;
  rules[kShotPlayerUp1] = MovePlayerShot<11, 3, false>;
  rules[kShotPlayerForward2] = MovePlayerShot<12, 4, true>;
  rules[kShotPlayerUp2] = MovePlayerShot<12, 5, false>;
  rules[kShotWideBlast] = MoveStanding;
  rules[kShotBrawlerBeam] = MoveStanding;
  rules[kShotBlastBomb] = MoveFallingBlast;
  rules[kShotBullet] = MoveStraight;
  rules[kShotBulletB] = MoveStraight;
  rules[kShotHoming] = MoveHoming;
  rules[kShotHomingBlast] = MoveHomingBlast;
  rules[kShotRiser] = MoveStraight;
  rules[kShotSinker] = MoveSinkingMine;
  rules[kShotDropperHoming] = MoveMarkedHomingBlast;
  rules[kShotBossSlow] = MoveOnCue;
  rules[kShotBoss2Rain] = MoveAimed<2>;
  rules[kShotSpin] = MoveBoomerang;
  rules[kShotDash] = MoveCharger;
  rules[kShotDrift] = MoveDrifter;
  for (int kind = kShotHookFirst; kind <= kShotHookLast; ++kind) rules[kind] = MoveHook;
  rules[kShotBoss5] = MoveAimed<10>;
  rules[kShotBoss6] = MoveAimed<10>;
  rules[kShotBoss6Bouncing] = MoveRoller;
  rules[kShotTethered] = MoveWithAura;
  for (int kind = kShotRainFirst; kind <= kShotRainLast; ++kind) rules[kind] = MoveAimed<8>;
  return rules;
}();

void UpdateShot(int slot, uint16_t startAttr) {
  GameObject& shot = projectilePool[slot];
  if (shot.kind < 0 || shot.kind >= kShotKindCount) return;
  if (const ShotRule rule = kShotRules[shot.kind]; rule != nullptr) rule(shot, slot, startAttr);
}

}  // namespace

int SpawnProjectile(int kind, int x0, int y0, int x1, int y1, int param, int hostile) {
  const int slot = FindFreePoolSlot(kPoolProjectiles);
  if (slot < 0) return -1;
  PlacementRecord record;
  record.kind = kind;
  record.spriteSet = &boomSprites;
  record.animationSet = &boomAnimations;
  record.active = 1;
  record.layer = 0;
  record.x = x0;
  record.y = y0;
  record.targetX = x1;
  record.targetY = y1;
  record.animation = 0;
  record.mirror = x0 < x1 ? 1 : 0;
  GameObject& shot = projectilePool[slot];
  shot.Init(record);
  shot.jumpPower = param;
  shot.itemType = hostile;
  shot.animCounter = 3;
  // Init keeps the slot's old rectangle (left of the screen after a reset, or
  // where the last shot ended); the first frame's map-edge test needs this one.
  shot.UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
  return slot;
}

void UpdateProjectiles() {
  const int32_t tw = stageMap.GetTileWidth();
  for (int slot = 0; slot < kProjectilePoolSize; ++slot) {
    GameObject& shot = projectilePool[slot];
    if (shot.active == 0) continue;
    const uint16_t startAttr = TileAttrAt(shot.x, shot.y);
    UpdateShot(slot, startAttr);
    if (shot.active == 0) continue;

    shot.animCounter += 1;
    if (shot.animCounter > animationStep) {
      shot.animEnded = shot.Animate();
      shot.animCounter = 0;
    }
    if (shot.kind == kShotWideBlast || shot.kind == kShotBrawlerBeam) {
      const uint16_t ahead = tw > 0 ? TileAttrAt(shot.x + 125, shot.y) : 0;
      if (shot.animEnded != 0 || StopsShot(ahead)) {
        EndProjectile(shot);
        continue;
      }
    }
    shot.UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
    shot.visible = IsRectOnScreen(shot.rect);
  }
}

void EndProjectile(GameObject& shot) {
  ReleaseEffect(shot.linkedEffect);
  shot.active = 0;
}

void SpawnProjectileHitEffect(int kind, int slot) {
  if (slot < 0 || slot >= kProjectilePoolSize) return;
  GameObject& shot = projectilePool[slot];
  switch (kind) {
    case kShotGunnerBullet:
    case kShotBullet:
      if (noSaveRound != 0) {
        const GameObject& player = roundPool[0];
        SpawnEffect(kEffectOnce, player.x, player.y - player.GetHotSpotY() / 2, kEffectPlayerHit, 1);
      }
      break;
    case kShotBomb:
      SpawnEffect(kEffectOnce, shot.x, shot.y, kEffectBombBurst, 1);
      PlaySoundEffect(kSoundExplosion, 0);
      break;
    case kShotBlastBomb:
    case kShotHomingBlast:
    case kShotSinker:
    case kShotBossSlow:
      SpawnEffect(kEffectOnce, shot.x, shot.y, kEffectBlast, 1);
      RestartSoundEffect(kSoundBlast, 0);
      break;
    case kShotDropperHoming:
    case kShotDash:
      SpawnEffect(kEffectOnce, shot.x, shot.y, kEffectBlast, 1);
      RestartSoundEffect(kSoundBlast, 0);
      break;
    default:
      break;
  }
}

void SpawnVolley(int attacker, int pattern) {
  if (attacker < 0 || attacker >= kRoundPoolSize) return;
  const GameObject& from = roundPool[attacker];
  if (pattern == 0) {
    int32_t x = roundPool[0].x;
    for (int i = 0; i < 4; ++i) {
      x += i * 40;
      SpawnProjectile(kShotVolleyFallFirst + i, x, 0, from.x, 600, 0, 1);
    }
  } else if (pattern == 1) {
    int32_t x = from.x - 30;
    const int32_t y = from.y - 120;
    for (int i = 0; i < 4; ++i) {
      x += i * 10;
      SpawnProjectile(kShotVolleyRiseFirst + i, x, y, from.x, 0, 40, 0);
    }
    PlaySoundEffect(kSoundVolley, 0);
  }
}

namespace {

// The round slot of the boss that threw the hook (kept in its carryIndex);
// round object 1 for a hook thrown without one.
int32_t HookThrower(const GameObject& hook) {
  return hook.carryIndex >= 1 && hook.carryIndex < kRoundPoolSize ? hook.carryIndex : 1;
}

}  // namespace

int FindHookProjectile() {
  for (int slot = 0; slot < kProjectilePoolSize; ++slot) {
    const int32_t kind = projectilePool[slot].kind;
    if (kind >= kShotHookFirst && kind <= kShotHookLast) return slot;
  }
  return -1;
}

void UpdateHookProjectile(int slot, int kind) {
  if (slot < 0 || slot >= kProjectilePoolSize) return;
  GameObject& hook = projectilePool[slot];
  if (hook.animation != kind) hook.SetAnimation(kind);
  bool done = false;
  if (hookReturning == 0) {
    PlaySoundEffect(kSoundHook, 0);
    const int moved = MoveToward(&hook.x, &hook.y, hook.targetX, hook.targetY, 8);
    // The chain has as many links as its pool holds; a longer throw lays no more.
    if (chainLinkCount >= 0 && chainLinkCount < kChainPoolSize) SpawnChainLink(chainLinkCount, hook.x, hook.y);
    chainLinkCount += 1;
    if (moved == 0) hookReturning = 1;
  } else {
    done = MoveToward(&hook.x, &hook.y, hook.paramX, hook.paramY, 8) == 0;
  }
  GameObject& thrower = roundPool[HookThrower(hook)];
  if (done || thrower.animation == 6) {
    EndProjectile(hook);
    hookReturning = 0;
    chainLinkCount = 0;
    thrower.busy = 1;
  }
}

void SetHookThrower(int slot, int32_t thrower) {
  if (slot < 0 || slot >= kProjectilePoolSize) return;
  projectilePool[slot].carryIndex = thrower;
}

double SquareRoot(float value) { return std::sqrt(static_cast<double>(value)); }
