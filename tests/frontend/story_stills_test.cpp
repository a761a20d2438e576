/*
 * Tests the story stills on the headless backend, from their caption tables to the running scene.
 * Table tests walk each table with FirstStoryPage and NextStoryPage, check every line's width, and
 * map game points to still indices with StoryStillIndexFor. Screen tests script input, run
 * StoryStillScene and inspect snapshots. The fixture paints each picture one solid PageColour, so
 * one pixel identifies a picture, and captions are found by counting caption-coloured pixels and
 * by searching the rendered code points. The audio log and the message-box record check voice
 * clips, tracks and load failures.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/sound_player.h"
#include "frontend/story_stills.h"
#include "graphics/graphics_globals.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/window.h"
#include "shell/scene_codes.h"
#include "stills_fixture.h"

namespace {

using stills_test::PageColour;
using stills_test::StillsTest;
using Pictures = std::vector<std::vector<int>>;  // lines of each page, picture by picture

// A COLORREF (0xBBGGRR) that CountColour packs for the frame's layout. Every PageColour has blue
// 120, so no picture pixel matches it.
constexpr uint32_t kCaptionColour = 0x181818;

// Returns each page's line count, grouped by picture. It starts with one empty picture and grows
// the list when the cursor's picture index moves ahead, so a skipped picture shows as an empty
// list. The guard caps a table that never ends at 1000 pages. Example: the table in
// PagingFollowsTheSeparators yields {{0, 3, 1, 1}, {1}}.
Pictures WalkPages(StoryCaptionTable table) {
  Pictures pictures(1);
  StoryPageCursor page = FirstStoryPage(table);
  for (int guard = 0; guard < 1000; ++guard) {
    while (static_cast<int32_t>(pictures.size()) <= page.picture) pictures.emplace_back();
    pictures[page.picture].push_back(page.lines);
    const StoryPageCursor before = page;
    if (!NextStoryPage(table, page)) {
      EXPECT_EQ(page.position, before.position);  // a table that ran out leaves the cursor alone
      break;
    }
  }
  return pictures;
}

TEST(StoryCaptions, EveryStillHasItsPagesOnItsPictures) {
  // One row per still and one list per picture, holding each page's line count. The 0 is still 9's
  // opening page, which has no text.
  const Pictures expected[kStoryStillCount] = {
      {{3, 2, 3, 3, 2, 2, 3}, {3}, {3}, {3, 1, 1, 3, 3}, {3, 3, 3, 2, 3}, {3, 3, 3}, {3, 3}, {2, 3}, {3, 2}, {3}},
      {{3, 3, 3, 3, 3, 3}, {2, 3, 2, 3, 2, 3, 3}},
      {{3, 3}},
      {{3, 3, 3, 3, 1}, {3, 3, 3, 3}},
      {{3, 3, 1}},
      {{3, 3, 2}, {3, 3, 3, 1}},
      {{2}, {3, 3, 2, 3, 3}},
      {{3, 3, 3}},
      {{3, 3, 3, 3, 3}},
      {{0, 3, 3}, {3, 3, 3, 3, 3, 3, 3, 3}},
      {{3, 3, 3}},
      {{3, 3, 3, 3}, {3, 3, 3}},
      {{3, 3, 3}},
      {{3, 3, 3, 3}},
      {{3}, {3, 3, 3}},
      {{3, 3, 3}},
      {{3, 3}},
      {{3, 2}, {3, 3, 3, 3, 3}},
      {{3, 3}},
      {{3, 3}},
      {{3}, {3, 3, 3, 3}, {3, 2, 3, 3, 3}, {3}},
      {{3, 3}},
      {{3, 3}},
      {{3, 3, 1}, {3, 3}},
  };
  for (int32_t i = 0; i < kStoryStillCount; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(StoryCaptionTableFor(i), nullptr);
    EXPECT_EQ(WalkPages(StoryCaptionTableFor(i)), expected[i]);
  }
  // Indices on both sides of the valid range give no table.
  EXPECT_EQ(StoryCaptionTableFor(-1), nullptr);
  EXPECT_EQ(StoryCaptionTableFor(kStoryStillCount), nullptr);
  // 7+1+1+5+5+3+2+2+2+1 pages over the ten pictures that the fixture's Prolog.ssi holds.
  size_t prologuePages = 0;
  for (const auto& picture : expected[0]) prologuePages += picture.size();
  EXPECT_EQ(prologuePages, 29u);
}

// In this table one null separates pages, two change the picture and three end the table. The run
// a–d is split after three lines, so d starts its own page at position 4.
TEST(StoryCaptions, PagingFollowsTheSeparators) {
  // A null first page, a run longer than three lines, a page and a picture change.
  const char* const table[] = {nullptr, "a", "b", "c", "d", nullptr, "e", nullptr, nullptr, "f",
                               nullptr, nullptr, nullptr};
  StoryPageCursor page = FirstStoryPage(table);
  const struct {
    int32_t position, picture, lines;
  } steps[] = {{0, 0, 0}, {1, 0, 3}, {4, 0, 1}, {6, 0, 1}, {9, 1, 1}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    if (i > 0) ASSERT_TRUE(NextStoryPage(table, page));
    EXPECT_EQ(page.position, steps[i].position);
    EXPECT_EQ(page.picture, steps[i].picture);
    EXPECT_EQ(page.lines, steps[i].lines);
  }
  // After f the three nulls end the table, and a null table has no pages at all.
  EXPECT_FALSE(NextStoryPage(table, page));
  EXPECT_FALSE(NextStoryPage(nullptr, page));
}

TEST(StoryCaptions, LinesFitTheCaptionArea) {
  // 615 pixels from x 25: 76 half-width cells of 8 pixels, full-width characters two.
  for (int32_t i = 0; i < kStoryStillCount; ++i) {
    const StoryCaptionTable table = StoryCaptionTableFor(i);
    // Stops at the three-null end marker; the single nulls between pages are skipped.
    for (int p = 0; !(table[p] == nullptr && table[p + 1] == nullptr && table[p + 2] == nullptr); ++p) {
      if (table[p] == nullptr) continue;
      int cells = 0;
      for (char32_t c : plat::DecodeText(table[p])) {
        // U+FFFD means the bytes did not decode as text.
        EXPECT_NE(c, U'\uFFFD') << table[p];
        cells += plat::IsFullWidth(c) ? 2 : 1;
      }
      // 76 cells of 8 pixels is 608, which fits the 615 pixels.
      EXPECT_LE(cells, 76) << "still " << i << ": " << table[p];
    }
  }
}

// Each case gives kind, stage and round, and the still shown there, or -1 where none is. Kinds -1
// and 4 and stage 0 are outside the map.
TEST(StoryStillIndex, PointsOfTheGameMapToTheirStills) {
  const struct {
    int32_t kind, stage, round, still;
  } cases[] = {
      {0, 2, 1, 5},   {0, 5, 3, 14},  {0, 7, 1, 20},  {0, 1, 1, -1},  {0, 3, 1, -1}, {1, 1, 3, 4},  {1, 2, 1, 7},
      {1, 3, 1, 10},  {1, 4, 1, 13},  {1, 5, 1, 16},  {1, 6, 1, -1},  {1, 7, 1, -1}, {2, 4, 1, 11}, {2, 4, 2, -1},
      {2, 1, 1, -1},  {3, 1, 1, 2},   {3, 1, 2, 3},   {3, 2, 2, 6},   {3, 3, 1, 8},  {3, 3, 2, 9},  {3, 4, 2, 12},
      {3, 5, 2, 15},  {3, 6, 1, 17},  {3, 6, 2, 18},  {3, 6, 3, 19},  {3, 7, 2, 21}, {3, 7, 3, 22}, {3, 7, 4, 23},
      {3, 2, 1, -1},  {3, 7, 1, -1},  {3, 0, 0, -1},  {4, 1, 1, -1},  {-1, 2, 1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StoryStillIndexFor(c.kind, c.stage, c.round), c.still)
        << "kind " << c.kind << " stage " << c.stage << " round " << c.round;
  }
}

class StoryStillScreen : public StillsTest {
 protected:
  // Caption-coloured pixels in the caption area of a snapshot.
  static int CaptionPixels(const stills_test::Snapshot& s) {
    // The caption area runs from (25, 385) to the frame's bottom-right corner.
    return CountColour(s.picture, kCaptionColour, 25, 385, 640, 480);
  }
  static std::u32string Line(int32_t still, int32_t position) {
    // Decodes one table entry, so a snapshot's text can be searched for it.
    return plat::DecodeText(StoryCaptionTableFor(still)[position]);
  }
};

// Positions in still 9's table: 0 is the empty first page, 1–3 the next page, 5–7 the one after,
// and 10 the first line on picture 1.
TEST_F(StoryStillScreen, ConfirmPagesThroughTextAndPictures) {
  // Still 9 opens on a picture without text; its pages are 0, 3, 3 on picture 0, then picture 1.
  Script(Snap(5) + Press(10, kScanReturn) + Snap(20) + Press(25, kScanReturn) + Snap(35) +
         Press(40, kScanReturn) + Snap(50) + Press(60, kScanEscape));
  EXPECT_EQ(StoryStillScene(9), SceneDone);
  ASSERT_EQ(snaps.size(), 4u);
  // OnScreen turns the 5-6-5 colours into 5-5-5 when the display uses that layout, so the
  // comparisons hold for either layout.
  const uint16_t picture0 = OnScreen(snaps[0].picture, PageColour(0));
  const uint16_t picture1 = OnScreen(snaps[0].picture, PageColour(1));

  EXPECT_EQ(PixelAt(snaps[0].picture, 0, 0), picture0);
  EXPECT_EQ(CaptionPixels(snaps[0]), 0);
  EXPECT_TRUE(snaps[0].text.empty());

  EXPECT_EQ(PixelAt(snaps[1].picture, 0, 0), picture0);
  EXPECT_GT(CaptionPixels(snaps[1]), 100);
  EXPECT_NE(snaps[1].text.find(Line(9, 1)), std::u32string::npos);
  EXPECT_NE(snaps[1].text.find(Line(9, 3)), std::u32string::npos);
  // Caption lines stay in the caption area: nothing of the colour above it.
  EXPECT_EQ(CountColour(snaps[1].picture, kCaptionColour, 0, 0, 640, 385), 0);

  EXPECT_EQ(PixelAt(snaps[2].picture, 0, 0), picture0);
  EXPECT_NE(snaps[2].text.find(Line(9, 5)), std::u32string::npos);
  // Snap clears the text on the frame before, so only the current page's lines remain.
  EXPECT_EQ(snaps[2].text.find(Line(9, 1)), std::u32string::npos);

  EXPECT_EQ(PixelAt(snaps[3].picture, 0, 0), picture1);
  EXPECT_NE(snaps[3].text.find(Line(9, 10)), std::u32string::npos);
  EXPECT_GT(CaptionPixels(snaps[3]), 100);
  EXPECT_TRUE(plat::headless::MessageBoxes().empty());
}

// Overwrites still 9's file with a single layer. The third press reaches picture 1, which then has
// nothing to draw, and no message box may appear.
TEST_F(StoryStillScreen, APictureWithoutItsLayerShowsBlack) {
  // Still 9 pages onto its second picture; this file has only the first.
  stills_test::WriteStill("3_2_e.ssi", 1);
  Script(Snap(5) + Press(10, kScanReturn) + Press(20, kScanReturn) +
         Press(30, kScanReturn) + Snap(40) + Press(50, kScanEscape));
  EXPECT_EQ(StoryStillScene(9), SceneDone);
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(PixelAt(snaps[0].picture, 0, 0), OnScreen(snaps[0].picture, PageColour(0)));
  EXPECT_EQ(PixelAt(snaps[1].picture, 0, 0), 0);
  EXPECT_EQ(PixelAt(snaps[1].picture, 320, 200), 0);
  EXPECT_NE(snaps[1].text.find(Line(9, 10)), std::u32string::npos);  // the captions go on
  EXPECT_TRUE(plat::headless::MessageBoxes().empty());
}

TEST_F(StoryStillScreen, ConfirmOnTheLastPageEndsTheStill) {
  // Still 2 has two pages.
  Script(Press(10, kScanReturn) + Press(20, kScanReturn));
  EXPECT_EQ(StoryStillScene(2), SceneDone);
  // The second press ends the scene well before the 3000-frame watchdog.
  EXPECT_LT(plat::FrameCount() - base, 25u);
}

TEST_F(StoryStillScreen, TheMouseButtonsPageAndLeave) {
  // Still 3: a left click shows the second page, a right click leaves.
  Script("3 mouse-move 300 200\n5 mouse-down left\n6 mouse-up left\n" + Snap(15) +
         "20 mouse-down right\n21 mouse-up right\n");
  EXPECT_EQ(StoryStillScene(3), SceneDone);
  EXPECT_LT(plat::FrameCount() - base, 25u);
  ASSERT_EQ(snaps.size(), 1u);
  // Still 3's second page starts at position 4, after the three lines and the separator at 3.
  EXPECT_NE(snaps[0].text.find(Line(3, 4)), std::u32string::npos);
}

TEST_F(StoryStillScreen, CancelEndsTheStillAtOnce) {
  Script(Press(10, kScanEscape));
  EXPECT_EQ(StoryStillScene(20), SceneDone);
  EXPECT_LT(plat::FrameCount() - base, 15u);
}

TEST_F(StoryStillScreen, QuitOnAnyPageAnswersNine) {
  // The prologue runs last, so the slot check below follows it.
  for (int32_t still : {3, 9, 0}) {
    for (uint32_t presses : {0u, 2u}) {
      SCOPED_TRACE(std::to_string(still) + "/" + std::to_string(presses));
      std::string script;
      for (uint32_t i = 0; i < presses; ++i) script += Press(5 + 5 * i, kScanReturn);
      script += "20 quit\n";
      Script(script);
      EXPECT_EQ(StoryStillScene(still), SceneQuit);
      // Quit ends the scene on the very frame it arrives.
      EXPECT_EQ(plat::FrameCount() - base, 20u);
    }
  }
  // After the prologue the sound list is back in the slots.
  EXPECT_EQ(soundPlayer.SlotCount(), 56);
}

// Visible on frames 1–35, hidden 36–56, visible again 57–92, so the cycle is 56 frames. The two
// probes are opposite corners of the 40 × 30 button at (565, 335); (605, 365) is just outside it.
TEST_F(StoryStillScreen, TheButtonBlinksShownThirtyFiveFramesHiddenTwentyOne) {
  const uint32_t frames[] = {1, 35, 36, 56, 57, 92, 93};
  const bool shown[] = {true, true, false, false, true, true, false};
  std::string script;
  for (uint32_t f : frames) script += Snap(f);
  Script(script + Press(100, kScanEscape));
  EXPECT_EQ(StoryStillScene(2), SceneDone);
  ASSERT_EQ(snaps.size(), std::size(frames));
  for (size_t i = 0; i < snaps.size(); ++i) {
    SCOPED_TRACE(frames[i]);
    const uint16_t button = OnScreen(snaps[i].picture, stills_test::kButtonColour);
    EXPECT_EQ(PixelAt(snaps[i].picture, 565, 335) == button, shown[i]);
    EXPECT_EQ(PixelAt(snaps[i].picture, 604, 364) == button, shown[i]);
    EXPECT_NE(PixelAt(snaps[i].picture, 605, 365), button);
  }
}

// Three presses and a cancel visit four pages, each playing its own clip. The fixture's two-second
// clips are still playing when the next page or the exit cuts them, so each is logged as stopped.
TEST_F(StoryStillScreen, ThePrologueSpeaksEachPageAndGivesTheSoundsBack) {
  Script(Snap(1) + Press(10, kScanReturn) + Press(20, kScanReturn) +
         Press(30, kScanReturn) + Press(40, kScanEscape));
  EXPECT_EQ(StoryStillScene(0), SceneDone);
  // The prologue opens on a black frame, then its first picture.
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_EQ(PixelAt(snaps[0].picture, 320, 240), 0);

  const std::vector<std::string> plays = AudioEvents("play");
  const std::vector<std::string> expectedPlays = {"int001.wav", "int002.wav", "int003.wav", "int004.wav"};
  EXPECT_EQ(plays, expectedPlays);
  const std::vector<std::string> stops = AudioEvents("stop");
  const std::vector<std::string> expectedStops = {"int001.wav", "int002.wav", "int003.wav", "int004.wav"};
  EXPECT_EQ(stops, expectedStops);
  EXPECT_EQ(AudioEvents("music-open"), std::vector<std::string>{"Title002.mp3"});

  EXPECT_EQ(soundPlayer.SlotCount(), 56);
  // Slot 55 is the last of the 56 slots.
  EXPECT_TRUE(soundPlayer.SlotHoldsSound(55));
}

TEST_F(StoryStillScreen, AMissingVoiceClipLeavesItsPageSilent) {
  // Page 2 plays nothing, while pages 1 and 3 keep their clips.
  ASSERT_TRUE(std::filesystem::remove("Data/SSI/Snd/int002.wav"));
  Script(Press(10, kScanReturn) + Press(20, kScanReturn) + Press(30, kScanEscape));
  EXPECT_EQ(StoryStillScene(0), SceneDone);
  const std::vector<std::string> expected = {"int001.wav", "int003.wav"};
  EXPECT_EQ(AudioEvents("play"), expected);
}

TEST_F(StoryStillScreen, EachStillPlaysItsTrack) {
  const struct {
    int32_t still;
    const char* track;
  } cases[] = {{1, "Title013.mp3"}, {2, "Title014.mp3"}, {9, "Title014.mp3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.still);
    // Cleared for each case, so only that still's track is logged.
    plat::headless::ClearAudioLog();
    Script(Press(3, kScanEscape));
    EXPECT_EQ(StoryStillScene(c.still), SceneDone);
    EXPECT_EQ(AudioEvents("music-open"), std::vector<std::string>{c.track}) << c.still;
  }
}

// Each failure must answer SceneQuit before any frame is presented and leave exactly one box
// captioned "Error". Still 24 equals kStoryStillCount, so it has no table.
TEST_F(StoryStillScreen, LoadFailuresShowTheirBoxAndAnswerNine) {
  const struct {
    const char* remove;  // file to remove, or null
    bool lockTarget;     // makes the font selection fail
    int32_t still;
    const char* box;
  } cases[] = {
      {"Data/SSI/2_s.ssi", false, 5, "Load story-still data failed !!!"},
      {nullptr, false, 24, "Load story-still data failed !!!"},
      {nullptr, true, 2, "Font setting failed !!!"},
      {"Data/StillImg.spr", false, 2, "Load Still Image Button failed !!!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    plat::headless::ClearMessageBoxes();
    if (c.remove != nullptr) std::filesystem::remove(c.remove);
    // The lock has to succeed and stay held while the scene runs. It is released afterwards so
    // later cases can draw.
    if (c.lockTarget) ASSERT_NE(renderTarget->Lock(), nullptr);
    const uint32_t presented = plat::headless::PresentCount();
    EXPECT_EQ(StoryStillScene(c.still), SceneQuit);
    if (c.lockTarget) renderTarget->Unlock();
    EXPECT_EQ(plat::headless::PresentCount(), presented);
    ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::headless::MessageBoxes()[0].text, c.box);
    EXPECT_EQ(plat::headless::MessageBoxes()[0].caption, "Error");
  }
}

}  // namespace
