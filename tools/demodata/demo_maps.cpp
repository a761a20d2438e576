// The maps of the demo tree: the stage map and its underwater look, the
// first round's map,
// backdrops the start-up and menu screens load, and the story stills.
#include <cstdio>
#include <string>

#include "demo.h"
#include "demo_maps.h"
#include "demo_sprite_art.h"
#include "platform/files.h"

namespace {

// Writes the demo tree's map files. It first makes the map, menu and story folders, then saves
// three stage maps (the demo layout on land and under water, and the first round's layout), four
// backdrops and one still for each entry of kStills. Save reports a failed write on stderr and
// returns false, and the chain of && then skips every later save, so the first failure ends the
// run with false.
bool Save(const std::string& root, const std::string& name, const MapSpec& map) {
  if (!SaveMapFile(root + "/" + name, map)) {
    std::fprintf(stderr, "demodata: cannot write %s/%s\n", root.c_str(), name.c_str());
    return false;
  }
  return true;
}

// name is the file written under Data/SSI; pictures is how many 640 x 480 layers that still gets.
struct StillFile {
  const char* name;
  int32_t pictures;
};

// The 24 story stills and how many pictures each shows.
constexpr StillFile kStills[] = {
    {"Prolog.ssi", 10}, {"Epilog.ssi", 2}, {"1_1_e.ssi", 1}, {"1_2_e.ssi", 2}, {"1_e.ssi", 1},
    {"2_s.ssi", 2},     {"2_2_e.ssi", 2},  {"2_e.ssi", 1},   {"3_1_e.ssi", 1}, {"3_2_e.ssi", 2},
    {"3_e.ssi", 1},     {"4_1_s.ssi", 2},  {"4_2_e.ssi", 1}, {"4_e.ssi", 1},   {"5_s.ssi", 2},
    {"5_2_e.ssi", 1},   {"5_e.ssi", 1},    {"6_1_e.ssi", 2}, {"6_2_e.ssi", 1}, {"6_3_e.ssi", 1},
    {"7_s.ssi", 4},     {"7_2_e.ssi", 1},  {"7_3_e.ssi", 1}, {"7_4_e.ssi", 2},
};

// A backdrop with a title written large across its upper part.
MapSpec TitledBackdrop(uint32_t seed, const std::string& title) {
  MapSpec map = demo_maps::Backdrop(640, 480, seed);
  MapLayerSpec& layer = map.layers[0];
  demo_sprites::Canvas c(layer.width, layer.height);
  // The layer's pixels are copied into the canvas and back, so the title is drawn over the
  // backdrop and not onto a blank canvas; x 320 centres it on the 640-wide layer.
  c.pixels = layer.pixels;
  demo_sprites::WriteCentred(c, title, 320, 150, 9, demo_sprites::Rgb(255, 240, 200), demo_sprites::Rgb(40, 20, 30));
  layer.pixels = c.pixels;
  return map;
}

}  // namespace

bool WriteDemoMaps(const std::string& root) {
  // The folders come first because every Save below writes into them.
  for (const char* folder : {"/Data/Map", "/Data/Menu", "/Data/SSI"}) {
    if (!plat::MakeFolder(root + folder)) {
      std::fprintf(stderr, "demodata: cannot create %s%s\n", root.c_str(), folder);
      return false;
    }
  }
  bool ok = Save(root, "Data/Map/Demo.map", demo_maps::StageMap()) &&
            Save(root, "Data/Map/Sea.map", demo_maps::StageMap(true)) &&
            Save(root, "Data/Map/Meadow.map", demo_maps::StageMap(demo_maps::FirstRoundLayout(), false));
  ok = ok && Save(root, "Data/ItemAttack.map", demo_maps::Backdrop(640, 400, 1));
  ok = ok && Save(root, "Data/loading_cat.map", demo_maps::Backdrop(640, 480, 2));
  ok = ok && Save(root, "Data/stage_clear.map", demo_maps::Backdrop(640, 480, 5));
  ok = ok && Save(root, "Data/gameover.map", TitledBackdrop(6, "GAME OVER"));
  // Each still gets its own seed: Prolog 10, Epilog 11, and so on up to 33 for the twenty-fourth.
  uint32_t seed = 10;
  for (const StillFile& still : kStills) {
    ok = ok && Save(root, std::string("Data/SSI/") + still.name, demo_maps::Still(still.pictures, seed++));
  }
  return ok;
}

static const bool registered = RegisterDemoPart("maps", 50, WriteDemoMaps);
