/*
 * Drives WorldMapScene headlessly: each test sets the stage and round in runState, scripts
 * frame-numbered key, mouse and window-close events with a 2000-frame limit, runs the scene, then
 * checks the scene code it returns, the frame it ended on, sampled screen pixels, plays of sound
 * 17 and the stage and round left behind. At stage 1 the map shows without the panel and ends on
 * its own or on confirm. At later stages a panel comes first: choosing replay moves back one stage
 * with round 1, while going on, cancelling, a right click or a drag between buttons keeps both
 * values. A missing container and a closed window each end the scene with their own code.
 */
#include <string>

#include "frontend/world_map.h"
#include "frontend_fixture.h"
#include "round/run_state.h"
#include "shell/scene_codes.h"

namespace fe_test {
namespace {

class WorldMapTest : public FrontendTest {
 protected:
  // Round starts at 2 so the replay test can see it drop to 1, and the panel cases can see it
  // kept.
  void SetUp() override {
    FrontendTest::SetUp();
    runState.stage = 1;
    runState.round = 2;
  }
  static uint16_t Background() { return Rgb(0, 120, 0); }
};

TEST_F(WorldMapTest, StageOneShowsNoPanelAndClosesByItself) {
  Script("", 2000);
  EXPECT_EQ(WorldMapScene(), SceneDone);
  // Ending after frame 20 but before the 2000-frame limit shows the scene closed by itself, not
  // through the script running out.
  EXPECT_GT(plat::FrameCount(), 20u);
  EXPECT_LT(plat::FrameCount(), 2000u);
  EXPECT_EQ(PixelAt(12, 214), SpriteColour(1));  // picture 1
  EXPECT_EQ(PixelAt(22, 322), SpriteColour(8));  // mark 8
  EXPECT_EQ(PixelAt(185, 201), Background());    // no panel
  EXPECT_EQ(runState.stage, 1);
  EXPECT_EQ(Plays(17), 0);
}

TEST_F(WorldMapTest, ConfirmOnTheMapEndsItAtOnce) {
  Script(Press(5, kScanReturn), 2000);
  EXPECT_EQ(WorldMapScene(), SceneDone);
  // Ending on frame 5 means the scene returns on the same frame the press arrives.
  EXPECT_EQ(plat::FrameCount(), 5u);
}

TEST_F(WorldMapTest, ReplayingThePreviousStage) {
  runState.stage = 4;
  // Panel: down to "replay", confirm; then the map of stage 3 until confirm.
  Script(Press(3, kScanDown) + Press(6, kScanReturn) + Press(30, kScanReturn), 2000);
  EXPECT_EQ(WorldMapScene(), SceneDone);
  EXPECT_EQ(runState.stage, 3);
  EXPECT_EQ(runState.round, 1);
  EXPECT_EQ(Plays(17), 1);
  EXPECT_EQ(PixelAt(382, 365), SpriteColour(3));  // picture 3
  EXPECT_EQ(PixelAt(496, 244), Background());     // no picture 4
  const uint16_t marker = PixelAt(316, 408);      // stage 3's marker, frames 27 and 28
  EXPECT_TRUE(marker == SpriteColour(27) || marker == SpriteColour(28));
}

TEST_F(WorldMapTest, ThePanelKeepsTheStageOnGoOnOrCancel) {
  const struct {
    const char* name;
    std::string script;
    int chooseSounds;
  } cases[] = {
      {"go on", Press(3, kScanReturn), 1},
      {"cancel", Press(3, kScanEscape), 0},
      {"a right click", "3 mouse-down right\n4 mouse-up right\n", 0},
      {"a click from button 0 to button 1 chooses nothing",
       "3 mouse-move 300 280\n4 mouse-down left\n5 mouse-move 300 330\n6 mouse-up left\n" +
           Press(9, kScanEscape),
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runState.stage = 4;
    runState.round = 2;
    plat::headless::ClearAudioLog();
    // The trailing confirm at frame 20 closes the map that follows the panel, so each case ends
    // with SceneDone; stage, round and the audio log are reset first because all cases share one
    // fixture.
    Script(c.script + Press(20, kScanReturn), 2000);
    EXPECT_EQ(WorldMapScene(), SceneDone);
    EXPECT_EQ(runState.stage, 4);
    EXPECT_EQ(runState.round, 2);
    EXPECT_EQ(Plays(17), c.chooseSounds);
  }
}

TEST_F(WorldMapTest, ThePanelShowsTheHighlightedChoice) {
  runState.stage = 2;
  Script(Press(3, kScanDown) + "10 close\n", 2000);
  EXPECT_EQ(WorldMapScene(), SceneQuit);
  EXPECT_EQ(PixelAt(185, 201), SpriteColour(22));  // the panel
  EXPECT_EQ(PixelAt(213, 323), SpriteColour(24));  // replay, highlighted
  EXPECT_EQ(PixelAt(130, 330), SpriteColour(30));  // stage 2's marker, still on its second frame
}

TEST_F(WorldMapTest, AMissingContainerFailsAfterItsBox) {
  plat::RemoveFile("Data/Menu/WorldMap.swa");
  plat::headless::ClearMessageBoxes();
  EXPECT_EQ(WorldMapScene(), SceneLoadFailed);
  ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(plat::headless::MessageBoxes()[0].text, "Load mini game base failed !!!");
  EXPECT_EQ(plat::headless::MessageBoxes()[0].caption, "Error");
}

class WorldMapCloseTest : public WorldMapTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(WorldMapCloseTest, ClosingTheWindowEndsWith9) {
  runState.stage = GetParam();  // 1: on the map; 3: on the panel
  Script("8 close\n", 2000);
  EXPECT_EQ(WorldMapScene(), SceneQuit);
  EXPECT_EQ(plat::FrameCount(), 8u);
}

INSTANTIATE_TEST_SUITE_P(MapAndPanel, WorldMapCloseTest, ::testing::Values(1, 3));

}  // namespace
}  // namespace fe_test
