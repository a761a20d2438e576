#include <cstdlib>
#include <vector>
#include <string>

#include "bonus_fixture.h"
#include "input/game_actions.h"
#include "minigames/bonus_frame.h"
#include "minigames/spot_difference.h"
#include "platform/clock.h"
#include "shell/scene_codes.h"

namespace bonus_test {
namespace {

constexpr uint32_t kSeed = 7;

// The picture the game will choose with the seed, the seed set again.
int32_t ChosenPicture() {
  GameSrand(kSeed);
  const int32_t p = GameRand() % kDiffPictureCount;
  GameSrand(kSeed);
  return p;
}

struct Point {
  int x, y;
};

// The centre of spot i of picture p in the left (or right) pane.
Point SpotCentre(int32_t p, int32_t i, bool right) {
  const DiffSpotEntry& e = kDiffSpotTable[p][i];
  return {(right ? 326 : 31) + e.x + e.w / 2, 79 + e.y + e.h / 2};
}

// A point of the left pane that no spot of picture p covers.
Point EmptyPoint(int32_t p, int dx) {
  for (int y = 79; y < 338; y += 3) {
    for (int x = 31 + dx; x < 315; x += 7) {
      bool inside = false;
      for (const DiffSpotEntry& e : kDiffSpotTable[p]) {
        if (x >= 31 + e.x && x < 31 + e.x + e.w && y >= 79 + e.y && y < 79 + e.y + e.h) inside = true;
      }
      if (!inside) return {x, y};
    }
  }
  return {0, 0};
}

TEST(DiffSpots, RectanglesAndSizeClassesComeFromTheTable) {
  DiffSpot spots[kDiffSpotCount];
  SetupDiffSpots(0, spots);
  // Picture 0, spot 1: 178, 79, 30 x 15: both sides <= 30, one above 20.
  EXPECT_EQ(spots[1].leftLeft, 209);
  EXPECT_EQ(spots[1].leftTop, 158);
  EXPECT_EQ(spots[1].leftRight, 239);
  EXPECT_EQ(spots[1].leftBottom, 173);
  EXPECT_EQ(spots[1].rightLeft, 504);
  EXPECT_EQ(spots[1].rightRight, 534);
  EXPECT_EQ(spots[1].sizeClass, 1);
  EXPECT_EQ(spots[0].sizeClass, 0);  // 20 x 10
  SetupDiffSpots(4, spots);
  EXPECT_EQ(spots[0].sizeClass, 2);  // 40 x 40
  EXPECT_EQ(spots[1].sizeClass, 2);  // 18 x 40
  for (const DiffSpot& s : spots) EXPECT_EQ(s.found, 0);
}

class SpotDifferenceTest : public BonusTest {};

TEST_F(SpotDifferenceTest, FindingAllTenWinsALife) {
  const int32_t p = ChosenPicture();
  std::string script;
  for (int i = 0; i < kDiffSpotCount; ++i) {
    const Point c = SpotCentre(p, i, i % 2 == 1);
    script += Click(5 + 4 * i, c.x, c.y);
  }
  Script(script);
  const uint32_t start = Frames();
  const uint32_t startMs = plat::NowMs();
  EXPECT_EQ(SpotDifferenceScene(), SceneDone);
  const uint32_t frames = Frames() - start;
  EXPECT_GT(plat::NowMs() - startMs, 2000u);
  EXPECT_EQ(runState.lives, 4);
  EXPECT_EQ(runState.score, 0);
  EXPECT_EQ(Plays(22), 11);  // ten finds and the prize
  EXPECT_EQ(Plays(23), 0);
  EXPECT_EQ(Plays(48), 1);
  // The last find at frame 42, the markers settle, 31 frames, the life shown
  // for 16 frames, then 2 s before the game leaves.
  EXPECT_GT(frames, 42u + 31u + 16u + 100u);
}

TEST_F(SpotDifferenceTest, AClickOnAFoundSpotDoesNothingAndAMissShowsInBothPanes) {
  const int32_t p = ChosenPicture();
  const Point c = SpotCentre(p, 0, false);
  const Point miss = EmptyPoint(p, 0);
  std::string script = Click(5, c.x, c.y) + Click(10, c.x + 295, c.y) + Click(15, miss.x + 295, miss.y);
  script += Press(24, kScanEscape);
  Script(script);
  EXPECT_EQ(SpotDifferenceScene(), SceneDone);
  EXPECT_EQ(Plays(22), 1);
  EXPECT_EQ(Plays(23), 1);
  // The miss pair (animation 6 or its settled 7: sprites 7 and 8) at the
  // same place in both panes.
  for (const int x : {miss.x - 8 + 2, miss.x - 8 + 2 + 295}) {
    const uint16_t px = PixelAt(x, miss.y - 13 + 2);
    EXPECT_TRUE(px == Colour(7, kTagBase) || px == Colour(8, kTagBase)) << x;
  }
  EXPECT_EQ(runState.lives, 3);
}

// In the mouse mode the press (which raises the attack action) and the
// release come on different frames: one click is one pick, a miss shows one
// marker pair and a find one find.
TEST_F(SpotDifferenceTest, InTheMouseModeOneClickPicksOnce) {
  UseMouseMode();
  const int32_t p = ChosenPicture();
  const Point c = SpotCentre(p, 0, false);
  const Point miss = EmptyPoint(p, 0);
  Script(SlowClick(5, miss.x, miss.y, 6) + SlowClick(20, c.x, c.y, 4) + Press(34, kScanEscape));
  EXPECT_EQ(SpotDifferenceScene(), SceneDone);
  EXPECT_EQ(Plays(23), 1);
  EXPECT_EQ(Plays(22), 1);
}

TEST_F(SpotDifferenceTest, TenMissesFillTheMarkersAndTheEleventhOnlySounds) {
  const int32_t p = ChosenPicture();
  std::string script;
  // Eleven empty points down the pane, each picked with confirm.
  std::vector<Point> points;
  for (int y = 90; y < 338 && points.size() < 11; y += 20) {
    for (int x = 40; x < 300; x += 3) {
      bool inside = false;
      for (const DiffSpotEntry& e : kDiffSpotTable[p]) {
        if (x >= 31 + e.x - 10 && x < 31 + e.x + e.w + 10 && y >= 79 + e.y - 15 && y < 79 + e.y + e.h + 15)
          inside = true;
      }
      if (!inside) {
        points.push_back({x, y});
        break;
      }
    }
  }
  ASSERT_EQ(points.size(), 11u);
  for (int i = 0; i < 11; ++i) {
    script += std::to_string(4 + 2 * i) + " mouse-move " + std::to_string(points[i].x) + " " +
              std::to_string(points[i].y) + "\n";
    script += Press(4 + 2 * i, kScanReturn);
  }
  script += Press(28, kScanEscape);
  Script(script);
  EXPECT_EQ(SpotDifferenceScene(), SceneDone);
  EXPECT_EQ(Plays(23), 11);
  auto marked = [](const Point& at) {
    const uint16_t px = PixelAt(at.x - 8 + 2, at.y - 13 + 2);
    return px == Colour(7, kTagBase) || px == Colour(8, kTagBase);
  };
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(marked(points[i])) << i;
  EXPECT_FALSE(marked(points[10]));
}

TEST_F(SpotDifferenceTest, InTheGapAClickIsNoPickButConfirmIsAMiss) {
  ChosenPicture();
  std::string script = Click(5, 320, 200);
  script += Press(12, kScanReturn) + Press(16, kScanEscape);
  Script(script);
  EXPECT_EQ(SpotDifferenceScene(), SceneDone);
  EXPECT_EQ(Plays(23), 1);
  for (const int x : {320 - 8 + 2, 320 - 8 + 2 + 295}) {
    const uint16_t px = PixelAt(x, 200 - 13 + 2);
    EXPECT_TRUE(px == Colour(7, kTagBase) || px == Colour(8, kTagBase)) << x;
  }
}

TEST_F(SpotDifferenceTest, CancelDuringTheCountUpKeepsWhatWasCounted) {
  const int32_t p = ChosenPicture();
  debugMode = 1;
  std::string script;
  for (int i = 0; i < 7; ++i) {
    const Point c = SpotCentre(p, i, false);
    script += Click(5 + 4 * i, c.x, c.y);
  }
  // Seven found, three left when the time runs out: the score prize, 125 a frame.
  script += Press(40, kBonusDebugKeyTime) + Press(55, kScanEscape);
  Script(script);
  EXPECT_EQ(SpotDifferenceScene(), SceneDone);
  EXPECT_GT(runState.score, 0);
  EXPECT_LT(runState.score, 5000);
  EXPECT_EQ(runState.score % 125, 0);
  EXPECT_EQ(actionMergeMode, 0u);
  debugMode = 0;
}

class SpotDifferenceShortTime : public BonusTest {
 protected:
  int Ditime() const override { return 2; }
};

TEST_F(SpotDifferenceShortTime, TheTimeLimitEndsTheGameWithoutAPrize) {
  ChosenPicture();
  Script("");
  const uint32_t start = plat::NowMs();
  EXPECT_EQ(SpotDifferenceScene(), SceneDone);
  const uint32_t elapsed = plat::NowMs() - start;
  // 2 s of play, then 2 s on the no-prize panel.
  EXPECT_GT(elapsed, 4000u);
  EXPECT_LT(elapsed, 4300u);
  EXPECT_EQ(runState.lives, 3);
  EXPECT_EQ(runState.score, 0);
  EXPECT_EQ(Plays(22), 0);
  // The no-prize title, sprite 29, on the panel.
  EXPECT_EQ(PixelAt(267, 136), Colour(29, kTagResult));
}

TEST_F(SpotDifferenceShortTime, AFindAddsFiveSeconds) {
  const int32_t p = ChosenPicture();
  const Point c = SpotCentre(p, 3, false);
  Script(Click(5, c.x, c.y));
  const uint32_t start = plat::NowMs();
  EXPECT_EQ(SpotDifferenceScene(), SceneDone);
  const uint32_t elapsed = plat::NowMs() - start;
  EXPECT_GT(elapsed, 9000u);  // 7 s of play and 2 s of panel
  EXPECT_LT(elapsed, 9700u);
  EXPECT_EQ(Plays(22), 1);
}

TEST_F(SpotDifferenceTest, TheDirectionKeysMoveTheCursorAndAttackPicks) {
  const int32_t p = ChosenPicture();
  // From the left pane's centre (173, 208) to the spot by 5-pixel steps.
  const Point c = SpotCentre(p, 2, false);
  const int dx = (c.x - 173) / 5;
  const int dy = (c.y - 208) / 5;
  std::string script;
  if (dx != 0) {
    const int key = dx > 0 ? kScanRight : kScanLeft;
    script += "3 key-down " + std::to_string(key) + "\n" + std::to_string(3 + std::abs(dx)) + " key-up " +
              std::to_string(key) + "\n";
  }
  const uint32_t t = 5 + std::abs(dx);
  if (dy != 0) {
    const int key = dy > 0 ? kScanDown : kScanUp;
    script += std::to_string(t) + " key-down " + std::to_string(key) + "\n" + std::to_string(t + std::abs(dy)) +
              " key-up " + std::to_string(key) + "\n";
  }
  script += Press(t + std::abs(dy) + 3, kScanLeftAlt);
  script += Press(t + std::abs(dy) + 8, kScanEscape);
  Script(script);
  EXPECT_EQ(SpotDifferenceScene(), SceneDone);
  EXPECT_EQ(Plays(22), 1);
  EXPECT_EQ(Plays(23), 0);
}

TEST_F(SpotDifferenceTest, ClosingTheWindowReturns9) {
  ChosenPicture();
  Script("12 close\n");
  EXPECT_EQ(SpotDifferenceScene(), SceneQuit);
}

struct LoadFailure {
  const char* file;
  const char* text;
};

class SpotDifferenceLoadTest : public BonusTest, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(SpotDifferenceLoadTest, AMissingFileReturns26WithItsMessage) {
  const int32_t p = ChosenPicture();
  std::string file = GetParam().file;
  if (file == "pair") {
    char name[64];
    std::snprintf(name, sizeof name, "Data/Mgm/DfrntImg%02d.spr", p);
    file = name;
  }
  ASSERT_TRUE(plat::RemoveFile(file));
  EXPECT_EQ(SpotDifferenceScene(), SceneLoadFailed);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Files, SpotDifferenceLoadTest,
                         ::testing::Values(LoadFailure{"Data/Mgm/DfrntImg.swa", "Load mini game base failed !!!"},
                                           LoadFailure{"pair", "Load mini game data failed !!!"},
                                           LoadFailure{"Data/Mgm/Result.spr", "Load mini game data failed !!!"}));

}  // namespace
}  // namespace bonus_test
