/*
 * Drives the slot machine scene through frame-numbered input scripts, then checks its return code,
 * pixels of the last frame and the run state. The fixture seeds the game's random numbers with 5
 * and turns debug mode off, so every run stops the reels the same way. AtRest and Top sample one
 * pixel column per reel to tell whether a reel has stopped and which symbol it shows. The prize
 * tests turn debug mode on and use a debug key to put all three reels on one symbol. The load
 * tests delete one data file at a time and put it back afterwards.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "bonus_fixture.h"
#include "minigames/bonus_frame.h"
#include "minigames/slot_machine.h"
#include "shell/scene_codes.h"

namespace bonus_test {
namespace {

// X offsets of the three reels; AtRest and Top sample 50 pixels to the right of each.
constexpr int kReelX[3] = {117, 237, 357};
// AtRest compares the pixels 1 and 115 rows below this line.
constexpr int kWindowTop = 171;

class SlotMachineTest : public BonusTest {
 protected:
  void SetUp() override {
    BonusTest::SetUp();
    // A fixed seed makes the reel stops, and so the result, the same on every run.
    GameSrand(5);
    // Debug mode is off so that no debug key takes effect; the prize tests switch it on
    // themselves.
    debugMode = 0;
  }
  // A reel at rest shows one whole symbol from the window's top to its bottom.
  static bool AtRest(int reel) {
    const int x = kReelX[reel] + 50;
    // A symbol border between the two rows would give two different colours, so equal colours are
    // taken as a stopped reel.
    return PixelAt(x, kWindowTop + 1) == PixelAt(x, kWindowTop + 115);
  }
  // Equal values on all three reels are read as three equal symbols.
  static uint16_t Top(int reel) { return PixelAt(kReelX[reel] + 50, kWindowTop + 1); }
};

TEST_F(SlotMachineTest, ConfirmStartsTheReelsAndThreeStopsGiveTheResult) {
  std::string script = Press(5, kScanReturn);
  // Stops at frames 40, 190 and 340 (i = 2: 40 + 300), each one after the previous reel has had
  // time to settle.
  for (int i = 0; i < 3; ++i) script += Press(40 + 150 * i, kScanReturn);
  Script(script, 2000);
  EXPECT_EQ(SlotMachineScene(), SceneDone);
  // The last frame shows the result panel over the reels, all at rest.
  for (int reel = 0; reel < 3; ++reel) EXPECT_TRUE(AtRest(reel)) << reel;
  const bool same = Top(0) == Top(1) && Top(1) == Top(2);
  // Sprite 28 of the result panel is the winning title and 29 the losing one.
  EXPECT_EQ(PixelAt(267, 136), Colour(same ? 28 : 29, kTagResult));
  if (!same) {
    // A losing spin pays nothing: 3 lives, no score and no coins.
    EXPECT_EQ(runState.lives, 3);
    EXPECT_EQ(runState.score, 0);
    EXPECT_EQ(runState.coins, 0);
  }
}

TEST_F(SlotMachineTest, TheFirstStopTakesReelZeroAndPressesWhileTheLeverMovesAreIgnored) {
  // The press at frame 40 stops reel 0. The presses at 44 and 48 come while the lever still moves
  // and are dropped, so the close at frame 170 finds reels 1 and 2 still spinning.
  Script(Press(5, kScanReturn) + Press(40, kScanReturn) + Press(44, kScanReturn) + Press(48, kScanReturn) +
         "170 close\n");
  EXPECT_EQ(SlotMachineScene(), SceneQuit);
  EXPECT_TRUE(AtRest(0));
  EXPECT_FALSE(AtRest(1));
  EXPECT_FALSE(AtRest(2));
}

TEST_F(SlotMachineTest, WithoutAStartTheReelsStandStill) {
  Script("60 close\n");
  EXPECT_EQ(SlotMachineScene(), SceneQuit);
  for (int reel = 0; reel < 3; ++reel) EXPECT_TRUE(AtRest(reel)) << reel;
  // The corner still shows sprite 0 of the machine picture, with no panel drawn over it.
  EXPECT_EQ(PixelAt(5, 5), Colour(0, kTagSlot));
}

// Holds the expected run state after three of this symbol: lives, coins, score, and item stocks 1
// and 2.
struct SymbolPrize {
  int symbol;
  int lives, coins, score, stock1, stock2;
};

class SlotPrizeTest : public SlotMachineTest, public ::testing::WithParamInterface<SymbolPrize> {};

TEST_P(SlotPrizeTest, ThreeEqualSymbolsPayTheirPrize) {
  debugMode = 1;
  const SymbolPrize& p = GetParam();
  // The debug key puts all reels on the symbol; confirm then speeds up any count.
  Script(Press(5, kBonusDebugKeyReels + p.symbol) + Press(30, kScanReturn) + Press(300, kScanReturn), 3000);
  EXPECT_EQ(SlotMachineScene(), SceneDone);
  EXPECT_EQ(runState.lives, p.lives);
  EXPECT_EQ(runState.coins, p.coins);
  EXPECT_EQ(runState.score, p.score);
  EXPECT_EQ(runState.itemStock[1], p.stock1);
  EXPECT_EQ(runState.itemStock[2], p.stock2);
  EXPECT_EQ(PixelAt(267, 136), Colour(28, kTagResult));
}

// Symbol 0 adds a life (3 to 4), 1 gives 50 coins, 2 adds one to stock 2, 3 adds one to stock 1,
// and 4 gives 5000 points.
INSTANTIATE_TEST_SUITE_P(Symbols, SlotPrizeTest,
                         ::testing::Values(SymbolPrize{0, 4, 0, 0, 0, 0}, SymbolPrize{1, 3, 50, 0, 0, 0},
                                           SymbolPrize{2, 3, 0, 0, 0, 1}, SymbolPrize{3, 3, 0, 0, 1, 0},
                                           SymbolPrize{4, 3, 0, 5000, 0, 0}));

TEST_F(SlotMachineTest, ThePauseMenuResumesOrEndsTheGameWithItsCode) {
  // Without its pictures the menu fails, and its code ends the machine.
  Script(Press(5, kScanEscape), 200);
  EXPECT_EQ(SlotMachineScene(), SceneQuit);
  const std::vector<std::string> boxes = Boxes();
  // The failed menu load also leaves its message box.
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), "Load Title BG failed !!!"), boxes.end());
}

TEST_F(SlotMachineTest, ResumingFromThePauseMenuGoesOnPlaying) {
  MapSpec menu;
  // Three 640 x 480 layers with red levels 0, 30 and 60 give the menu a map it can load, so the
  // menu opens.
  for (int i = 0; i < 3; ++i) {
    MapLayerSpec layer;
    layer.width = 640;
    layer.height = 480;
    layer.pixels.assign(640u * 480u, Rgb(30 * i, 0, 0));
    menu.layers.push_back(layer);
  }
  ASSERT_TRUE(plat::MakeFolder("Data/Menu"));
  ASSERT_TRUE(SaveMapFile("Data//Menu//MainMenu.map", menu));
  ASSERT_TRUE(SaveSpriteFile("Data//Menu//MainMenu.spr", Numbered(30, 6, 6, 8)));
  // Cancel opens the menu; cancel on its top page resumes.
  Script(Press(5, kScanEscape) + Press(40, kScanEscape) + "120 close\n");
  EXPECT_EQ(SlotMachineScene(), SceneQuit);
  // After the resume the machine picture is on screen again.
  EXPECT_EQ(PixelAt(5, 5), Colour(0, kTagSlot));
}

TEST_F(SlotMachineTest, AMissingFileReturns26WithItsMessage) {
  const struct {
    const char* file;
    const char* text;
  } cases[] = {{"Data/Mgm/SlotMchn.swa", "Load mini game base failed !!!"},
               {"Data/Mgm/Result.spr", "Load mini Game result data failed!!!"}};
  // For each case: keep the file's bytes, delete the file, expect exactly one box with its text,
  // then write the file back so that the next case and later tests find it.
  for (const auto& c : cases) {
    std::string bytes;
    ASSERT_TRUE(plat::ReadWholeFile(c.file, bytes));
    ASSERT_TRUE(plat::RemoveFile(c.file));
    // Boxes left by earlier cases would break the count of one.
    plat::headless::ClearMessageBoxes();
    EXPECT_EQ(SlotMachineScene(), SceneLoadFailed);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], c.text);
    ASSERT_TRUE(plat::WriteFileAtomically(c.file, bytes.data(), bytes.size()));
  }
}

}  // namespace
}  // namespace bonus_test
