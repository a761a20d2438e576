// Weak stand-ins for functions of other parts of the game that are not in the
// tree yet, so that this test program links. A real definition anywhere in
// the game library replaces its stand-in. The round-core tests replace every
// step that reaches these through the scene and frame-step tables.
#include <cstdint>

#define WEAK __attribute__((weak))

WEAK void ApplyItemPickup(int32_t) {}
WEAK void ClearBubbleEmitters() {}
WEAK int LaneRectHitsPlayer(int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
WEAK void PlayerControlLane() {}
WEAK void PlayerControlOverhead() {}
WEAK void PlayerControlUnderwater() {}
WEAK void RestoreRoundAfterLoad() {}
WEAK void RunBossRunScript() {}
WEAK void RunRoundStartEvent() {}
WEAK int32_t RunSpecialAttackA() { return 9; }
WEAK int32_t RunSpecialAttackB() { return 9; }
WEAK int32_t SameImageScene() { return 28; }
WEAK void SkipRoundStartEvent() {}
WEAK int32_t SlotMachineScene() { return 28; }
WEAK void SpawnChainLink(int32_t, int32_t, int32_t) {}
WEAK int32_t SpotDifferenceScene() { return 28; }
WEAK int32_t StoryStillIndexFor(int32_t, int32_t, int32_t) { return -1; }
WEAK int32_t ViewStillScene(int32_t) { return 28; }
WEAK void UpdateBats() {}
WEAK void UpdateBoss1(int32_t) {}
WEAK void UpdateBoss2(int32_t) {}
WEAK void UpdateBoss3(int32_t) {}
WEAK void UpdateBoss4(int32_t) {}
WEAK void UpdateBoss5(int32_t) {}
WEAK void UpdateBoss6(int32_t) {}
WEAK void UpdateBoss8(int32_t) {}
WEAK void UpdateBubbleEmitters() {}
WEAK void UpdateBubbleSources() {}
WEAK void UpdateBugs() {}
WEAK void UpdateChainLinks() {}
WEAK void UpdateDoorGimmicks() {}
WEAK void UpdateFish() {}
WEAK void UpdateFlowerPetals() {}
WEAK void UpdateItemMenu() {}
WEAK void UpdateLamps() {}
WEAK void UpdateLaneBoss(int32_t) {}
WEAK void UpdateLeaves() {}
WEAK void UpdateLineSegments() {}
WEAK void UpdateMapObjectCollisions() {}
WEAK void UpdatePaperScraps() {}
WEAK void UpdatePlatformGimmicks() {}
WEAK void UpdatePlayerLane(int32_t) {}
WEAK void UpdatePlayerOverhead(int32_t) {}
WEAK void UpdatePlayerUnderwater(int32_t) {}
WEAK void UpdateSpores() {}
WEAK void UpdateTrapGimmicks() {}
WEAK void UpdateWaterDrops() {}

struct BubbleSource {
  int32_t x;
  int32_t y;
  int32_t timer;
  int32_t active;
};
WEAK int32_t boss1PassCount = 0;
WEAK int32_t boss1VolleyCount = 0;
WEAK int32_t bossAttackLock = 0;
WEAK int32_t bubbleSourceCount = 0;
WEAK BubbleSource bubbleSources[10] = {};
WEAK int32_t curtainLeft = 0;
WEAK int32_t curtainRight = 0;
