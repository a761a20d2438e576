// Projectiles: every shot of the round, the player's and the enemies', is one
// of the 20 GameObjects of projectilePool. A shot carries a kind (0 to 45,
// which also picks its animation in the explosion sets), a start and a target
// point, a parameter (its vertical power) and a hostile flag in itemType: 1
// for shots that hurt the player, 0 for the player's shots that hurt enemies.
#pragma once
#include <cstdint>

class GameObject;

constexpr int kProjectileCount = 20;

// Shot kinds, named after who fires them and how they fly. Kinds that come
// in runs (the volleys, the player's levels, the hook, the rain) have a first
// and, where a spawner picks among them, a last.
enum ShotKind : int32_t {
  kShotGunnerBullet = 0,       // gunner 17 and boss 3: aimed, slow
  kShotBomb = 1,               // bomber 21: falls and bursts
  kShotPlayerForward0 = 2,     // the player's forward shot, weapon level 0
  kShotPlayerUp0 = 3,          // the player's upward shot, weapon level 0
  kShotBoss1 = 4,              // boss 1: straight
  kShotBoss1Bouncing = 5,      // boss 1: bounces along the floor
  kShotVolleyRiseFirst = 6,    // a rising volley: kinds 6 to 9
  kShotVolleyRiseLast = 9,
  kShotVolleyFallFirst = 10,   // a falling volley (and the lane boss): kinds 10 to 13
  kShotVolleyBounceA = 11,
  kShotVolleyBounceB = 12,
  kShotVolleyFallLast = 13,
  kShotCharged = 14,           // the player's charged shot
  kShotPlayerForward1 = 15,    // the player's shots, weapon levels 1 and 2
  kShotPlayerUp1 = 16,
  kShotPlayerForward2 = 17,
  kShotPlayerUp2 = 18,
  kShotWideBlast = 19,         // the player's wide attack: stays where it is spawned
  kShotBrawlerBeam = 20,       // brawler 14: stays where it is spawned
  kShotBlastBomb = 21,         // bomber 22 and boss 3: falls and blasts
  kShotBullet = 22,            // gunner 18, boss 3, riser 30, turrets
  kShotBulletB = 23,           // gunners 19 and 20, map cannons
  kShotHoming = 24,            // bomber 23: homes on the player
  kShotHomingBlast = 25,       // bomber 24: homes, then blasts
  kShotRiser = 26,             // riser 29
  kShotSinker = 27,            // dropper 31 and boss 2: sinks, then blasts
  kShotDropperHoming = 28,     // dropper 32: homes with its glow
  kShotBossSlow = 29,          // bosses 2 and 5: moves on one sprite of its loop
  kShotBoss2Rain = 30,         // boss 2's rain
  kShotSpin = 31,              // boss 7: out and back
  kShotDash = 32,              // boss 7: waits, then dashes
  kShotDrift = 33,             // boss 7: drifts off the map
  kShotHookLevel = 35,         // boss 5's hook, thrown level, high or low
  kShotHookHigh = 36,
  kShotHookLow = 37,
  kShotHookFirst = kShotHookLevel,
  kShotHookLast = kShotHookLow,
  kShotBoss5 = 38,             // boss 5's double shot
  kShotBoss6 = 39,             // boss 6: aimed
  kShotBoss6Bouncing = 40,     // boss 6: bounces
  kShotTethered = 41,          // boss 4: pulls its effect along
  kShotRainFirst = 42,         // boss 4's rain: kinds 42 to 45
  kShotRainLast = 45,
};

// Hook of boss 5: 1 while it flies back; chain links laid so far.
extern int32_t hookReturning;
extern int32_t chainLinkCount;
// Boss 1's volley count (1 to 3 while a volley repeats, 0 otherwise).
extern int32_t volleyRepeat;

// The slot of the new shot, or -1 when the pool is full.
int SpawnProjectile(int kind, int x0, int y0, int x1, int y1, int param, int hostile);
// Moves every active shot by its kind's rule once.
void UpdateProjectiles();
// Ends a shot: it leaves the pool and its linked effect (an aura or a trail)
// is released with it. Every path that ends a shot goes through here, so no
// aura outlives its shot.
void EndProjectile(GameObject& shot);
// Effect and sound of a hostile shot of `kind` in `slot` that hit the player.
void SpawnProjectileHitEffect(int kind, int slot);
// Boss 1's four shots: pattern 0 falling from the top (hostile), pattern 1
// rising (the player's). attacker is a roundPool index.
void SpawnVolley(int attacker, int pattern);
// First slot whose kind is 35, 36 or 37 (active or not), else -1.
int FindHookProjectile();
// One frame of boss 5's hook in `slot`. When it is back (or its thrower is
// hurt) it ends and sets its thrower's busy.
void UpdateHookProjectile(int slot, int kind);
// The hook in `slot` reports to round object `thrower`.
void SetHookThrower(int slot, int32_t thrower);
double SquareRoot(float value);
