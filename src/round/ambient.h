// Ambient stage effects: flower petals, paper scraps, water drops, bats,
// lamps, bugs, leaves, spores, the hanging line, chain links and fish. Each
// kind has its own pool (round/pools.h) and sets (round/round_load.h); its
// updater runs once per frame while the round uses that kind.
#pragma once
#include <cstdint>

// Module state (process-wide, never reset between rounds).
extern int32_t batTurnCounter;      // shared turn clock of the bats
extern int32_t bugTurnCounter;      // shared turn clock of the bugs
extern int32_t paperTimer;          // frames since the last paper gust
extern int32_t paperTriggerEffect;  // effect slot of the gust, -1 none
extern int32_t fishFromLeft;        // side the next fish come from; toggles every frame

// Updaters: one frame each.
void UpdateFlowerPetals();
void UpdatePaperScraps();
void UpdateWaterDrops();
void UpdateBats();
void UpdateLamps();
void UpdateBugs();
void UpdateLeaves();
void UpdateSpores();
void UpdateLineSegments();
void UpdateChainLinks();
void UpdateFish();

// Spawners: each fills the given slot of its pool (a slot outside the pool
// does nothing).
void SpawnFlowerPetal(int32_t slot);
void SpawnBug(int32_t slot);
void SpawnLeaf(int32_t slot);
void SpawnSpore(int32_t slot);
void SpawnLineSegment(int32_t slot);
void SpawnChainLink(int32_t slot, int32_t x, int32_t y);
void SpawnFish(int32_t slot, int32_t kind, int32_t fromLeft);
void SpawnPaperScrap(int32_t slot, int32_t x, int32_t y);
