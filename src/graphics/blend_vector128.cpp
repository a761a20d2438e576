// The blend rows in 128-bit vectors: SSE2, which every x86-64 processor has,
// so this file is built with the project's own flags.
#include "graphics/blend_vector.h"

#define BLEND_VECTOR_LANES 8
#include "graphics/blend_vector_rows.h"

const BlendRows* const blendRowsVector128 = &kRows;
