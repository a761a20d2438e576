#include <string>

#include "frontend/briefing.h"
#include "frontend_fixture.h"
#include "round/run_state.h"
#include "shell/scene_codes.h"

namespace fe_test {
namespace {

class BriefingTest : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    runState.stage = 2;
  }
};

// The intro shows its sign four times with three hidden spells between and
// ends on the frame of the fourth hiding: frame 31 + 3 x 62 = 217.
constexpr uint32_t kIntroFrames = 217;

TEST_F(BriefingTest, TheIntroRunsThroughThenConfirmLeaves) {
  Script(Press(kIntroFrames + 40, kScanReturn), 600);
  EXPECT_EQ(BriefingScene(), SceneDone);
  EXPECT_EQ(plat::FrameCount(), kIntroFrames + 40);
  EXPECT_EQ(Plays(22), 1);
  EXPECT_EQ(Plays(38), 3);
  // Stage 2: picture 8 at (0, 0) and caption 15 at (0, 320).
  EXPECT_EQ(PixelAt(10, 10), SpriteColour(8));
  EXPECT_EQ(PixelAt(2, 322), SpriteColour(15));
}

TEST_F(BriefingTest, ConfirmOrCancelDuringTheIntroSkipsTheWholeBriefing) {
  for (const int key : {kScanReturn, kScanEscape}) {
    const uint32_t start = plat::FrameCount();
    Script(Press(20, key), 600);
    EXPECT_EQ(BriefingScene(), SceneDone);
    EXPECT_EQ(plat::FrameCount(), start + 20);
    EXPECT_EQ(PixelAt(10, 10), Rgb(200, 0, 0));  // still the intro's background
  }
}

TEST_F(BriefingTest, TheMarkerStepsOverTheStagesSpots) {
  // Long after the intro the marker has walked; sound 18 marks each step.
  Script(Press(kIntroFrames + 500, kScanReturn), 900);
  EXPECT_EQ(BriefingScene(), SceneDone);
  EXPECT_GE(Plays(18), 5);
  const int spots[3][2] = {{91, 162}, {250, 153}, {483, 157}};
  int markers = 0;
  for (const auto& spot : spots) {
    const uint16_t p = PixelAt(spot[0] + 2, spot[1] + 2);
    if (p == SpriteColour(2) || p == SpriteColour(3)) ++markers;
  }
  EXPECT_EQ(markers, 1);
}

TEST_F(BriefingTest, AMissingPictureFileShowsItsBoxAndFails) {
  plat::RemoveFile("Data/Menu/Briefing.spr");
  plat::headless::ClearMessageBoxes();
  EXPECT_EQ(BriefingScene(), SceneLoadFailed);
  ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(plat::headless::MessageBoxes()[0].text, "Load briefing data failed !!!");
  EXPECT_EQ(plat::headless::MessageBoxes()[0].caption, "Error");
}

TEST_F(BriefingTest, AStageOutsideOneToSevenHasNoBriefing) {
  for (const int32_t stage : {0, 8, -3}) {
    runState.stage = stage;
    const uint32_t start = plat::FrameCount();
    plat::headless::ClearAudioLog();
    Script("", 600);
    EXPECT_EQ(BriefingScene(), SceneDone) << stage;
    EXPECT_EQ(plat::FrameCount(), start) << stage;  // no frame shown
    EXPECT_EQ(Plays(22), 0) << stage;
  }
}

class BriefingCloseTest : public BriefingTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(BriefingCloseTest, ClosingTheWindowEndsWith9) {
  Script(std::to_string(GetParam()) + " close\n", 600);
  EXPECT_EQ(BriefingScene(), SceneQuit);
  EXPECT_EQ(plat::FrameCount(), GetParam());
}

// During the intro, and during the briefing itself.
INSTANTIATE_TEST_SUITE_P(IntroAndBriefing, BriefingCloseTest, ::testing::Values(10u, kIntroFrames + 20));

}  // namespace
}  // namespace fe_test
