// A started game on the headless backend with a small tree of bonus-game
// pictures in solid colours, scripted input by frame and helpers to look at
// the presented frame, the sounds played and the message boxes.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/random.h"
#include "datafiles/ini_writer.h"
#include "datafiles/map_writer.h"
#include "datafiles/spr_writer.h"
#include "datafiles/swa_writer.h"
#include "graphics/pixel.h"
#include "headless_game.h"
#include "input/game_actions.h"
#include "input/key_latches.h"
#include "platform/files.h"
#include "round/run_state.h"
#include "shell/common_resources.h"

namespace bonus_test {

inline uint16_t Rgb(int r, int g, int b) { return PackColor(r, g, b, kLayout565); }

using headless_game::Click;
using headless_game::Press;
using headless_game::Solid;

// A colour that tells a sprite's number within a file: (index * 4, 60, tag).
inline uint16_t Colour(int index, int tag) { return Rgb((index * 4) & 0xFF, 60, tag); }

inline SprFile Numbered(int count, int32_t w, int32_t h, int tag) {
  SprFile file;
  for (int i = 0; i < count; ++i) file.pictures.push_back(Solid(w, h, Colour(i, tag)));
  return file;
}

// Tags of the files' colours.
constexpr int kTagBase = 16;
constexpr int kTagPicture = 48;
constexpr int kTagResult = 80;
constexpr int kTagCards = 112;
constexpr int kTagSlot = 144;

// Animations of n frames each showing sprite first + a (one per animation).
inline AniFile TwoFrameAnimations(int count, int firstSprite) {
  AniFile ani;
  for (int a = 0; a < count; ++a) {
    ani.animations.push_back({"a" + std::to_string(a), {{firstSprite + a, 0, 0, 1}, {firstSprite + a, 0, 0, 1}}});
  }
  return ani;
}

inline void WriteBonusTree(int ditime, int sitime) {
  for (const char* folder : {"Data/Ini", "Data/Mgm", "SOUND", "Save"}) ASSERT_TRUE(plat::MakeFolder(folder));
  IniWriter exec;
  headless_game::AddExecSection(exec);
  if (ditime >= 0 || sitime >= 0) {
    exec.Section("MINIGAME");
    if (ditime >= 0) exec.Int("ditime", ditime);
    if (sitime >= 0) exec.Int("sitime", sitime);
  }
  ASSERT_TRUE(exec.SaveToFile("Data//Ini//Pelumia.ini"));

  headless_game::WriteInterfaceSprites(Numbered(83, 4, 4, 200));

  headless_game::WriteSoundList(std::vector<int16_t>(8, 1000));

  // Spot the difference: backdrop, marker sprites 1..8 (animation a shows
  // sprite 1 + a), and six picture pairs.
  SwaFile diff;
  diff.sprites = Numbered(9, 8, 8, kTagBase);
  diff.sprites.pictures[0] = Solid(640, 480, Colour(0, kTagBase));
  diff.animations = TwoFrameAnimations(8, 1);
  ASSERT_TRUE(SaveAniSpriteFile("Data//Mgm//DfrntImg.swa", diff));
  for (int p = 0; p < 6; ++p) {
    SprFile pair;
    pair.pictures.push_back(Solid(284, 259, Colour(2 * p, kTagPicture)));
    pair.pictures.push_back(Solid(284, 259, Colour(2 * p + 1, kTagPicture)));
    char name[64];
    std::snprintf(name, sizeof name, "Data//Mgm//DfrntImg%02d.spr", p);
    ASSERT_TRUE(SaveSpriteFile(name, pair));
  }

  SprFile result = Numbered(51, 6, 6, kTagResult);
  result.pictures[0] = Solid(640, 480, Colour(0, kTagResult));
  ASSERT_TRUE(SaveSpriteFile("Data//Mgm//Result.spr", result));

  SprFile cards = Numbered(16, 60, 70, kTagCards);
  cards.pictures[0] = Solid(640, 480, Colour(0, kTagCards));
  cards.pictures[1] = Solid(640, 480, Colour(1, kTagCards));
  ASSERT_TRUE(SaveSpriteFile("Data//Mgm//SameImg.spr", cards));

  // Slot machine: sprite 0 the machine, 1..4 the lever, 7..11 the symbols.
  SwaFile slot;
  slot.sprites = Numbered(12, 117, 117, kTagSlot);
  slot.sprites.pictures[0] = Solid(640, 480, Colour(0, kTagSlot));
  for (int i = 1; i <= 4; ++i) slot.sprites.pictures[i] = Solid(10, 30, Colour(i, kTagSlot));
  slot.animations = TwoFrameAnimations(4, 1);
  ASSERT_TRUE(SaveAniSpriteFile("Data//Mgm//SlotMchn.swa", slot));
}

class BonusTest : public headless_game::HeadlessGameTest {
 protected:
  virtual int Ditime() const { return 60; }
  virtual int Sitime() const { return 60; }

  void WriteTree() override { WriteBonusTree(Ditime(), Sitime()); }
  void SetUp() override {
    HeadlessGameTest::SetUp();
    runState.lives = 3;
    runState.coins = 0;
    runState.score = 0;
  }

  void Script(const std::string& text, uint32_t watchdogFrames = 5000) {
    headless_game::LoadScriptFromNow(text, watchdogFrames);
  }

  static uint32_t Frames() { return plat::FrameCount(); }

  // The mouse control mode: the left button is also the attack action.
  static void UseMouseMode() {
    ASSERT_NE(SetControlMode(kControlMouse), 0u);
    ASSERT_EQ(inputControlMode, kControlMouse);
  }
  // A click as a hand makes it: moved at F, pressed at F + 1 and released
  // `hold` frames later, each on its own frame.
  static std::string SlowClick(uint32_t frame, int x, int y, uint32_t hold) {
    return std::to_string(frame) + " mouse-move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           std::to_string(frame + 1) + " mouse-down left\n" + std::to_string(frame + 1 + hold) + " mouse-up left\n";
  }

  static int Plays(int sound) { return headless_game::Plays(sound); }
  static uint16_t PixelAt(int x, int y) { return headless_game::PresentedPixel(x, y); }
  static std::vector<std::string> Boxes() { return headless_game::MessageBoxTexts(); }
};

}  // namespace bonus_test
