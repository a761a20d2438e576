// A started game on the headless backend with a small data tree of menu
// pictures in solid colours, so tests can script input by frame, run a screen
// and look at the scene code, the presented frame, the sounds and the files.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/startup.h"
#include "datafiles/ini_writer.h"
#include "datafiles/map_writer.h"
#include "datafiles/spr_writer.h"
#include "datafiles/swa_writer.h"
#include "datafiles/wav_writer.h"
#include "graphics/pixel.h"
#include "platform/audio.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/script.h"
#include "platform/window.h"
#include "scoped_temp_dir.h"

namespace fe_test {

// Scan codes of the keys the menus read.
constexpr int kKeyUp = 0xC8;
constexpr int kKeyDown = 0xD0;
constexpr int kKeyLeft = 0xCB;
constexpr int kKeyRight = 0xCD;
constexpr int kKeyEnter = 0x1C;
constexpr int kKeyEscape = 0x01;

inline uint16_t Rgb(int r, int g, int b) { return PackColor(r, g, b, kLayout565); }

inline SprPicture Solid(int32_t w, int32_t h, uint16_t colour) {
  SprPicture p;
  p.width = w;
  p.height = h;
  p.pixels.assign(static_cast<size_t>(w) * h, colour);
  return p;
}

// A sprite colour that tells the sprite's number: (index * 8, 40, 200).
inline uint16_t SpriteColour(int index) { return Rgb((index * 8) & 0xFF, 40, 200); }

inline SprFile NumberedSprites(int count, int32_t w, int32_t h) {
  SprFile file;
  for (int i = 0; i < count; ++i) file.pictures.push_back(Solid(w, h, SpriteColour(i)));
  return file;
}

inline MapLayerSpec SolidLayer(uint16_t colour) {
  MapLayerSpec layer;
  layer.width = 640;
  layer.height = 480;
  layer.pixels.assign(640u * 480u, colour);
  return layer;
}

constexpr uint16_t kLayerColours[3] = {0x1111, 0x2222, 0x3333};

inline void WriteMenuTree() {
  for (const char* folder : {"Data/Ini", "Data/Menu", "SOUND", "Save"}) ASSERT_TRUE(plat::MakeFolder(folder));
  IniWriter exec;
  exec.Section("EXEC");
  exec.Int("fullmode", 0);
  exec.Int("numstage", 7);
  ASSERT_TRUE(exec.SaveToFile("Data//Ini//Pelumia.ini"));

  SprFile hud = NumberedSprites(83, 4, 4);
  ASSERT_TRUE(SaveSpriteFile("Data//hud.spr", hud));
  IniWriter names;
  names.Section("GAMEINTERFACE");
  names.String("sprite", "hud.spr");
  ASSERT_TRUE(names.SaveToFile("Data//Ini//Spritename.ini"));

  IniWriter sounds;
  sounds.Section("STAGE001-ROUND001");
  sounds.Int("total", 56);
  for (int i = 0; i < 56; ++i) sounds.String("sound" + std::to_string(i), "s" + std::to_string(i));
  ASSERT_TRUE(sounds.SaveToFile("Data//Ini//SoundList.ini"));
  const std::vector<uint8_t> wav = BuildWav16(1, 22050, std::vector<int16_t>(8, 1000));
  for (int i = 0; i < 56; ++i) {
    ASSERT_TRUE(plat::WriteFileAtomically("SOUND//s" + std::to_string(i) + ".wav", wav.data(), wav.size()));
  }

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

// "F key-down K" and "F+1 key-up K": one press of the key at frame F.
inline std::string Press(uint32_t frame, int key) {
  return std::to_string(frame) + " key-down " + std::to_string(key) + "\n" + std::to_string(frame + 1) +
         " key-up " + std::to_string(key) + "\n";
}
// One left click at the client point: moved at frame F, down at F+1, up at F+2.
inline std::string Click(uint32_t frame, int x, int y) {
  return std::to_string(frame) + " mouse-move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
         std::to_string(frame + 1) + " mouse-down left\n" + std::to_string(frame + 2) + " mouse-up left\n";
}

class FrontendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::headless::RegisterInputVerbs();
    WriteMenuTree();
    ASSERT_EQ(InitGame(640, 480, 16), 1);
    plat::headless::ClearAudioLog();
  }
  void TearDown() override { ShutdownGame(); }

  // Loads an event script whose frames count from now; a watchdog ends a
  // screen that never leaves.
  void Script(const std::string& text, uint32_t watchdogFrames = 3000) {
    const uint32_t base = plat::FrameCount();
    std::string shifted;
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(at, end - at);
      at = end + 1;
      const size_t space = line.find(' ');
      if (!line.empty() && line[0] >= '0' && line[0] <= '9' && space != std::string::npos) {
        shifted += std::to_string(base + std::stoul(line.substr(0, space))) + line.substr(space) + "\n";
      } else {
        shifted += line + "\n";
      }
    }
    std::string error;
    ASSERT_TRUE(plat::headless::LoadScript(shifted, error)) << error;
    plat::headless::SetWatchdog(base + watchdogFrames);
  }

  static int Plays(int sound) {
    const std::string name = "s" + std::to_string(sound) + ".wav";
    int count = 0;
    for (const plat::headless::AudioEvent& e : plat::headless::AudioLog()) {
      if (e.what == "play" && e.name.size() >= name.size() &&
          e.name.compare(e.name.size() - name.size(), name.size(), name) == 0) {
        ++count;
      }
    }
    return count;
  }

  static uint16_t PixelAt(int x, int y) {
    const plat::headless::CapturedFrame* frame = plat::headless::LastPresentedFrame();
    if (frame == nullptr) return 0;
    return frame->pixels[static_cast<size_t>(y) * frame->width + x];
  }

  static std::string ReadFile(const std::string& path) {
    std::string bytes;
    plat::ReadWholeFile(path, bytes);
    return bytes;
  }

  ScopedTempDir temp;
};

}  // namespace fe_test
