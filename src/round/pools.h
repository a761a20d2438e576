// The fixed object pools of a round, the kinds of round objects and the
// per-frame draw list. Every pool is a global array of GameObject; a slot is
// free while its active field is 0 (the map-object pool rewrites active every
// frame as its on-screen flag). Nothing is allocated during a round.
//
// Spawning, for every spawner: take the first slot from index 0 whose active
// is 0, fill it with GameObject::Init from a PlacementRecord that carries the
// pool's sprite and animation sets, and return its index; -1 when every slot
// is in use (the caller then does without the object). Freeing: active = 0, or
// GameObject::Reset. Linked objects name each other by pool index (-1 = none).
#pragma once
#include <cstdint>

#include "sprites/game_object.h"

// Capacities.
constexpr int32_t kRoundPoolSize = 200;
constexpr int32_t kItemPoolSize = 30;
constexpr int32_t kProjectilePoolSize = 20;
constexpr int32_t kEffectPoolSize = 100;
constexpr int32_t kMapObjectPoolSize = 20;
constexpr int32_t kMapEffectPoolSize = 20;
constexpr int32_t kTrapPoolSize = 300;
constexpr int32_t kDecorPoolSize = 30;
constexpr int32_t kFlowerPoolSize = 30;
constexpr int32_t kPaperPoolSize = 10;
constexpr int32_t kWaterDropPoolSize = 40;
constexpr int32_t kBatPoolSize = 40;
constexpr int32_t kLampPoolSize = 30;
constexpr int32_t kBugPoolSize = 20;
constexpr int32_t kLeafPoolSize = 20;
constexpr int32_t kSporePoolSize = 30;
constexpr int32_t kLinePoolSize = 55;
constexpr int32_t kChainPoolSize = 100;
constexpr int32_t kFishPoolSize = 10;
constexpr int32_t kDrawListSize = 200;

// Placed objects of the map's object layer with a kind in this range are
// decorations (decorPool); every other kind is a trap (trapPool).
constexpr int32_t kDecorKindFirst = 11;
constexpr int32_t kDecorKindLast = 30;

// A round object animates once its animCounter exceeds this.
constexpr int32_t animationStep = 3;

// Kinds of round objects (roundPool); the kind selects the object's handler.
constexpr int32_t kKindPlayer = 0;
constexpr int32_t kKindBossFirst = 1;       // bosses of stages 1..8 (1 is the lane boss in lane rounds)
constexpr int32_t kKindBossLast = 8;
constexpr int32_t kKindBrawlerFirst = 9;
constexpr int32_t kKindBrawlerLast = 16;
constexpr int32_t kKindGunnerFirst = 17;
constexpr int32_t kKindGunnerLast = 20;
constexpr int32_t kKindBomberFirst = 21;
constexpr int32_t kKindBomberLast = 24;
constexpr int32_t kKindDiverFirst = 25;
constexpr int32_t kKindDiverLast = 26;
constexpr int32_t kKindSwooperFirst = 27;
constexpr int32_t kKindSwooperLast = 28;
constexpr int32_t kKindRiserShooterFirst = 29;
constexpr int32_t kKindRiserShooterLast = 30;
constexpr int32_t kKindDropperFirst = 31;
constexpr int32_t kKindDropperLast = 32;
constexpr int32_t kRoundObjectKindCount = 33;

// Single kinds, named like their handlers (kKindBomber21 runs UpdateBomber21).
enum RoundObjectKind : int32_t {
  kKindBoss1 = 1, kKindBoss2, kKindBoss3, kKindBoss4, kKindBoss5, kKindBoss6, kKindBoss7, kKindBoss8,
  kKindLaneBoss = 1,  // the lane rounds' boss takes boss 1's kind
  kKindBrawler09 = 9, kKindBrawler10, kKindBrawler11, kKindBrawler12, kKindBrawler13, kKindBrawler14,
  kKindBrawler15, kKindBrawler16,
  kKindGunner17 = 17, kKindGunner18, kKindGunner19, kKindGunner20,
  kKindBomber21 = 21, kKindBomber22, kKindBomber23, kKindBomber24,
  kKindDiver25 = 25, kKindDiver26,
  kKindSwooper27 = 27, kKindSwooper28,
  kKindRiserShooter29 = 29, kKindRiserShooter30,
  kKindDropper31 = 31, kKindDropper32,
};

// Values of the state field of round objects.
constexpr int32_t kStateNormal = 0;
constexpr int32_t kStateHurt = 1;
constexpr int32_t kStatePit = 2;
constexpr int32_t kStateKnockBack = 3;
constexpr int32_t kStateStunned = 4;
constexpr int32_t kStateHit = 6;
constexpr int32_t kStateBumped = 7;       // the player hurt by bumping an enemy
constexpr int32_t kStateCarried = 8;      // carried by the player
constexpr int32_t kStateThrown = 9;
constexpr int32_t kStateGrabbedByMap = 10;
constexpr int32_t kStateHeldByEnemy = 11;

// roundPool: slot 0 the player, slots 1 .. roundObjectCount - 1 the round's sprites.
extern GameObject roundPool[kRoundPoolSize];
extern GameObject roundPoolInitial[kRoundPoolSize];  // as loaded; restored at a death and a respawn
extern GameObject itemPool[kItemPoolSize];
extern GameObject itemPoolInitial[kItemPoolSize];
extern GameObject projectilePool[kProjectilePoolSize];
extern GameObject effectPool[kEffectPoolSize];
extern GameObject mapObjectPool[kMapObjectPoolSize];
extern GameObject mapObjectPoolInitial[kMapObjectPoolSize];
extern GameObject mapEffectPool[kMapEffectPoolSize];
extern GameObject trapPool[kTrapPoolSize];
extern GameObject decorPool[kDecorPoolSize];
extern GameObject flowerPool[kFlowerPoolSize];
extern GameObject paperPool[kPaperPoolSize];
extern GameObject waterDropPool[kWaterDropPoolSize];
extern GameObject batPool[kBatPoolSize];
extern GameObject lampPool[kLampPoolSize];
extern GameObject bugPool[kBugPoolSize];
extern GameObject leafPool[kLeafPoolSize];
extern GameObject sporePool[kSporePoolSize];
extern GameObject linePool[kLinePoolSize];
extern GameObject chainPool[kChainPoolSize];
extern GameObject fishPool[kFishPoolSize];

// One entry of the draw list: the round objects to draw this frame.
struct DrawListEntry {
  int32_t drawn = 0;   // 1 = draw it (the renderer clears it once drawn)
  int32_t layer = 0;   // the map layer to draw it on
  int32_t index = -1;  // roundPool index
};
extern DrawListEntry drawList[kDrawListSize];
// Index of the last entry in use; -1 when the list is empty (also at start).
extern int32_t drawListCount;

// Appends an entry (drawn flag 1, the object's layer, its index) and returns
// the entry's index, or -1 when the list is full (nothing is written).
int32_t AddToDrawList(int32_t roundIndex);

// The first slot of pool[0 .. capacity - 1] whose active is 0, or -1.
int32_t FindFreeSlot(const GameObject* pool, int32_t capacity);
// The spawning convention: the first free slot, initialised from record;
// its index, or -1 when the pool is full.
int32_t SpawnIntoPool(GameObject* pool, int32_t capacity, const PlacementRecord& record);
// GameObject::Reset on every slot.
void ResetPool(GameObject* pool, int32_t capacity);
// Copies from[0 .. count - 1] into to[...]; count is limited to 0..capacity.
void CopyPool(GameObject* to, const GameObject* from, int32_t count, int32_t capacity);

// Resets every pool of a round and empties the draw list.
void ResetAllRoundPools();
// Resets the slots a round used in each pool (the counts of run_state say how
// many of the round, map-object, trap and decoration pools it filled); the
// copies kept for restarts and the draw list stay.
void ResetUsedRoundPools();
