// Weak stand-ins for parts of the game that are not in the tree yet, so that
// this test program links. A real definition in the game library replaces
// its stand-in; none of these is reached by the gimmick tests.
#include <cstdint>

#define WEAK __attribute__((weak))

WEAK void ApplyItemPickup(int32_t) {}
WEAK void PlayerControlLane() {}
WEAK void PlayerControlOverhead() {}
WEAK void PlayerControlUnderwater() {}
WEAK void RestoreRoundAfterLoad() {}
WEAK void RunBossRunScript() {}
WEAK void RunRoundStartEvent() {}
WEAK void SkipRoundStartEvent() {}
WEAK int32_t SameImageScene() { return 28; }
WEAK int32_t SlotMachineScene() { return 28; }
WEAK int32_t SpotDifferenceScene() { return 28; }
WEAK void UpdateBoss1(int32_t) {}
WEAK void UpdateBoss2(int32_t) {}
WEAK void UpdateBoss3(int32_t) {}
WEAK void UpdateBoss4(int32_t) {}
WEAK void UpdateBoss5(int32_t) {}
WEAK void UpdateBoss6(int32_t) {}
WEAK void UpdateBoss8(int32_t) {}
WEAK void UpdateItemMenu() {}
WEAK void UpdateLaneBoss(int32_t) {}
WEAK void UpdatePlayerLane(int32_t) {}
WEAK void UpdatePlayerOverhead(int32_t) {}
WEAK void UpdatePlayerUnderwater(int32_t) {}
WEAK int32_t boss1PassCount = 0;
WEAK int32_t boss1VolleyCount = 0;
WEAK int32_t bossAttackLock = 0;
WEAK int32_t curtainLeft = 0;
WEAK int32_t curtainRight = 0;
