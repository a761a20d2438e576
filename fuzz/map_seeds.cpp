// Writes the seed corpus of the map-file fuzz target: small maps with a grid,
// an image table, raw and run-length layers, wrap and auto-scroll, placed
// objects, and an empty layer.
#include <cstdio>
#include <filesystem>
#include <string>

#include "datafiles/map_writer.h"

namespace {

// Builds a w by h layer row by row. Only run-length layers get holes (pixel 0), where (x + 2y) % 5
// == 0 or x % 7 == 3. Other pixels are 1 + 37x + 101y, which is never 0 at the sizes used here:
// x=1, y=0 gives 38, and the largest, 95 by 39 in ground, gives 7455.
MapLayerSpec Pattern(int32_t w, int32_t h, bool runLength) {
  MapLayerSpec l;
  l.width = w;
  l.height = h;
  l.runLength = runLength;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const bool hole = runLength && ((x + 2 * y) % 5 == 0 || x % 7 == 3);
      l.pixels.push_back(hole ? 0 : static_cast<uint16_t>(1 + x * 37 + y * 101));
    }
  }
  return l;
}

// One 4 by 3 picture filled with a single value. Animated images also carry one animation named
// "a".
SwaFile Image(int32_t id, bool animated) {
  SwaFile f;
  f.id = id;
  f.name = "img";
  SprPicture p;
  p.width = 4;
  p.height = 3;
  p.pixels.assign(12, 0xF81F);
  f.sprites.pictures.push_back(p);
  if (animated) {
    AniFile a;
    a.animations.push_back({"a", {{0, 2, 2, 3}}});
    f.animations = a;
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);

  MapSpec full;
  full.tileWidth = 8;
  full.tileHeight = 4;
  full.columns = 8;
  full.rows = 4;
  // One grid entry for each of the 8 by 4 = 32 cells.
  for (uint16_t i = 0; i < 32; ++i) full.grid.push_back(static_cast<uint16_t>(i * 0x0421));
  full.images = {Image(0, true), Image(1, false)};
  // sky wraps and auto-scrolls in x with step 2, hills wrap both ways, and only ground has placed
  // objects. mainLayer 2 is the index of ground in layers.
  MapLayerSpec sky = Pattern(40, 24, false);
  sky.wrapX = 1;
  sky.autoX = 1;
  sky.stepX = 2;
  MapLayerSpec hills = Pattern(72, 40, true);
  hills.wrapX = 1;
  hills.wrapY = 1;
  MapLayerSpec ground = Pattern(96, 40, true);
  ground.objects = {{12, 0, 1, 10, 20, 0, 0}, {40, 1, 1, 50, 30, 0, 1}};
  full.layers = {sky, hills, ground};
  full.mainLayer = 2;

  MapSpec still;
  // Two 48 by 32 layers, one raw and one run-length, then a default-built layer with no pixels.
  still.layers = {Pattern(48, 32, false), Pattern(48, 32, true), MapLayerSpec{}};

  MapSpec bare;
  // A single run-length layer that wraps and auto-scrolls in y with a negative step.
  bare.layers = {Pattern(16, 8, true)};
  bare.layers[0].autoY = 1;
  bare.layers[0].wrapY = 1;
  bare.layers[0].stepY = -3;

  const std::pair<const char*, const MapSpec*> seeds[] = {{"stage.map", &full}, {"still.ssi", &still}, {"bare.map", &bare}};
  // Stops at the first seed that can't be saved and returns 1; files already written stay.
  for (const auto& [name, map] : seeds) {
    if (!SaveMapFile((dir / name).string(), *map)) {
      std::fprintf(stderr, "cannot write %s\n", name);
      return 1;
    }
  }
  return 0;
}
