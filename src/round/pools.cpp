/*
 * Defines every pool of a round and the draw list, with the helpers that spawn into, reset and
 * copy them. Spawning takes the first slot whose active is 0. kRoundPools lists each pool once so
 * both reset functions can walk them the same way. ResetAllRoundPools clears every pool, the
 * loaded copies included, and empties the draw list. ResetUsedRoundPools clears only the slots the
 * round's counts say were filled and leaves the loaded copies for a restart to restore from.
 */
#include "round/pools.h"

#include "round/run_state.h"

GameObject roundPool[kRoundPoolSize];
GameObject roundPoolInitial[kRoundPoolSize];
GameObject itemPool[kItemPoolSize];
GameObject itemPoolInitial[kItemPoolSize];
GameObject projectilePool[kProjectilePoolSize];
GameObject effectPool[kEffectPoolSize];
GameObject mapObjectPool[kMapObjectPoolSize];
GameObject mapObjectPoolInitial[kMapObjectPoolSize];
GameObject mapEffectPool[kMapEffectPoolSize];
GameObject trapPool[kTrapPoolSize];
GameObject decorPool[kDecorPoolSize];
GameObject flowerPool[kFlowerPoolSize];
GameObject paperPool[kPaperPoolSize];
GameObject waterDropPool[kWaterDropPoolSize];
GameObject batPool[kBatPoolSize];
GameObject lampPool[kLampPoolSize];
GameObject bugPool[kBugPoolSize];
GameObject leafPool[kLeafPoolSize];
GameObject sporePool[kSporePoolSize];
GameObject linePool[kLinePoolSize];
GameObject chainPool[kChainPoolSize];
GameObject fishPool[kFishPoolSize];

DrawListEntry drawList[kDrawListSize];
int32_t drawListCount = -1;

int32_t AddToDrawList(int32_t roundIndex) {
  // A count driven below -1 is pulled back to empty, so the next append writes entry 0.
  if (drawListCount < -1) drawListCount = -1;
  // The list is full once the last used index is kDrawListSize - 1: at 199, 199 + 1 >= 200 returns
  // -1 before anything is written.
  if (drawListCount + 1 >= kDrawListSize) return -1;
  ++drawListCount;
  DrawListEntry& entry = drawList[drawListCount];
  entry.drawn = 1;
  // An index outside roundPool gets layer 0 rather than reading past the array; the index itself
  // is still stored as given.
  entry.layer = roundIndex >= 0 && roundIndex < kRoundPoolSize ? roundPool[roundIndex].layer : 0;
  entry.index = roundIndex;
  return drawListCount;
}

int32_t FindFreeSlot(const GameObject* pool, int32_t capacity) {
  for (int32_t i = 0; i < capacity; ++i) {
    if (pool[i].active == 0) return i;
  }
  return -1;
}

int32_t SpawnIntoPool(GameObject* pool, int32_t capacity, const PlacementRecord& record) {
  const int32_t slot = FindFreeSlot(pool, capacity);
  if (slot < 0) return -1;
  pool[slot].Init(record);
  return slot;
}

void ResetPool(GameObject* pool, int32_t capacity) {
  for (int32_t i = 0; i < capacity; ++i) pool[i].Reset();
}

void CopyPool(GameObject* to, const GameObject* from, int32_t count, int32_t capacity) {
  // Only the upper bound is clamped; a zero or negative count copies nothing because the loop
  // never runs.
  if (count > capacity) count = capacity;
  for (int32_t i = 0; i < count; ++i) to[i] = from[i];
}

namespace {

int32_t UsedRoundObjects() { return roundObjectCount; }
int32_t UsedMapObjects() { return mapObjectCount; }
// Traps are the map file's placed objects minus the decorations, e.g. 40 placed with 6 decorations
// leaves 34 trap slots to reset.
int32_t UsedTraps() { return mapFileObjectCount - decorCount; }
int32_t UsedDecorations() { return decorCount; }

struct RoundPoolEntry {
  GameObject* pool;
  int32_t capacity;
  // The slots a round fills, from index 0; null when any slot may be in use.
  int32_t (*used)();
  // A copy of a pool as loaded, which a death restores from.
  bool loadedCopy;
};

// Every pool of a round, once.
const RoundPoolEntry kRoundPools[] = {
    {roundPool, kRoundPoolSize, UsedRoundObjects, false},
    {roundPoolInitial, kRoundPoolSize, nullptr, true},
    {itemPool, kItemPoolSize, nullptr, false},
    {itemPoolInitial, kItemPoolSize, nullptr, true},
    {projectilePool, kProjectilePoolSize, nullptr, false},
    {effectPool, kEffectPoolSize, nullptr, false},
    {mapObjectPool, kMapObjectPoolSize, UsedMapObjects, false},
    {mapObjectPoolInitial, kMapObjectPoolSize, nullptr, true},
    {mapEffectPool, kMapEffectPoolSize, nullptr, false},
    {trapPool, kTrapPoolSize, UsedTraps, false},
    {decorPool, kDecorPoolSize, UsedDecorations, false},
    {flowerPool, kFlowerPoolSize, nullptr, false},
    {paperPool, kPaperPoolSize, nullptr, false},
    {waterDropPool, kWaterDropPoolSize, nullptr, false},
    {batPool, kBatPoolSize, nullptr, false},
    {lampPool, kLampPoolSize, nullptr, false},
    {bugPool, kBugPoolSize, nullptr, false},
    {leafPool, kLeafPoolSize, nullptr, false},
    {sporePool, kSporePoolSize, nullptr, false},
    {linePool, kLinePoolSize, nullptr, false},
    {chainPool, kChainPoolSize, nullptr, false},
    {fishPool, kFishPoolSize, nullptr, false},
};

}  // namespace

void ResetAllRoundPools() {
  for (const RoundPoolEntry& entry : kRoundPools) ResetPool(entry.pool, entry.capacity);
  for (DrawListEntry& entry : drawList) entry = DrawListEntry{};
  drawListCount = -1;
}

void ResetUsedRoundPools() {
  for (const RoundPoolEntry& entry : kRoundPools) {
    // The loaded copies are the restart source, so they are skipped here.
    if (entry.loadedCopy) continue;
    // A pool without a count function is reset in full; the count is then clamped to 0..capacity
    // so a bad count cannot run past the array.
    int32_t used = entry.used != nullptr ? entry.used() : entry.capacity;
    if (used < 0) used = 0;
    if (used > entry.capacity) used = entry.capacity;
    ResetPool(entry.pool, used);
  }
}
