// The blend rows in 256-bit vectors. CMakeLists.txt builds this file with
// AVX2 on x86-64; the rows run only where the processor has it.
#include "graphics/blend_vector.h"

#if defined(__AVX2__)
#define BLEND_VECTOR_LANES 16
#include "graphics/blend_vector_rows.h"

const BlendRows* const blendRowsAvx2 = &kRows;
#else
const BlendRows* const blendRowsAvx2 = nullptr;
#endif
