// The vector builds of the blend rows, one translation unit each, compiled
// for its own vector unit (see CMakeLists.txt). Each gives its rows, or null
// where this build of the game has no rows for that unit. They are constant
// data, not functions: reading them runs none of the unit's instructions, so
// any processor may look.
#pragma once
#include "graphics/blend.h"

extern const BlendRows* const blendRowsVector128;
extern const BlendRows* const blendRowsAvx2;
extern const BlendRows* const blendRowsAvx512;
