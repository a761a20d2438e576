/*
 * Tests the loading, stage-title and round-loading screens, together with the common-resource and
 * interface-sprite loaders, against a generated data tree on the headless platform. Each
 * StartedGame test writes the tree and starts the game windowed at 640x480x16. It then checks the
 * last presented frame, the scene's result code, the load-error text and any message boxes.
 * Expected sprite colours are given in 565 and converted when the display uses 555. The
 * free-standing tests at the end build their own tree to check failures of the interface set, the
 * exec ini and whole start-ups.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/scenes.h"
#include "app/startup.h"
#include "app/win_main.h"
#include "core/app_state.h"
#include "core/load_error.h"
#include "graphics/graphics_globals.h"
#include "graphics/pixel.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/window.h"
#include "headless_platform.h"
#include "round/run_state.h"
#include "scoped_temp_dir.h"
#include "shell/common_resources.h"
#include "shell/scene_codes.h"
#include "startup_tree.h"

namespace {

using startup_tree::ColourOf;

// Does not create folders, so callers only write into folders the tree already holds.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The colour a sprite pixel of colour565 has on the display.
uint16_t OnScreen(uint16_t colour565, int32_t is565) {
  // On a 555 display, the colour goes through the same one-pixel conversion the game uses. The
  // expectation therefore follows whatever layout the display reports.
  if (is565 != 0) return colour565;
  uint16_t c = colour565;
  Convert565To555(&c, 1);
  return c;
}

// The frame is row-major with width pixels per row. For example, (265, 257) in a 640-wide frame
// reads index 257*640+265 = 164745.
uint16_t PixelAt(const plat::headless::CapturedFrame& frame, int32_t x, int32_t y) {
  return frame.pixels[static_cast<size_t>(y) * frame.width + x];
}

class StartedGame : public ::testing::Test {
 protected:
  // Pelumia.ini is written empty before the tree and then rewritten, so InitGame reads windowed
  // mode and numstage 7.
  void SetUp() override {
    WriteText("Data/Ini/Pelumia.ini", "");
    startup_tree::WriteAll();
    WriteText("Data/Ini/Pelumia.ini", "[EXEC]\nfullmode 0\nnumstage 7\n");
    ASSERT_EQ(InitGame(640, 480, 16), 1);
  }
  // Releases whatever a test loaded with LoadCommonResources before the game shuts down.
  void TearDown() override {
    ReleaseCommonResources();
    ShutdownGame();
  }
  // If no frame was presented, the test is marked failed and a static empty frame is returned, so
  // callers still receive a reference.
  const plat::headless::CapturedFrame& LastFrame() {
    const plat::headless::CapturedFrame* frame = plat::headless::LastPresentedFrame();
    if (frame == nullptr) {
      ADD_FAILURE() << "no frame was presented";
      static plat::headless::CapturedFrame empty;
      return empty;
    }
    return *frame;
  }
  FreshHeadlessPlatform platform;
  ScopedTempDir temp;
};

// Stage 3, round 2 appears as five 8x8 number sprites along y 257: sprites 0 and 3, sprite 10
// between, then 0 and 2. Each sprite is checked at its top-left and bottom-right pixel and at the
// column just right of it.
TEST_F(StartedGame, TheRoundLoadingScreenShowsStageAndRound) {
  runState.stage = 3;
  runState.round = 2;
  EXPECT_EQ(RoundLoadingScene(), SceneDone);
  const plat::headless::CapturedFrame& frame = LastFrame();
  ASSERT_EQ(frame.width, 640);
  const struct {
    int32_t x;
    int sprite;
  } numbers[] = {{265, 0}, {281, 3}, {299, 10}, {325, 0}, {341, 2}};
  for (const auto& n : numbers) {
    SCOPED_TRACE(n.x);
    EXPECT_EQ(PixelAt(frame, n.x, 257), OnScreen(ColourOf(n.sprite), frame.is565));
    EXPECT_EQ(PixelAt(frame, n.x + 7, 264), OnScreen(ColourOf(n.sprite), frame.is565));
    // Right of each 8-pixel number the backdrop shows.
    EXPECT_EQ(PixelAt(frame, n.x + 8, 257), OnScreen(startup_tree::kBackdropColour, frame.is565));
  }
  EXPECT_EQ(PixelAt(frame, 269, 356), OnScreen(ColourOf(3), frame.is565));  // the cat's sign
  EXPECT_EQ(PixelAt(frame, 0, 0), OnScreen(startup_tree::kBackdropColour, frame.is565));
}

// Stage 2 draws its picture in ColourOf(1) from (0,0) at least to (63,47). The scene must also
// last at least 1500 ms on the platform clock.
TEST_F(StartedGame, TheStageTitleShowsThePictureOfTheStage) {
  runState.stage = 2;
  const uint32_t start = plat::NowMs();
  EXPECT_EQ(StageTitleScene(), SceneDone);
  EXPECT_GE(plat::NowMs() - start, 1500u);
  const plat::headless::CapturedFrame& frame = LastFrame();
  EXPECT_EQ(PixelAt(frame, 0, 0), OnScreen(ColourOf(1), frame.is565));
  EXPECT_EQ(PixelAt(frame, 63, 47), OnScreen(ColourOf(1), frame.is565));
}

// The cat pixel may be either of two colours, but the column just left of it must show the
// backdrop, fixing the cat's left edge at x 415.
TEST_F(StartedGame, TheLoadingScreenShowsTheCatForThreeSeconds) {
  const uint32_t start = plat::NowMs();
  EXPECT_EQ(LoadingScene(), SceneDone);
  EXPECT_GE(plat::NowMs() - start, 3000u);
  const plat::headless::CapturedFrame& frame = LastFrame();
  const uint16_t cat = PixelAt(frame, 415, 209);
  EXPECT_TRUE(cat == OnScreen(ColourOf(0), frame.is565) || cat == OnScreen(ColourOf(1), frame.is565));
  EXPECT_EQ(PixelAt(frame, 414, 209), OnScreen(startup_tree::kBackdropColour, frame.is565));
}

TEST_F(StartedGame, QuitDuringAScreenAnswersNine) {
  // Each scene runs with the watchdog three frames past the current count and must answer
  // SceneQuit. The watchdog is then cleared and every queued message drained, so nothing left over
  // reaches the next scene.
  for (int32_t (*scene)() : {LoadingScene, StageTitleScene, RoundLoadingScene}) {
    runState.stage = 1;
    runState.round = 1;
    plat::headless::SetWatchdog(plat::FrameCount() + 3);
    EXPECT_EQ(scene(), SceneQuit);
    plat::headless::SetWatchdog(0);
    plat::Message drained;
    while (plat::PeekMessage(drained) && plat::GetMessage(drained)) {
    }
  }
}

// Rewriting the whole tree first restores the file removed by the previous case. The scene must
// then answer SceneLoadFailed without presenting a frame, and no case may show a message box.
TEST_F(StartedGame, AMissingPictureAnswers26) {
  const struct {
    const char* file;
    int32_t (*scene)();
  } cases[] = {
      {"Data/loading_cat.spr", LoadingScene},    {"Data/loading_cat.map", LoadingScene},
      {"Data/Menu/LoadStg.spr", StageTitleScene}, {"Data/number.spr", RoundLoadingScene},
      {"Data/loading_cat.map", RoundLoadingScene},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    startup_tree::WriteAll();
    std::filesystem::remove(c.file);
    const uint32_t presented = plat::headless::PresentCount();
    EXPECT_EQ(c.scene(), SceneLoadFailed);
    EXPECT_EQ(plat::headless::PresentCount(), presented);
  }
  EXPECT_TRUE(plat::headless::MessageBoxes().empty());
}

// The stage 1, round 1 lists give 36 hero animations, three item types and three effect types.
// Item set 3 lies past the count and stays empty. Releasing empties the round's sets and counts
// but keeps the 83 HUD sprites.
TEST_F(StartedGame, CommonResourcesLoadTheListsOfTheFirstRound) {
  ASSERT_EQ(LoadCommonResources(1, 1), 1);
  EXPECT_EQ(heroAnimations.GetCount(), 36);
  EXPECT_EQ(itemTypeCount, 3);
  EXPECT_EQ(effectTypeCount, 3);
  EXPECT_EQ(itemSpriteSets[2].sprites.GetCount(), 2);
  EXPECT_EQ(effectSpriteSets[2].animations.GetCount(), 2);
  EXPECT_EQ(itemSpriteSets[3].sprites.GetCount(), 0);
  EXPECT_EQ(warningSprites.GetCount(), 6);
  EXPECT_EQ(itemAttackMap.GetViewWidth(), 640);
  EXPECT_EQ(itemAttackMap.GetViewHeight(), 400);
  ReleaseCommonResources();
  EXPECT_EQ(heroSprites.GetCount(), 0);
  EXPECT_EQ(itemSpriteSets[0].sprites.GetCount(), 0);
  EXPECT_EQ(itemTypeCount, 0);
  EXPECT_EQ(hudSprites.GetCount(), 83);  // the status bar stays until shutdown
}

// A list with two entries more than the table still loads: the count stops at kItemTypeCapacity
// and the last slot is filled.
TEST_F(StartedGame, AnItemListLongerThanItsTableIsCut) {
  startup_tree::WriteList("Data/Ini/ItemList.ini", "Item", "Item", "Data/Item/", kItemTypeCapacity + 2);
  ASSERT_EQ(LoadCommonResources(1, 1), 1);
  EXPECT_EQ(itemTypeCount, kItemTypeCapacity);
  EXPECT_EQ(itemSpriteSets[kItemTypeCapacity - 1].sprites.GetCount(), 2);
}

// Each broken EffectList must make the load answer 0 and note the file, section and key at fault.
// The hero sprites, loaded earlier in the same call, must be freed again.
TEST_F(StartedGame, BadListsStopTheCommonResources) {
  const struct {
    const char* what;
    std::string list;
    const char* noted;
  } cases[] = {
      {"name leaves the tree", "[STAGE001-ROUND001]\neffect 1\neffect0 \"../../e0\"\n",
       "Data/Ini/EffectList.ini, [STAGE001-ROUND001] effect0: names a file outside the data tree"},
      {"absolute name", "[STAGE001-ROUND001]\neffect 1\neffect0 \"/tmp/e0\"\n",
       "Data/Ini/EffectList.ini, [STAGE001-ROUND001] effect0: names a file outside the data tree"},
      {"name missing", "[STAGE001-ROUND001]\neffect 2\neffect0 \"e0\"\n",
       "Data/Ini/EffectList.ini, [STAGE001-ROUND001] effect1: missing"},
      {"count missing", "[STAGE001-ROUND001]\neffect0 \"e0\"\n",
       "Data/Ini/EffectList.ini, [STAGE001-ROUND001] effect: missing"},
      {"other round only", "[STAGE001-ROUND002]\neffect 1\neffect0 \"e0\"\n",
       "Data/Ini/EffectList.ini, [STAGE001-ROUND001]: section missing"},
      {"a named set cut short", "[STAGE001-ROUND001]\neffect 1\neffect0 \"cut\"\n",
       "Data/Effect/cut.spr: a sprite is cut short or damaged"},
  };
  {
    // The first half of a valid sprite file becomes the set named "cut", so that set ends part way
    // through.
    std::string bytes;
    ASSERT_TRUE(plat::ReadWholeFile("Data/Interface.spr", bytes));
    WriteText("Data/Effect/cut.spr", bytes.substr(0, bytes.size() / 2));
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteText("Data/Ini/EffectList.ini", c.list);
    EXPECT_EQ(LoadCommonResources(1, 1), 0);
    EXPECT_EQ(DescribeLoadError(), c.noted);
    EXPECT_EQ(heroSprites.GetCount(), 0);  // what was loaded before the fault is freed
  }
  EXPECT_TRUE(plat::headless::MessageBoxes().empty());
}

// Unlike the other load failures, a missing cut-scene map shows a message box captioned "Error"
// and destroys the main window.
TEST_F(StartedGame, AMissingCutSceneMapShowsItsBoxAndClosesTheWindow) {
  std::filesystem::remove("Data/ItemAttack.map");
  EXPECT_EQ(LoadCommonResources(1, 1), 0);
  ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(plat::headless::MessageBoxes()[0].text, "Load map failed !!!");
  EXPECT_EQ(plat::headless::MessageBoxes()[0].caption, "Error");
  EXPECT_EQ(mainWindow, nullptr);
}

// Start-up loads the 83 HUD sprites, packs the boss bar colour from 255, 94, 0 in the surface's
// pixel layout, and creates the Save folder.
TEST_F(StartedGame, TheStatusBarSetAndTheBossBarColourComeWithStartUp) {
  EXPECT_EQ(hudSprites.GetCount(), 83);
  const PixelLayout layout = primarySurface->Is565() != 0 ? kLayout565 : kLayout555;
  EXPECT_EQ(bossBarColour, PackColor(255, 94, 0, layout));
  EXPECT_TRUE(std::filesystem::is_directory("Save"));
}

// Both a movie that plays and a missing one answer SceneDone and leave the cursor shown. Only the
// missing one shows a message box.
TEST_F(StartedGame, TheLogoMoviePlaysAndGivesTheCursorBack) {
  plat::ShowCursor(true);
  EXPECT_EQ(PlayLogoMovie("data//TarvoLogo.avi"), SceneDone);
  EXPECT_TRUE(plat::IsCursorShown());
  EXPECT_TRUE(plat::headless::MessageBoxes().empty());
  EXPECT_EQ(PlayLogoMovie("data//NoSuchMovie.avi"), SceneDone);
  EXPECT_FALSE(plat::headless::MessageBoxes().empty());
  EXPECT_TRUE(plat::IsCursorShown());
}

// Uses the loader on its own, without a started game. Clearing the error before each case lets a
// successful load compare against the empty text. Removing the ini afterwards must give "cannot be
// opened".
TEST(InterfaceSprites, TheListMustNameASafeSpriteFile) {
  ScopedTempDir temp;
  startup_tree::WriteAll();
  const struct {
    const char* what;
    const char* ini;
    const char* noted;  // null: the set loads
  } cases[] = {
      {"named", "[GAMEINTERFACE]\nsprite \"Interface.spr\"\n", nullptr},
      {"key missing", "[GAMEINTERFACE]\nother \"Interface.spr\"\n",
       "Data/Ini/Spritename.ini, [GAMEINTERFACE] sprite: missing"},
      {"section missing", "[OTHER]\nsprite \"Interface.spr\"\n",
       "Data/Ini/Spritename.ini, [GAMEINTERFACE]: section missing"},
      {"file missing", "[GAMEINTERFACE]\nsprite \"Nothing.spr\"\n", "Data/Nothing.spr: cannot be opened"},
      {"leaves the tree", "[GAMEINTERFACE]\nsprite \"../Data/Interface.spr\"\n",
       "Data/Ini/Spritename.ini, [GAMEINTERFACE] sprite: names a file outside the data tree"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteText("Data/Ini/Spritename.ini", c.ini);
    ClearLoadError();
    EXPECT_EQ(LoadInterfaceSprites(), c.noted == nullptr ? 1 : 0);
    EXPECT_EQ(DescribeLoadError(), c.noted == nullptr ? "" : c.noted);
    FreeInterfaceSprites();
  }
  std::filesystem::remove("Data/Ini/Spritename.ini");
  EXPECT_EQ(LoadInterfaceSprites(), 0);
  EXPECT_EQ(DescribeLoadError(), "Data/Ini/Spritename.ini: cannot be opened");
}

// The whole program is run. A missing warning set must end it with 0 and StartupFailed, free the
// hero and HUD sprites, leave no window, and note the missing file.
TEST(StartUpFailures, AMissingWarningSetStopsTheStart) {
  FreshHeadlessPlatform platform;
  ScopedTempDir temp;
  startup_tree::WriteAll();
  WriteText("Data/Ini/Pelumia.ini", "[EXEC]\nfullmode 0\n");
  std::filesystem::remove("Data/warring.spr");
  EXPECT_EQ(WinMain(), 0);
  EXPECT_EQ(winMainEnd, WinMainEnd::StartupFailed);
  EXPECT_EQ(heroSprites.GetCount(), 0);  // what was loaded is freed again
  EXPECT_EQ(hudSprites.GetCount(), 0);
  EXPECT_EQ(mainWindow, nullptr);
  EXPECT_EQ(DescribeLoadError(), "Data/warring.spr: cannot be opened");
}

// None of the three texts holds a complete [EXEC] header, so each is rejected with the same note.
// An empty [EXEC] section is accepted, and fullScreen keeps 1.
TEST(StartUpFailures, APelumiaIniWithoutItsExecSectionIsNotTheGames) {
  ScopedTempDir temp;
  startup_tree::WriteAll();
  for (const char* text : {"", "\x7f\x45\x4c\x46 garbage\n", "; cut before [EX"}) {
    SCOPED_TRACE(text);
    WriteText("Data/Ini/Pelumia.ini", text);
    EXPECT_EQ(ReadExecSettings(), 0);
    EXPECT_EQ(DescribeLoadError(), "Data/Ini/Pelumia.ini, [EXEC]: section missing");
  }
  // Its keys keep their defaults.
  WriteText("Data/Ini/Pelumia.ini", "[EXEC]\n");
  EXPECT_EQ(ReadExecSettings(), 1);
  EXPECT_EQ(fullScreen, 1);
}

// A missing status bar set makes InitGame answer 0; ShutdownGame is still called after the failed
// start.
TEST(StartUpFailures, AMissingStatusBarSetStopsTheStart) {
  FreshHeadlessPlatform platform;
  ScopedTempDir temp;
  startup_tree::WriteAll();
  WriteText("Data/Ini/Pelumia.ini", "[EXEC]\nfullmode 0\n");
  std::filesystem::remove("Data/Interface.spr");
  EXPECT_EQ(InitGame(640, 480, 16), 0);
  ShutdownGame();
}

}  // namespace
