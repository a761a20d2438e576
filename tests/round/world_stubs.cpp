// Stand-ins for functions of other parts of the round that the world systems
// call and that may not be linked into this test program. Weak: a real
// definition in the game library takes their place.
#include <cstdint>

__attribute__((weak)) int LaneRectHitsPlayer(int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
__attribute__((weak)) void UpdateMapObjectCollisions() {}
__attribute__((weak)) void SpawnChainLink(int32_t, int32_t, int32_t) {}
