// Sprite drawing and loading.
//
// 200 run-length sprites of 64 x 64 (a ring with a notch: one to three runs a
// row) are placed over a 640 x 480 RGB565 target, some of them cut by its
// edges. The same pictures and places are drawn by our run-length walk (plain,
// mirrored, blended half and half) and by SDL2's software blitter from RGB565
// surfaces with colour key 0 and RLE acceleration (plain, and with alpha
// modulation 128 for the blended case). Pixel throughput counts every pixel of
// every picture, so the rates of both sides compare directly.
//
// Floors for the plain draw: the same visible opaque spans, listed beforehand,
// copied with memcpy, copied inline 16 bytes at a time, and only written
// (memset, no source read). They show what the pixel writes alone cost.
//
// Loading: a 200-sprite file is loaded and freed; the "Memory.log" rewrites
// that the tracked allocator does on every allocation and free are timed on
// their own with the same count, to show their share of the load.
//
// After the runs the medians and the ratios are printed.
#include <SDL.h>
#include <emmintrin.h>
#include <immintrin.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/tracked_memory.h"
#include "datafiles/spr_writer.h"
#include "graphics/blend.h"
#include "sprites/run_length.h"
#include "sprites/sprite_set.h"

namespace {

constexpr int kTargetWidth = 640, kTargetHeight = 480, kSide = 64, kSprites = 200;

SprPicture MakePicture(int index) {
  SprPicture p;
  p.width = kSide;
  p.height = kSide;
  const int notch = 8 + index % 16;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const int dx = x - 32, dy = y - 32, d2 = dx * dx + dy * dy;
      const bool opaque = d2 <= 31 * 31 && d2 >= 9 * 9 && !(y >= notch && y < notch + 6 && x > 40);
      p.pixels.push_back(opaque ? static_cast<uint16_t>(0x0841 * ((x + y + index) % 31) + 1) : 0);
    }
  return p;
}

// The floor of the plain draw: the same visible opaque spans, listed once and
// copied with memcpy, with no run walking or clipping work.
struct Span {
  uint32_t offset;  // destination byte offset
  uint32_t bytes;
  const uint8_t* source;
};

// Each picture's mirror image (as a mirrored draw makes it: the runs of a row
// reversed, drawn forward one column right of the picture's place), in a
// block of its own.
struct MirrorImageCopy {
  std::vector<uint8_t> image;
  std::vector<const uint8_t*> rows;
};

std::vector<MirrorImageCopy> MirrorImages(const SpriteSet& set) {
  std::vector<MirrorImageCopy> all(kSprites);
  for (int i = 0; i < kSprites; ++i) {
    const Sprite& sp = set.sprites[i];
    all[i].image.resize(rle::ImageBytes(sp.rowTable, sp.height));
    all[i].rows.resize(static_cast<size_t>(sp.height));
    rle::MirrorImage(sp.rowTable, sp.width, sp.height, all[i].image.data(), all[i].rows.data());
  }
  return all;
}

// With mirrors, the spans of the mirrored draw instead, copied from those mirror images.
std::vector<Span> VisibleSpans(const SpriteSet& set, const std::vector<std::pair<int, int>>& places,
                               const std::vector<MirrorImageCopy>* mirrors = nullptr) {
  const bool mirrored = mirrors != nullptr;
  std::vector<Span> spans;
  for (int i = 0; i < kSprites; ++i) {
    const Sprite& sp = set.sprites[i];
    const uint8_t* const* rows = mirrored ? (*mirrors)[i].rows.data() : sp.rowTable;
    const int x = places[i].first + (mirrored ? 1 : 0), y = places[i].second;
    for (int row = 0; row < sp.height; ++row) {
      const int sy = y + row;
      if (sy < 0 || sy >= kTargetHeight) continue;
      const uint8_t* p = rows[row];
      int runs = *p++;
      int col = x;
      for (; runs != 0; --runs) {
        const int skip = (p[0] | p[1] << 8) / 2, n = (p[2] | p[3] << 8) / 2;
        const uint8_t* src = p + 4;
        p = src + n * 2;
        int c0 = col + skip, c1 = c0 + n;
        col = c1;
        if (c0 < 0) {
          src -= c0 * 2;
          c0 = 0;
        }
        c1 = std::min(c1, kTargetWidth);
        if (c0 < c1)
          spans.push_back(Span{static_cast<uint32_t>((sy * kTargetWidth + c0) * 2),
                               static_cast<uint32_t>((c1 - c0) * 2), src});
      }
    }
  }
  return spans;
}

struct Scene {
  SprFile file;
  std::vector<uint8_t> bytes;
  SpriteSet set;
  std::vector<std::pair<int, int>> places;
  std::vector<uint16_t> target = std::vector<uint16_t>(kTargetWidth * kTargetHeight);
  std::vector<SDL_Surface*> sdlSprites;
  std::vector<SDL_Surface*> sdlHalfSprites;  // the same with alpha modulation 128
  SDL_Surface* sdlTarget = nullptr;
  std::string setPath;
  std::vector<MirrorImageCopy> mirrorCopies;  // the mirror floor's source
  std::vector<Span> spans, mirrorSpans;       // the floors' span lists

  Scene() {
    for (int i = 0; i < kSprites; ++i) file.pictures.push_back(MakePicture(i));
    bytes = SpriteFileBytes(file);
    std::FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
    set.ReadFile(f, kLayout565);
    std::fclose(f);
    InstallBlendFunctions(kLayout565);
    uint32_t seed = 12345;
    auto next = [&seed](int range) {
      seed = seed * 1103515245u + 12345u;
      return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
    };
    // x first, then y: as two statements, since the order in which the
    // arguments of one call are worked out differs between compilers.
    for (int i = 0; i < kSprites; ++i) {
      const int x = next(kTargetWidth + kSide) - kSide / 2 - 16;
      const int y = next(kTargetHeight + kSide) - kSide / 2 - 16;
      places.emplace_back(x, y);
    }

    sdlTarget = SDL_CreateRGBSurfaceWithFormat(0, kTargetWidth, kTargetHeight, 16, SDL_PIXELFORMAT_RGB565);
    for (const SprPicture& p : file.pictures) {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 16, SDL_PIXELFORMAT_RGB565);
      for (int y = 0; y < kSide; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, &p.pixels[y * kSide], kSide * 2);
      SDL_SetColorKey(s, SDL_TRUE, 0);
      SDL_SetSurfaceRLE(s, 1);
      SDL_Rect at{0, 0, kSide, kSide};
      SDL_BlitSurface(s, nullptr, sdlTarget, &at);  // encodes the RLE form once
      sdlSprites.push_back(s);
      SDL_Surface* half = SDL_DuplicateSurface(s);
      SDL_SetColorKey(half, SDL_TRUE, 0);
      SDL_SetSurfaceAlphaMod(half, 128);
      SDL_SetSurfaceRLE(half, 1);
      SDL_BlitSurface(half, nullptr, sdlTarget, &at);
      sdlHalfSprites.push_back(half);
    }

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pelumia_sprites_bench";
    std::filesystem::create_directories(dir);
    setPath = (dir / "set200.spr").string();
    SaveSpriteFile(setPath, file);

    // Everything the benchmarks read is made here, so that none of them
    // allocates while the others are timed: where a block lands depends on
    // what ran before it, and moved the mirrored draw by 10 % and more. The
    // mirrored draws make each picture's mirror image on its first mirrored
    // draw, as play does; this draw makes them all now.
    mirrorCopies = MirrorImages(set);
    spans = VisibleSpans(set, places);
    mirrorSpans = VisibleSpans(set, places, &mirrorCopies);
    for (int i = 0; i < kSprites; ++i)
      set.Draw(target.data(), i, places[i].first, places[i].second, kTargetWidth, kTargetHeight, kTargetWidth * 2, 1);
  }
};

Scene& GetScene() {
  static Scene scene;
  return scene;
}

void SetPixels(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSprites * kSide * kSide);
}

void BM_OursPlain(benchmark::State& state) {
  Scene& s = GetScene();
  for (auto _ : state) {
    for (int i = 0; i < kSprites; ++i)
      s.set.Draw(s.target.data(), i, s.places[i].first, s.places[i].second, kTargetWidth, kTargetHeight,
                 kTargetWidth * 2, 0);
    benchmark::ClobberMemory();
  }
  SetPixels(state);
}

// The plain draw with the portable span copies only (what processors without
// 512-bit vectors run).
void BM_OursPlainPortable(benchmark::State& state) {
  Scene& s = GetScene();
  rle::UseWideCopies(false);
  for (auto _ : state) {
    for (int i = 0; i < kSprites; ++i)
      s.set.Draw(s.target.data(), i, s.places[i].first, s.places[i].second, kTargetWidth, kTargetHeight,
                 kTargetWidth * 2, 0);
    benchmark::ClobberMemory();
  }
  rle::UseWideCopies(true);
  SetPixels(state);
}

void BM_OursMirrored(benchmark::State& state) {
  Scene& s = GetScene();
  for (auto _ : state) {
    for (int i = 0; i < kSprites; ++i)
      s.set.Draw(s.target.data(), i, s.places[i].first, s.places[i].second, kTargetWidth, kTargetHeight,
                 kTargetWidth * 2, 1);
    benchmark::ClobberMemory();
  }
  SetPixels(state);
}

void BM_OursBlended(benchmark::State& state) {
  Scene& s = GetScene();
  for (auto _ : state) {
    for (int i = 0; i < kSprites; ++i)
      s.set.DrawBlend(s.target.data(), i, s.places[i].first, s.places[i].second, kTargetWidth, kTargetHeight,
                      kTargetWidth * 2, 0, 1, 8);
    benchmark::ClobberMemory();
  }
  SetPixels(state);
}

void BM_SdlRleColourKey(benchmark::State& state) {
  Scene& s = GetScene();
  for (auto _ : state) {
    for (int i = 0; i < kSprites; ++i) {
      SDL_Rect at{s.places[i].first, s.places[i].second, kSide, kSide};
      SDL_BlitSurface(s.sdlSprites[i], nullptr, s.sdlTarget, &at);
    }
    benchmark::ClobberMemory();
  }
  SetPixels(state);
}

void BM_SdlRleColourKeyAlphaMod(benchmark::State& state) {
  Scene& s = GetScene();
  for (auto _ : state) {
    for (int i = 0; i < kSprites; ++i) {
      SDL_Rect at{s.places[i].first, s.places[i].second, kSide, kSide};
      if (SDL_BlitSurface(s.sdlHalfSprites[i], nullptr, s.sdlTarget, &at) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
      }
    }
    benchmark::ClobberMemory();
  }
  SetPixels(state);
}

void FloorMemcpy(benchmark::State& state, bool mirrored) {
  Scene& s = GetScene();
  const std::vector<Span>& spans = mirrored ? s.mirrorSpans : s.spans;
  auto* target = reinterpret_cast<uint8_t*>(s.target.data());
  int64_t bytes = 0;
  for (const Span& sp : spans) bytes += sp.bytes;
  for (auto _ : state) {
    for (const Span& sp : spans) std::memcpy(target + sp.offset, sp.source, sp.bytes);
    benchmark::ClobberMemory();
  }
  state.counters["spans"] = static_cast<double>(spans.size());
  state.counters["visibleOpaquePixels"] = static_cast<double>(bytes / 2);
  SetPixels(state);
}

void BM_FloorMemcpySpans(benchmark::State& state) { FloorMemcpy(state, false); }

// The same for the mirrored draw: its spans, read from the mirror images. The
// mirror images are other memory than the pictures; this floor shows what
// that memory costs apart from the walk.
void BM_FloorMemcpyMirrorSpans(benchmark::State& state) { FloorMemcpy(state, true); }

// The same spans copied 16 bytes at a time inline (the last piece overlapping).
void BM_FloorInlineSpans(benchmark::State& state) {
  Scene& s = GetScene();
  const std::vector<Span>& spans = s.spans;
  auto* target = reinterpret_cast<uint8_t*>(s.target.data());
  for (auto _ : state) {
    for (const Span& sp : spans) {
      uint8_t* d = target + sp.offset;
      const uint8_t* src = sp.source;
      const size_t n = sp.bytes;
      if (n >= 16) {
        size_t i = 0;
        for (; i + 16 <= n; i += 16) {
          __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
        }
        if (i < n)
          _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + n - 16)));
      } else {
        std::memcpy(d, src, n);
      }
    }
    benchmark::ClobberMemory();
  }
  SetPixels(state);
}

// Writing the same spans without reading any source.
void BM_FloorMemsetSpans(benchmark::State& state) {
  Scene& s = GetScene();
  const std::vector<Span>& spans = s.spans;
  auto* target = reinterpret_cast<uint8_t*>(s.target.data());
  for (auto _ : state) {
    for (const Span& sp : spans) std::memset(target + sp.offset, 0x55, sp.bytes);
    benchmark::ClobberMemory();
  }
  SetPixels(state);
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same spans with the 512-bit and masked copies the draw uses when the
// processor has them: the copies alone, without walking the runs.
[[gnu::target("avx512f,avx512bw,avx512vl,bmi2")]] void CopyWideSpans(uint8_t* target, const std::vector<Span>& spans) {
  for (const Span& sp : spans) {
    uint8_t* d = target + sp.offset;
    const uint8_t* src = sp.source;
    uint32_t px = sp.bytes / 2;
    while (px > 32) {
      _mm512_storeu_si512(d, _mm512_loadu_si512(src));
      d += 64;
      src += 64;
      px -= 32;
    }
    const auto m = static_cast<__mmask32>(_bzhi_u32(0xFFFFFFFFu, px));
    _mm512_mask_storeu_epi16(d, m, _mm512_maskz_loadu_epi16(m, src));
  }
}

void BM_FloorWideSpans(benchmark::State& state) {
  if (!__builtin_cpu_supports("avx512bw")) {
    state.SkipWithError("no 512-bit vectors");
    return;
  }
  Scene& s = GetScene();
  const std::vector<Span>& spans = s.spans;
  auto* target = reinterpret_cast<uint8_t*>(s.target.data());
  for (auto _ : state) {
    CopyWideSpans(target, spans);
    benchmark::ClobberMemory();
  }
  SetPixels(state);
}

#endif

// Walking the runs and clipping them without copying anything.
void BM_FloorWalkOnly(benchmark::State& state) {
  Scene& s = GetScene();
  for (auto _ : state) {
    int64_t total = 0;
    for (int i = 0; i < kSprites; ++i) {
      const Sprite& sp = s.set.sprites[i];
      const int x = s.places[i].first, y = s.places[i].second;
      const int r0 = std::max(0, -y), r1 = std::min(sp.height, kTargetHeight - y);
      for (int row = r0; row < r1; ++row) {
        const uint8_t* p = sp.rowTable[row];
        int runs = *p++;
        int64_t col = x;
        for (; runs != 0; --runs) {
          const int skip = (p[0] | p[1] << 8) >> 1, n = (p[2] | p[3] << 8) >> 1;
          p += 4 + n * 2;
          col += skip;
          int64_t c0 = std::max<int64_t>(col, 0), c1 = std::min<int64_t>(col + n, kTargetWidth);
          col += n;
          total += c1 > c0 ? c1 - c0 : 0;
        }
      }
    }
    benchmark::DoNotOptimize(total);
  }
  SetPixels(state);
}

void BM_LoadSet200(benchmark::State& state) {
  Scene& s = GetScene();
  SpriteSet set;
  for (auto _ : state) {
    if (set.LoadFile(s.setPath, kLayout565) != 1) state.SkipWithError("load failed");
    set.Free();
  }
}

// The report rewrites of one load and free, alone.
void BM_MemoryReportOfOneLoad(benchmark::State& state) {
  Scene& s = GetScene();
  SpriteSet set;
  const int32_t before = TrackedTotalCount();
  set.LoadFile(s.setPath, kLayout565);
  const int32_t allocations = TrackedTotalCount() - before;
  set.Free();
  state.counters["rewrites"] = allocations * 2;
  for (auto _ : state)
    for (int32_t i = 0; i < allocations * 2; ++i) WriteMemoryReport(kMemoryReportPath, 1);
}

// Every benchmark is repeated 5 times unless --benchmark_repetitions says otherwise.
constexpr const char* kDefaultRepetitions = "--benchmark_repetitions=5";
BENCHMARK(BM_OursPlain)->ReportAggregatesOnly(true);
BENCHMARK(BM_OursPlainPortable)->ReportAggregatesOnly(true);
BENCHMARK(BM_FloorMemcpySpans)->ReportAggregatesOnly(true);
BENCHMARK(BM_FloorInlineSpans)->ReportAggregatesOnly(true);
BENCHMARK(BM_FloorMemsetSpans)->ReportAggregatesOnly(true);
#if defined(__x86_64__) && defined(__GNUC__)
BENCHMARK(BM_FloorWideSpans)->ReportAggregatesOnly(true);
#endif
BENCHMARK(BM_FloorWalkOnly)->ReportAggregatesOnly(true);
BENCHMARK(BM_SdlRleColourKey)->ReportAggregatesOnly(true);
BENCHMARK(BM_OursMirrored)->ReportAggregatesOnly(true);
BENCHMARK(BM_FloorMemcpyMirrorSpans)->ReportAggregatesOnly(true);
BENCHMARK(BM_OursBlended)->ReportAggregatesOnly(true);
BENCHMARK(BM_SdlRleColourKeyAlphaMod)->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadSet200)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryReportOfOneLoad)
    
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// Keeps the median CPU time of every benchmark for the summary: on a shared
// machine the time a program waits for a processor is not its own.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> medians;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.aggregate_name == "median") medians[run.run_name.function_name] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

// Both sides must draw the same pixels for the rates to compare: one frame of
// each from a cleared target, compared pixel by pixel.
bool SameFrameAsSdl() {
  Scene& s = GetScene();
  std::fill(s.target.begin(), s.target.end(), 0);
  SDL_FillRect(s.sdlTarget, nullptr, 0);
  int64_t covered = 0;
  for (int i = 0; i < kSprites; ++i) {
    s.set.Draw(s.target.data(), i, s.places[i].first, s.places[i].second, kTargetWidth, kTargetHeight,
               kTargetWidth * 2, 0);
    SDL_Rect at{s.places[i].first, s.places[i].second, kSide, kSide};
    SDL_BlitSurface(s.sdlSprites[i], nullptr, s.sdlTarget, &at);
  }
  int64_t differ = 0;
  for (int y = 0; y < kTargetHeight; ++y) {
    const auto* theirs = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(s.sdlTarget->pixels) +
                                                           y * s.sdlTarget->pitch);
    for (int x = 0; x < kTargetWidth; ++x) {
      differ += theirs[x] != s.target[y * kTargetWidth + x];
      covered += theirs[x] != 0;
    }
  }
  std::printf("one frame: %lld of %d target pixels covered, %lld differ between our draw and SDL's\n",
              static_cast<long long>(covered), kTargetWidth * kTargetHeight, static_cast<long long>(differ));
  return differ == 0;
}

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  if (std::none_of(args.begin(), args.end(),
                   [](const char* a) { return std::strncmp(a, "--benchmark_repetitions", 23) == 0; }))
    args.push_back(const_cast<char*>(kDefaultRepetitions));
  argc = static_cast<int>(args.size());
  benchmark::Initialize(&argc, args.data());
  if (!SameFrameAsSdl()) std::printf("the two sides draw different pixels: their rates do not compare\n");
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ratio = [&reporter](const char* slow, const char* fast) {
    auto a = reporter.medians.find(slow), b = reporter.medians.find(fast);
    if (a == reporter.medians.end() || b == reporter.medians.end() || b->second <= 0) return -1.0;
    return a->second / b->second;
  };
  std::printf("\nmedian ratios (higher is better for us):\n");
  std::printf("  plain run-length draw vs SDL RLE colour-keyed blit:      %.2fx the pixel rate (goal 2x)\n",
              ratio("BM_SdlRleColourKey", "BM_OursPlain"));
  std::printf("  mirrored run-length draw vs SDL RLE colour-keyed blit:   %.2fx (goal 1x)\n",
              ratio("BM_SdlRleColourKey", "BM_OursMirrored"));
  std::printf("  plain draw with portable copies only vs SDL:              %.2fx\n",
              ratio("BM_SdlRleColourKey", "BM_OursPlainPortable"));
  std::printf("  plain and mirrored draw vs the memcpy floor:              %.2fx, %.2fx (goal 0.91x: within 10%%)\n",
              ratio("BM_FloorMemcpySpans", "BM_OursPlain"), ratio("BM_FloorMemcpySpans", "BM_OursMirrored"));
  std::printf("  floors vs SDL (what the plain draw could reach at best):\n");
  for (const char* floor : {"BM_FloorMemcpySpans", "BM_FloorInlineSpans", "BM_FloorMemsetSpans",
                            "BM_FloorWideSpans", "BM_FloorWalkOnly"})
    std::printf("    %-22s %.2fx\n", floor + 3, ratio("BM_SdlRleColourKey", floor));
  std::printf("  blended half-and-half draw vs SDL RLE blit, alpha 128:   %.2fx (goal 2x)\n",
              ratio("BM_SdlRleColourKeyAlphaMod", "BM_OursBlended"));
  std::printf("summary sprite/plain:floor %.2f\n", ratio("BM_FloorMemcpySpans", "BM_OursPlain"));
  std::printf("summary sprite/mirrored:floor %.2f\n", ratio("BM_FloorMemcpySpans", "BM_OursMirrored"));
  std::printf("summary sprite/mirrored:mirror-floor %.2f\n", ratio("BM_FloorMemcpyMirrorSpans", "BM_OursMirrored"));
  std::printf("summary sprite/plain:sdl %.2f\n", ratio("BM_SdlRleColourKey", "BM_OursPlain"));
  std::printf("summary sprite/blended:sdl-alpha %.2f\n", ratio("BM_SdlRleColourKeyAlphaMod", "BM_OursBlended"));
  const double share = ratio("BM_MemoryReportOfOneLoad", "BM_LoadSet200");
  if (share >= 0) std::printf("  \"Memory.log\" rewrites within one 200-sprite load and free: %.0f%%\n", share * 100);
  benchmark::Shutdown();
  return 0;
}
