/*
 * Round-trips map specs through SaveMapFile or MapFileBytes and TileMap::Load, then checks what
 * the loaded GameMap reports: grid attributes, layers, images, placed objects and scroll limits.
 * GoodMap builds one valid spec. Most tests load it first and then edit the spec or cut its
 * encoded bytes. Every test opens a ScopedTempDir before writing under the relative Data folder.
 * Failing loads must return a specific code, leave the map in the state ExpectEmpty checks, and
 * bring TrackedLiveCount back to where it started. Path rules, the 555 pixel layout, and Reset and
 * Create called through the base class are checked as well.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <string>

#include "alarm_watchdog.h"
#include "core/load_error.h"
#include "core/tracked_memory.h"
#include "datafiles/map_writer.h"
#include "map_test_util.h"
#include "maps/tile_map.h"
#include "platform/files.h"
#include "sprites/ani_sprite.h"
#include "sprites/game_object.h"
#include "scoped_temp_dir.h"

namespace {

// Builds an image of one 3 x 2 raw picture with all six pixels set to colour. withAnimation adds
// an animation set with one idle sequence, so tests can tell the two images apart by
// GetAnimationSet.
SwaFile SolidImage(int32_t id, uint16_t colour, bool withAnimation) {
  SwaFile f;
  f.id = id;
  f.name = "image" + std::to_string(id);
  SprPicture p;
  p.width = 3;
  p.height = 2;
  p.runLength = false;
  p.pixels.assign(6, colour);
  f.sprites.pictures.push_back(p);
  if (withAnimation) {
    AniFile ani;
    ani.animations.push_back({"idle", {{0, 1, 1, 4}}});
    f.animations = ani;
  }
  return f;
}

MapLayerSpec Layer(int32_t width, int32_t height, bool runLength) {
  return map_test::PatternLayer(width, height, runLength, runLength);
}

// A small but complete map: a 3 x 2 grid, two images, a raw layer and a
// run-length layer with two placed objects.
MapSpec GoodMap() {
  MapSpec spec;
  spec.tileWidth = 16;
  spec.tileHeight = 8;
  spec.columns = 3;
  spec.rows = 2;
  // Six values, one per cell of the 3 x 2 grid in row order: cell (2, 1) is index 1 * 3 + 2 = 5,
  // the last one.
  spec.grid = {0x0001, 0x8000, 0x0003, 0x0010, 0x0020, 0x2001};
  spec.images.push_back(SolidImage(7, 0xFFFF, true));
  spec.images.push_back(SolidImage(8, 0xF800, false));
  spec.layers.push_back(Layer(64, 32, false));
  MapLayerSpec objects = Layer(64, 32, true);
  // The first object shows image 1, which has no animation set, and the second shows image 0;
  // LoadsLayersImagesAndPlacedObjects relies on this.
  objects.objects.push_back({12, 1, 1, 10, 20, 0, 1});
  objects.objects.push_back({3, 0, 1, 30, 5, 0, 0});
  spec.layers.push_back(objects);
  return spec;
}

// Returns -1 when the file cannot be written, otherwise the code from Load.
int LoadSpec(TileMap& map, const MapSpec& spec, PixelLayout layout = kLayout565) {
  plat::MakeFolder("Data");
  if (!SaveMapFile("Data//test.map", spec)) return -1;
  return map.Load("Data//test.map", layout);
}

// The state every failed load must leave: no layer in any of the kMaxLayers slots, no image 0, and
// a grid that reads 0.
void ExpectEmpty(const TileMap& map) {
  EXPECT_EQ(map.GetLayerCount(), 0);
  for (int32_t i = 0; i < TileMap::kMaxLayers; ++i) EXPECT_EQ(map.GetLayer(i), nullptr);
  EXPECT_EQ(map.GetImage(0), nullptr);
  EXPECT_EQ(map.GetTileAttr(0, 0), 0);
}

}  // namespace

TEST(MapFile, GridQueriesAnswerInsideAndZeroOutside) {
  ScopedTempDir folder;
  GameMap map;
  ASSERT_EQ(LoadSpec(map, GoodMap()), kMapOk);
  EXPECT_EQ(map.GetTileWidth(), 16);
  EXPECT_EQ(map.GetTileHeight(), 8);
  EXPECT_EQ(map.GetTileAttr(0, 0), 0x0001);
  EXPECT_EQ(map.GetTileAttr(1, 0), 0x8000);
  EXPECT_EQ(map.GetTileAttr(2, 1), 0x2001);  // the sixth value
  EXPECT_EQ(map.GetTileAttr(0, 1), 0x0010);
  struct Outside {
    int32_t c, r;
  };
  // The extreme coordinates check that the bounds test does not overflow on the most negative and
  // largest int32_t values.
  for (Outside o : {Outside{-1, 0}, Outside{3, 0}, Outside{0, 2}, Outside{0, -1}, Outside{-2147483647 - 1, 0},
                    Outside{2147483647, 2147483647}}) {
    EXPECT_EQ(map.GetTileAttr(o.c, o.r), 0) << o.c << "," << o.r;
  }

  // With 0 columns the grid is empty even though rows is 5, so every cell in and around those rows
  // reads 0.
  MapSpec noGrid = GoodMap();
  noGrid.columns = 0;
  noGrid.rows = 5;
  GameMap empty;
  ASSERT_EQ(LoadSpec(empty, noGrid), kMapOk);
  for (int32_t r = -1; r < 6; ++r) {
    for (int32_t c = -1; c < 4; ++c) EXPECT_EQ(empty.GetTileAttr(c, r), 0);
  }
}

TEST(MapFile, LoadsLayersImagesAndPlacedObjects) {
  ScopedTempDir folder;
  GameMap map;
  ASSERT_EQ(LoadSpec(map, GoodMap()), kMapOk);
  ASSERT_EQ(map.GetLayerCount(), 2);
  ASSERT_EQ(map.GetImageCount(), 2);
  EXPECT_EQ(map.GetImage(0)->GetId(), 7);
  EXPECT_NE(map.GetImage(0)->GetAnimationSet(), nullptr);
  EXPECT_EQ(map.GetImage(1)->GetAnimationSet(), nullptr);
  const MapLayer* layer = map.GetLayer(1);
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->IsRunLength());
  ASSERT_EQ(layer->GetObjectCount(), 2);
  const GameObject& a = layer->GetObjects()[0];
  EXPECT_EQ(a.kind, 12);
  EXPECT_EQ(a.x, 10);
  EXPECT_EQ(a.y, 20);
  EXPECT_EQ(a.mirror, 1);
  // An object shares the sprite set of the image it shows, so pointer equality with that image's
  // set is the check.
  EXPECT_EQ(a.GetSpriteSet(), map.GetImage(1)->GetSpriteSet());
  EXPECT_EQ(a.GetAnimationSet(), nullptr);
  const GameObject& b = layer->GetObjects()[1];
  EXPECT_EQ(b.GetSpriteSet(), map.GetImage(0)->GetSpriteSet());
  EXPECT_EQ(b.GetAnimationSet(), map.GetImage(0)->GetAnimationSet());
  int32_t w = 0, h = 0;
  // Both GoodMap layers are 64 x 32, and the call returns 1 here.
  EXPECT_EQ(map.GetMainLayerSize(&w, &h), 1);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 32);
}

// Only a map with a grid needs a tile size; menus, backdrops and stills may
// give 0. Cells of such a map are found safely and all read 0.
TEST(MapFile, TileSizeZeroIsRefusedOnlyWithAGrid) {
  ScopedTempDir folder;
  struct Case {
    const char* name;
    uint32_t tileWidth, tileHeight, columns, rows;
    int code;
  };
  // A tile size of 0 on either axis is accepted only while columns is 0. A grid with a zero tile
  // dimension is refused with kMapBadData.
  const Case cases[] = {
      {"no grid, tile 0 x 0", 0, 0, 0, 0, kMapOk},
      {"no grid but rows, tile 0 x 8", 0, 8, 0, 5, kMapOk},
      {"no grid, tile 16 x 0", 16, 0, 0, 0, kMapOk},
      {"grid, tile 0 x 8", 0, 8, 3, 2, kMapBadData},
      {"grid, tile 16 x 0", 16, 0, 3, 2, kMapBadData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapSpec spec = GoodMap();
    spec.tileWidth = c.tileWidth;
    spec.tileHeight = c.tileHeight;
    spec.columns = c.columns;
    spec.rows = c.rows;
    GameMap map;
    ASSERT_EQ(LoadSpec(map, spec), c.code);
    // A refused load leaves nothing further to inspect.
    if (c.code != kMapOk) continue;
    EXPECT_EQ(map.GetLayerCount(), 2);
    EXPECT_EQ(map.GetImageCount(), 2);
    // What the collision code does with a world point: divide, then ask.
    ASSERT_GT(map.GetTileWidth(), 0);
    ASSERT_GT(map.GetTileHeight(), 0);
    // Even when the file gave 0, the map reports positive tile sizes, so these divisions cannot
    // fault. With no grid, every cell still reads 0.
    for (int32_t x : {0, 17, 63}) {
      EXPECT_EQ(map.GetTileAttr(x / map.GetTileWidth(), 20 / map.GetTileHeight()), 0);
    }
  }
}

// A map object reloaded from another file counts that file's images only.
TEST(MapFile, ReloadingCountsOnlyTheNewFilesImages) {
  ScopedTempDir folder;
  GameMap map;
  ASSERT_EQ(LoadSpec(map, GoodMap()), kMapOk);
  ASSERT_EQ(map.GetImageCount(), 2);
  MapSpec plain;
  plain.layers.push_back(Layer(64, 32, false));
  // The plain spec has no images, so the count drops to 0 and the earlier image slots are not
  // kept.
  ASSERT_EQ(LoadSpec(map, plain), kMapOk);
  EXPECT_EQ(map.GetImageCount(), 0);
  for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(map.GetImage(i), nullptr);
  // Loading GoodMap again refills the table with its two images in file order.
  ASSERT_EQ(LoadSpec(map, GoodMap()), kMapOk);
  EXPECT_EQ(map.GetImageCount(), 2);
  EXPECT_EQ(map.GetImage(1)->GetId(), 8);
}

TEST(MapFile, FiveFiveFiveDisplayConvertsLayersAndPictures) {
  ScopedTempDir folder;
  GameMap map;
  ASSERT_EQ(LoadSpec(map, GoodMap(), kLayout555), kMapOk);
  const Sprite* sprite = map.GetImage(0)->GetSpriteSet()->GetSprite(0);
  ASSERT_NE(sprite, nullptr);
  uint16_t first = 0;
  std::memcpy(&first, sprite->data, 2);
  EXPECT_EQ(first, 0x7FFF);
  map_test::View view(64, 32);
  map.SetView(64, 32, 16);
  map.DrawLayer(0, view.Data(), view.Pitch());
  const uint16_t stored = map_test::PatternPixel(0, 0, false);
  // The expected layer pixel keeps the low five bits and shifts the upper ten right by one,
  // dropping the lowest green bit. For 0xFFFF that gives 0x7FE0 | 0x1F = 0x7FFF, the same value
  // the picture check expects.
  EXPECT_EQ(view.At(0, 0), static_cast<uint16_t>(((stored & 0xFFC0) >> 1) | (stored & 0x1F)));
}

TEST(MapFile, HostileFilesAreRefusedAndLeaveNothingBehind) {
  ScopedTempDir folder;
  struct Case {
    const char* name;
    int code;
    std::function<void(MapSpec&)> edit;
    std::function<void(std::vector<uint8_t>&)> cut;
  };
  // tail(n) gives a cutter that drops the last n bytes of the encoded file.
  const auto tail = [](size_t n) { return [n](std::vector<uint8_t>& b) { b.resize(b.size() - n); }; };
  const Case cases[] = {
      {"version 0, 3", kMapBadHeader, [](MapSpec& s) { s.minor = 3; }, nullptr},
      {"version 1, 4", kMapBadHeader, [](MapSpec& s) { s.major = 1; }, nullptr},
      {"wrong magic", kMapBadHeader, nullptr, [](std::vector<uint8_t>& b) { b[4] = 'X'; }},
      {"file ends in the header", kMapBadData, nullptr, [](std::vector<uint8_t>& b) { b.resize(30); }},
      {"file ends in the header words", kMapBadData, nullptr, [](std::vector<uint8_t>& b) { b.resize(70); }},
      {"21 layers", kMapBadData, [](MapSpec& s) { s.layerCountOverride = 21; }, nullptr},
      {"4 billion layers", kMapBadData, [](MapSpec& s) { s.layerCountOverride = 0xFFFFFFFFu; }, nullptr},
      {"main layer past the layers", kMapBadData, [](MapSpec& s) { s.mainLayer = 2; }, nullptr},
      {"no layers at all", kMapBadData, [](MapSpec& s) { s.layers.clear(); }, nullptr},
      // The main layer's size is the map's; an empty one gave negative scroll limits.
      {"main layer 0 pixels wide", kMapBadData, [](MapSpec& s) { s.layers[0] = Layer(0, 32, false); }, nullptr},
      {"main layer 0 pixels high", kMapBadData,
       [](MapSpec& s) {
         // The new third layer becomes the main one, so its zero height is what the map would take
         // as its size.
         s.layers.push_back(Layer(64, 0, false));
         s.mainLayer = 2;
       },
       nullptr},
      {"tile width 0", kMapBadData, [](MapSpec& s) { s.tileWidth = 0; }, nullptr},
      {"tile height 0", kMapBadData, [](MapSpec& s) { s.tileHeight = 0; }, nullptr},
      {"grid product overflows", kMapBadData,
       [](MapSpec& s) {
         // The product is 2^62. In 32-bit arithmetic it wraps to 0, yet the load must still refuse
         // it.
         s.columns = 0x80000000u;
         s.rows = 0x80000000u;
       },
       nullptr},
      {"grid larger than the file", kMapBadData,
       [](MapSpec& s) {
         // 100000 x 100000 is ten billion cells, far more than the bytes that follow.
         s.columns = 100000;
         s.rows = 100000;
       },
       nullptr},
      {"file ends in the grid", kMapBadData, nullptr, [](std::vector<uint8_t>& b) { b.resize(84 + 7); }},
      {"image count larger than the file", kMapBadData, [](MapSpec& s) { s.imageCountOverride = 0x7FFFFFFF; },
       nullptr},
      {"negative image count", kMapBadData, [](MapSpec& s) { s.imageCountOverride = 0xFFFFFFFFu; }, nullptr},
      {"broken picture in the image table", kMapBadImage,
       [](MapSpec& s) { s.images[1].sprites.pictures[0].data = {1, 2, 3}; }, nullptr},
      {"object shows an image past the table", kMapBadData, [](MapSpec& s) { s.layers[1].objects[0].subKind = 2; },
       nullptr},
      {"object shows a negative image", kMapBadData, [](MapSpec& s) { s.layers[1].objects[0].subKind = -1; },
       nullptr},
      {"object with an empty image table", kMapBadData, [](MapSpec& s) { s.images.clear(); }, nullptr},
      {"object count larger than the file", kMapBadData,
       [](MapSpec& s) { s.layers[1].objectCountOverride = 100000000; }, nullptr},
      {"object record of 41 bytes", kMapBadData, [](MapSpec& s) { s.layers[1].objects[1].recordSize = 41; },
       nullptr},
      {"run-length size larger than the file", kMapBadData,
       [](MapSpec& s) { s.layers[1].rleSizeOverride = 0x7FFFFFF0u; }, nullptr},
      {"run-length image with a wrong row count", kMapBadData,
       [](MapSpec& s) {
         auto& l = s.layers[1];
         l.rleData = EncodeLayerRunLength(l.width, l.height, l.pixels);
         // The encoding is rebuilt first so that only this byte is wrong. It claims one row more
         // than the layer height of 32.
         l.rleData[0] = static_cast<uint8_t>(l.height + 1);
       },
       nullptr},
      {"run past the row's width", kMapBadData,
       [](MapSpec& s) {
         auto& l = s.layers[1];
         l.rleData = EncodeLayerRunLength(l.width, l.height, l.pixels);
         // Only this byte changes, so the refusal has to come from the run overshooting the
         // 64-pixel row.
         l.rleData[3] = 0xF0;  // the first skip of row 0
       },
       nullptr},
      {"raw pixels larger than the file", kMapBadData, [](MapSpec& s) { s.layers[0].heightOverride = 100000; }, nullptr},
      {"layer wider than any picture", kMapBadData, [](MapSpec& s) { s.layers[0].width = -5; }, nullptr},
      {"file ends in the layer pixels", kMapBadData, nullptr, tail(9)},
      {"file ends in a layer record", kMapBadData, nullptr,
       [](std::vector<uint8_t>& b) {
         // Cut inside the second layer's fields, after its three size words.
         MapSpec first = GoodMap();
         // The length of the first-layer-only file is taken as the offset where the second layer's
         // record starts.
         first.layers.pop_back();
         b.resize(MapFileBytes(first).size() + 12 + 10);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counted before the good load, so the allocations of both loads must be gone again by the
    // end.
    const int32_t baseline = TrackedLiveCount();
    {
      GameMap map;
      // A map that held a good load frees it on the failed one.
      ASSERT_EQ(LoadSpec(map, GoodMap()), kMapOk);
      MapSpec spec = GoodMap();
      // edit changes the spec before encoding and cut changes the encoded bytes, so a case can
      // break the file at either level.
      if (c.edit) c.edit(spec);
      std::vector<uint8_t> bytes = MapFileBytes(spec);
      if (c.cut) c.cut(bytes);
      // The bytes are written directly rather than through SaveMapFile, so cut bytes reach the
      // loader as they are.
      ASSERT_TRUE(plat::WriteFileAtomically("Data//bad.map", bytes.data(), bytes.size()));
      EXPECT_EQ(map.Load("Data//bad.map", kLayout565), c.code);
      ExpectEmpty(map);
      // Checked while the map still exists: the failed load must free what the earlier good load
      // held.
      EXPECT_EQ(TrackedLiveCount(), baseline);
      // It draws and scrolls as nothing.
      map.SetView(64, 32, 16);
      map.UpdateScrollLimits();
      map.ScrollByX(5);
      map.ScrollByY(5);
      map_test::View view(64, 32);
      // Indices 0 to 2 cover both GoodMap layers and one slot past them, in all three draw modes;
      // none may write a pixel.
      for (int32_t i = 0; i < 3; ++i) {
        map.DrawLayer(i, view.Data(), view.Pitch());
        map.DrawLayerTransparent(i, view.Data(), view.Pitch());
        map.DrawLayerFilled(i, view.Data(), view.Pitch());
      }
      for (uint16_t p : view.pixels) ASSERT_EQ(p, map_test::kSentinel);
    }
    // After the map is destroyed, nothing it allocated may remain.
    EXPECT_EQ(TrackedLiveCount(), baseline);
  }
}

TEST(MapFile, AnEmptyLayerThatIsNotTheMainOneLoads) {
  ScopedTempDir folder;
  GameMap map;
  MapSpec spec = GoodMap();
  spec.layers.push_back(Layer(0, 0, false));
  // The extra 0 x 0 layer is not the main one, so the load succeeds.
  ASSERT_EQ(LoadSpec(map, spec), kMapOk);
  map.SetView(32, 16, 16);
  map.UpdateScrollLimits();
  // The limits are the main layer size less the view: 64 - 32 = 32 across and 32 - 16 = 16 down.
  // The empty layer does not pull them negative.
  EXPECT_EQ(map.GetMaxScrollX(), 32);
  EXPECT_EQ(map.GetMaxScrollY(), 16);
}

TEST(MapFile, MissingFileGivesCodeOne) {
  ScopedTempDir folder;
  GameMap map;
  // A missing file must also leave the map empty.
  EXPECT_EQ(map.Load("Data//nothing.map", kLayout565), kMapCannotOpen);
  ExpectEmpty(map);
  // A folder or a FIFO in its place: refused before anything is read.
  ASSERT_TRUE(plat::MakeFolder("Data//folder.map"));
  // Under POSIX path rules, Data/fifo.map and Data//fifo.map name the same file.
  ASSERT_EQ(::mkfifo("Data/fifo.map", 0644), 0);
  for (const char* path : {"Data//folder.map", "Data//fifo.map"}) {
    SCOPED_TRACE(path);
    // Opening a FIFO for reading blocks until a writer appears, so each load runs while the
    // watchdog is alive.
    AlarmWatchdog watchdog;
    EXPECT_EQ(map.Load(path, kLayout565), kMapCannotOpen);
    ExpectEmpty(map);
    EXPECT_EQ(LastLoadError().reason, "is not a regular file");
  }
  // Paths are game paths: nothing absolute and no way out of the data tree.
  ASSERT_EQ(LoadSpec(map, GoodMap()), kMapOk);
  // The absolute path names the same file LoadSpec just loaded, so the refusal comes from the form
  // of the path alone.
  const std::string absolute = (folder.Path() / "Data" / "test.map").string();
  EXPECT_EQ(map.Load(absolute, kLayout565), kMapCannotOpen);
  // This path leads back into Data, but it is still refused.
  EXPECT_EQ(map.Load("Data//..//Data//test.map", kLayout565), kMapCannotOpen);
  ExpectEmpty(map);
  // A backslash separator is accepted and reaches the same file.
  EXPECT_EQ(map.Load("Data\\test.map", kLayout565), kMapOk);
}

TEST(MapFile, VirtualOperationsResetCreateAndFree) {
  ScopedTempDir folder;
  GameMap map;
  TileMap& base = map;
  ASSERT_EQ(LoadSpec(map, GoodMap()), kMapOk);
  // Reset is called through the TileMap reference, so the GameMap overrides run. Both it and
  // Create return 1 here.
  EXPECT_EQ(base.Reset(0), 1);
  EXPECT_EQ(map.GetLayer(0), nullptr);
  EXPECT_EQ(map.GetTileAttr(0, 0), 0);
  // Create records the layer count and the view size but leaves the layer slots empty.
  EXPECT_EQ(base.Create(3, 640, 480, 16, 0), 1);
  EXPECT_EQ(map.GetLayerCount(), 3);
  EXPECT_EQ(map.GetViewWidth(), 640);
  EXPECT_EQ(map.GetViewHeight(), 480);
  EXPECT_EQ(map.GetLayer(0), nullptr);
}
