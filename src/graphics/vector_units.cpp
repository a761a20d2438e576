/*
 * Reports which vector builds of the drawing rows this processor can run. With GCC-compatible
 * compilers on x86-64, AVX2 and AVX-512 are tested at run time, once each, through function-local
 * statics. Other GCC targets report only the 128-bit build, and other compilers only the scalar
 * one.
 */
#include "graphics/vector_units.h"

bool ProcessorHas(VectorUnit unit) {
  switch (unit) {
    case VectorUnit::kScalar:
      return true;
#if defined(__x86_64__) && defined(__GNUC__)
    case VectorUnit::kVector128:
      return true;
    case VectorUnit::kAvx2: {
      static const bool has = __builtin_cpu_supports("avx2");
      return has;
    }
    case VectorUnit::kAvx512: {
      // All four features are required, because the 512-bit rows use 16-bit lanes, lane masks and
      // BMI2.
      static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                              __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi2");
      return has;
    }
#elif defined(__GNUC__)
    // Elsewhere the 128-bit build is the compiler's own vectors (NEON on 64-bit Arm).
    case VectorUnit::kVector128:
      return true;
#endif
    default:
      return false;
  }
}

// Searches from the widest unit down. A processor with AVX2 but without AVX-512 gives kAvx2.
// kScalar itself is never tested.
VectorUnit WidestVectorUnit() {
  for (int32_t u = kVectorUnitCount - 1; u > 0; --u)
    if (ProcessorHas(static_cast<VectorUnit>(u))) return static_cast<VectorUnit>(u);
  return VectorUnit::kScalar;
}

const char* VectorUnitName(VectorUnit unit) {
  switch (unit) {
    case VectorUnit::kScalar: return "scalar";
    case VectorUnit::kVector128: return "vector128";
    case VectorUnit::kAvx2: return "avx2";
    case VectorUnit::kAvx512: return "avx512";
  }
  // Reached only for values outside the enumerators.
  return "?";
}
