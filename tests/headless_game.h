// What every test of a started headless game shares: the fixture that starts
// the game in a fresh folder over a small data tree, solid pictures for those
// trees, the EXEC section, the interface sprites, the sound list with its
// tones, scripted input whose frames count from now, and looks at the audio
// log, the presented frame and the message boxes. The fixtures of the screens
// build on these.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/startup.h"
#include "datafiles/ini_writer.h"
#include "datafiles/map_writer.h"
#include "datafiles/spr_writer.h"
#include "datafiles/wav_writer.h"
#include "platform/audio.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/script.h"
#include "platform/window.h"
#include "headless_platform.h"
#include "scoped_temp_dir.h"

namespace headless_game {

inline SprPicture Solid(int32_t w, int32_t h, uint16_t colour) {
  SprPicture p;
  p.width = w;
  p.height = h;
  p.pixels.assign(static_cast<size_t>(w) * h, colour);
  return p;
}

// A 640 x 480 map layer of one colour.
inline MapLayerSpec SolidLayer(uint16_t colour) {
  MapLayerSpec layer;
  layer.width = 640;
  layer.height = 480;
  layer.pixels.assign(640u * 480u, colour);
  return layer;
}

// The EXEC section of Pelumia.ini: windowed, seven stages.
inline void AddExecSection(IniWriter& ini) {
  ini.Section("EXEC");
  ini.Int("fullmode", 0);
  ini.Int("numstage", 7);
}

// The interface sprites "Data//hud.spr" and the Spritename.ini that names them.
inline void WriteInterfaceSprites(const SprFile& hud) {
  ASSERT_TRUE(SaveSpriteFile("Data//hud.spr", hud));
  IniWriter names;
  names.Section("GAMEINTERFACE");
  names.String("sprite", "hud.spr");
  ASSERT_TRUE(names.SaveToFile("Data//Ini//Spritename.ini"));
}

// The sound list of stage 1 round 1 ("Data//Ini//SoundList.ini"): 56 tones
// "SOUND//s<n>.wav", mono 22050 Hz, each of the given samples.
inline void WriteSoundList(const std::vector<int16_t>& samples) {
  IniWriter sounds;
  sounds.Section("STAGE001-ROUND001");
  sounds.Int("total", 56);
  for (int i = 0; i < 56; ++i) sounds.String("sound" + std::to_string(i), "s" + std::to_string(i));
  ASSERT_TRUE(sounds.SaveToFile("Data//Ini//SoundList.ini"));
  const std::vector<uint8_t> wav = BuildWav16(1, 22050, samples);
  for (int i = 0; i < 56; ++i) {
    ASSERT_TRUE(plat::WriteFileAtomically("SOUND//s" + std::to_string(i) + ".wav", wav.data(), wav.size()));
  }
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

// The script with every leading frame number moved on by base; other lines
// stay as they are.
inline std::string ShiftFrames(const std::string& text, uint32_t base) {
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
  return shifted;
}

// Loads an event script whose frames count from base (now, by default); a
// watchdog ends a screen that never leaves.
inline void LoadScriptFrom(uint32_t base, const std::string& text, uint32_t watchdogFrames) {
  std::string error;
  ASSERT_TRUE(plat::headless::LoadScript(ShiftFrames(text, base), error)) << error;
  plat::headless::SetWatchdog(base + watchdogFrames);
}
inline void LoadScriptFromNow(const std::string& text, uint32_t watchdogFrames) {
  LoadScriptFrom(plat::FrameCount(), text, watchdogFrames);
}

// How often sound n ("s<n>.wav") was started, from the audio log.
inline int Plays(int sound) {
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

// A pixel of the last presented frame (0 before the first).
inline uint16_t PresentedPixel(int x, int y) {
  const plat::headless::CapturedFrame* frame = plat::headless::LastPresentedFrame();
  if (frame == nullptr) return 0;
  return frame->pixels[static_cast<size_t>(y) * frame->width + x];
}

// The texts of the message boxes shown so far.
inline std::vector<std::string> MessageBoxTexts() {
  std::vector<std::string> texts;
  for (const auto& box : plat::headless::MessageBoxes()) texts.push_back(box.text);
  return texts;
}

// A started game (window, device, input, sound) over the tree WriteTree()
// writes in a fresh folder, on a fresh headless platform, with empty audio and
// message-box logs. The game's own shutdown ends it.
class HeadlessGameTest : public ::testing::Test {
 protected:
  virtual void WriteTree() = 0;

  void SetUp() override {
    plat::headless::RegisterInputVerbs();
    WriteTree();
    ASSERT_EQ(InitGame(640, 480, 16), 1);
    plat::headless::ClearAudioLog();
    plat::headless::ClearMessageBoxes();
  }
  void TearDown() override { ShutdownGame(); }

  FreshHeadlessPlatform platform;
  ScopedTempDir temp;
};

}  // namespace headless_game
