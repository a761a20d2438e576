// The player's weapon.
#include "player/player_attacks.h"

#include "audio/sound_player.h"
#include "input/game_actions.h"
#include "platform/clock.h"
#include "player/player_control.h"
#include "round/effects.h"
#include "round/pools.h"
#include "round/projectiles.h"
#include "round/run_state.h"
#include "shell/sound_ids.h"

// Set by UpdateAttackTiming; cleared only when a double-tap shot fires, so a tap waiting on the
// shot pause fires on a later frame.
int32_t doubleTap = 0;
// Set after a long enough hold; cleared when the charging animation starts.
int32_t chargeReady = 0;
// Toggles between 1 and 2 to pick the next double-tap action.
int32_t shotAlternate = 1;

namespace {

// A press held longer than this makes the charge ready.
constexpr uint32_t kChargeHoldMs = 1000;
// A new press coming less than this after the last release counts as a double tap.
constexpr uint32_t kDoubleTapMs = 200;
// Minimum gap between shots, measured from the player's lastTime.
constexpr uint32_t kShotPauseMs = 500;
// The charge must be held this long, and the release shot waits this long after lastTime.
constexpr uint32_t kChargeKeepMs = 2000;

// The four tables are indexed by Level, 0 to 2.
constexpr int32_t kForwardOffset[3] = {20, 25, 40};
constexpr int32_t kForwardReach[3] = {200, 250, 300};
constexpr int32_t kUpwardReach[3] = {120, 160, 200};
constexpr int32_t kChargeReach[3] = {300, 350, 400};


GameObject& Player() { return roundPool[0]; }

// Clamping keeps an out-of-range weaponLevel from indexing past the tables.
int32_t Level(const GameObject& p) {
  if (p.weaponLevel < 0) return 0;
  if (p.weaponLevel > 2) return 2;
  return p.weaponLevel;
}

// +1 facing right, -1 facing left.
int32_t Facing(const GameObject& p) { return p.mirror != 0 ? -1 : 1; }

// Unsigned subtraction; a lastTime of 0 makes the gap equal to now itself, so the pause check
// passes at once.
uint32_t SinceLastShot(const GameObject& p, uint32_t now) { return now - static_cast<uint32_t>(p.lastTime); }

void Muzzle(int32_t x, int32_t y, int32_t animation) {
  // The muzzle animation is set only when the spawn returned a slot inside the pool.
  const int slot = SpawnEffect(kEffectOnce, x, y, kEffectShotMuzzle, 0);
  if (slot >= 0 && slot < kEffectPoolSize) effectPool[slot].SetAnimation(animation);
}

void GlowOff(GameObject& p) { ReleaseEffect(p.linkedEffect); }

// Starts a shooting action.
void StartShot(GameObject& p, int32_t action) {
  p.SetAnimation(action);
  actionLock = 1;
  p.busy = 1;
  p.animCounter = 3;
}

// The action of a double-tap shot: the two actions alternate.
int32_t AlternateAction(int32_t first) {
  // Starting at 1, calls return first, first + 1, first, and so on.
  if (shotAlternate == 1) {
    shotAlternate = 2;
    return first;
  }
  shotAlternate = 1;
  return first + 1;
}

void StandingAttack(GameObject& p, uint32_t now) {
  if (p.state != 0 || p.animation == PlayerStompBounce) return;
  // A double tap takes precedence; returning early keeps doubleTap set until the pause has passed.
  if (doubleTap != 0 && p.carryIndex == 0) {
    if (SinceLastShot(p, now) < kShotPauseMs) return;
    StartShot(p, AlternateAction(PlayerShotA));
    FireForwardShot(0);
    p.lastTime = static_cast<int32_t>(now);
    doubleTap = 0;
    attackReleaseTime = 0;
    PlaySoundEffect(kSoundPlayerShot, 0);
    return;
  }
  // attackShotTaken limits a held attack to one shot per hold.
  if (attackHeldForShot != 0 && attackShotTaken == 0 && p.carryIndex == 0 && SinceLastShot(p, now) >= kShotPauseMs) {
    StartShot(p, p.airborne != 0 ? PlayerAirShot : PlayerShotA);
    FireForwardShot(0);
    // Zero rather than now, so the next pause check does not hold back the following shot.
    p.lastTime = 0;
    attackShotTaken = 1;
    PlaySoundEffect(kSoundPlayerShot, 0);
  }
  // Clearing attackPressTime stops UpdateAttackTiming from setting chargeReady again until the
  // next press.
  if (attackHeldForShot != 0 && chargeReady != 0 && p.carryIndex == 0 && p.animation != PlayerCharging) {
    p.SetAnimation(PlayerCharging);
    p.busy = 1;
    p.animCounter = 3;
    chargeReady = 0;
    attackPressTime = 0;
    actionLock = 1;
  }
}

void CrouchingAttack(GameObject& p, uint32_t now) {
  if (p.state != 0 || p.animation == PlayerStompBounce) return;
  if (doubleTap != 0 && p.carryIndex == 0) {
    // Overhead rounds allow no crouching double-tap shot; crouching has no charge path either.
    if (SinceLastShot(p, now) < kShotPauseMs || overheadRound != 0) return;
    StartShot(p, AlternateAction(PlayerCrouchShotA));
    FireForwardShot(1);
    p.lastTime = static_cast<int32_t>(now);
    doubleTap = 0;
    attackReleaseTime = 0;
    PlaySoundEffect(kSoundPlayerShot, 0);
    return;
  }
  if (attackHeldForShot != 0 && attackShotTaken == 0 && p.carryIndex == 0 && p.animation != PlayerCrouchShotA &&
      SinceLastShot(p, now) >= kShotPauseMs) {
    StartShot(p, p.airborne != 0 ? PlayerAirShot : PlayerCrouchShotA);
    FireForwardShot(1);
    p.lastTime = static_cast<int32_t>(now);
    attackShotTaken = 1;
    PlaySoundEffect(kSoundPlayerShot, 0);
  }
}

}  // namespace

void UpdateAttackTiming() {
  const uint32_t now = plat::NowMs();
  // Pressed at 5000 ms and now 6001 ms: 1001 > 1000, so the charge is ready.
  if (attackPressTime != 0 && now - attackPressTime > kChargeHoldMs) chargeReady = 1;
  // Released at 4900 ms and pressed again at 5050 ms: 150 < 200 gives a double tap; a press
  // stamped before the release wraps to a large value and gives none.
  if (attackReleaseTime != 0 && attackPressTime - attackReleaseTime < kDoubleTapMs) doubleTap = 1;
}

void PlayerAttack() {
  // With Up held, only the up-shot sprite event in PlayerUpAttackEvent fires.
  if (upHeld != 0) return;
  GameObject& p = Player();
  const uint32_t now = plat::NowMs();
  // State 2 counts as crouching even without Down.
  if (downHeld == 0 && p.state != 2) {
    StandingAttack(p, now);
  } else {
    CrouchingAttack(p, now);
  }
}

void FireForwardShot(int crouching) {
  const GameObject& p = Player();
  const int32_t level = Level(p);
  const int32_t dir = Facing(p);
  const int32_t y = p.y - (crouching != 0 ? 20 : 25);
  const int32_t startX = p.x + dir * kForwardOffset[level];
  // The reach is measured from the player's x, not startX: level 1 facing left at x 300 starts at
  // 275 and aims at 50.
  SpawnProjectile(kForwardShotKind[level], startX, y, p.x + dir * kForwardReach[level], y, 0, 0);
  // A standing muzzle sits 10 px further forward than a crouching one.
  Muzzle(crouching != 0 ? startX : startX + dir * 10, y, 0);
}

void FireUpwardShot() {
  const GameObject& p = Player();
  const int32_t level = Level(p);
  const int32_t startX = p.x + Facing(p) * 10;
  const int32_t startY = p.y - 60;
  SpawnProjectile(kUpwardShotKind[level], startX, startY, startX, startY - kUpwardReach[level], 0, 0);
  Muzzle(startX, startY, 1);
}

void FireChargeShot() {
  const GameObject& p = Player();
  const int32_t level = Level(p);
  const int32_t dir = Facing(p);
  const int32_t startX = p.x + dir * 20;
  const int32_t y = p.y - 40;
  SpawnProjectile(kShotCharged, startX, y, startX + dir * kChargeReach[level], y, 0, 0);
  SpawnEffect(kEffectOnce, startX, y, kEffectFlash, 0);
}

void PlayerUpAttackEvent() {
  GameObject& p = Player();
  const uint32_t now = plat::NowMs();
  // Fires only while the up-shot sprite shows; setting lastTime blocks repeats for the rest of
  // that showing.
  if (PlayerShownSprite() != kSpriteUpShot || SinceLastShot(p, now) < kShotPauseMs) return;
  FireUpwardShot();
  p.lastTime = static_cast<int32_t>(now);
  PlaySoundEffect(kSoundPlayerShot, 0);
}

void PlayerChargeEvent(int32_t lostAction, int stopHum) {
  GameObject& p = Player();
  const uint32_t now = plat::NowMs();
  // bossFlag marks the glow as spawned for this charge cycle and is cleared at each cycle end, so
  // each cycle spawns once.
  if (PlayerShownSprite() == kSpriteChargeGlow && p.bossFlag == 0) {
    // The glow sits behind the player.
    const int32_t gx = p.mirror != 0 ? p.x + 20 : p.x - 20;
    const int32_t gy = p.y - 10;
    // The first cycle starts the looping glow; later cycles swap it for a one-shot burst and the
    // next looping glow.
    if (p.chargeCount == 0) {
      p.linkedEffect = SpawnEffect(kEffectLoop, gx, gy, kEffectChargeGlow, 0);
    } else {
      GlowOff(p);
      SpawnEffect(kEffectOnce, gx, gy, kEffectChargeGlow, 0);
      p.linkedEffect = SpawnEffect(kEffectLoop, gx, gy, kEffectChargeGlowNext, 0);
    }
    p.bossFlag = 1;
    PlaySoundEffect(kSoundCharge, 0);
  }
  if (p.animEnded == 0) return;
  if (p.chargeCount != 0 && attackHeld == 0) {
    // Released less than 2000 ms after attackPressStamp: the charge is lost.
    if (now - attackPressStamp < kChargeKeepMs) {
      // Released too early: the charge is lost.
      p.SetAnimation(lostAction);
      GlowOff(p);
      p.chargeCount = 0;
      p.bossFlag = 0;
      attackPressStamp = 0;
      actionLock = 0;
      if (stopHum != 0) StopSoundEffect(kSoundCharge);
    } else {
      p.SetAnimation(PlayerChargeRelease);
      p.animCounter = 3;
      // A lastTime of 0 lets the 2000 ms check in PlayerChargeReleaseEvent pass.
      p.lastTime = 0;
      p.chargeCount = 0;
      p.bossFlag = 0;
      attackPressStamp = 0;
    }
    return;
  }
  // Still held: the charging animation replays and the cycle count grows.
  p.SetAnimation(PlayerCharging);
  p.animCounter = 3;
  p.chargeCount += 1;
  p.bossFlag = 0;
}

void PlayerChargeReleaseEvent() {
  GameObject& p = Player();
  const uint32_t now = plat::NowMs();
  // The lock holds for the whole release animation and is cleared when it ends.
  actionLock = 1;
  // Setting lastTime to now makes the 2000 ms check fail on later frames, so one shot fires per
  // release.
  if (PlayerShownSprite() == kSpriteRelease && SinceLastShot(p, now) >= kChargeKeepMs) {
    GlowOff(p);
    FireChargeShot();
    p.lastTime = static_cast<int32_t>(now);
    PlaySoundEffect(kSoundChargeShot, 0);
  }
  if (p.animEnded != 0) {
    p.SetAnimation(PlayerStand);
    actionLock = 0;
  }
}
