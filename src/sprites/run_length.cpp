#include "sprites/run_length.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

namespace rle {
namespace {

inline uint32_t Get16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8); }

inline uint16_t To555(uint16_t p) { return static_cast<uint16_t>(((p & 0xFFC0u) >> 1) | (p & 0x1Fu)); }

// Pixels per chunk when a span has to be staged in an aligned buffer.
constexpr int64_t kChunk = 256;

inline uint8_t* RowAt(const Target& t, int64_t row) { return t.pixels + row * static_cast<int64_t>(t.pitch); }

// Copies n bytes (n even) of pixels. Runs are short, so the copy is done
// inline in 16-byte pieces, the last piece overlapping the one before.
inline void CopySpan(uint8_t* d, const uint8_t* s, size_t n) {
#if defined(__SSE2__)
  if (n >= 16) {
    size_t i = 0;
    for (; i + 16 <= n; i += 16)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
    if (i < n)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16)));
    return;
  }
#else
  if (n >= 16) {
    std::memcpy(d, s, n);
    return;
  }
#endif
  if (n >= 8) {
    uint64_t a, b;
    std::memcpy(&a, s, 8);
    std::memcpy(&b, s + n - 8, 8);
    std::memcpy(d, &a, 8);
    std::memcpy(d + n - 8, &b, 8);
  } else if (n >= 4) {
    uint32_t a, b;
    std::memcpy(&a, s, 4);
    std::memcpy(&b, s + n - 4, 4);
    std::memcpy(d, &a, 4);
    std::memcpy(d + n - 4, &b, 4);
  } else if (n >= 2) {
    uint16_t a;
    std::memcpy(&a, s, 2);
    std::memcpy(d, &a, 2);
  }
}

// Walks the runs of one row, clipped to columns 0 .. clipW - 1; x is the
// screen column of the row's first pixel. span(column, source, pixels) gets
// each visible piece.
template <class SpanFn>
inline void ForEachClippedSpan(const uint8_t* p, int64_t x, int64_t clipW, SpanFn span) {
  uint32_t runs = *p++;
  int64_t col = x;
  for (; runs != 0; --runs) {
    const int64_t skip = Get16(p) >> 1;
    const int64_t count = Get16(p + 2) >> 1;
    const uint8_t* src = p + 4;
    p = src + count * 2;
    int64_t c0 = col + skip;
    col = c0 + count;
    if (c0 >= clipW) break;
    if (col <= 0) continue;
    if (c0 < 0) {
      src -= c0 * 2;
      c0 = 0;
    }
    span(c0, src, std::min(col, clipW) - c0);
  }
}

// Copies the runs of one row, clipped to columns 0 .. clipW - 1.
inline void CopyRow(uint8_t* dst, const uint8_t* p, int64_t x, int64_t clipW) {
  ForEachClippedSpan(p, x, clipW, [dst](int64_t c0, const uint8_t* src, int64_t n) {
    CopySpan(dst + c0 * 2, src, static_cast<size_t>(n) * 2);
  });
}

inline void CopyRowUnclipped(uint8_t* dst, const uint8_t* p) {
  uint32_t runs = *p++;
  for (; runs != 0; --runs) {
    const uint32_t skip = Get16(p);
    const uint32_t len = Get16(p + 2);
    dst += skip;
    CopySpan(dst, p + 4, len);
    dst += len;
    p += 4 + len;
  }
}

#if defined(__x86_64__) && defined(__GNUC__)  // g++ and clang
#define RLE_WIDE_COPIES 1
// The same walks with 64-byte copies and a masked copy for the last piece of
// a run, for processors with 512-bit vectors and 16-bit lane masks: a run of
// up to 32 pixels is copied without a branch on its length.
#define RLE_WIDE [[gnu::target("avx512f,avx512bw,avx512vl,bmi2")]]

// The walk reads each row's runs one after the other, every run header found
// from the one before, so a row whose data is not in the cache stalls it. An
// image's rows lie one after the other in memory, so the rows a few ahead are
// fetched by address: kPrefetchBytes past the start of the row being drawn.
// This keeps the fetch off the row table's loads: fetching rows[r + 4] and
// rows[r + 4] + 64 through the table instead took 58.5 against 54.3 us (g++
// -O2) and 45.7 against 44.7 us (clang -O3) on the sprite benchmark's scene,
// medians of 15 interleaved runs side by side. The prefetch is written as the
// instruction itself, its distance as the displacement: g++ 12 drops a
// __builtin_prefetch whose address is loaded in the loop that uses it, and no
// pointer past the image is ever formed (a prefetch past it does not fault).
constexpr int64_t kPrefetchBytes = 4 * 64;

inline void PrefetchAhead(const uint8_t* p) { asm volatile("prefetcht0 %c1(%0)" : : "r"(p), "i"(kPrefetchBytes)); }

// Copies the pixels from s to d .. end - 1: 64 bytes at a time, then the
// last 0 to 32 pixels under a mask. The loop counts the bytes left to write.
// Counted down in pixels, g++ worked out the trip count before the loop and
// kept two of the row's values on the stack, and the plain draw took 5 to 10 %
// longer under g++ -O2 and -O3 (five alternating starts of each build, the
// sprite benchmark). clang unrolls a loop on a byte count eight times, with a
// set-up for the remainder, where a run is one or two lines long: that cost
// it 6 % until the loop was kept whole.
RLE_WIDE inline void CopySpanWide(uint8_t* d, const uint8_t* s, uint8_t* end) {
#pragma GCC unroll 1
  while (end - d > 64) {
    _mm512_storeu_si512(d, _mm512_loadu_si512(s));
    d += 64;
    s += 64;
  }
  const auto m = static_cast<__mmask32>(_bzhi_u32(0xFFFFFFFFu, static_cast<uint32_t>(end - d) >> 1));
  _mm512_mask_storeu_epi16(d, m, _mm512_maskz_loadu_epi16(m, s));
}

// count rows, the first written at dst (the picture's left column), every
// row wholly inside the clip area.
RLE_WIDE void CopyRowsUnclippedWide(uint8_t* dst, int64_t pitch, const uint8_t* const* rows, int64_t count) {
  for (int64_t r = 0; r < count; ++r, dst += pitch) {
    const uint8_t* p = rows[r];
    PrefetchAhead(p);
    uint32_t runs = *p++;
    uint8_t* d = dst;
    for (; runs != 0; --runs) {
      d += Get16(p);
      const uint32_t len = Get16(p + 2);
      const uint8_t* src = p + 4;
      p = src + len;
      uint8_t* const end = d + len;
      CopySpanWide(d, src, end);
      d = end;
    }
  }
}

// count rows clipped to columns 0 .. clipW - 1, the first written to the row
// at dst; x is the screen column of the picture's left column.
RLE_WIDE void CopyRowsWide(uint8_t* dst, int64_t pitch, const uint8_t* const* rows, int64_t count, int64_t x,
                           int64_t clipW) {
  for (int64_t r = 0; r < count; ++r, dst += pitch) {
    const uint8_t* p = rows[r];
    PrefetchAhead(p);
    uint32_t runs = *p++;
    int64_t col = x;
    for (; runs != 0; --runs) {
      const int64_t skip = Get16(p) >> 1;
      const int64_t n = Get16(p + 2) >> 1;
      const uint8_t* src = p + 4;
      p = src + n * 2;
      int64_t c0 = col + skip;
      col = c0 + n;
      if (c0 >= clipW) break;
      if (col <= 0) continue;
      if (c0 < 0) {
        src -= c0 * 2;
        c0 = 0;
      }
      CopySpanWide(dst + c0 * 2, src, dst + std::min(col, clipW) * 2);
    }
  }
}

bool HaveWideCopies() {
  static const bool have = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi2");
  return have;
}
#else
bool HaveWideCopies() { return false; }
#endif

// Whether forward draws use the wide copies; on by default when the processor has them.
bool useWideCopies = HaveWideCopies();

// Writes pixels src[i0 .. i1] (i1 inclusive) of a run to columns s - i, going
// left. Walked from the destination's leftmost column: column s - i1 + k gets
// source pixel i1 - k.
[[gnu::always_inline]] inline void CopyReversed(uint8_t* dstRow, const uint8_t* src, int64_t s, int64_t i0, int64_t i1) {
  const int64_t n = i1 - i0 + 1;
#if defined(__SSE2__)
  if (n >= 8) {
    // Eight pixels at a time: source pixels i .. i + 7 land reversed on
    // columns s - i - 7 .. s - i; the last piece overlaps the one before it.
    auto piece = [&](int64_t i) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 2));
      v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
      v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
      v = _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dstRow + (s - i - 7) * 2), v);
    };
    // The destination columns are s - i1 .. s - i0. The rightmost eight go
    // first, then eight at a time on 16-byte boundaries going left, then the
    // leftmost eight; pieces may overlap.
    const int64_t left = s - i1, right = s - i0;
    piece(i0);
    const int64_t misalign = static_cast<int64_t>((reinterpret_cast<uintptr_t>(dstRow) >> 1) & 7);
    int64_t c = right - 7;
    c -= ((c + misalign) & 7);  // first aligned column at or left of right - 7
    for (; c >= left; c -= 8) piece(s - c - 7);
    if (c + 8 > left) piece(i1 - 7);
    return;
  }
#endif
  if (n >= 4) {
    // Four pixels in a 64-bit word, its 16-bit lanes reversed.
    auto piece = [&](int64_t i) {
      uint64_t v;
      std::memcpy(&v, src + i * 2, 8);
      v = (v >> 32) | (v << 32);
      v = ((v >> 16) & 0x0000FFFF0000FFFFull) | ((v & 0x0000FFFF0000FFFFull) << 16);
      std::memcpy(dstRow + (s - i - 3) * 2, &v, 8);
    };
    int64_t i = i0;
    for (; i + 4 <= i1 + 1; i += 4) piece(i);
    if (i <= i1) piece(i1 - 3);
    return;
  }
  for (int64_t i = i0; i <= i1; ++i) std::memcpy(dstRow + (s - i) * 2, src + i * 2, 2);
}

// Mirrored row: picture column c goes to column x + width - c.
inline void CopyRowMirrored(uint8_t* dst, const uint8_t* p, int64_t right, int64_t clipW) {
  // right = x + width: the column of picture column 0.
  uint32_t runs = *p++;
  int64_t pc = 0;
  for (; runs != 0; --runs) {
    const int64_t skip = Get16(p) >> 1;
    const int64_t count = Get16(p + 2) >> 1;
    const uint8_t* src = p + 4;
    p = src + count * 2;
    pc += skip;
    const int64_t s = right - pc;  // column of the run's first pixel
    pc += count;
    if (s < 0) break;  // this and every later run lie left of the clip area
    const int64_t i0 = std::max<int64_t>(0, s - clipW + 1);
    const int64_t i1 = std::min(count - 1, s);
    if (i0 <= i1) CopyReversed(dst, src, s, i0, i1);
  }
}

// Blends count pixels from src (any alignment) onto dst. Always inlined: g++
// -O2 kept it out of line, a call and a frame with the staging buffer for
// every run, and the blended draw took 7 % longer than inlined (150 against
// 140 us, five alternating starts, the sprite benchmark); clang and g++ -O3
// inline it anyway.
[[gnu::always_inline]] inline void BlendSpan(uint8_t* dst, const uint8_t* src, int64_t count, RowBlender blend) {
  auto* d = reinterpret_cast<uint16_t*>(dst);
  if ((reinterpret_cast<uintptr_t>(src) & 1u) == 0) {
    blend(d, reinterpret_cast<const uint16_t*>(src), static_cast<int32_t>(count * 2));
    return;
  }
  uint16_t staged[kChunk];
  while (count > 0) {
    const int64_t n = std::min(count, kChunk);
    std::memcpy(staged, src, static_cast<size_t>(n) * 2);
    blend(d, staged, static_cast<int32_t>(n * 2));
    d += n;
    src += n * 2;
    count -= n;
  }
}

// Blends pixels src[i0 .. i1] of a run onto columns s - i (mirrored): the
// destination span is contiguous, so the source is staged reversed.
inline void BlendReversed(uint8_t* dstRow, const uint8_t* src, int64_t s, int64_t i0, int64_t i1,
                          RowBlender blend) {
  uint16_t staged[kChunk];
  // Walk the destination from its leftmost column (source index i1) rightwards.
  int64_t i = i1;
  while (i >= i0) {
    const int64_t n = std::min(i - i0 + 1, kChunk);
    for (int64_t k = 0; k < n; ++k) std::memcpy(&staged[k], src + (i - k) * 2, 2);
    blend(reinterpret_cast<uint16_t*>(dstRow + (s - i) * 2), staged, static_cast<int32_t>(n * 2));
    i -= n;
  }
}

struct RowRange {
  int64_t first = 0;  // first screen row
  int64_t end = 0;    // one past the last screen row
};

inline RowRange VisibleRows(const Target& t, int64_t y, int64_t height) {
  RowRange r;
  r.first = std::max<int64_t>(y, 0);
  r.end = std::min<int64_t>(y + height, t.clipHeight);
  return r;
}

inline bool Drawable(const Target& t) { return t.pixels != nullptr && t.clipWidth > 0 && t.clipHeight > 0; }

}  // namespace

bool IndexRows(const uint8_t* data, size_t size, int32_t width, int32_t height, const uint8_t** rows) {
  if (data == nullptr || width < 0 || height < 0 || size < 2) return false;
  if (Get16(data) != static_cast<uint32_t>(height)) return false;
  const int64_t rowBytes = static_cast<int64_t>(width) * 2;
  size_t at = 2;
  for (int32_t row = 0; row < height; ++row) {
    if (at >= size) return false;
    if (rows != nullptr) rows[row] = data + at;
    uint32_t runs = data[at++];
    int64_t pos = 0;
    for (; runs != 0; --runs) {
      if (size - at < 4) return false;
      const uint32_t skip = Get16(data + at);
      const uint32_t len = Get16(data + at + 2);
      at += 4;
      if ((skip | len) & 1u) return false;
      pos += skip + len;
      if (pos > rowBytes) return false;
      if (size - at < len) return false;
      at += len;
    }
  }
  return true;
}

void Convert565To555Bytes(uint8_t* pixels, size_t count) {
  for (size_t i = 0; i < count; ++i, pixels += 2) {
    const uint16_t p = To555(static_cast<uint16_t>(Get16(pixels)));
    pixels[0] = static_cast<uint8_t>(p);
    pixels[1] = static_cast<uint8_t>(p >> 8);
  }
}

void ConvertRuns565To555(const uint8_t* const* rows, int32_t height) {
  for (int32_t row = 0; row < height; ++row) {
    // The image is ours and writable; the row table only hands out const views.
    auto* p = const_cast<uint8_t*>(rows[row]);
    uint32_t runs = *p++;
    for (; runs != 0; --runs) {
      const uint32_t len = Get16(p + 2);
      Convert565To555Bytes(p + 4, len / 2);
      p += 4 + len;
    }
  }
}

namespace {

// Forward transparent draw with the picture's left column at x.
void DrawForward(const Target& t, const uint8_t* const* rows, int64_t width, int64_t height, int64_t x,
                 int64_t y) {
  const RowRange r = VisibleRows(t, y, height);
  if (r.first >= r.end) return;
  const int64_t clipW = t.clipWidth;
  if (x >= clipW || x + width <= 0) return;
  if (x >= 0 && x + width <= clipW) {
#if defined(RLE_WIDE_COPIES)
    if (useWideCopies) {
      CopyRowsUnclippedWide(RowAt(t, r.first) + x * 2, t.pitch, rows + (r.first - y), r.end - r.first);
      return;
    }
#endif
    for (int64_t row = r.first; row < r.end; ++row) CopyRowUnclipped(RowAt(t, row) + x * 2, rows[row - y]);
    return;
  }
#if defined(RLE_WIDE_COPIES)
  if (useWideCopies) {
    CopyRowsWide(RowAt(t, r.first), t.pitch, rows + (r.first - y), r.end - r.first, x, clipW);
    return;
  }
#endif
  for (int64_t row = r.first; row < r.end; ++row) CopyRow(RowAt(t, row), rows[row - y], x, clipW);
}

// Forward blended draw with the picture's left column at x.
void BlendForward(const Target& t, const uint8_t* const* rows, int64_t height, int64_t x, int64_t y,
                  RowBlender blend) {
  const RowRange r = VisibleRows(t, y, height);
  const int64_t clipW = t.clipWidth;
  for (int64_t row = r.first; row < r.end; ++row) {
    uint8_t* dst = RowAt(t, row);
    ForEachClippedSpan(rows[row - y], x, clipW, [dst, blend](int64_t c0, const uint8_t* src, int64_t n) {
      BlendSpan(dst + c0 * 2, src, n, blend);
    });
  }
}

// Bytes of one row: its run-count byte and runs.
size_t RowBytes(const uint8_t* p) {
  const uint8_t* const start = p;
  uint32_t runs = *p++;
  for (; runs != 0; --runs) p += 4 + Get16(p + 2);
  return static_cast<size_t>(p - start);
}

inline void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

void DrawRows(const Target& t, const uint8_t* const* rows, int32_t width, int32_t height, int32_t x,
              int32_t y, bool mirror) {
  if (!Drawable(t) || rows == nullptr) return;
  if (!mirror) {
    DrawForward(t, rows, width, height, x, y);
    return;
  }
  const RowRange r = VisibleRows(t, y, height);
  if (r.first >= r.end) return;
  const int64_t clipW = t.clipWidth;
  const int64_t right = static_cast<int64_t>(x) + width;
  if (right < 0 || static_cast<int64_t>(x) + 1 >= clipW) return;
  for (int64_t row = r.first; row < r.end; ++row) CopyRowMirrored(RowAt(t, row), rows[row - y], right, clipW);
}

bool UseWideCopies(bool use) {
  useWideCopies = use && HaveWideCopies();
  return useWideCopies;
}

size_t ImageBytes(const uint8_t* const* rows, int32_t height) {
  size_t bytes = 2;
  for (int32_t row = 0; row < height; ++row) bytes += RowBytes(rows[row]);
  return bytes;
}

bool MirrorImage(const uint8_t* const* rows, int32_t width, int32_t height, uint8_t* out,
                 const uint8_t** mirrorRows) {
  Put16(out, static_cast<uint32_t>(height));
  uint8_t* o = out + 2;
  const int64_t rowBytes = static_cast<int64_t>(width) * 2;
  const uint8_t* runStart[256];
  for (int32_t row = 0; row < height; ++row) {
    mirrorRows[row] = o;
    const uint8_t* p = rows[row];
    const uint32_t runs = *p++;
    int64_t end = 0;  // byte position after the row's last run
    for (uint32_t k = 0; k < runs; ++k) {
      runStart[k] = p;
      end += Get16(p) + Get16(p + 2);
      p += 4 + Get16(p + 2);
    }
    *o++ = static_cast<uint8_t>(runs);
    // Reversed, the gap before run k + 1 becomes the gap after run k, and the
    // first skip is what lies right of the last run.
    for (uint32_t k = runs; k-- > 0;) {
      const uint8_t* run = runStart[k];
      const uint32_t len = Get16(run + 2);
      const int64_t skip = k + 1 == runs ? rowBytes - end : Get16(runStart[k + 1]);
      if (skip < 0 || skip > 0xFFFF) return false;
      Put16(o, static_cast<uint32_t>(skip));
      Put16(o + 2, len);
      o += 4;
      const uint8_t* src = run + 4 + len;
      for (uint32_t b = 0; b < len; b += 2, o += 2) {
        src -= 2;
        o[0] = src[0];
        o[1] = src[1];
      }
    }
  }
  return true;
}

// Mirrored, picture column c lands on x + width - c: column width - 1 - c of
// the mirror image, drawn forward from x + 1.
void DrawMirrorImage(const Target& t, const uint8_t* const* mirrorRows, int32_t width, int32_t height,
                     int32_t x, int32_t y) {
  if (!Drawable(t) || mirrorRows == nullptr) return;
  DrawForward(t, mirrorRows, width, height, static_cast<int64_t>(x) + 1, y);
}

void DrawMirrorImageBlended(const Target& t, const uint8_t* const* mirrorRows, int32_t /*width*/,
                            int32_t height, int32_t x, int32_t y, RowBlender blend) {
  if (!Drawable(t) || mirrorRows == nullptr || blend == nullptr) return;
  BlendForward(t, mirrorRows, height, static_cast<int64_t>(x) + 1, y, blend);
}

void DrawRowsBlended(const Target& t, const uint8_t* const* rows, int32_t width, int32_t height, int32_t x,
                     int32_t y, bool mirror, RowBlender blend) {
  if (!Drawable(t) || rows == nullptr || blend == nullptr) return;
  const RowRange r = VisibleRows(t, y, height);
  const int64_t clipW = t.clipWidth;
  const int64_t right = static_cast<int64_t>(x) + width;
  for (int64_t row = r.first; row < r.end; ++row) {
    uint8_t* dst = RowAt(t, row);
    const uint8_t* p = rows[row - y];
    uint32_t runs = *p++;
    int64_t pc = 0;  // picture column
    for (; runs != 0; --runs) {
      const int64_t skip = Get16(p) >> 1;
      const int64_t count = Get16(p + 2) >> 1;
      const uint8_t* src = p + 4;
      p = src + count * 2;
      pc += skip;
      const int64_t first = pc;
      pc += count;
      if (!mirror) {
        int64_t c0 = x + first;
        const int64_t c1 = std::min(c0 + count, clipW);
        if (c0 >= clipW) break;
        const uint8_t* s = src;
        if (c0 < 0) {
          s -= c0 * 2;
          c0 = 0;
        }
        if (c0 < c1) BlendSpan(dst + c0 * 2, s, c1 - c0, blend);
      } else {
        const int64_t s = right - first;
        if (s < 0) break;
        const int64_t i0 = std::max<int64_t>(0, s - clipW + 1);
        const int64_t i1 = std::min(count - 1, s);
        if (i0 <= i1) BlendReversed(dst, src, s, i0, i1, blend);
      }
    }
  }
}

void DrawRowsOpaque(const Target& t, const uint8_t* const* rows, int32_t width, int32_t height, int32_t x,
                    int32_t y) {
  if (!Drawable(t) || rows == nullptr) return;
  const RowRange r = VisibleRows(t, y, height);
  const int64_t clipW = t.clipWidth;
  const int64_t c0 = std::max<int64_t>(x, 0);
  const int64_t c1 = std::min<int64_t>(static_cast<int64_t>(x) + width, clipW);
  if (c0 >= c1) return;
  for (int64_t row = r.first; row < r.end; ++row) {
    uint8_t* dst = RowAt(t, row);
    // Each column written once: the runs copied, what lies between them cleared.
    int64_t done = c0;
    ForEachClippedSpan(rows[row - y], x, clipW, [dst, &done](int64_t column, const uint8_t* src, int64_t n) {
      if (column > done) std::memset(dst + done * 2, 0, static_cast<size_t>(column - done) * 2);
      CopySpan(dst + column * 2, src, static_cast<size_t>(n) * 2);
      done = column + n;
    });
    if (c1 > done) std::memset(dst + done * 2, 0, static_cast<size_t>(c1 - done) * 2);
  }
}

void DrawRaw(const Target& t, const uint16_t* pixels, int32_t width, int32_t height, int32_t x, int32_t y,
             bool mirror) {
  if (!Drawable(t) || pixels == nullptr || width <= 0) return;
  const RowRange r = VisibleRows(t, y, height);
  const int64_t clipW = t.clipWidth;
  for (int64_t row = r.first; row < r.end; ++row) {
    uint8_t* dst = RowAt(t, row);
    const auto* src = reinterpret_cast<const uint8_t*>(pixels + (row - y) * static_cast<int64_t>(width));
    if (!mirror) {
      const int64_t c0 = std::max<int64_t>(x, 0);
      const int64_t c1 = std::min<int64_t>(static_cast<int64_t>(x) + width, clipW);
      if (c0 < c1) std::memcpy(dst + c0 * 2, src + (c0 - x) * 2, static_cast<size_t>(c1 - c0) * 2);
    } else {
      const int64_t s = static_cast<int64_t>(x) + width;
      const int64_t i0 = std::max<int64_t>(0, s - clipW + 1);
      const int64_t i1 = std::min<int64_t>(width - 1, s);
      if (i0 <= i1) CopyReversed(dst, src, s, i0, i1);
    }
  }
}

void DrawRawBlended(const Target& t, const uint16_t* pixels, int32_t width, int32_t height, int32_t x,
                    int32_t y, bool mirror, RowBlender blend) {
  if (!Drawable(t) || pixels == nullptr || blend == nullptr || width <= 0) return;
  const RowRange r = VisibleRows(t, y, height);
  const int64_t clipW = t.clipWidth;
  for (int64_t row = r.first; row < r.end; ++row) {
    uint8_t* dst = RowAt(t, row);
    const auto* src = reinterpret_cast<const uint8_t*>(pixels + (row - y) * static_cast<int64_t>(width));
    if (!mirror) {
      const int64_t c0 = std::max<int64_t>(x, 0);
      const int64_t c1 = std::min<int64_t>(static_cast<int64_t>(x) + width, clipW);
      if (c0 < c1) BlendSpan(dst + c0 * 2, src + (c0 - x) * 2, c1 - c0, blend);
    } else {
      const int64_t s = static_cast<int64_t>(x) + width;
      const int64_t i0 = std::max<int64_t>(0, s - clipW + 1);
      const int64_t i1 = std::min<int64_t>(width - 1, s);
      if (i0 <= i1) BlendReversed(dst, src, s, i0, i1, blend);
    }
  }
}

}  // namespace rle
