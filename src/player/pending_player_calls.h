// Declarations of functions the player code calls whose owners' headers are
// not in the tree yet. Each block names the header that will hold it; the
// block goes away when that header lands.
#pragma once
#include <cstdint>

#include "player/item_menu.h"
#include "player/walk_in.h"
