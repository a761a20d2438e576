// A started game on the headless backend with a small data tree of menu
// pictures in solid colours, so tests can script input by frame, run a screen
// and look at the scene code, the presented frame, the sounds and the files.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/ini_writer.h"
#include "datafiles/map_writer.h"
#include "datafiles/spr_writer.h"
#include "datafiles/swa_writer.h"
#include "graphics/pixel.h"
#include "input/key_latches.h"
#include "platform/files.h"
#include "headless_game.h"

namespace fe_test {

inline uint16_t Rgb(int r, int g, int b) { return PackColor(r, g, b, kLayout565); }

using headless_game::Click;
using headless_game::Press;
using headless_game::Solid;
using headless_game::SolidLayer;

// A sprite colour that tells the sprite's number: (index * 8, 40, 200).
inline uint16_t SpriteColour(int index) { return Rgb((index * 8) & 0xFF, 40, 200); }

inline SprFile NumberedSprites(int count, int32_t w, int32_t h) {
  SprFile file;
  for (int i = 0; i < count; ++i) file.pictures.push_back(Solid(w, h, SpriteColour(i)));
  return file;
}

constexpr uint16_t kLayerColours[3] = {0x1111, 0x2222, 0x3333};

inline void WriteMenuTree() {
  for (const char* folder : {"Data/Ini", "Data/Menu", "SOUND", "Save"}) ASSERT_TRUE(plat::MakeFolder(folder));
  IniWriter exec;
  headless_game::AddExecSection(exec);
  ASSERT_TRUE(exec.SaveToFile("Data//Ini//Pelumia.ini"));

  headless_game::WriteInterfaceSprites(NumberedSprites(83, 4, 4));

  headless_game::WriteSoundList(std::vector<int16_t>(8, 1000));

  MapSpec title;
  title.layers.push_back(SolidLayer(kLayerColours[0]));
  ASSERT_TRUE(SaveMapFile("Data//Menu//Title.map", title));
  ASSERT_TRUE(SaveSpriteFile("Data//Menu//TitleBtn.spr", NumberedSprites(1, 40, 20)));
  MapSpec menu;
  for (uint16_t colour : kLayerColours) menu.layers.push_back(SolidLayer(colour));
  ASSERT_TRUE(SaveMapFile("Data//Menu//MainMenu.map", menu));
  ASSERT_TRUE(SaveSpriteFile("Data//Menu//MainMenu.spr", NumberedSprites(30, 6, 6)));
  SprFile files = NumberedSprites(11, 6, 6);
  files.pictures[0] = Solid(640, 480, Rgb(255, 255, 255));  // black row texts show on white
  ASSERT_TRUE(SaveSpriteFile("Data//Menu//Filemenu.spr", files));
  SprFile briefing = NumberedSprites(21, 6, 6);
  briefing.pictures[0] = Solid(640, 480, Rgb(200, 0, 0));
  for (int stage = 1; stage <= 7; ++stage) briefing.pictures[stage + 6] = Solid(640, 320, SpriteColour(stage + 6));
  ASSERT_TRUE(SaveSpriteFile("Data//Menu//Briefing.spr", briefing));
  SwaFile world;
  world.sprites = NumberedSprites(37, 6, 6);
  world.sprites.pictures[0] = Solid(640, 480, Rgb(0, 120, 0));
  AniFile walk;
  walk.animations.push_back({"walk", {{11, 0, 0, 1}, {12, 0, 0, 1}}});
  world.animations = walk;
  ASSERT_TRUE(SaveAniSpriteFile("Data//Menu//WorldMap.swa", world));
}

class FrontendTest : public headless_game::HeadlessGameTest {
 protected:
  void WriteTree() override { WriteMenuTree(); }

  // Loads an event script whose frames count from now; a watchdog ends a
  // screen that never leaves.
  void Script(const std::string& text, uint32_t watchdogFrames = 3000) {
    headless_game::LoadScriptFromNow(text, watchdogFrames);
  }

  static int Plays(int sound) { return headless_game::Plays(sound); }
  static uint16_t PixelAt(int x, int y) { return headless_game::PresentedPixel(x, y); }

  static std::string ReadFile(const std::string& path) {
    std::string bytes;
    plat::ReadWholeFile(path, bytes);
    return bytes;
  }
};

}  // namespace fe_test
