// Stand-in for a function of the three-lane player that the combat code calls
// and that may not be linked into this test program yet. Weak: the real
// definition in the game library takes its place.
#include <cstdint>

__attribute__((weak)) int LaneRectHitsPlayer(int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
