// The blend rows written in the compiler's vector types, for one vector width.
// Included by exactly one translation unit per vector unit, after that unit
// defines BLEND_VECTOR_LANES (16-bit lanes of its widest vector: 8, 16 or 32);
// the unit's file is compiled for its instruction set, so everything here has
// internal linkage: no function of this header may end up shared with code
// built for another processor.
//
// Every row computes the same pixels as the scalar rows of blend.cpp, lane by
// lane in 16 bits; the tests compare the two over every level, both layouts and
// all short widths.
#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "graphics/blend.h"

#if defined(__AVX512BW__)
#include <immintrin.h>
#endif

#ifndef BLEND_VECTOR_LANES
#error "define BLEND_VECTOR_LANES before including blend_vector_rows.h"
#endif

namespace {

typedef uint16_t U16x4 __attribute__((vector_size(8)));
typedef int16_t I16x4 __attribute__((vector_size(8)));
typedef uint16_t U16x8 __attribute__((vector_size(16)));
typedef int16_t I16x8 __attribute__((vector_size(16)));
#if BLEND_VECTOR_LANES >= 16
typedef uint16_t U16x16 __attribute__((vector_size(32)));
typedef int16_t I16x16 __attribute__((vector_size(32)));
#endif
#if BLEND_VECTOR_LANES >= 32
typedef uint16_t U16x32 __attribute__((vector_size(64)));
typedef int16_t I16x32 __attribute__((vector_size(64)));
#endif

// For a vector of pixels V: the signed lanes its channels are worked in (small
// values, so that the 128-bit build has the signed 16-bit max and compare of
// SSE2) and the vector of half its width, which takes what is left of a row.
template <class V>
struct Lanes;
template <>
struct Lanes<U16x4> {
  using Signed = I16x4;
};
template <>
struct Lanes<U16x8> {
  using Signed = I16x8;
  using Half = U16x4;
};
#if BLEND_VECTOR_LANES >= 16
template <>
struct Lanes<U16x16> {
  using Signed = I16x16;
  using Half = U16x8;
};
#endif
#if BLEND_VECTOR_LANES >= 32
template <>
struct Lanes<U16x32> {
  using Signed = I16x32;
  using Half = U16x16;
};
#endif

#if BLEND_VECTOR_LANES == 8
using Widest = U16x8;
#elif BLEND_VECTOR_LANES == 16
using Widest = U16x16;
#elif BLEND_VECTOR_LANES == 32
using Widest = U16x32;
#else
#error "BLEND_VECTOR_LANES must be 8, 16 or 32"
#endif

template <class V>
constexpr int32_t kLanes = static_cast<int32_t>(sizeof(V) / 2);

// Unaligned loads and stores: rows start anywhere.
template <class V>
[[gnu::always_inline]] inline V Load(const uint16_t* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class V>
[[gnu::always_inline]] inline void Store(uint16_t* p, V v) {
  std::memcpy(p, &v, sizeof v);
}

template <class V>
[[gnu::always_inline]] inline V Splat(int32_t c) {
  using Element = std::remove_cvref_t<decltype(std::declval<V&>()[0])>;
  return V{} + static_cast<Element>(c);
}

// Masks of hn(channel) = channel >> n for n = 1..4, for all channels at once.
template <bool Is565>
constexpr uint16_t HalfMask(int n) {
  constexpr uint16_t m565[5] = {0xFFFF, 0x7BEF, 0x39E7, 0x18E3, 0x0861};
  constexpr uint16_t m555[5] = {0x7FFF, 0x3DEF, 0x1CE7, 0x0C63, 0x0421};
  return Is565 ? m565[n] : m555[n];
}

template <bool Is565, int N, class V>
[[gnu::always_inline]] inline V H(V p) {
  return (p >> N) & Splat<V>(HalfMask<Is565>(N));
}

// Alpha level L: the whole-pixel sums of the scalar rows, modulo 2^16 in each
// lane as they are in the scalar rows' final 16 bits.
template <bool Is565, int L>
struct Alpha {
  template <class V>
  [[gnu::always_inline]] static V Apply(V d, V s) {
    if constexpr (L == 1) return H<Is565, 4>(d) + s - H<Is565, 4>(s);
    else if constexpr (L == 2) return H<Is565, 3>(d) + s - H<Is565, 3>(s);
    else if constexpr (L == 3) return H<Is565, 3>(d) + H<Is565, 4>(d) + s - H<Is565, 3>(s) - H<Is565, 4>(s);
    else if constexpr (L == 4) return H<Is565, 2>(d) + s - H<Is565, 2>(s);
    else if constexpr (L == 5) return H<Is565, 2>(d) + H<Is565, 4>(d) + s - H<Is565, 2>(s) - H<Is565, 4>(s);
    else if constexpr (L == 6) return H<Is565, 2>(d) + H<Is565, 3>(d) + H<Is565, 1>(s) + H<Is565, 3>(s);
    else if constexpr (L == 7) return d - H<Is565, 1>(d) - H<Is565, 4>(d) + H<Is565, 1>(s) + H<Is565, 4>(s);
    else if constexpr (L == 8) return H<Is565, 1>(d) + H<Is565, 1>(s);
    else if constexpr (L == 9) return H<Is565, 1>(d) + H<Is565, 4>(d) + s - H<Is565, 1>(s) - H<Is565, 4>(s);
    else if constexpr (L == 10) return d - H<Is565, 2>(d) - H<Is565, 3>(d) + H<Is565, 2>(s) + H<Is565, 3>(s);
    else if constexpr (L == 11) return d - H<Is565, 2>(d) - H<Is565, 4>(d) + H<Is565, 2>(s) + H<Is565, 4>(s);
    else if constexpr (L == 12) return d - H<Is565, 2>(d) + H<Is565, 2>(s);
    else if constexpr (L == 13) return d - H<Is565, 3>(d) - H<Is565, 4>(d) + H<Is565, 3>(s) + H<Is565, 4>(s);
    else if constexpr (L == 14) return d - H<Is565, 3>(d) + H<Is565, 3>(s);
    else return d - H<Is565, 4>(d) + H<Is565, 4>(s);
  }
};

// Where each channel sits in a pixel.
template <bool Is565>
struct Channels {
  static constexpr int kRedShift = Is565 ? 11 : 10;
  static constexpr int kGreenMask = Is565 ? 0x3F : 0x1F;
  static constexpr int kGreenTop = kGreenMask + 1;
};

template <class S>
[[gnu::always_inline]] inline S Max(S a, S b) {
  return a > b ? a : b;
}

// Channel c of every pixel, in signed lanes.
template <int Shift, int Mask, class V>
[[gnu::always_inline]] inline typename Lanes<V>::Signed Channel(V p) {
  using S = typename Lanes<V>::Signed;
  return (S)((p >> Shift) & Splat<V>(Mask));
}

// Screen: max + floor((top - max) * min / top), top = 32 or 64; every product
// stays below 64 * 64.
template <int Top, class S>
[[gnu::always_inline]] inline S ScreenChannel(S d, S s) {
  const S mx = Max(d, s);
  const S mn = d > s ? s : d;
  return mx + (((Splat<S>(Top) - mx) * mn) >> (Top == 64 ? 6 : 5));
}

template <bool Is565>
struct Screen {
  template <class V>
  [[gnu::always_inline]] static V Apply(V d, V s) {
    using C = Channels<Is565>;
    using S = typename Lanes<V>::Signed;
    const S r = ScreenChannel<32>(Channel<C::kRedShift, 0x1F>(d), Channel<C::kRedShift, 0x1F>(s));
    const S g = ScreenChannel<C::kGreenTop>(Channel<5, C::kGreenMask>(d), Channel<5, C::kGreenMask>(s));
    const S b = ScreenChannel<32>(Channel<0, 0x1F>(d), Channel<0, 0x1F>(s));
    return (V)((r << C::kRedShift) | (g << 5) | b);
  }
};

template <bool Is565>
struct Lighten {
  template <class V>
  [[gnu::always_inline]] static V Apply(V d, V s) {
    using C = Channels<Is565>;
    using S = typename Lanes<V>::Signed;
    const S r = Max(Channel<C::kRedShift, 0x1F>(d), Channel<C::kRedShift, 0x1F>(s));
    const S g = Max(Channel<5, C::kGreenMask>(d), Channel<5, C::kGreenMask>(s));
    const S b = Max(Channel<0, 0x1F>(d), Channel<0, 0x1F>(s));
    return (V)((r << C::kRedShift) | (g << 5) | b);
  }
};

// n pixels of a row in vectors of V. A row that does not fill its last
// vector ends with one more vector over its last pixels, computed before the
// row is written, so that the pixels it shares with the one before get the
// same values from the same destination. Shorter rows go to half-width
// vectors; below four pixels they are staged in one.
template <class Op, class V>
[[gnu::always_inline]] inline void RowIn(uint16_t* __restrict dst, const uint16_t* __restrict src, int32_t n) {
  constexpr int32_t w = kLanes<V>;
  if (n >= w) {
    const bool ragged = n % w != 0;
    V last{};
    if (ragged) last = Op::Apply(Load<V>(dst + n - w), Load<V>(src + n - w));
    for (int32_t i = 0; i + w <= n; i += w) Store(dst + i, Op::Apply(Load<V>(dst + i), Load<V>(src + i)));
    if (ragged) Store(dst + n - w, last);
    return;
  }
  if constexpr (w > 4) {
    RowIn<Op, typename Lanes<V>::Half>(dst, src, n);
  } else if (n > 0) {
    V d{}, s{};
    std::memcpy(&d, dst, static_cast<size_t>(n) * 2);
    std::memcpy(&s, src, static_cast<size_t>(n) * 2);
    d = Op::Apply(d, s);
    std::memcpy(dst, &d, static_cast<size_t>(n) * 2);
  }
}

#if defined(__AVX512BW__) && BLEND_VECTOR_LANES == 32
// With lane masks the last piece of a row is one masked vector.
template <class Op>
[[gnu::always_inline]] inline void RowIn512(uint16_t* __restrict dst, const uint16_t* __restrict src, int32_t n) {
  int32_t i = 0;
  for (; i + 32 <= n; i += 32) Store(dst + i, Op::Apply(Load<U16x32>(dst + i), Load<U16x32>(src + i)));
  if (i < n) {
    const auto m = static_cast<__mmask32>(_bzhi_u32(0xFFFFFFFFu, static_cast<uint32_t>(n - i)));
    const U16x32 d = (U16x32)_mm512_maskz_loadu_epi16(m, dst + i);
    const U16x32 s = (U16x32)_mm512_maskz_loadu_epi16(m, src + i);
    _mm512_mask_storeu_epi16(dst + i, m, (__m512i)Op::Apply(d, s));
  }
}
#endif

template <class Op>
void Row(uint16_t* dst, const uint16_t* src, int32_t byteCount) {
#if defined(__AVX512BW__) && BLEND_VECTOR_LANES == 32
  RowIn512<Op>(dst, src, byteCount / 2);
#else
  RowIn<Op, Widest>(dst, src, byteCount / 2);
#endif
}

template <bool Is565, int... L>
constexpr BlendRows::Levels AlphaLevels(std::integer_sequence<int, L...>) {
  return {nullptr, Row<Alpha<Is565, L + 1>>..., nullptr};
}

constexpr BlendRows kRows = {
    {AlphaLevels<false>(std::make_integer_sequence<int, 15>{}),
     AlphaLevels<true>(std::make_integer_sequence<int, 15>{})},
    {Row<Screen<false>>, Row<Screen<true>>},
    {Row<Lighten<false>>, Row<Lighten<true>>},
};

}  // namespace
