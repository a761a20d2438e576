// The demo maps, built in memory: the stage map (also drawn by the map
// benchmark), backdrops and story stills. Pictures are drawn from simple
// shapes; pixels are 5-6-5.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/map_writer.h"

namespace demo_maps {

constexpr int32_t kStageWidth = 1920;
constexpr int32_t kStageHeight = 400;
constexpr int32_t kTileWidth = 32;
constexpr int32_t kTileHeight = 16;
constexpr int32_t kColumns = kStageWidth / kTileWidth;  // 60
constexpr int32_t kRows = kStageHeight / kTileHeight;   // 25

// Tile attribute bits.
constexpr uint16_t kFloor = 0x0001;      // alone: a thin floor that Down+Jump drops through
constexpr uint16_t kSlopeUp = 0x000A;    // half slope rising to the right (fills one 32 x 16 cell)
constexpr uint16_t kSlopeDown = 0x0008;  // half slope falling to the right
constexpr uint16_t kSlopeMask = 0x000E;
constexpr uint16_t kPit = 0x0010;
constexpr uint16_t kSpikes = 0x0020;
constexpr uint16_t kConveyor = 0x0100;
constexpr uint16_t kExit = 0x1000;
constexpr uint16_t kSolid = 0x2000;
constexpr uint16_t kWall = 0x8000;

inline uint16_t Rgb(int r, int g, int b) {
  return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Deterministic noise for textures.
inline uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

struct Picture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint16_t> pixels;
  Picture(int32_t w, int32_t h, uint16_t fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
  uint16_t& At(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }
  void Rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c) {
    for (int32_t y = std::max(y0, 0); y < std::min(y1, height); ++y) {
      for (int32_t x = std::max(x0, 0); x < std::min(x1, width); ++x) At(x, y) = c;
    }
  }
  void Disc(int32_t cx, int32_t cy, int32_t r, uint16_t c) {
    for (int32_t y = cy - r; y <= cy + r; ++y) {
      for (int32_t x = cx - r; x <= cx + r; ++x) {
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) At(x, y) = c;
      }
    }
  }
};

inline MapLayerSpec LayerOf(const Picture& p, bool runLength) {
  MapLayerSpec l;
  l.width = p.width;
  l.height = p.height;
  l.runLength = runLength;
  l.pixels = p.pixels;
  return l;
}

// A sky with a vertical gradient and a few clouds; repeats seamlessly across its width.
inline Picture Sky(int32_t width, int32_t height) {
  Picture p(width, height);
  for (int32_t y = 0; y < height; ++y) {
    const uint16_t c = Rgb(60 + y * 120 / height, 110 + y * 110 / height, 230);
    for (int32_t x = 0; x < width; ++x) p.At(x, y) = c;
  }
  const uint16_t cloud = Rgb(248, 248, 248);
  for (int32_t i = 0; i < 7; ++i) {
    const int32_t cx = 90 + i * width / 7;
    const int32_t cy = 50 + static_cast<int32_t>(Hash(i, 1, 3) % 120);
    for (int32_t k = 0; k < 4; ++k) p.Disc(cx + k * 22 - 33, cy + (k % 2) * 8, 18 + (k % 2) * 6, cloud);
  }
  return p;
}

// Water seen from below its surface: a rippled bright surface line at the
// top, a blue that deepens downwards and slanted shafts of light; repeats
// across its width.
inline Picture SeaWater(int32_t width, int32_t height) {
  Picture p(width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const int32_t shaft = (x + y / 2) % 160;
      const int32_t light = shaft < 24 ? 18 - std::abs(shaft - 12) : 0;
      p.At(x, y) = Rgb(20 + light, 120 - y * 70 / height + light, 200 - y * 90 / height + light);
    }
  }
  for (int32_t x = 0; x < width; ++x) {
    const int32_t wave = 14 + static_cast<int32_t>(4 * std::sin(2 * 3.14159265358979 * 8 * x / width));
    for (int32_t y = 0; y < wave; ++y) p.At(x, y) = Rgb(150, 220, 250);
    p.At(x, wave) = Rgb(240, 250, 255);
  }
  return p;
}

// A ridge line of mountains or hills over transparent sky.
inline Picture Ridge(int32_t width, int32_t height, int32_t base, int32_t amplitude, int32_t waves, uint16_t dark,
                     uint16_t light, uint32_t seed) {
  Picture p(width, height, 0);
  for (int32_t x = 0; x < width; ++x) {
    // Sum of a few waves with whole periods across the width, so it tiles.
    double h = 0;
    for (int32_t k = 1; k <= 3; ++k) {
      const double phase = static_cast<double>(Hash(k, seed, 7) % 628) / 100.0;
      h += std::sin(2 * 3.14159265358979 * waves * k * x / width + phase) / k;
    }
    const int32_t top = base - static_cast<int32_t>(h * amplitude / 1.8);
    for (int32_t y = std::max(top, 0); y < height; ++y) {
      p.At(x, y) = ((Hash(x / 4, y / 4, seed) & 31) == 0 || y < top + 3) ? light : dark;
    }
  }
  return p;
}

// A stage map's grid, laid out on a ground that is a solid floor (row 22 and
// below; its top is y 352, so whoever stands on it has y 352 - 1 and the
// empty row 21 as feet row). Slope cells carry no floor bit: a floor cell in
// the feet row stops a walker like a wall. A hill climbs one row per cell
// over four columns and has solid fill beneath its top.
struct ColumnSpan {
  int32_t first = -1, last = -2;  // inclusive; empty by default
  bool Holds(int32_t c) const { return c >= first && c <= last; }
};

struct StageLayout {
  int32_t columns = kColumns;
  std::vector<ColumnSpan> pits;
  int32_t hill = -1;       // first column of the hill, -1 none
  int32_t wall = -1;       // a low wall (rows 19-21), -1 none
  bool edgeWalls = false;  // walls the height of the view at both ends of the map
  ColumnSpan platform;     // a thin floating floor
  int32_t platformRow = 15;
  ColumnSpan spikes;
  ColumnSpan conveyor;
  int32_t exitFrom = kColumns;  // the exit floor from this column on
  std::vector<int32_t> flowers;  // x of the flowers (decorations) on the grass
  // Spiked balls (traps) beside the first pit.
  bool pitTraps = false;

  int32_t Width() const { return columns * kTileWidth; }
  bool Pit(int32_t c) const {
    for (const ColumnSpan& p : pits) {
      if (p.Holds(c)) return true;
    }
    return false;
  }
};

// The map every round but the first plays on: a hill, then a pit, spikes, a
// floating platform, a conveyor, a low wall and the exit floor.
inline StageLayout DemoLayout() {
  StageLayout l;
  l.pits = {{20, 22}};
  l.hill = 10;
  l.wall = 45;
  l.platform = {24, 28};
  l.spikes = {30, 32};
  l.conveyor = {36, 39};
  l.exitFrom = 58;
  l.flowers = {80, 280, 480, 580, 880, 1100, 1300, 1480};
  l.pitTraps = true;
  return l;
}

// The first round's map teaches: a long flat meadow with walls at both ends
// and a floating platform low enough to jump onto (a jump lands on a floor
// only when it falls fast enough), then a narrow gap that keeps the enemies
// of the round away from the start, a hill, a wider gap and the exit floor at
// the far end.
inline StageLayout FirstRoundLayout() {
  StageLayout l;
  l.columns = 100;
  l.edgeWalls = true;
  l.platform = {20, 23};
  l.platformRow = 16;
  l.pits = {{40, 41}, {88, 90}};
  l.hill = 80;
  l.exitFrom = 97;
  l.flowers = {80, 300, 500, 900, 1100, 1500, 1800, 2100, 2400, 2750, 3000};
  return l;
}

inline uint16_t StageAttr(const StageLayout& l, int32_t c, int32_t r) {
  if (c < 0 || c >= l.columns || r < 0 || r >= kRows) return 0;
  if (l.Pit(c) && r >= 22) return kPit;
  if (l.edgeWalls && (c == 0 || c == l.columns - 1) && r <= 21) return kWall;
  if (c == l.wall && r >= 19 && r <= 21) return kWall;  // low enough to jump over
  if (l.platform.Holds(c) && r == l.platformRow) return kFloor;
  if (l.hill >= 0) {
    const int32_t h = c - l.hill;
    if ((h == 0 && r == 21) || (h == 1 && r == 20)) return kSlopeUp;
    if ((h == 2 && r == 20) || (h == 3 && r == 21)) return kSlopeDown;
    if ((h == 1 || h == 2) && r == 21) return kFloor | kSolid;  // under the hill's top
  }
  if (r == 22) {
    if (l.spikes.Holds(c)) return kFloor | kSpikes;
    if (l.conveyor.Holds(c)) return kFloor | kConveyor;
    if (c >= l.exitFrom) return kFloor | kExit;
    return kFloor | kSolid;
  }
  if (r > 22) return kFloor | kSolid;
  return 0;
}

inline uint16_t StageAttr(int32_t c, int32_t r) { return StageAttr(DemoLayout(), c, r); }

// The stage's main layer: what the grid says, drawn tile by tile.
inline Picture StageGround(const StageLayout& l) {
  Picture p(l.Width(), kStageHeight, 0);
  for (int32_t r = 0; r < kRows; ++r) {
    for (int32_t c = 0; c < l.columns; ++c) {
      const uint16_t a = StageAttr(l, c, r);
      const int32_t x0 = c * kTileWidth, y0 = r * kTileHeight;
      for (int32_t y = 0; y < kTileHeight; ++y) {
        for (int32_t x = 0; x < kTileWidth; ++x) {
          uint16_t colour = 0;
          const uint32_t n = Hash(x0 + x, y0 + y, 11) & 15;
          if (a & kPit) {
            // A hole: dark earth walls at its sides, darker towards the bottom.
            const int32_t depth = y0 + y - 22 * kTileHeight;
            const bool side = (!l.Pit(c - 1) && x < 3) || (!l.Pit(c + 1) && x >= kTileWidth - 3);
            const int shade = std::max(6, 60 - depth);
            colour = side ? Rgb(90, 60, 30) : Rgb(shade, shade * 2 / 3, shade / 2);
          } else if (a == 0 && (StageAttr(l, c, r + 1) & kSpikes) != 0) {
            // Spikes stand up from the spiked floor: four steel teeth a cell,
            // lit on the left, shaded on the right, with a dark outline.
            const int32_t half = x % 8;
            const int32_t width = y * 4 / kTileHeight;  // 0 at the tips, 3 at the foot
            const int32_t from = 3 - width, to = 4 + width;
            if (half == from || half == to || y == kTileHeight - 1) {
              colour = Rgb(40, 40, 50);
            } else if (half > from && half < to) {
              colour = half < 4 ? Rgb(235, 235, 245) : Rgb(150, 150, 170);
            }
          } else if (a & kWall) {
            colour = (y % 8 == 0 || (x + (y / 8) * 16) % 32 == 0) ? Rgb(70, 70, 80) : Rgb(140, 140, 150);
          } else if (a & kSpikes) {
            // The spikes' steel plate, riveted.
            colour = (y < 2 || (x % 8 == 4 && y == 7)) ? Rgb(60, 60, 70) : Rgb(110, 110, 125);
          } else if ((a & kSlopeMask) == kSlopeUp) {
            colour = y >= kTileHeight - 1 - (x / 2) ? Rgb(90 + n, 170, 60) : 0;
          } else if ((a & kSlopeMask) == kSlopeDown) {
            colour = y >= x / 2 ? Rgb(90 + n, 170, 60) : 0;
          } else if (a & kExit) {
            colour = (x / 4 + y / 4) % 2 ? Rgb(250, 220, 40) : Rgb(40, 40, 40);
          } else if (a & kConveyor) {
            colour = ((x + y) % 8 < 4) ? Rgb(90, 90, 100) : Rgb(200, 200, 60);
          } else if (a & kFloor) {
            const bool surface = StageAttr(l, c, r - 1) == 0;  // the top row of the ground is grass
            colour = surface && y < 4 ? Rgb(80 + n * 4, 190, 70) : Rgb(120 + n * 3, 84, 40 + n);
          }
          p.At(x0 + x, y0 + y) = colour;
        }
      }
    }
  }
  return p;
}

inline Picture StageGround() { return StageGround(DemoLayout()); }

// A small solid picture with an outline, for the image table.
inline SprPicture Block(int32_t w, int32_t h, uint16_t fill, uint16_t edge) {
  SprPicture s;
  s.width = w;
  s.height = h;
  s.pixels.assign(static_cast<size_t>(w) * h, fill);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1) s.pixels[static_cast<size_t>(y) * w + x] = edge;
    }
  }
  return s;
}

// A stage map of the given layout; under water its backdrop is water over
// dark rocks and weed in place of the sky, the mountains and the hills (the
// grid and the ground are the same).
inline MapSpec StageMap(const StageLayout& layout, bool underwater) {
  MapSpec map;
  map.tileWidth = kTileWidth;
  map.tileHeight = kTileHeight;
  map.columns = layout.columns;
  map.rows = kRows;
  for (int32_t r = 0; r < kRows; ++r) {
    for (int32_t c = 0; c < layout.columns; ++c) map.grid.push_back(StageAttr(layout, c, r));
  }
  // Image 0: a flower swaying in two frames; image 1: a spiked ball.
  SwaFile flower;
  flower.id = 0;
  flower.name = "flower";
  flower.sprites.pictures.push_back(Block(12, 20, Rgb(240, 80, 160), Rgb(40, 120, 40)));
  flower.sprites.pictures.push_back(Block(14, 18, Rgb(250, 120, 190), Rgb(40, 120, 40)));
  AniFile sway;
  sway.animations.push_back({"sway", {{0, 6, 19, 8}, {1, 7, 17, 8}}});
  flower.animations = sway;
  SwaFile ball;
  ball.id = 1;
  ball.name = "spikeball";
  ball.sprites.pictures.push_back(Block(24, 24, Rgb(90, 90, 90), Rgb(230, 230, 230)));
  map.images = {flower, ball};

  MapLayerSpec sky = LayerOf(underwater ? SeaWater(1280, kStageHeight) : Sky(1280, kStageHeight), false);
  sky.wrapX = 1;
  sky.autoX = 1;
  sky.stepX = 1;  // drifts one pixel a frame
  MapLayerSpec far = LayerOf(underwater ? Ridge(800, kStageHeight, 260, 70, 2, Rgb(30, 50, 80), Rgb(70, 100, 130), 1)
                                        : Ridge(800, kStageHeight, 260, 70, 2, Rgb(70, 80, 140), Rgb(200, 210, 240), 1),
                             true);
  far.wrapX = 1;
  MapLayerSpec mid = LayerOf(underwater ? Ridge(1280, kStageHeight, 320, 40, 5, Rgb(20, 90, 80), Rgb(60, 150, 110), 2)
                                        : Ridge(1280, kStageHeight, 320, 40, 5, Rgb(40, 110, 60), Rgb(90, 160, 80), 2),
                             true);
  mid.wrapX = 1;
  MapLayerSpec ground = LayerOf(StageGround(layout), true);
  // Flowers (decorations) on the grass, none in a pit or on the spikes;
  // spiked balls (traps) by the first pit.
  for (size_t i = 0; i < layout.flowers.size(); ++i) {
    ground.objects.push_back({12, 0, 1, layout.flowers[i], 352, 0, static_cast<int32_t>(i % 2)});
  }
  if (layout.pitTraps && !layout.pits.empty()) {
    ground.objects.push_back({40, 1, 1, layout.pits[0].first * kTileWidth - 20, 300, 0, 0});
    ground.objects.push_back({40, 1, 1, (layout.pits[0].last + 1) * kTileWidth + 20, 300, 0, 1});
  }
  map.layers = {sky, far, mid, ground};
  map.mainLayer = 3;
  return map;
}

inline MapSpec StageMap(bool underwater = false) { return StageMap(DemoLayout(), underwater); }

// A full-screen backdrop of one raw layer: a gradient with a few discs.
inline MapSpec Backdrop(int32_t width, int32_t height, uint32_t seed) {
  Picture p(width, height);
  const int r0 = 40 + static_cast<int>(Hash(seed, 0, 1) % 120), g0 = 40 + static_cast<int>(Hash(seed, 1, 1) % 120);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) p.At(x, y) = Rgb(r0 + y * 80 / height, g0 + x * 60 / width, 160);
  }
  for (int32_t i = 0; i < 6; ++i) {
    p.Disc(static_cast<int32_t>(Hash(seed, i, 2) % width), static_cast<int32_t>(Hash(seed, i, 3) % height),
           20 + static_cast<int32_t>(Hash(seed, i, 4) % 50), Rgb(230, 200 - i * 20, 120 + i * 20));
  }
  MapSpec map;
  map.layers.push_back(LayerOf(p, false));
  return map;
}

// A story still: pictures of 640 x 480, the first raw and the others run-length;
// the bottom 100 rows are a light caption box.
inline MapSpec Still(int32_t pictures, uint32_t seed) {
  MapSpec map;
  for (int32_t k = 0; k < pictures; ++k) {
    Picture p = Sky(640, 380);
    Picture page(640, 480);
    for (int32_t y = 0; y < 380; ++y) {
      for (int32_t x = 0; x < 640; ++x) page.At(x, y) = p.At(x, y);
    }
    Picture hills = Ridge(640, 380, 300 - k * 10, 50, 2 + k % 3, Rgb(60, 120 + k * 10, 70), Rgb(110, 180, 90), seed + k);
    for (int32_t y = 0; y < 380; ++y) {
      for (int32_t x = 0; x < 640; ++x) {
        if (hills.At(x, y) != 0) page.At(x, y) = hills.At(x, y);
      }
    }
    page.Disc(120 + k * 40, 120, 30, Rgb(250, 230, 90));
    page.Rect(0, 380, 640, 480, Rgb(236, 228, 210));
    page.Rect(0, 380, 640, 383, Rgb(120, 90, 60));
    map.layers.push_back(LayerOf(page, k != 0));
  }
  return map;
}

}  // namespace demo_maps
