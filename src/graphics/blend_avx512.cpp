// The blend rows in 512-bit vectors, the last piece of a row under a lane
// mask. CMakeLists.txt builds this file with AVX-512 (F, BW, VL) and BMI2 on
// x86-64; the rows run only where the processor has them.
#include "graphics/blend_vector.h"

#if defined(__AVX512BW__) && defined(__AVX512VL__) && defined(__BMI2__)
#define BLEND_VECTOR_LANES 32
#include "graphics/blend_vector_rows.h"

const BlendRows* const blendRowsAvx512 = &kRows;
#else
const BlendRows* const blendRowsAvx512 = nullptr;
#endif
