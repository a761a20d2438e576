// Blend rows against SDL2's software alpha blit on the same pixels, and the
// cost of presenting one frame.
//
//   bench_graphics_bench [benchmark flags]              blends + headless present
//   bench_graphics_bench --present-backend=sdl [...]    blends + SDL present
//                                                       (SDL_VIDEODRIVER=dummy or xvfb-run)
//
// After the runs a table gives, for every blend row, its pixels per second over
// those of SDL's RGB565 alpha blit (the median when --benchmark_repetitions is given),
// then the same ratios as "summary <row> <ratio>" lines for bench/compare_builds.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "graphics/blend.h"
#include "graphics/graphics_globals.h"
#include "graphics/present.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "platform/window.h"

namespace {

// Every frame here is 640 x 480 pixels of 16 bits, rows of kW pixels laid end to end, so row y
// starts at pixel y * kW.
constexpr int kW = 640, kH = 480;

// Two frames of pseudo-random pixels from the fixed seed 1234, so every benchmark and every run
// blends, blits and presents exactly the same pixels.
struct Frames {
  std::vector<uint16_t> src, dst;
  Frames() : src(kW * kH), dst(kW * kH) {
    std::mt19937 rng(1234);
    for (auto& p : src) p = static_cast<uint16_t>(rng());
    for (auto& p : dst) p = static_cast<uint16_t>(rng());
  }
};

// Built on the first call and then shared by the blend, blit and present benchmarks, so the random
// fill is paid once.
Frames& SharedFrames() {
  static Frames frames;
  return frames;
}

// range(0) is the blend mode (0 to 4) and range(1) the level (4, 8 or 12); items processed are
// pixels, so items_per_second is pixels per second, the figure RatioReporter compares with SDL's.
void BM_Blend(benchmark::State& state) {
  InstallBlendFunctions(kLayout565);
  const BlendRowFunc row = GetBlendRow(static_cast<int32_t>(state.range(0)),
                                       static_cast<int32_t>(state.range(1)));
  Frames& f = SharedFrames();
  // A private copy of the destination, so the shared frame stays as filled; each iteration then
  // blends over the previous iteration's result.
  std::vector<uint16_t> dst = f.dst;
  for (auto _ : state) {
    for (int y = 0; y < kH; ++y) row(dst.data() + y * kW, f.src.data() + y * kW, kW * 2);
    // Together with ClobberMemory this keeps the compiler from dropping the stores to dst.
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BM_Blend)
    ->ArgNames({"mode", "level"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {4, 8, 12}})
    ->Unit(benchmark::kMicrosecond);

// SDL may pad rows, so the pixels go in row by row at the surface's own pitch; nullptr when SDL
// cannot make the surface, and the caller frees it.
SDL_Surface* MakeSurface(const std::vector<uint16_t>& pixels) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 16, SDL_PIXELFORMAT_RGB565);
  if (s == nullptr) return nullptr;
  for (int y = 0; y < kH; ++y) {
    std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, pixels.data() + y * kW, kW * 2);
  }
  return s;
}

// SDL's software blit of an RGB565 surface with alpha modulation: level k of
// our alpha mode keeps k/16 of the destination, so the source alpha is (16 - k)/16.
void BM_SdlAlphaBlit(benchmark::State& state) {
  Frames& f = SharedFrames();
  SDL_Surface* src = MakeSurface(f.src);
  SDL_Surface* dst = MakeSurface(f.dst);
  if (src == nullptr || dst == nullptr) {
    state.SkipWithError("SDL surfaces");
    return;
  }
  const int level = static_cast<int>(state.range(0));
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  // For example level 4 gives 255 * 12 / 16 = 191, level 8 gives 127 and level 12 gives 63.
  SDL_SetSurfaceAlphaMod(src, static_cast<Uint8>(255 * (16 - level) / 16));
  for (auto _ : state) {
    SDL_BlitSurface(src, nullptr, dst, nullptr);
    benchmark::DoNotOptimize(dst->pixels);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}
BENCHMARK(BM_SdlAlphaBlit)->ArgName("level")->Arg(4)->Arg(8)->Arg(12)->Unit(benchmark::kMicrosecond);

intptr_t BenchProc(const plat::Message& m) { return plat::DefaultWindowProc(m); }

// The window is made only on the first call and kept; every call makes a new graphics device and
// its surfaces, and on failure returns false with what was made left for CloseDisplay.
bool OpenDisplay(bool full) {
  fullScreen = full ? 1 : 0;
  if (!plat::HasMainWindow()) {
    mainWindow = plat::CreateMainWindow("Pelumia", "Pelumia", kW, kH, BenchProc);
    if (mainWindow == nullptr) return false;
    plat::ShowMainWindow(plat::ShowCommand::Show);
  }
  clientRectOnScreen = plat::ClientRectOnScreen();
  graphicsDevice = new GraphicsDevice();
  if (graphicsDevice->Open(mainWindow, fullScreen, kW, kH, 16, 0, nullptr) != 0) return false;
  return CreateSurfaces() == 1;
}

// Frees the surfaces and the device but keeps the window, which main destroys after all runs.
void CloseDisplay() {
  DeleteSurfaces();
  delete graphicsDevice;
  graphicsDevice = nullptr;
}

void BM_PresentFrame(benchmark::State& state) {
  const bool full = state.range(0) != 0;
  if (!OpenDisplay(full)) {
    CloseDisplay();
    state.SkipWithError("cannot open the display");
    return;
  }
  // The random frame is written into the render target once; every iteration presents that same
  // picture.
  uint16_t* p = renderTarget->Lock();
  std::memcpy(p, SharedFrames().src.data(), kW * kH * 2);
  renderTarget->Unlock();
  for (auto _ : state) {
    plat::Message m;
    // Each iteration empties the pending messages before presenting, so their handling is part of
    // the timed cost.
    while (plat::PeekMessage(m)) {
      plat::GetMessage(m);
    }
    PresentFrame();
  }
  state.SetLabel(plat::IsHeadless() ? "headless" : "sdl");
  CloseDisplay();
}
BENCHMARK(BM_PresentFrame)->ArgName("fullscreen")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Console output plus the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Keeps items_per_second by run name: the median aggregate when repetitions are asked for, each
  // single run otherwise; runs with errors or without the counter, such as the present benchmarks,
  // are left out.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto it = run.counters.find("items_per_second");
      if (it == run.counters.end() || run.error_occurred) continue;
      const std::string name = run.run_name.str();
      if (run.aggregate_name == "median") {
        medians[name] = it->second;
      } else if (run.aggregate_name.empty()) {
        singles[name].push_back(it->second);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The median aggregate wins; otherwise the middle of the sorted single runs (index 2 of four
  // values); 0 when neither exists, which PrintRatios skips.
  double Rate(const std::string& name) const {
    if (auto it = medians.find(name); it != medians.end()) return it->second;
    if (auto it = singles.find(name); it != singles.end() && !it->second.empty()) {
      std::vector<double> v = it->second;
      std::sort(v.begin(), v.end());
      return v[v.size() / 2];
    }
    return 0;
  }

  // The names built here have to match those Google Benchmark gives from ArgNames, e.g.
  // "BM_Blend/mode:1/level:8", or Rate finds nothing and the row is left out.
  void PrintRatios() const {
    const char* modes[] = {"copy", "alpha", "screen", "lighten", "screen"};
    std::printf("\nBlend rows over SDL's RGB565 alpha blit (pixels per second, ratio):\n");
    std::printf("%-8s %-8s %6s %14s %14s %8s\n", "mode", "name", "level", "ours Mpx/s",
                "SDL Mpx/s", "ratio");
    for (int mode = 0; mode < 5; ++mode) {
      for (int level : {4, 8, 12}) {
        const double ours =
            Rate("BM_Blend/mode:" + std::to_string(mode) + "/level:" + std::to_string(level));
        const double sdl = Rate("BM_SdlAlphaBlit/level:" + std::to_string(level));
        if (ours <= 0 || sdl <= 0) continue;
        std::printf("%-8d %-8s %6d %14.1f %14.1f %8.2f\n", mode, modes[mode], level, ours / 1e6,
                    sdl / 1e6, ours / sdl);
        // A line such as "summary blend/1-alpha/8:sdl 2.50"; summaries is mutable because it is
        // filled in this const method.
        summaries.push_back("summary blend/" + std::to_string(mode) + "-" + modes[mode] + "/" +
                            std::to_string(level) + ":sdl " + Fixed(ours / sdl));
      }
    }
    std::printf("(goal: every row at least 2x; rows of the %s build)\n", VectorUnitName(InstalledBlendUnit()));
    for (const std::string& line : summaries) std::printf("%s\n", line.c_str());
  }

  static std::string Fixed(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
  }

 private:
  std::map<std::string, double> medians;
  std::map<std::string, std::vector<double>> singles;
  mutable std::vector<std::string> summaries;
};

}  // namespace

int main(int argc, char** argv) {
  bool sdl = false;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    // The backend flags are taken out before Google Benchmark sees the arguments; headless is used
    // unless --present-backend=sdl is given.
    if (std::strcmp(argv[i], "--present-backend=sdl") == 0) {
      sdl = true;
    } else if (std::strcmp(argv[i], "--present-backend=headless") != 0) {
      args.push_back(argv[i]);
    }
  }
  plat::SelectBackend(sdl ? plat::Backend::Sdl : plat::Backend::Headless);
  // Initialize gets the count by pointer and may remove the flags it consumed.
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  if (plat::HasMainWindow()) plat::DestroyMainWindow();
  return 0;
}
