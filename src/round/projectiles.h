// Projectiles: every shot of the round, the player's and the enemies', is one
// of the 20 GameObjects of projectilePool. A shot carries a kind (0 to 45,
// which also picks its animation in the explosion sets), a start and a target
// point, a parameter (its vertical power) and a hostile flag in itemType: 1
// for shots that hurt the player, 0 for the player's shots that hurt enemies.
#pragma once
#include <cstdint>

class GameObject;

constexpr int kProjectileCount = 20;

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
