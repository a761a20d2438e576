// The player's weapon: a forward shot per attack press, a faster shot on a
// double tap, the upward shot of the up-attack, and the charge shot after the
// attack input has been held. Every shot is a projectile not hostile to the
// player, with a muzzle effect and a sound.
#pragma once
#include <cstdint>

#include "round/projectiles.h"

// Flags kept by the player code (process-wide).
extern int32_t doubleTap;      // a double tap is pending
extern int32_t chargeReady;    // the attack input was held long enough to charge
extern int32_t shotAlternate;  // 1 or 2: the next double-tap shot's action; 1 at start

// Shot kinds by weapon level.
constexpr int kForwardShotKind[3] = {kShotPlayerForward0, kShotPlayerForward1, kShotPlayerForward2};
constexpr int kUpwardShotKind[3] = {kShotPlayerUp0, kShotPlayerUp1, kShotPlayerUp2};

// The double-tap and charge-ready flags from the attack input words; run
// every frame just before PlayerAttack.
void UpdateAttackTiming();
// Decides on a shot from the attack input and starts the shooting action.
void PlayerAttack();

// The shots themselves (projectile, muzzle effect; no sound).
void FireForwardShot(int crouching);
void FireUpwardShot();
void FireChargeShot();

// Frame events of the attack actions, run by the action transitions.
// Action 20: the upward shot on its sprite, 500 ms after the last shot.
void PlayerUpAttackEvent();
// Action 34, the charging loop. A charge released too early goes to
// lostAction; stopHum stops the charge hum then.
void PlayerChargeEvent(int32_t lostAction, int stopHum);
// Action 35, the charge shot's release.
void PlayerChargeReleaseEvent();
