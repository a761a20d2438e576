// Declarations of functions the world systems use whose owners' headers are
// not in the tree yet. Each block names the header that will hold it; the
// block goes away when that header lands.
#pragma once
#include <cstdint>

#include "player/lanes.h"
