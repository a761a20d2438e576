// Effects: the 100 short-lived pictures of a round in effectPool. Kind 0
// plays once and frees itself, kind 1 loops until its owner frees it, kind 2
// plays once while drifting left, kind 54 is a rising bubble; any other kind
// loops like 1.
#pragma once
#include <cstdint>

constexpr int kEffectCount = 100;
constexpr int kEffectOnce = 0;
constexpr int kEffectLoop = 1;
constexpr int kEffectDriftLeft = 2;
constexpr int kEffectBubble = 54;

// Effect types: the pictures of the effect list (its animation sets), named
// after what each shows. Where one picture serves several moments, the name
// covers them all and the comment lists them.
enum EffectType : int32_t {
  kEffectGlowScore200 = 0,      // the glow under a 200-point item
  kEffectGlowScore100 = 1,      // the glow under a 100-point item
  kEffectGlowCoin = 2,          // the glow under a coin
  kEffectGlowFiveCoins = 3,     // the glow under five coins
  kEffectGlowKey = 5,           // the glow under a box key
  kEffectGlowThreeCoins = 6,    // the glow under three coins
  kEffectOpenedBox = 7,         // the light over an opened box
  kEffectChargeGlow = 8,        // the first charge step's glow; the wide attack's flare
  kEffectChargeGlowNext = 9,    // the glow of the later charge steps; the wide attack's flare
  kEffectFlash = 10,            // the charged shot's and the wide attack's flash
  kEffectChargeTrail = 11,      // the charged shot's trail
  kEffectPickUp = 12,           // an item is picked up
  kEffectLandingDust = 13,      // dust where the player lands or a heavy shot hits the floor
  kEffectRunDust = 14,          // a dust puff of a running step
  kEffectShotMuzzle = 15,       // the muzzle of the player's shots
  kEffectStomp = 16,            // the player lands on an enemy
  kEffectBombBurst = 17,        // a falling bomb bursts
  kEffectBossExplosionB = 18,   // the smaller blast of a boss's fall
  kEffectEnemyExplosion = 19,   // an enemy (or a thrown one) explodes
  kEffectHitSpark = 20,         // a shot hits an enemy that survives
  kEffectUpdraft = 21,          // an updraft's rising air
  kEffectWindGust = 22,         // a wind fan's gust
  kEffectShadow = 23,           // a round object's shadow
  kEffectDizzyStars = 24,       // stars over a dizzy enemy
  kEffectShotImpact = 25,       // where the player's shot stops (its animation is the impact)
  kEffectShield = 26,           // the companion shield around the player
  kEffectArmourHit = 27,        // a hit in a boss round that leaves the target standing
  kEffectBossExplosionA = 28,   // the large blast of a boss's fall
  kEffectBossMuzzle = 29,       // boss 1's muzzle flash
  kEffectGrabberCatch = 30,     // a grabber closes on what it caught
  kEffectPaperTrigger = 31,     // the trigger of the blowing papers
  kEffectFlightTrail = 32,      // the flight's trail, played once
  kEffectSpecialAttackB = 34,   // special attack B's picture
  kEffectBlast = 35,            // a bomb or blasting shot explodes
  kEffectLampGlow = 36,         // a lamp's glow
  kEffectSpecialAttackA1 = 37,  // special attack A's first picture
  kEffectSpecialAttackA2 = 38,  // special attack A's second picture
  kEffectTurretFlash = 39,      // a roaming turret opens fire
  kEffectFixtureFlash = 40,     // a timed fixture starts
  kEffectDropperGlow = 44,      // the glow a dropper's shot carries
  kEffectTrapSnap = 45,         // a snapping trap shuts
  kEffectSuction = 46,          // boss 2's suction
  kEffectDashAura = 47,         // boss 7's dashing shot
  kEffectSpinAura = 48,         // boss 7's spinning shot
  kEffectPlayerHit = 49,        // a boss's shot hits the player in a boss round
  kEffectTether = 50,           // boss 4's tethered shot
  kEffectDropperMuzzle = 51,    // a map dropper fires
  kEffectCannonMuzzle = 52,     // a map cannon fires
  kEffectBossRunIntro = 53,     // the banner of the boss run
  kEffectRisingBubble = 54,     // a rising bubble (spawned as kind kEffectBubble)
};

// Slot of the new effect of the given type at world (x, y), or -1 when the
// pool is full. param: non-zero draws it blended with the map layers, 0 after
// the round objects.
int SpawnEffect(int kind, int x, int y, int effectType, int param);
// SpawnEffect for an owner that keeps the index of an effect which may end on
// its own (a play-once effect it waits for or follows): `owner` takes the
// slot, and whether the effect ends by itself or is freed, the owner's index
// is left at -1 in the same step, so it never reads, moves or frees the
// slot's next effect. `owner` must outlive the effect (a global or a pool
// object's field).
int SpawnOwnedEffect(int32_t& owner, int kind, int x, int y, int effectType, int param);
// One frame of every active effect.
void UpdateEffects();
// The glow effect type of an item type, -1 for none.
int ItemKindToEffect(int itemType);
// Switches the effect in `slot` off (and lets its owner know, for an effect
// spawned with SpawnOwnedEffect); nothing for -1 or a slot outside the pool.
void FreeEffect(int slot);
// An owner lets go of its effect: the effect in `slot` is switched off and the
// owner's index is left at -1 in the same call, so the slot, once another
// owner reuses it, is never moved or freed through the old index. Every owner
// that frees or switches off its own effect goes through here.
void ReleaseEffect(int32_t& slot);
