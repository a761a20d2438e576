// The vector units the drawing rows are built for, and which of them this
// processor has. Every row function that has vector builds keeps its scalar
// form beside them (VectorUnit::kScalar) as the reference they are tested
// against; the game runs the widest build the processor has.
#pragma once
#include <cstdint>

enum class VectorUnit : int32_t {
  kScalar = 0,  // plain C++, one pixel at a time
  kVector128,   // 128-bit vectors: SSE2 on x86-64, which every x86-64 processor has
  kAvx2,        // 256-bit vectors (x86-64 with AVX2)
  kAvx512,      // 512-bit vectors with 16-bit lanes and lane masks (AVX-512 F, BW, VL and BMI2)
};
constexpr int32_t kVectorUnitCount = 4;

// Whether the processor runs code built for the unit; kScalar always.
bool ProcessorHas(VectorUnit unit);

// The widest unit the processor has.
VectorUnit WidestVectorUnit();

// "scalar", "vector128", "avx2" or "avx512".
const char* VectorUnitName(VectorUnit unit);
