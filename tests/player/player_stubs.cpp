// Stand-ins for functions and values of other parts of the game that this
// test program links but does not call. Weak: a real definition in the game
// library takes their place once it exists.
#include <cstdint>

// Takes one 32-bit argument and ignores it; like every function in this file, it only returns.
__attribute__((weak)) void ApplyItemPickup(int32_t) {}
__attribute__((weak)) void ClearBubbleEmitters() {}
// Ignores all five arguments and returns 0 on every call.
__attribute__((weak)) int32_t LaneRectHitsPlayer(int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
__attribute__((weak)) void PlayerControlLane() {}
__attribute__((weak)) void PlayerControlOverhead() {}
__attribute__((weak)) void PlayerControlUnderwater() {}
__attribute__((weak)) void RestoreRoundAfterLoad() {}
__attribute__((weak)) void RunBossRunScript() {}
__attribute__((weak)) void RunRoundStartEvent() {}
// The scene functions here (this one, SlotMachineScene, SpotDifferenceScene and ViewStillScene)
// all return 0 without showing anything.
__attribute__((weak)) int32_t SameImageScene() { return 0; }
__attribute__((weak)) void SkipRoundStartEvent() {}
__attribute__((weak)) int32_t SlotMachineScene() { return 0; }
__attribute__((weak)) void SpawnChainLink(int32_t, int32_t, int32_t) {}
__attribute__((weak)) int32_t SpotDifferenceScene() { return 0; }
// Returns 0 for every combination of its three arguments.
__attribute__((weak)) int32_t StoryStillIndexFor(int32_t, int32_t, int32_t) { return 0; }
__attribute__((weak)) void UpdateBats() {}
// Each numbered boss update below takes one argument and does nothing with it.
__attribute__((weak)) void UpdateBoss1(int32_t) {}
__attribute__((weak)) void UpdateBoss2(int32_t) {}
__attribute__((weak)) void UpdateBoss3(int32_t) {}
__attribute__((weak)) void UpdateBoss4(int32_t) {}
__attribute__((weak)) void UpdateBoss5(int32_t) {}
__attribute__((weak)) void UpdateBoss6(int32_t) {}
__attribute__((weak)) void UpdateBoss8(int32_t) {}
__attribute__((weak)) void UpdateBubbleEmitters() {}
__attribute__((weak)) void UpdateBubbleSources() {}
__attribute__((weak)) void UpdateBugs() {}
__attribute__((weak)) void UpdateChainLinks() {}
__attribute__((weak)) void UpdateDoorGimmicks() {}
__attribute__((weak)) void UpdateFish() {}
__attribute__((weak)) void UpdateFlowerPetals() {}
__attribute__((weak)) void UpdateItemMenu() {}
__attribute__((weak)) void UpdateLamps() {}
__attribute__((weak)) void UpdateLaneBoss(int32_t) {}
__attribute__((weak)) void UpdateLeaves() {}
__attribute__((weak)) void UpdateLineSegments() {}
__attribute__((weak)) void UpdateMapObjectCollisions() {}
__attribute__((weak)) void UpdatePaperScraps() {}
__attribute__((weak)) void UpdatePlatformGimmicks() {}
__attribute__((weak)) void UpdatePlayerLane(int32_t) {}
__attribute__((weak)) void UpdatePlayerOverhead(int32_t) {}
__attribute__((weak)) void UpdatePlayerUnderwater(int32_t) {}
__attribute__((weak)) void UpdateSpores() {}
__attribute__((weak)) void UpdateTrapGimmicks() {}
__attribute__((weak)) void UpdateWaterDrops() {}
__attribute__((weak)) int32_t ViewStillScene(int32_t) { return 0; }
// The counters and locks from here on start at 0, and only code that writes them changes them.
__attribute__((weak)) int32_t boss1PassCount = 0;
__attribute__((weak)) int32_t boss1VolleyCount = 0;
__attribute__((weak)) int32_t bossAttackLock = 0;
__attribute__((weak)) int32_t bubbleSourceCount = 0;
// 160 bytes with no initializer; as a namespace-scope object it is zero-filled before use, and
// alignas(8) lets the bytes be viewed as records that need 8-byte alignment.
alignas(8) __attribute__((weak)) unsigned char bubbleSources[160];
// Both curtain edges start at 0.
__attribute__((weak)) int32_t curtainLeft = 0;
__attribute__((weak)) int32_t curtainRight = 0;
