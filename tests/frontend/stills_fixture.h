// A started game on the headless backend with the files the story stills, the
// title stills and the tutorial read: still maps and page files in solid
// colours, the still button, the prologue's voice clips, the sound list and
// the music. Tests script input by frame (relative to the scene's start) and
// take snapshots of presented frames with the "snap" verb.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "datafiles/ini_writer.h"
#include "datafiles/map_writer.h"
#include "datafiles/mp3_writer.h"
#include "datafiles/spr_writer.h"
#include "datafiles/wav_writer.h"
#include "graphics/graphics_globals.h"
#include "graphics/pixel.h"
#include "input/key_latches.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/script.h"
#include "platform/text.h"
#include "headless_game.h"

namespace stills_test {

inline uint16_t Rgb565(int r, int g, int b) { return PackColor(r, g, b, kLayout565); }

// Colour of picture / page i (5-6-5): never the caption colour.
inline uint16_t PageColour(int i) { return Rgb565(40 + i * 16, 200 - i * 8, 120); }
inline const uint16_t kButtonColour = Rgb565(250, 200, 0);

using headless_game::Solid;
using headless_game::SolidLayer;

inline void WriteStill(const std::string& name, int pictures) {
  MapSpec map;
  for (int i = 0; i < pictures; ++i) map.layers.push_back(SolidLayer(PageColour(i)));
  ASSERT_TRUE(SaveMapFile("Data//SSI//" + name, map));
}

inline void WritePages(const std::string& name, int pages) {
  SprFile file;
  for (int i = 0; i < pages; ++i) file.pictures.push_back(Solid(640, 480, PageColour(i)));
  ASSERT_TRUE(SaveSpriteFile("Data//SSI//" + name, file));
}

inline void WriteTree() {
  ASSERT_TRUE(plat::MakeFolder("Data"));
  ASSERT_TRUE(plat::MakeFolder("Data//Ini"));
  ASSERT_TRUE(plat::MakeFolder("Data//SSI"));
  ASSERT_TRUE(plat::MakeFolder("Data//SSI//Snd"));
  ASSERT_TRUE(plat::MakeFolder("SOUND"));
  IniWriter exec;
  headless_game::AddExecSection(exec);
  ASSERT_TRUE(exec.SaveToFile("Data//Ini//Pelumia.ini"));
  SprFile hud;
  for (int i = 0; i < 83; ++i) hud.pictures.push_back(Solid(4, 4, Rgb565(i, 40, 200)));
  headless_game::WriteInterfaceSprites(hud);

  headless_game::WriteSoundList(std::vector<int16_t>(2205, 1000));
  // Voice clips of two seconds, so a clip still plays when the next page cuts it.
  const std::vector<uint8_t> voice = BuildWav16(1, 8000, std::vector<int16_t>(16000, 1000));
  for (int i = 1; i <= 52; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "Data//SSI//Snd//int%03d.wav", i);
    ASSERT_TRUE(plat::WriteFileAtomically(name, voice.data(), voice.size()));
  }
  const std::vector<int16_t> quiet(2 * 4410, 0);
  for (const char* track : {"SOUND//Title002.mp3", "SOUND//Title013.mp3", "SOUND//Title014.mp3"}) {
    ASSERT_TRUE(WriteMp3(track, quiet, 2, 44100, 64));
  }

  WriteStill("Prolog.ssi", 10);
  WriteStill("Epilog.ssi", 2);
  WriteStill("1_1_e.ssi", 1);
  WriteStill("1_2_e.ssi", 2);
  WriteStill("3_2_e.ssi", 2);
  WriteStill("7_s.ssi", 4);
  SprFile button;
  button.pictures.push_back(Solid(40, 30, kButtonColour));
  ASSERT_TRUE(SaveSpriteFile("Data//StillImg.spr", button));
  WritePages("Credit.tsi", 3);
  WritePages("DemoEnd.tsi", 1);
  WritePages("Tutorial.vsi", 4);
}

// A presented frame and what happened up to it.
struct Snapshot {
  uint32_t frame = 0;
  uint32_t nowMs = 0;
  plat::headless::CapturedFrame picture;
  std::u32string text;  // code points drawn for the frame
};

class StillsTest : public headless_game::HeadlessGameTest {
 protected:
  void WriteTree() override { stills_test::WriteTree(); }
  void SetUp() override {
    plat::headless::RegisterVerb("snap", [this](const plat::headless::ScriptLine& line) {
      Snapshot s;
      s.frame = line.frame;
      s.nowMs = plat::NowMs();
      if (const plat::headless::CapturedFrame* f = plat::headless::LastPresentedFrame()) s.picture = *f;
      s.text = plat::text_test::TakeRenderedCodePoints();
      snaps.push_back(std::move(s));
      return true;
    });
    plat::headless::RegisterVerb("forget-text", [](const plat::headless::ScriptLine&) {
      plat::text_test::TakeRenderedCodePoints();
      return true;
    });
    HeadlessGameTest::SetUp();
    plat::text_test::TakeRenderedCodePoints();
  }

  // Loads a script whose frame numbers count from now; a watchdog posts quit
  // when the screen never leaves.
  void Script(const std::string& text, uint32_t watchdogFrames = 3000) {
    // A screen that ended on a key's down event never saw it go up.
    for (int key : {kScanReturn, kScanEscape, kScanLeft, kScanRight, kScanPageUp, kScanPageDown}) {
      plat::headless::PressKey(key, false);
    }
    base = plat::FrameCount();
    plat::text_test::TakeRenderedCodePoints();
    plat::headless::ClearScript();
    headless_game::LoadScriptFrom(base, text, watchdogFrames);
  }
  // One press of the key at frame f (down at f, up at f + 1).
  static std::string Press(uint32_t f, int key) { return headless_game::Press(f, key); }
  // A snapshot of frame f; its text is what frame f drew.
  static std::string Snap(uint32_t f) {
    const std::string forget = f > 1 ? std::to_string(f - 1) + " forget-text\n" : "";
    return forget + std::to_string(f) + " snap\n";
  }

  // The colour a 5-6-5 picture pixel has on the display.
  static uint16_t OnScreen(const plat::headless::CapturedFrame& frame, uint16_t colour565) {
    if (frame.is565 != 0) return colour565;
    uint16_t c = colour565;
    Convert565To555(&c, 1);
    return c;
  }
  static uint16_t PixelAt(const plat::headless::CapturedFrame& frame, int x, int y) {
    return frame.pixels[static_cast<size_t>(y) * frame.width + x];
  }
  // Pixels of colour (a COLORREF packed for the frame's layout) inside the rectangle.
  static int CountColour(const plat::headless::CapturedFrame& frame, uint32_t colorRef, int x0, int y0, int x1,
                         int y1) {
    const uint16_t c = PackColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF,
                                 frame.is565 != 0 ? kLayout565 : kLayout555);
    int n = 0;
    for (int y = y0; y < y1 && y < frame.height; ++y) {
      for (int x = x0; x < x1 && x < frame.width; ++x) n += PixelAt(frame, x, y) == c ? 1 : 0;
    }
    return n;
  }

  // The names (file names without folders) of the sounds played and stopped, in order.
  static std::vector<std::string> AudioEvents(const std::string& what) {
    std::vector<std::string> names;
    for (const plat::headless::AudioEvent& e : plat::headless::AudioLog()) {
      if (e.what != what) continue;
      const size_t slash = e.name.find_last_of("/\\");
      names.push_back(slash == std::string::npos ? e.name : e.name.substr(slash + 1));
    }
    return names;
  }

  uint32_t base = 0;
  std::vector<Snapshot> snaps;
};

}  // namespace stills_test
