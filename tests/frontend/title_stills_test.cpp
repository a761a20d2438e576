#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/music_player.h"
#include "frontend/title_stills.h"
#include "graphics/graphics_globals.h"
#include "platform/clock.h"
#include "round/run_state.h"
#include "shell/scene_codes.h"
#include "stills_fixture.h"

namespace {

using stills_test::PageColour;
using stills_test::StillsTest;

class TitleStillScreen : public StillsTest {
 protected:
  // The page a snapshot shows, by its colour; -1 for none.
  static int PageShown(const stills_test::Snapshot& s) {
    for (int i = 0; i < 4; ++i) {
      if (PixelAt(s.picture, 320, 240) == OnScreen(s.picture, PageColour(i))) return i;
    }
    return -1;
  }
  static std::string Keys(uint32_t frame, std::initializer_list<int> keys) {
    std::string down, up;
    for (int key : keys) {
      down += std::to_string(frame) + " key-down " + std::to_string(key) + "\n";
      up += std::to_string(frame + 1) + " key-up " + std::to_string(key) + "\n";
    }
    return down + up;
  }
};

TEST_F(TitleStillScreen, TheCreditsCloseSixtySecondsAfterConfirmOnTheLastPage) {
  // The time-out runs across the wrap of the millisecond clock.
  plat::headless::SetClock(0xFFFFFFFFu - 100000u);
  // Pages 0..2. The last page is reached at frame 10 and left alone for more
  // than a minute (about 3500 frames); confirm there at 4000 starts the time-out,
  // confirm at 4500 starts it again.
  Script(Snap(3) + Press(5, kScanReturn) + Press(10, kScanReturn) + Snap(20) + Snap(4000) +
             Press(4000, kScanReturn) + Snap(4500) + Snap(4501) + Press(4500, kScanReturn),
         20000);
  EXPECT_EQ(TitleStillScene(0, 60000), SceneDone);
  const uint32_t end = plat::NowMs();
  ASSERT_EQ(snaps.size(), 5u);
  EXPECT_EQ(PageShown(snaps[0]), 0);
  EXPECT_EQ(PageShown(snaps[1]), 2);
  EXPECT_EQ(PageShown(snaps[4]), 2);
  EXPECT_GT(snaps[3].nowMs - snaps[1].nowMs, 60000u);  // the last page alone started nothing
  EXPECT_GT(end - snaps[3].nowMs, 60000u);              // measured from the second confirm
  EXPECT_LE(end - snaps[4].nowMs, 60000u + 50u);
  EXPECT_TRUE(plat::headless::MessageBoxes().empty());
}

TEST_F(TitleStillScreen, ASinglePageClosesByItselfOnlyWithATimeOut) {
  plat::headless::ClearAudioLog();
  Script("");
  const uint32_t start = plat::NowMs();
  EXPECT_EQ(TitleStillScene(1, 1000), SceneDone);
  const uint32_t elapsed = plat::NowMs() - start;
  EXPECT_GT(elapsed, 1000u);
  EXPECT_LT(elapsed, 1100u);

  Script("", 200);  // without a time-out only the watchdog's quit ends it
  EXPECT_EQ(TitleStillScene(1, 0), SceneQuit);
  EXPECT_EQ(plat::FrameCount() - base, 200u);
}

TEST_F(TitleStillScreen, CancelLeavesAndQuitAnswersNine) {
  Script(Press(5, kScanReturn) + Press(10, kScanEscape));
  EXPECT_EQ(TitleStillScene(0, 60000), SceneDone);
  EXPECT_LT(plat::FrameCount() - base, 15u);
  Script(Press(5, kScanReturn) + "10 quit\n");
  EXPECT_EQ(TitleStillScene(0, 60000), SceneQuit);
  Script("10 quit\n");
  EXPECT_EQ(ViewStillScene(0), SceneQuit);
}

TEST_F(TitleStillScreen, TheTutorialPagesForwardAndBack) {
  ASSERT_EQ(musicPlayer.Play("SOUND//Title014.mp3"), 1);
  // Pages 0..3. Keys that go down together: the Page Down latch keeps its
  // press, the arrow's action press is the one of the last keyboard event.
  Script(Press(5, kScanPageUp) + Snap(10) +                                      // stays on 0
         Press(15, kScanPageDown) + Snap(20) +                                   // 1
         Keys(25, {kScanPageDown, kScanLeft}) + Snap(30) +           // forward and back: 1
         Keys(35, {kScanPageDown, kScanRight}) + Snap(45) +          // two forward: 3
         Press(50, kScanPageDown) + Snap(55) +                                   // stays on 3
         Press(60, kScanPageUp) + Snap(65) +                                     // 2
         Press(70, kScanEscape));
  EXPECT_EQ(ViewStillScene(0), SceneDone);
  ASSERT_EQ(snaps.size(), 6u);
  const int expected[] = {0, 1, 1, 3, 3, 2};
  for (size_t i = 0; i < snaps.size(); ++i) EXPECT_EQ(PageShown(snaps[i]), expected[i]) << "snapshot " << i;
  EXPECT_FALSE(musicPlayer.HasTrack());  // leaving stops the music
  EXPECT_TRUE(snaps[5].text.empty());   // no status text without the key entry
}

class DebugSwitch : public TitleStillScreen {
 protected:
  // The trigger, then the keys, one every three frames from frame 5.
  static std::string Entry(const std::vector<int>& keys) {
    std::string script = Press(5, kDebugTriggerKey);
    uint32_t frame = 10;
    for (int key : keys) {
      script += Press(frame, key);
      frame += 3;
    }
    return script + Snap(frame + 5) + Press(frame + 10, kScanEscape);
  }
  static std::vector<int> Sequence(const uint8_t* keys, int count) { return std::vector<int>(keys, keys + count); }
  static int StatusPixels(const stills_test::Snapshot& s) { return CountColour(s.picture, 0xFF0000, 10, 40, 300, 70); }
};

TEST_F(DebugSwitch, TheOnSequenceSwitchesOnAndAWrongKeyDoesNotReset) {
  std::vector<int> keys = Sequence(kDebugOnSequence, kDebugOnSequenceLength);
  keys.insert(keys.begin() + 3, 0x10);  // a stray key in the middle
  Script(Entry(keys));
  EXPECT_EQ(ViewStillScene(0), SceneDone);
  EXPECT_EQ(debugMode, 1);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_NE(snaps[0].text.find(U"Cheat Mode : On"), std::u32string::npos);
  EXPECT_GT(StatusPixels(snaps[0]), 20);
  EXPECT_EQ(CountColour(snaps[0].picture, 0xFF0000, 0, 80, 640, 480), 0);
}

TEST_F(DebugSwitch, OnlyTheSequenceForTheCurrentStateCompletes) {
  debugMode = 1;
  Script(Entry(Sequence(kDebugOnSequence, kDebugOnSequenceLength)));
  EXPECT_EQ(ViewStillScene(0), SceneDone);
  EXPECT_EQ(debugMode, 1);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_NE(snaps[0].text.find(U"Cheat Mode : On"), std::u32string::npos);  // the entry is still open

  snaps.clear();
  Script(Entry(Sequence(kDebugOffSequence, kDebugOffSequenceLength)));
  EXPECT_EQ(ViewStillScene(0), SceneDone);
  EXPECT_EQ(debugMode, 0);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_NE(snaps[0].text.find(U"Cheat Mode : Off"), std::u32string::npos);
}

TEST_F(DebugSwitch, TheCloseKeyEndsTheEntry) {
  std::vector<int> keys = Sequence(kDebugOnSequence, kDebugOnSequenceLength);
  keys.insert(keys.begin() + 4, kDebugCloseKey);
  Script(Entry(keys));
  EXPECT_EQ(ViewStillScene(0), SceneDone);
  EXPECT_EQ(debugMode, 0);
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_TRUE(snaps[0].text.empty());  // closed without a change: no status text
}

TEST_F(TitleStillScreen, LoadFailuresShowTheirBoxAndAnswerNine) {
  // A page file may be missing, or be a sprite file with no page in it.
  const struct {
    const char* remove;
    const char* empty;
    bool lockTarget;
    bool tutorial;
    int32_t index;
    const char* box;
  } cases[] = {
      {nullptr, nullptr, true, false, 0, "Font setting failed !!!"},
      {nullptr, nullptr, true, true, 0, "Font setting failed !!!"},
      {nullptr, nullptr, false, false, 2, "Load title-still data failed !!!"},
      {nullptr, "DemoEnd.tsi", false, false, 1, "Load title-still data failed !!!"},
      {nullptr, "Tutorial.vsi", false, true, 0, "Load view-still data failed !!!"},
      {"Data/SSI/Credit.tsi", nullptr, false, false, 0, "Load title-still data failed !!!"},
      {"Data/SSI/Tutorial.vsi", nullptr, false, true, 0, "Load view-still data failed !!!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + (c.empty != nullptr ? " (no pages)" : ""));
    plat::headless::ClearMessageBoxes();
    if (c.remove != nullptr) std::filesystem::remove(c.remove);
    if (c.empty != nullptr) stills_test::WritePages(c.empty, 0);
    if (c.lockTarget) ASSERT_NE(renderTarget->Lock(), nullptr);
    const uint32_t presented = plat::headless::PresentCount();
    EXPECT_EQ(c.tutorial ? ViewStillScene(c.index) : TitleStillScene(c.index, 60000), SceneQuit);
    if (c.lockTarget) renderTarget->Unlock();
    EXPECT_EQ(plat::headless::PresentCount(), presented);
    ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::headless::MessageBoxes()[0].text, c.box);
  }
}

}  // namespace
