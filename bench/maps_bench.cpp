// Map-layer drawing and map loading.
//
// One frame of the demo stage map: the raw sky layer 0 copied, then the three
// run-length layers drawn transparent, into a 640 x 480 RGB565 target with a
// 640 x 400 view. The layers are scrolled so that the wrap seam splits the sky
// and the mid layer in two and the far layer in four. The same pixels go
// through SDL2's software blitter as the same rectangles: the sky from an
// RGB565 surface without a key, the run-length layers from RGB565 surfaces
// with colour key 0 and RLE acceleration. Before timing, both frames are
// compared pixel for pixel.
//
// Loading: the demo stage map is read from memory and freed.
//
// After the runs the medians and the ratio are printed.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../tools/demodata/demo_maps.h"
#include "datafiles/map_writer.h"
#include "maps/tile_map.h"

namespace {

constexpr int kW = 640, kH = 480, kViewW = 640, kViewH = 400;
constexpr int kRepetitions = 5;

struct Scroll {
  int32_t x, y;
  uint32_t wrapX, wrapY;
};
// Sky, far, mid, ground.
constexpr Scroll kScroll[4] = {{1000, 0, 1, 0}, {500, 150, 1, 1}, {1000, 0, 1, 0}, {700, 0, 0, 0}};

struct Piece {
  SDL_Rect src;
  int dstX, dstY;
};

// The rectangles a layer scrolled to (x, y) shows, split at the wrap seam.
std::vector<Piece> PiecesOf(int32_t width, int32_t height, const Scroll& s) {
  std::vector<Piece> out;
  auto add = [&](int dx, int dy, int w, int h, int sx, int sy) {
    if (w > 0 && h > 0) out.push_back({{sx, sy, w, h}, dx, dy});
  };
  if (s.wrapX == 0 && s.wrapY == 0) {
    add(0, 0, kViewW, kViewH, s.x, s.y);
    return out;
  }
  const int rw = width - s.x, bh = height - s.y;
  if (rw >= kViewW && bh >= kViewH) {
    add(0, 0, kViewW, kViewH, s.x, s.y);
  } else if (rw >= kViewW) {
    add(0, 0, kViewW, bh, s.x, s.y);
    add(0, bh, kViewW, kViewH - bh, s.x, 0);
  } else if (bh >= kViewH) {
    add(0, 0, rw, kViewH, s.x, s.y);
    add(rw, 0, kViewW - rw, kViewH, 0, s.y);
  } else {
    add(0, 0, rw, bh, s.x, s.y);
    add(rw, 0, kViewW - rw, bh, 0, s.y);
    add(0, bh, rw, kViewH - bh, s.x, 0);
    add(rw, bh, kViewW - rw, kViewH - bh, 0, 0);
  }
  return out;
}

struct Scene {
  MapSpec spec = demo_maps::StageMap();
  std::vector<uint8_t> bytes;
  GameMap map;
  std::vector<uint16_t> ours = std::vector<uint16_t>(kW * kH, 0);
  std::vector<uint16_t> theirs = std::vector<uint16_t>(kW * kH, 0);
  SDL_Surface* target = nullptr;
  SDL_Surface* layers[4] = {};
  std::vector<Piece> pieces[4];
  bool ok = false;

  Scene() {
    for (int i = 0; i < 4; ++i) {
      spec.layers[i].wrapX = kScroll[i].wrapX;
      spec.layers[i].wrapY = kScroll[i].wrapY;
      spec.layers[i].autoX = 0;
    }
    bytes = MapFileBytes(spec);
    std::FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb");
    if (stream == nullptr) return;
    int result = map.ReadHeader(stream);
    if (result == 0) result = map.ReadBody(stream, kLayout565);
    std::fclose(stream);
    if (result != 0) {
      std::fprintf(stderr, "demo map does not load: %d\n", result);
      return;
    }
    map.SetView(kViewW, kViewH, 16);
    map.UpdateScrollLimits();
    for (int i = 0; i < 4; ++i) {
      map.GetLayer(i)->scrollX = kScroll[i].x;
      map.GetLayer(i)->scrollY = kScroll[i].y;
    }
    SDL_SetMainReady();
    target = SDL_CreateRGBSurfaceWithFormatFrom(theirs.data(), kW, kH, 16, kW * 2, SDL_PIXELFORMAT_RGB565);
    SDL_Rect clip{0, 0, kViewW, kViewH};
    SDL_SetClipRect(target, &clip);
    for (int i = 0; i < 4; ++i) {
      MapLayerSpec& l = spec.layers[i];
      layers[i] = SDL_CreateRGBSurfaceWithFormatFrom(l.pixels.data(), l.width, l.height, 16, l.width * 2,
                                                     SDL_PIXELFORMAT_RGB565);
      if (l.runLength) {
        SDL_SetColorKey(layers[i], SDL_TRUE, 0);
        SDL_SetSurfaceRLE(layers[i], 1);
      }
      SDL_SetSurfaceBlendMode(layers[i], SDL_BLENDMODE_NONE);
      pieces[i] = PiecesOf(l.width, l.height, kScroll[i]);
    }
    ok = target != nullptr;
  }
  ~Scene() {
    for (SDL_Surface* s : layers) SDL_FreeSurface(s);
    SDL_FreeSurface(target);
  }

  void DrawOurs() {
    const int32_t pitch = kW * 2;
    map.DrawLayer(0, ours.data(), pitch);
    for (int i = 1; i < 4; ++i) map.DrawLayerTransparent(i, ours.data(), pitch);
  }
  void DrawTheirs() {
    for (int i = 0; i < 4; ++i) {
      for (const Piece& p : pieces[i]) {
        SDL_Rect src = p.src;
        SDL_Rect dst{p.dstX, p.dstY, 0, 0};
        SDL_BlitSurface(layers[i], &src, target, &dst);
      }
    }
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_OursLayerFrame(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.ok) {
    state.SkipWithError("no scene");
    return;
  }
  for (auto _ : state) {
    s.DrawOurs();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_SdlLayerFrame(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.ok) {
    state.SkipWithError("no scene");
    return;
  }
  for (auto _ : state) {
    s.DrawTheirs();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_LoadDemoMap(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    GameMap map;
    std::FILE* stream = fmemopen(s.bytes.data(), s.bytes.size(), "rb");
    int result = map.ReadHeader(stream);
    if (result == 0) result = map.ReadBody(stream, kLayout565);
    std::fclose(stream);
    benchmark::DoNotOptimize(result);
  }
}

BENCHMARK(BM_OursLayerFrame)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_SdlLayerFrame)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadDemoMap)->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> medians;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name == "median") medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Scene& s = TheScene();
  if (s.ok) {
    s.DrawOurs();
    s.DrawTheirs();
    size_t differ = 0;
    for (size_t i = 0; i < s.ours.size(); ++i) differ += s.ours[i] != s.theirs[i] ? 1 : 0;
    std::printf("frame check: %zu of %zu pixels differ between our draw and SDL's\n", differ, s.ours.size());
  }
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto a = reporter.medians.find("BM_SdlLayerFrame"), b = reporter.medians.find("BM_OursLayerFrame");
  if (a != reporter.medians.end() && b != reporter.medians.end() && b->second > 0) {
    std::printf("\nmedian frame time: ours %.1f us, SDL2 %.1f us; ratio SDL2 / ours = %.2f (goal: at least 2)\n",
                b->second / 1000.0, a->second / 1000.0, a->second / b->second);
  }
  benchmark::Shutdown();
  return 0;
}
