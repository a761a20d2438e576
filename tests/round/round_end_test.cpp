/*
 * Runs the game-over and stage-bonus screens headless. SetUp writes their backdrop maps and sprite
 * files under Data and fills the runState fields the bonus lines read. Each test scripts input
 * with Script and Press, measures time with the headless clock, and counts sound plays with Plays.
 * The screens return scene codes, and each test checks those, the score and the time taken.
 */
#include <gtest/gtest.h>

#include <string>

#include "input/key_latches.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "round/round_end.h"
#include "round/run_state.h"
#include "roundcore_fixture.h"
#include "shell/scene_codes.h"

namespace roundcore_test {
namespace {

// One 640 x 480 layer of a single colour, which is all a screen needs to load its backdrop.
MapSpec Backdrop() {
  MapSpec map;
  MapLayerSpec layer;
  layer.width = 640;
  layer.height = 480;
  layer.pixels.assign(640u * 480u, 0x1234);
  map.layers.push_back(layer);
  return map;
}

class EndScreensTest : public RoundCoreTest {
 protected:
  void SetUp() override {
    RoundCoreTest::SetUp();
    ASSERT_TRUE(SaveMapFile("Data//gameover.map", Backdrop()));
    ASSERT_TRUE(SaveSpriteFile("Data//gameover.spr", Squares(11, 6)));
    ASSERT_TRUE(SaveMapFile("Data//stage_clear.map", Backdrop()));
    ASSERT_TRUE(SaveSpriteFile("Data//stage_clear.spr", Squares(25, 6)));
    // Going by the totals the tests expect, stageClearValue 3 gives the 300 line, roundEndHp 25
    // gives 250, and the keys give 2 x 50 + 1 x 100 = 200.
    runState.score = 1000;
    runState.stageClearValue = 3;
    runState.roundEndHp = 25;
    runState.keyA = 2;
    runState.keyB = 1;
    runState.keyC = 0;
    runState.killBonus = 0;
  }
};

TEST_F(EndScreensTest, GameOverOffersTenSecondsToContinue) {
  Script("", 5000);
  // Each clock reading moves on 5 ms, so the scene's wait passes in a bounded number of frames.
  plat::headless::SetClockStep(5);  // the screen draws unpaced: fewer passes per second
  const uint32_t start = plat::NowMs();
  EXPECT_EQ(GameOverScene(), SceneMainMenu);
  const uint32_t elapsed = plat::NowMs() - start;
  // The countdown runs just over ten seconds, with sound 47 played once and sound 48 nine times.
  EXPECT_GT(elapsed, 10000u);
  EXPECT_LT(elapsed, 10500u);
  EXPECT_EQ(Plays(47), 1);
  EXPECT_EQ(Plays(48), 9);
  // Leaving the screen frees its sprites.
  EXPECT_EQ(endScreenSprites.GetCount(), 0);
}

TEST_F(EndScreensTest, GameOverAnswersConfirmAndCancel) {
  // Return chooses to continue. The scripted quit gives SceneQuit, and Escape goes back to the
  // main menu well within a second.
  Script(Press(5, kScanReturn));
  EXPECT_EQ(GameOverScene(), SceneContinue);
  Script("3 quit\n");
  EXPECT_EQ(GameOverScene(), SceneQuit);
  Script("5 key-down " + std::to_string(kScanEscape) + "\n");
  const uint32_t start = plat::NowMs();
  EXPECT_EQ(GameOverScene(), SceneMainMenu);
  EXPECT_LT(plat::NowMs() - start, 1000u);
}

TEST_F(EndScreensTest, EndScreensWithoutTheirPicturesFail) {
  // A missing sprite file fails the bonus scene with a box naming the button. A missing map gives
  // a box naming the backdrop.
  ASSERT_TRUE(plat::RemoveFile("Data//stage_clear.spr"));
  EXPECT_EQ(StageBonusScene(), SceneLoadFailed);
  ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(plat::headless::MessageBoxes()[0].text, "stage_clear Button failed !!!");
  ASSERT_TRUE(plat::RemoveFile("Data//stage_clear.map"));
  EXPECT_EQ(StageBonusScene(), SceneLoadFailed);
  EXPECT_EQ(plat::headless::MessageBoxes().back().text, "stage_clear bg failed !!!");
  ASSERT_TRUE(plat::RemoveFile("Data//gameover.spr"));
  // Without its sprites, the game-over screen answers SceneQuit rather than SceneLoadFailed.
  EXPECT_EQ(GameOverScene(), SceneQuit);
}

// Watched to its end, a line adds its exact value (the count steps by tens):
// 300, 250, keys 2 x 50 + 1 x 100 = 200, kills 37. The same total when a line
// is skipped with Space halfway through its count and the others are watched.
TEST_F(EndScreensTest, TheStageBonusAddsTheExactValuesWhetherWatchedOrSkipped) {
  const struct {
    const char* name;
    std::string script;
  } cases[] = {
      {"all watched", ""},
      {"Space in the middle of the third line", Press(66, kScanSpace)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runState.score = 1000;
    runState.killBonus = 37;
    Script(c.script, 5000);
    const uint32_t start = plat::NowMs();
    EXPECT_EQ(StageBonusScene(), SceneDone);
    // 1000 + 300 + 250 + 200 + 37 = 1787 in both cases.
    EXPECT_EQ(runState.score, 1000 + 300 + 250 + 200 + 37);
    // Counting the lines out takes more than three seconds.
    EXPECT_GT(plat::NowMs() - start, 3000u);
    EXPECT_GE(Plays(49), 1);
  }
}

TEST_F(EndScreensTest, ConfirmAddsTheExactValuesAndLeaves) {
  // Two Returns, on frames 3 and 10, end the scene early. The score still gets the full values,
  // and the scene lasts under three seconds.
  Script(Press(3, kScanReturn) + Press(10, kScanReturn));
  const uint32_t start = plat::NowMs();
  EXPECT_EQ(StageBonusScene(), SceneDone);
  EXPECT_EQ(runState.score, 1000 + 300 + 250 + 200 + 0);
  EXPECT_LT(plat::NowMs() - start, 3000u);
}

TEST_F(EndScreensTest, SpaceSkipsToTheNextLine) {
  runState.killBonus = 500;
  // One Space for each of the four lines: every line is skipped, yet the kill bonus of 500 is
  // still added in full, for a total of 2250.
  Script(Press(2, kScanSpace) + Press(6, kScanSpace) + Press(10, kScanSpace) + Press(14, kScanSpace), 5000);
  EXPECT_EQ(StageBonusScene(), SceneDone);
  EXPECT_EQ(runState.score, 1000 + 300 + 250 + 200 + 500);
}

}  // namespace
}  // namespace roundcore_test
