// Declarations of functions the world systems use whose owners' headers are
// not in the tree yet. Each block names the header that will hold it; the
// block goes away when that header lands.
#pragma once
#include <cstdint>

// player/lanes.h
int LaneRectHitsPlayer(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t lane);
