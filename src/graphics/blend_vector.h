// The vector builds of the blend rows, one translation unit each, compiled
// for its own vector unit (see CMakeLists.txt). Each returns its rows, or null
// where this build of the game has no rows for that unit.
#pragma once
#include "graphics/blend.h"

const BlendRows* BlendRowsVector128();
const BlendRows* BlendRowsAvx2();
const BlendRows* BlendRowsAvx512();
