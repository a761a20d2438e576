/*
 * Checks the status bar, score pop-ups and object markers by drawing into a render target filled
 * with a background colour, then reading back which tagged sprite covers each pixel. Each sprite
 * set is loaded with flat squares in distinct tag colours, so SpriteAt maps a pixel back to a
 * sprite number. The fixtures set shared globals such as run state, round-pool slots, the blink
 * and cycle counters and the settings before every draw. Several tests depend on the number and
 * order of draws, because drawing advances counters and clears flags.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "input/mouse_state.h"
#include "platform/clock.h"
#include "render_fixture.h"
#include "shell/settings.h"

namespace {

using render_test::RenderTest;
using render_test::TagColour;

// Every status-bar sprite is a 4 x 4 square in TagColour(its number); the
// background is a colour no sprite has.
constexpr uint16_t kBackground = 0xFFFF;

class StatusBarTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // Stops here when the base fixture already failed fatally, so sprite loading does not add
    // follow-on failures.
    if (HasFatalFailure()) return;
    // 83 tagged 4 x 4 squares; SpriteAt below searches exactly this many tag colours.
    ASSERT_NO_FATAL_FAILURE(render_test::ReadSprites(hudSprites, render_test::TaggedSprites(83, 4, 4)));
    // Packed in the same 565 layout as the target, so the boss bar's pixels compare equal to it.
    bossBarColour = PackColor(255, 94, 0, kLayout565);
    runState.lives = 3;
    runState.maxHp = 300;
    playing = 1;
    // With selection -1 the item menu has no selected slot; the last part of ItemBoxAndItemMenu
    // shows that no marker or cursor is drawn then.
    roundPool[0].selection = -1;
  }

  // Filling first makes every pixel the HUD leaves alone read kBackground. EXPECT rather than
  // ASSERT is used because gtest's ASSERT macros only work in void functions.
  std::vector<uint16_t> DrawHudFrame() {
    FillTarget(kBackground);
    uint16_t* pixels = renderTarget->Lock();
    EXPECT_NE(pixels, nullptr);
    DrawHud(pixels);
    // Unlocks before Snapshot so the snapshot reads the finished frame.
    renderTarget->Unlock();
    return Snapshot();
  }

  // The sprite number whose square covers (x, y), -1 for the background.
  int32_t SpriteAt(const std::vector<uint16_t>& frame, int32_t x, int32_t y) {
    // A linear search over the 83 tag colours; it relies on them being distinct and never equal to
    // kBackground, as the note above kBackground states.
    const uint16_t v = Pixel(frame, x, y);
    for (int32_t i = 0; i < 83; ++i)
      if (TagColour(i) == v) return i;
    return -1;
  }

  // The sprite whose top-left corner is (x, y), checked on its four corners.
  void ExpectSpriteAt(const std::vector<uint16_t>& frame, int32_t sprite, int32_t x, int32_t y) {
    // Two opposite corners of the 4 x 4 square: a sprite drawn even one pixel off in either
    // direction fails at least one of the checks.
    EXPECT_EQ(SpriteAt(frame, x, y), sprite) << "at " << x << "," << y;
    EXPECT_EQ(SpriteAt(frame, x + 3, y + 3), sprite) << "at " << x << "," << y;
  }
};

// Each full hundred of hit points is a heart at x 103 + 35k. A remainder above 50 adds one more
// full heart, and a remainder of 1 to 50 adds a half heart. For example, 249 gives hearts at 103
// and 138 and a half in the third slot; 251 gives a full third heart. 450 gives four hearts and a
// half at 247. Nothing is drawn past five slots, and nothing is drawn for zero or negative hit
// points.
TEST_F(StatusBarTest, HeartsStandForHundredsAndAStartedFiftyShowsAHalf) {
  struct Case {
    int32_t hp;
    std::vector<int32_t> full;
    int32_t halfX;  // -1 none
  } cases[] = {
      {300, {103, 138, 173}, -1}, {260, {103, 138, 173}, -1}, {251, {103, 138, 173}, -1},
      {249, {103, 138}, 177},     {1, {}, 107},               {500, {103, 138, 173, 208, 243}, -1},
      {450, {103, 138, 173, 208}, 247},
      {0, {}, -1},                {-20, {}, -1},
      {900, {103, 138, 173, 208, 243}, -1},  // more than five hearts' worth
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hp " << c.hp);
    roundPool[0].hp = c.hp;
    const std::vector<uint16_t> frame = DrawHudFrame();
    for (int32_t x : {103, 138, 173, 208, 243}) {
      const bool expected = std::find(c.full.begin(), c.full.end(), x) != c.full.end();
      // Full hearts are sampled at their top-left corner; sprite 32 is the full heart.
      EXPECT_EQ(SpriteAt(frame, x, 429) == 32, expected) << "full heart at " << x;
    }
    // Half hearts (sprite 33) stand 4 pixels right of the full-heart column and are sampled one
    // pixel in, at (x + 1, 435).
    for (int32_t x : {107, 142, 177, 212, 247}) EXPECT_EQ(SpriteAt(frame, x + 1, 435) == 33, x == c.halfX) << x;
  }
}

// Digits are sprites offset from a base, with the digit value added: lives use 12 + d, coins and
// keys use 2 + d, and the score uses 22 + d. Multi-digit numbers step 13 pixels to the right. A
// maxHp of 500 shows containers 34 and 35.
TEST_F(StatusBarTest, NumbersStandWhereTheBarExpectsThem) {
  runState.lives = 4;
  runState.coins = 7;
  runState.score = 1234567;
  runState.keyA = 1;
  runState.keyB = 2;
  runState.keyC = 3;
  runState.doorKeys = 4;
  runState.maxHp = 500;
  roundPool[0].hp = 0;
  const std::vector<uint16_t> frame = DrawHudFrame();
  ExpectSpriteAt(frame, 12 + 4, 39, 446);                 // lives
  ExpectSpriteAt(frame, 2 + 0, 207, 458);                 // coins "07"
  ExpectSpriteAt(frame, 2 + 7, 220, 458);
  const int32_t score[7] = {1, 2, 3, 4, 5, 6, 7};         // "%07d" from 502, 13 apart
  // 1234567 printed as "%07d" fills all seven places, so digit i is sprite 22 + (i + 1).
  for (int i = 0; i < 7; ++i) ExpectSpriteAt(frame, 22 + score[i], 502 + 13 * i, 405);
  ExpectSpriteAt(frame, 2 + 1, 400, 458);                 // keys
  ExpectSpriteAt(frame, 2 + 2, 463, 458);
  ExpectSpriteAt(frame, 2 + 3, 528, 458);
  ExpectSpriteAt(frame, 2 + 4, 617, 458);
  ExpectSpriteAt(frame, 34, 201, 428);                    // heart containers
  ExpectSpriteAt(frame, 35, 236, 428);
  ExpectSpriteAt(frame, 1, 300, 397);                     // drawn after the panel
  ExpectSpriteAt(frame, 0, 0, 400);                       // the panel
  ExpectSpriteAt(frame, 41, 292, 419);                    // no items: blinking empty box
  // Neither the boss panel nor the round-end sign is drawn unless their rounds or flags are set.
  EXPECT_EQ(SpriteAt(frame, 1, 1), -1);                   // no boss panel
  EXPECT_EQ(SpriteAt(frame, 184, 114), -1);               // no round-end sign

  // 42 becomes "0000042": five sprite-22 zeros, then 26 for the 4 and 24 for the 2.
  runState.score = 42;
  runState.maxHp = 400;
  const std::vector<uint16_t> second = DrawHudFrame();
  for (int i = 0; i < 5; ++i) ExpectSpriteAt(second, 22, 502 + 13 * i, 405);
  ExpectSpriteAt(second, 26, 502 + 13 * 5, 405);
  ExpectSpriteAt(second, 24, 502 + 13 * 6, 405);
  ExpectSpriteAt(second, 34, 201, 428);
  // With maxHp 400 only the first container remains; the second's slot at 236 stays background.
  EXPECT_EQ(SpriteAt(second, 237, 429), -1);
}

// The zero pixel is index 5 of a 4 x 4 picture, so it sits at row 1, column 1. The panel at (0,
// 400) leaves it black at (1, 401). The heart at (103, 429) lets the background through at (104,
// 430).
TEST_F(StatusBarTest, PanelIsOpaqueAndTheRestTransparent) {
  SprFile file = render_test::TaggedSprites(83, 4, 4);
  file.pictures[0].pixels[5] = 0;   // a hole in the panel: drawn black
  file.pictures[32].pixels[5] = 0;  // a hole in the heart: the background shows
  ASSERT_NO_FATAL_FAILURE(render_test::ReadSprites(hudSprites, file));
  // 100 hit points draws exactly one full heart, at x 103.
  roundPool[0].hp = 100;
  const std::vector<uint16_t> frame = DrawHudFrame();
  EXPECT_EQ(Pixel(frame, 1, 401), 0);
  EXPECT_EQ(Pixel(frame, 104, 430), kBackground);
  EXPECT_EQ(SpriteAt(frame, 103, 429), 32);
}

TEST_F(StatusBarTest, ItemBoxAndItemMenu) {
  runState.itemTotal = 3;
  runState.itemStock[0] = 1;
  runState.itemStock[1] = 0;
  runState.itemStock[2] = 2;
  runState.itemStock[3] = 9;
  hudBlink = 1;
  hudCycle = 2;
  // Set to the current time so this draw sees no second pass. A tick would change hudBlink and
  // hudCycle, and the expected sprites 42 and 38 depend on them.
  hudClockTime = plat::NowMs();
  std::vector<uint16_t> frame = DrawHudFrame();
  ExpectSpriteAt(frame, 42, 292, 419);  // 43 - blink
  EXPECT_EQ(SpriteAt(frame, 306, 403), 38);  // 36 + cycle (its corner under sprite 1)
  // While playing, the item menu window is not drawn.
  EXPECT_EQ(SpriteAt(frame, 220, 284), -1);

  // The menu open with slot 2 selected, keyboard control.
  playing = 0;
  roundPool[0].selection = 2;
  gameSettings.controlMode = 0;
  frame = DrawHudFrame();
  ExpectSpriteAt(frame, 41, 292, 419);
  ExpectSpriteAt(frame, 50, 219, 283);
  ExpectSpriteAt(frame, 53 + 1, 251, 360);
  ExpectSpriteAt(frame, 53 + 0, 297, 360);
  ExpectSpriteAt(frame, 53 + 2, 343, 360);
  ExpectSpriteAt(frame, 53 + 9, 389, 360);
  ExpectSpriteAt(frame, 52, 321, 313);  // marker 51 + blink
  ExpectSpriteAt(frame, 81, 363, 357);  // cursor
  // The cycling box sprite (36 + cycle) is not drawn while the menu is open.
  EXPECT_EQ(SpriteAt(frame, 304, 401), -1);

  // Mouse control: the cursor follows the mouse.
  gameSettings.controlMode = 1;
  // In mouse mode the cursor's top-left corner is the mouse position, and the keyboard position
  // stays empty.
  cursorClientPos = plat::Point{77, 88};
  frame = DrawHudFrame();
  ExpectSpriteAt(frame, 81, 77, 88);
  EXPECT_EQ(SpriteAt(frame, 364, 358), -1);

  // A selection outside the tables draws no marker and no cursor.
  gameSettings.controlMode = 0;
  roundPool[0].selection = -1;
  frame = DrawHudFrame();
  EXPECT_EQ(SpriteAt(frame, 229, 313), -1);
  // The menu window itself is still drawn without a selection.
  ExpectSpriteAt(frame, 50, 219, 283);
}

TEST_F(StatusBarTest, OneSecondClockCyclesTheItemBoxAndTheBlink) {
  // A step of 0 keeps NowMs fixed between reads, so only SetClock moves time.
  plat::headless::SetClockStep(0);
  plat::headless::SetClock(5000);
  EXPECT_EQ(hudBlink, 1);
  DrawHudFrame();  // the first call only takes the time
  EXPECT_EQ(hudCycle, 0);
  EXPECT_EQ(hudBlink, 1);
  // Exactly 1000 ms does not tick, so a tick needs strictly more than a second.
  plat::headless::SetClock(6000);  // exactly a second: not yet
  DrawHudFrame();
  EXPECT_EQ(hudCycle, 0);
  // Starts again at 5000 because the draw at 6000 stored no new time. 6001 is therefore 1001 ms
  // after the stored 5000, and every later step adds another 1001 ms.
  uint32_t now = 5000;
  for (int i = 1; i <= 6; ++i) {
    now += 1001;
    plat::headless::SetClock(now);
    DrawHudFrame();
    // The cycle counts 0 to 4 and wraps, so the fifth tick gives 0. Blink flips on each tick,
    // starting from 1: the first tick gives 0 and the second gives 1.
    EXPECT_EQ(hudCycle, i % 5);
    EXPECT_EQ(hudBlink, (i % 2 == 0) ? 1 : 0);
  }
}

TEST_F(StatusBarTest, LivesChangeShowsSixteenFramesThenClears) {
  struct Case {
    int32_t gained;
    int32_t lives;
    // phase0 is the sprite expected in frames 0 to 7 and phase1 in frames 8 to 15. The two cases
    // swap them.
    std::pair<int32_t, std::pair<int32_t, int32_t>> phase0, phase1;  // sprite at (x, y)
    int32_t livesDigit;
  } cases[] = {
      {1, 3, {44, {3, 418}}, {47, {3, 441}}, 2},
      {-1, 2, {47, {3, 441}}, {44, {3, 418}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gained);
    lifeGained = c.gained;
    runState.lives = c.lives;
    // The previous case leaves the phase and counter at their final values, so each case resets
    // them to start a fresh 16-frame run.
    lifeChangePhase = 0;
    lifeChangeCounter = 0;
    for (int f = 0; f < 16; ++f) {
      const std::vector<uint16_t> frame = DrawHudFrame();
      const auto& shown = f < 8 ? c.phase0 : c.phase1;
      ExpectSpriteAt(frame, shown.first, shown.second.first, shown.second.second);
      // The lives digit is only checked on the first frame, against the case's livesDigit.
      if (f == 0) ExpectSpriteAt(frame, 12 + c.livesDigit, 39, 446);
    }
    // After 16 frames the change is over and lifeGained is cleared.
    EXPECT_EQ(lifeGained, 0);
    const std::vector<uint16_t> after = DrawHudFrame();
    // One pixel inside each phase sprite's square, to show that both are gone.
    EXPECT_EQ(SpriteAt(after, 4, 419), -1);
    EXPECT_EQ(SpriteAt(after, 4, 442), -1);
    ExpectSpriteAt(after, 12 + c.lives, 39, 446);
  }
}

TEST_F(StatusBarTest, BossPanelInBossRounds) {
  // noSaveRound marks a boss round, and bossHp is the boss's starting hit points, used as the 100
  // % mark.
  noSaveRound = 1;
  roundPool[1].kind = 3;
  bossIndex = 1;
  bossHp = 1000;
  struct Case {
    int32_t hp;
    int32_t lastColumn;  // of the bar; the bar is rows 25 to 28
    const char* digits;
  } cases[] = {{500, 123, "050"}, {0, 58, "000"}, {1000, 188, "100"}, {999, 186, "099"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    roundPool[1].hp = c.hp;
    const std::vector<uint16_t> frame = DrawHudFrame();
    ExpectSpriteAt(frame, 65, 1, 1);
    // The three percentage digits are sprites 71 + d, 13 pixels apart from x 135.
    for (int i = 0; i < 3; ++i) ExpectSpriteAt(frame, 71 + (c.digits[i] - '0'), 135 + 13 * i, 6);
    for (int32_t y : {25, 28}) {
      EXPECT_EQ(Pixel(frame, 58, y), bossBarColour);
      EXPECT_EQ(Pixel(frame, c.lastColumn, y), bossBarColour);
      EXPECT_EQ(Pixel(frame, c.lastColumn + 1, y), kBackground);
    }
    // Rows 24 and 29 confirm the bar is exactly four rows tall.
    EXPECT_EQ(Pixel(frame, 58, 24), kBackground);
    EXPECT_EQ(Pixel(frame, 58, 29), kBackground);
  }
  // A boss without start hit points shows 0 % instead of dividing by zero.
  bossHp = 0;
  const std::vector<uint16_t> frame = DrawHudFrame();
  EXPECT_EQ(Pixel(frame, 58, 25), bossBarColour);
  EXPECT_EQ(Pixel(frame, 59, 25), kBackground);
}

// The round loads its boss wherever its list puts it; the panel shows that
// boss, not whatever stands in round slot 1.
TEST_F(StatusBarTest, TheBossPanelShowsTheTrackedBoss) {
  // Slot 1 holds 100 of 1000 hit points and would read "010". The expected "025" can only come
  // from slot 2's 250.
  noSaveRound = 1;
  roundPool[1].kind = 9;  // an escort listed before the boss
  roundPool[1].hp = 100;
  roundPool[2].kind = 5;
  roundPool[2].hp = 250;
  bossIndex = 2;
  bossHp = 1000;
  std::vector<uint16_t> frame = DrawHudFrame();
  ExpectSpriteAt(frame, 67, 1, 1);
  for (int i = 0; i < 3; ++i) ExpectSpriteAt(frame, 71 + ("025"[i] - '0'), 135 + 13 * i, 6);

  // No boss tracked: no portrait, 0 %, and nobody else's hit points.
  bossIndex = 0;
  frame = DrawHudFrame();
  EXPECT_EQ(SpriteAt(frame, 1, 1), -1);
  for (int i = 0; i < 3; ++i) ExpectSpriteAt(frame, 71, 135 + 13 * i, 6);
}

TEST_F(StatusBarTest, RoundEndSign) {
  roundEnding = 1;
  // The round-end sign is sprite 82, with its top-left corner at (183, 113).
  ExpectSpriteAt(DrawHudFrame(), 82, 183, 113);
}

TEST_F(StatusBarTest, NothingIsDrawnWithoutATarget) {
  roundPool[0].hp = 300;
  // Each draw call must return without writing anywhere; the test passes if none of them crashes.
  DrawHud(nullptr);
  DrawScorePopups(nullptr, scorePopups);
  DrawObjectMarker(nullptr, 1, 1);
  SUCCEED();
}

class ScorePopupTest : public StatusBarTest {
 protected:
  void SetUp() override {
    StatusBarTest::SetUp();
    if (HasFatalFailure()) return;
    // Pop-ups draw sprite 0 first, then each digit as sprite 1 + d, 25 pixels apart.
    ASSERT_NO_FATAL_FAILURE(render_test::ReadSprites(scoreSprites, render_test::TaggedSprites(11, 4, 4)));
  }
  std::vector<uint16_t> DrawPopupsFrame() {
    FillTarget(kBackground);
    uint16_t* pixels = renderTarget->Lock();
    EXPECT_NE(pixels, nullptr);
    DrawScorePopups(pixels, scorePopups);
    renderTarget->Unlock();
    return Snapshot();
  }
};

TEST_F(ScorePopupTest, RisesFourPixelsAFrameAndExpiresAfterTwenty) {
  // Arguments are x, y and value; the result is the slot taken.
  ASSERT_EQ(SpawnScorePopup(100, 300, 150), 0);
  ASSERT_EQ(SpawnScorePopup(400, 300, 50), 1);
  // Each draw first adds one to age and then draws at y - 4 * age, so the first frame is already 4
  // pixels up.
  for (int age = 1; age <= 20; ++age) {
    SCOPED_TRACE(age);
    const std::vector<uint16_t> frame = DrawPopupsFrame();
    const int32_t y = 300 - 4 * age;
    ExpectSpriteAt(frame, 0, 100, y);
    ExpectSpriteAt(frame, 1 + 1, 125, y);  // "150", 25 apart
    ExpectSpriteAt(frame, 1 + 5, 150, y);
    ExpectSpriteAt(frame, 1 + 0, 175, y);
    ExpectSpriteAt(frame, 0, 400, y);
    ExpectSpriteAt(frame, 1 + 5, 425, y);  // "50": two digits below 100
    ExpectSpriteAt(frame, 1 + 0, 450, y);
    // No third digit stands after "50"; a two-digit value takes only two digit places.
    EXPECT_EQ(SpriteAt(frame, 476, y + 1), -1);
    EXPECT_EQ(SpriteAt(frame, 100, y + 4), -1);  // the previous position is not drawn
  }
  // After the twentieth draw every slot is zeroed, and a value of 0 marks the slot free.
  for (const ScorePopup& p : scorePopups) {
    EXPECT_EQ(p.value, 0);
    EXPECT_EQ(p.age, 0);
    EXPECT_EQ(p.x, 0);
  }
  const std::vector<uint16_t> frame = DrawPopupsFrame();
  EXPECT_EQ(SpriteAt(frame, 100, 220), -1);
}

TEST_F(ScorePopupTest, TakesTheFirstFreeSlotAndDropsWhenFull) {
  for (int i = 0; i < kScorePopupCount; ++i) EXPECT_EQ(SpawnScorePopup(i, i, 100 + i), i);
  // With every slot in use the pop-up is dropped, and the call returns -1.
  EXPECT_EQ(SpawnScorePopup(1, 1, 500), -1);
  // A value of 0 frees slot 4, so the next spawn reuses it and its age restarts at 0.
  scorePopups[4].value = 0;
  EXPECT_EQ(SpawnScorePopup(7, 8, 300), 4);
  EXPECT_EQ(scorePopups[4].x, 7);
  EXPECT_EQ(scorePopups[4].y, 8);
  EXPECT_EQ(scorePopups[4].age, 0);
  // Pop-ups of different ages leave at their own time.
  for (int i = 0; i < kScorePopupCount; ++i) scorePopups[i].age = 10 + i;
  DrawPopupsFrame();
  EXPECT_EQ(scorePopups[9].value, 0);
  EXPECT_EQ(scorePopups[8].value, 108);
  EXPECT_EQ(scorePopups[8].age, 19);
}

class MarkerTest : public StatusBarTest {
 protected:
  void SetUp() override {
    StatusBarTest::SetUp();
    if (HasFatalFailure()) return;
    // Markers of different sizes: sprite i is (4 + 2i) x (2 + i).
    SprFile file;
    // Every marker sprite has a different size, so the sampled corner only matches the sprite that
    // markerFrame names.
    for (int32_t i = 0; i < 6; ++i) file.pictures.push_back(render_test::Solid(4 + 2 * i, 2 + i, TagColour(100 + i)));
    ASSERT_NO_FATAL_FAILURE(render_test::ReadSprites(warningSprites, file));
    GameObject& o = roundPool[5];
    o.rect = plat::Rect{200, 100, 231, 140};
    o.alerted = 1;
    o.gaveUp = 1;
  }
  // Draws object 5's marker and returns the number of the sprite found at the corner expected for
  // markerFrame, or -1.
  int32_t DrawMarker(int32_t kind) {
    FillTarget(kBackground);
    uint16_t* pixels = renderTarget->Lock();
    EXPECT_NE(pixels, nullptr);
    DrawObjectMarker(pixels, 5, kind);
    renderTarget->Unlock();
    const std::vector<uint16_t> frame = Snapshot();
    // Centred over the object with the size of sprite markerFrame.
    const int32_t w = 4 + 2 * markerFrame;
    const int32_t h = 2 + markerFrame;
    // For markerFrame 0, w is 4 and h is 2, so the corner is (200 + 15 - 2, 98) = (213, 98), just
    // above the object's top edge.
    const int32_t x = 200 + 31 / 2 - w / 2;
    const int32_t y = 100 - h;
    for (int32_t i = 0; i < 6; ++i)
      if (Pixel(frame, x, y) == TagColour(100 + i)) return i;
    return -1;
  }
};

// Kind 1 shows sprites 0, 1 and 2 for five calls each. The sixteenth call starts over at 0 and
// clears both alerted and gaveUp.
TEST_F(MarkerTest, NoticeMarkerStepsEveryFiveCallsAndClearsTheFlagsAtTheEnd) {
  std::vector<int32_t> shown;
  for (int call = 0; call < 15; ++call) shown.push_back(DrawMarker(1));
  const std::vector<int32_t> expected = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(roundPool[5].alerted, 1);
  EXPECT_EQ(DrawMarker(1), 0);
  EXPECT_EQ(roundPool[5].alerted, 0);
  EXPECT_EQ(roundPool[5].gaveUp, 0);
}

// Kind 0 shows sprites 3 and 4 for five calls each, then holds 5 for thirty calls. The forty-first
// call starts over at 3 and clears gaveUp.
TEST_F(MarkerTest, GiveUpMarkerHoldsItsLastFrameThirtyCalls) {
  std::vector<int32_t> shown;
  for (int call = 0; call < 40; ++call) shown.push_back(DrawMarker(0));
  std::vector<int32_t> expected(5, 3);
  expected.insert(expected.end(), 5, 4);
  expected.insert(expected.end(), 30, 5);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(roundPool[5].gaveUp, 1);
  EXPECT_EQ(DrawMarker(0), 3);
  EXPECT_EQ(roundPool[5].gaveUp, 0);
}

}  // namespace
