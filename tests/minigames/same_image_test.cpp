#include <array>
#include <string>

#include "bonus_fixture.h"
#include "minigames/same_image.h"
#include "shell/scene_codes.h"

namespace bonus_test {
namespace {

constexpr uint32_t kSeed = 11;
// Play starts after the intro (confirm at frame 3) and the 3 s memorise
// phase; scripted play begins safely after it.
constexpr uint32_t kPlay = 300;

std::array<PairCard, kPairCardCount> Deal() {
  std::array<PairCard, kPairCardCount> cards{};
  GameSrand(kSeed);
  ShuffleCards(cards.data());
  GameSrand(kSeed);
  return cards;
}

int TwinOf(const std::array<PairCard, kPairCardCount>& cards, int i) {
  for (int j = 0; j < kPairCardCount; ++j) {
    if (j != i && cards[j].image == cards[i].image) return j;
  }
  return -1;
}

// The first card other than i and its twin.
int OtherImage(const std::array<PairCard, kPairCardCount>& cards, int i, int twin) {
  for (int j = 0; j < kPairCardCount; ++j) {
    if (j != i && j != twin && cards[j].image != cards[i].image) return j;
  }
  return -1;
}

std::string ClickCard(uint32_t frame, const PairCard& c) { return Click(frame, c.left + 10, c.top + 10); }

TEST(ShuffleCards, EveryImageLiesOnTwoCardsOfTheGrid) {
  std::array<PairCard, kPairCardCount> cards{};
  for (uint32_t seed : {1u, 2u, 99u}) {
    GameSrand(seed);
    ShuffleCards(cards.data());
    int uses[10] = {};
    for (const PairCard& c : cards) {
      ASSERT_GE(c.image, 0);
      ASSERT_LT(c.image, 10);
      ++uses[c.image];
      EXPECT_EQ(c.face, 1);
      EXPECT_EQ(c.right - c.left, 60);
      EXPECT_EQ(c.bottom - c.top, 70);
    }
    for (int u : uses) EXPECT_EQ(u, 2);
  }
  EXPECT_EQ(cards[0].left, 102);
  EXPECT_EQ(cards[0].top, 80);
  EXPECT_EQ(cards[19].left, 482);
  EXPECT_EQ(cards[19].top, 311);
  EXPECT_EQ(cards[7].left, 292);
  EXPECT_EQ(cards[7].top, 157);
}

class SameImageTest : public BonusTest {
 protected:
  static uint16_t CardPixel(const PairCard& c) { return PixelAt(c.left + 30, c.top + 35); }
  static uint16_t Face(const PairCard& c) { return Colour(c.image + 6, kTagCards); }
  static uint16_t Back() { return Colour(5, kTagCards); }
  static uint16_t Board() { return Colour(1, kTagCards); }
};

struct Moment {
  uint32_t cancelAt;   // frames after kPlay
  bool pairShown;      // the matched pair still drawn (face up or fading)
  bool othersUp;       // the mismatched pair still face up
};

class SameImageMomentTest : public SameImageTest, public ::testing::WithParamInterface<Moment> {};

TEST_P(SameImageMomentTest, AMatchStaysThenFadesAMismatchTurnsBack) {
  const auto cards = Deal();
  const int a = 0;
  const int b = TwinOf(cards, a);
  const int c = OtherImage(cards, a, b);
  int d = 0;
  while (d == a || d == b || d == c || cards[d].image == cards[c].image) ++d;
  int e = 0;
  while (e == a || e == b || e == c || e == d) ++e;
  // a and b match; c and d do not; e is clicked while c and d are open.
  std::string script = Press(3, kScanReturn);
  script += ClickCard(kPlay, cards[a]) + ClickCard(kPlay + 4, cards[b]);
  script += ClickCard(kPlay + 60, cards[c]) + ClickCard(kPlay + 64, cards[d]) + ClickCard(kPlay + 70, cards[e]);
  script += Press(kPlay + GetParam().cancelAt, kScanEscape);
  Script(script);
  EXPECT_EQ(SameImageScene(), SceneDone);
  EXPECT_EQ(Plays(22), 1);
  EXPECT_EQ(CardPixel(cards[a]) != Board(), GetParam().pairShown);
  const uint16_t expectC = GetParam().othersUp ? Face(cards[c]) : Back();
  EXPECT_EQ(CardPixel(cards[c]), expectC);
  EXPECT_EQ(CardPixel(cards[d]), GetParam().othersUp ? Face(cards[d]) : Back());
  EXPECT_EQ(CardPixel(cards[e]), Back());
  EXPECT_EQ(runState.lives, 3);
}

// While the second pair is open, and long after.
INSTANTIATE_TEST_SUITE_P(Moments, SameImageMomentTest,
                         ::testing::Values(Moment{75, false, true}, Moment{120, false, false}));

TEST_F(SameImageTest, AMatchedPairStaysFaceUpBeforeItFades) {
  const auto cards = Deal();
  const int b = TwinOf(cards, 0);
  Script(Press(3, kScanReturn) + ClickCard(kPlay, cards[0]) + ClickCard(kPlay + 4, cards[b]) +
         Press(kPlay + 20, kScanEscape));
  EXPECT_EQ(SameImageScene(), SceneDone);
  EXPECT_EQ(CardPixel(cards[0]), Face(cards[0]));
  EXPECT_EQ(CardPixel(cards[b]), Face(cards[b]));
}

TEST_F(SameImageTest, FindingEveryPairWinsALife) {
  const auto cards = Deal();
  std::string script = Press(3, kScanReturn);
  bool done[kPairCardCount] = {};
  uint32_t at = kPlay;
  for (int i = 0; i < kPairCardCount; ++i) {
    if (done[i]) continue;
    const int j = TwinOf(cards, i);
    done[i] = done[j] = true;
    script += ClickCard(at, cards[i]) + ClickCard(at + 4, cards[j]);
    at += 32;
  }
  Script(script, 3000);
  EXPECT_EQ(SameImageScene(), SceneDone);
  EXPECT_EQ(runState.lives, 4);
  EXPECT_EQ(Plays(22), 11);  // ten pairs and the prize
  EXPECT_EQ(Plays(48), 1);
}

TEST_F(SameImageTest, TheCursorWrapsAndAttackOrRightAltPicks) {
  const auto cards = Deal();
  // Up from row 0 is row 3; attack opens card 15. Left from column 0 is
  // column 4; right Alt opens card 19.
  std::string script = Press(3, kScanReturn) + Press(kPlay, kScanUp) + Press(kPlay + 3, kScanLeftAlt);
  script += Press(kPlay + 6, kScanLeft) + Press(kPlay + 9, kScanRightAlt);
  script += Press(kPlay + 14, kScanEscape);
  Script(script);
  EXPECT_EQ(SameImageScene(), SceneDone);
  EXPECT_EQ(CardPixel(cards[15]), Face(cards[15]));
  EXPECT_EQ(CardPixel(cards[19]), Face(cards[19]));
  EXPECT_EQ(CardPixel(cards[0]), Back());
  EXPECT_EQ(Plays(22), cards[15].image == cards[19].image ? 1 : 0);
}

// In the mouse mode the press (which raises the attack action) and the
// release come on different frames; the click opens the card under the mouse
// and nothing else, not the card under the selection cursor (card 0).
TEST_F(SameImageTest, InTheMouseModeOneClickOpensOnlyTheCardUnderTheMouse) {
  UseMouseMode();
  for (const uint32_t hold : {1u, 6u}) {
    SCOPED_TRACE(hold);
    const auto cards = Deal();
    Script(Press(3, kScanReturn) + SlowClick(kPlay, cards[7].left + 10, cards[7].top + 10, hold) +
           Press(kPlay + hold + 6, kScanEscape));
    EXPECT_EQ(SameImageScene(), SceneDone);
    EXPECT_EQ(CardPixel(cards[7]), Face(cards[7]));
    EXPECT_EQ(CardPixel(cards[0]), Back());
    for (int i = 0; i < kPairCardCount; ++i) {
      if (i != 7) EXPECT_EQ(CardPixel(cards[i]), Back()) << i;
    }
  }
}

class SameImageShortTime : public SameImageTest {
 protected:
  int Sitime() const override { return 1; }
};

TEST_F(SameImageShortTime, TheTimeLimitEndsTheGameWithoutAPrize) {
  Deal();
  Script(Press(3, kScanReturn), 1500);
  EXPECT_EQ(SameImageScene(), SceneDone);
  EXPECT_EQ(runState.lives, 3);
  EXPECT_EQ(Plays(22), 0);
  EXPECT_EQ(PixelAt(267, 136), Colour(29, kTagResult));  // the no-prize title
}

TEST_F(SameImageTest, CancelInTheIntroGoesOnAndClosingReturns9) {
  Deal();
  // Cancel leaves the intro; the memorise phase then runs until the close.
  Script(Press(3, kScanEscape) + "60 close\n");
  EXPECT_EQ(SameImageScene(), SceneQuit);
  EXPECT_EQ(PixelAt(5, 5), Board());
}

struct SameLoadFailure {
  const char* file;
  const char* text;
};

class SameImageLoadTest : public BonusTest, public ::testing::WithParamInterface<SameLoadFailure> {};

TEST_P(SameImageLoadTest, AMissingFileReturns26WithItsMessage) {
  ASSERT_TRUE(plat::RemoveFile(GetParam().file));
  EXPECT_EQ(SameImageScene(), SceneLoadFailed);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Files, SameImageLoadTest,
                         ::testing::Values(SameLoadFailure{"Data/Mgm/SameImg.spr", "Load mini game data failed!!!"},
                                           SameLoadFailure{"Data/Mgm/Result.spr",
                                                           "Load mini Game result data failed!!!"}));

}  // namespace
}  // namespace bonus_test
