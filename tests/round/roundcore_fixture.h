// A started game on the headless backend with a small round data tree: the
// stage and round sections, the per-round graphics lists with tiny sprite and
// animation files, and a stage map whose object layer holds decorations and
// traps. Tests write the round section they need with RoundSection().
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <array>
#include <cstdio>
#include <tuple>
#include <string>
#include <vector>

#include "app/round_scenes.h"
#include "datafiles/ani_writer.h"
#include "datafiles/ini_writer.h"
#include "datafiles/map_writer.h"
#include "datafiles/spr_writer.h"
#include "datafiles/mp3_writer.h"
#include "datafiles/wav_writer.h"
#include "graphics/pixel.h"
#include "platform/files.h"
#include "round/game_scene.h"
#include "round/round_load.h"
#include "round/round_loop.h"
#include "round/run_state.h"
#include "headless_game.h"

namespace roundcore_test {

inline SprFile Squares(int count, int32_t size) {
  SprFile file;
  for (int i = 0; i < count; ++i) {
    SprPicture p;
    p.width = size;
    p.height = size;
    p.pixels.assign(static_cast<size_t>(size) * size, PackColor(200, 40 + i, 40, kLayout565));
    file.pictures.push_back(p);
  }
  return file;
}

inline AniFile OneAnimation() {
  AniFile file;
  file.animations.push_back({"stand", {{0, 4, 8, 1}}});
  return file;
}

// name.spr and name.ani in folder ("Data//Object//").
inline void WritePair(const std::string& folder, const std::string& name) {
  ASSERT_TRUE(SaveSpriteFile(folder + name + ".spr", Squares(2, 8)));
  ASSERT_TRUE(SaveAnimationFile(folder + name + ".ani", OneAnimation()));
}

// A 1280 x 480 map of three layers; layer 1 holds the placed objects.
inline MapSpec StageMap(const std::vector<int32_t>& placedKinds) {
  MapSpec map;
  map.mainLayer = 1;
  map.tileWidth = 32;
  map.tileHeight = 32;
  map.columns = 40;
  map.rows = 15;
  map.grid.assign(40 * 15, 0);
  SwaFile image;
  image.sprites = Squares(1, 8);
  image.animations = OneAnimation();
  map.images.push_back(image);
  for (int c = 0; c < 40; ++c) map.grid[14 * 40 + c] = 0x0001;
  for (int i = 0; i < 3; ++i) {
    MapLayerSpec layer;
    layer.width = 1280;
    layer.height = 480;
    layer.pixels.assign(1280u * 480u, static_cast<uint16_t>(0x1000 * (i + 1)));
    if (i == 1) {
      for (size_t k = 0; k < placedKinds.size(); ++k) {
        MapObjectSpec object;
        object.kind = placedKinds[k];
        object.x = 100 + 10 * static_cast<int32_t>(k);
        object.y = 300;
        layer.objects.push_back(object);
      }
    }
    map.layers.push_back(layer);
  }
  return map;
}

// The keys of a plain round; Section() adds them, callers change what they test.
struct RoundKeys {
  int mapType = 0;
  int startEvent = 0;
  int limit = 180;  // seconds
  std::string map = "stage.map";
  std::string music = "round.mp3";
  int layer = 2;
  std::vector<std::array<int, 4>> sprites = {{300, 400, 9, 0}, {600, 400, 3, 1}};
  std::vector<std::array<int, 2>> spritePos;
  std::vector<std::array<int, 4>> items = {{200, 380, 7, 2}, {220, 380, 8, 3}};
  std::vector<std::array<int, 4>> mapObjects = {{400, 350, 1, 0}};
  std::vector<std::array<int, 4>> mapEffects = {{500, 300, 1, 0}, {520, 300, 2, 0}};
};

inline void AddRoundSection(IniWriter& ini, int stage, int round, const RoundKeys& k) {
  char name[32];
  std::snprintf(name, sizeof name, "STAGE%03d-ROUND%03d", stage, round);
  ini.Section(name);
  ini.Int("maptype", k.mapType);
  ini.Int("briefing", 0);
  ini.Int("roundstartevent", k.startEvent);
  ini.Int("limittime", k.limit);
  ini.String("map", k.map);
  ini.IntList("setitem", {2, 1, 1, 0});
  ini.Int("layer", k.layer);
  ini.IntList("pelumiapos", {100, 380});
  ini.IntList("pelumiamovepos", {160, 380});
  ini.Int("total", static_cast<int>(k.sprites.size()));
  for (size_t i = 0; i < k.sprites.size(); ++i) {
    ini.IntList("sprite" + std::to_string(i), k.sprites[i].data(), 4);
  }
  for (size_t i = 0; i < k.spritePos.size(); ++i) {
    ini.IntList("spritepos" + std::to_string(i), k.spritePos[i].data(), 2);
  }
  ini.Int("item", static_cast<int>(k.items.size()));
  for (size_t i = 0; i < k.items.size(); ++i) {
    ini.IntList("Item" + std::to_string(i), k.items[i].data(), 4);
    ini.IntList("Itemtype" + std::to_string(i), {static_cast<int>(i) + 4, 0});
  }
  ini.Int("mapobj", static_cast<int>(k.mapObjects.size()));
  for (size_t i = 0; i < k.mapObjects.size(); ++i) {
    ini.IntList("mapobj" + std::to_string(i), k.mapObjects[i].data(), 4);
    ini.IntList("mapobjpos" + std::to_string(i), {10, 20});
  }
  ini.Int("mapeffect", static_cast<int>(k.mapEffects.size()));
  for (size_t i = 0; i < k.mapEffects.size(); ++i) {
    ini.IntList("mapeffect" + std::to_string(i), k.mapEffects[i].data(), 4);
  }
  ini.String("bgmname", k.music);
}

// Pelumia.ini with EXEC, the stage sections and the given rounds, plus the
// graphics lists of every round named.
inline void WriteRoundTree(const std::vector<std::tuple<int, int, RoundKeys>>& rounds,
                           const std::vector<int32_t>& placedKinds = {11, 10, 30, 31}) {
  for (const char* folder : {"Data//Ini", "Data//Map", "Data//Object", "Data//MapObject", "Data//MapEffect", "Data//Lamp", "Data//Line", "Data//Chain", "SOUND"}) {
    ASSERT_TRUE(plat::MakeFolder(folder));
  }
  IniWriter ini;
  headless_game::AddExecSection(ini);
  for (int stage = 1; stage <= 7; ++stage) {
    ini.Section("STAGE00" + std::to_string(stage));
    ini.Int("numround", 2);
  }
  IniWriter sprites;
  sprites.Section("GAMEINTERFACE");
  sprites.String("sprite", "hud.spr");
  IniWriter mapObjects;
  IniWriter mapEffects;
  IniWriter spore;
  for (const auto& [stage, round, keys] : rounds) {
    AddRoundSection(ini, stage, round, keys);
    char name[32];
    std::snprintf(name, sizeof name, "STAGE%03d-ROUND%03d", stage, round);
    sprites.Section(name);
    sprites.Int("total", 2);
    sprites.String("filename0", "enemy");
    sprites.String("filename1", "boss");
    mapObjects.Section(name);
    mapObjects.Int("mapobjlist", 1);
    mapObjects.String("mapobjlist0", "lift");
    mapEffects.Section(name);
    mapEffects.Int("mapeffect", 1);
    mapEffects.String("mapeffect0", "light");
    spore.Section(name);
    spore.Int("nbubble", 2);
    spore.IntList("bubble00", {50, 60});
    spore.IntList("bubble01", {70, 80});
  }
  ASSERT_TRUE(ini.SaveToFile("Data//Ini//Pelumia.ini"));
  ASSERT_TRUE(sprites.SaveToFile("Data//Ini//Spritename.ini"));
  ASSERT_TRUE(mapObjects.SaveToFile("Data//Ini//MapObjList.ini"));
  ASSERT_TRUE(mapEffects.SaveToFile("Data//Ini//MapEffect.ini"));
  ASSERT_TRUE(spore.SaveToFile("Data//Ini//Spore.ini"));
  ASSERT_TRUE(SaveSpriteFile("Data//hud.spr", Squares(83, 4)));
  WritePair("Data//Object//", "enemy");
  WritePair("Data//Object//", "boss");
  WritePair("Data//MapObject//", "lift");
  WritePair("Data//MapEffect//", "light");
  // The ambient lists open for every round that uses them; they name nothing here.
  for (const char* list : {"Flower", "Paper", "Water", "Bat", "Bug", "Leaf", "Fish"}) {
    IniWriter empty;
    empty.Comment("no names");
    ASSERT_TRUE(empty.SaveToFile(std::string("Data//Ini//") + list + ".ini"));
  }
  WritePair("Data//Lamp//", "Lamp");
  WritePair("Data//Line//", "line");
  WritePair("Data//Chain//", "chain");
  ASSERT_TRUE(SaveMapFile("Data//Map//stage.map", StageMap(placedKinds)));
}

// The sound list of stage 1 round 1: 56 short tones "SOUND//s<n>.wav".
inline void WriteSounds() {
  headless_game::WriteSoundList(std::vector<int16_t>(8, 1000));
  ASSERT_TRUE(WriteMp3("SOUND//round.mp3", std::vector<int16_t>(22050, 0), 1, 22050, 64));
}

using headless_game::Plays;  // how often sound n was started, from the audio log

inline std::tuple<int, int, RoundKeys> Round(int stage, int round, RoundKeys keys = {}) {
  return {stage, round, keys};
}

using headless_game::Press;

// Loads an event script whose frames count from now, with a watchdog.
inline void Script(const std::string& text, uint32_t watchdogFrames = 2000) {
  headless_game::LoadScriptFromNow(text, watchdogFrames);
}

// A started game (window, device, input, sound) in a fresh folder; the
// in-game scenes and frame steps back to the real ones after each test.
class RoundCoreTest : public headless_game::HeadlessGameTest {
 protected:
  void TearDown() override {
    UnloadRound();
    stageMap.Free();
    roundScenes = DefaultRoundScenes();
    roundFrameSteps = DefaultRoundFrameSteps();
    HeadlessGameTest::TearDown();
  }
  void WriteTree() override {
    WriteRoundTree({Round(1, 1)});
    WriteSounds();
  }
};

}  // namespace roundcore_test
