#include "round/pools.h"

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
  if (drawListCount < -1) drawListCount = -1;
  if (drawListCount + 1 >= kDrawListSize) return -1;
  ++drawListCount;
  DrawListEntry& entry = drawList[drawListCount];
  entry.drawn = 1;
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
  if (count > capacity) count = capacity;
  for (int32_t i = 0; i < count; ++i) to[i] = from[i];
}

void ResetAllRoundPools() {
  ResetPool(roundPool, kRoundPoolSize);
  ResetPool(roundPoolInitial, kRoundPoolSize);
  ResetPool(itemPool, kItemPoolSize);
  ResetPool(itemPoolInitial, kItemPoolSize);
  ResetPool(projectilePool, kProjectilePoolSize);
  ResetPool(effectPool, kEffectPoolSize);
  ResetPool(mapObjectPool, kMapObjectPoolSize);
  ResetPool(mapObjectPoolInitial, kMapObjectPoolSize);
  ResetPool(mapEffectPool, kMapEffectPoolSize);
  ResetPool(trapPool, kTrapPoolSize);
  ResetPool(decorPool, kDecorPoolSize);
  ResetPool(flowerPool, kFlowerPoolSize);
  ResetPool(paperPool, kPaperPoolSize);
  ResetPool(waterDropPool, kWaterDropPoolSize);
  ResetPool(batPool, kBatPoolSize);
  ResetPool(lampPool, kLampPoolSize);
  ResetPool(bugPool, kBugPoolSize);
  ResetPool(leafPool, kLeafPoolSize);
  ResetPool(sporePool, kSporePoolSize);
  ResetPool(linePool, kLinePoolSize);
  ResetPool(chainPool, kChainPoolSize);
  ResetPool(fishPool, kFishPoolSize);
  for (DrawListEntry& entry : drawList) entry = DrawListEntry{};
  drawListCount = -1;
}
