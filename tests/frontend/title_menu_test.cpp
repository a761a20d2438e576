#include <algorithm>
#include <string>
#include <vector>

#include "audio/music_player.h"
#include "core/app_state.h"
#include "datafiles/ini_writer.h"
#include "datafiles/le_writer.h"
#include "datafiles/mp3_writer.h"
#include "datafiles/wav_writer.h"
#include "frontend/title_menu.h"
#include "frontend_fixture.h"
#include "input/game_actions.h"
#include "input/mouse_state.h"
#include "platform/audio.h"
#include "round/run_state.h"
#include "round/save_files.h"
#include "shell/scene_codes.h"
#include "shell/settings.h"

namespace fe_test {
namespace {

std::string Le32(int32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF));
  return out;
}

std::string Settings(int32_t music, int32_t musicMuted, int32_t sound, int32_t soundMuted, int32_t mode) {
  return Le32(music) + Le32(musicMuted) + Le32(sound) + Le32(soundMuted) + Le32(mode);
}

using TitleTest = FrontendTest;

TEST_F(TitleTest, ConfirmOrAClickLeavesTheTitle) {
  for (const bool click : {false, true}) {
    plat::headless::ClearAudioLog();
    const uint32_t b = plat::FrameCount();
    Script(click ? Click(40, 100, 100) : Press(40, kScanReturn));
    EXPECT_EQ(TitleScene(), SceneDone) << click;
    EXPECT_LT(plat::FrameCount(), b + 50) << click;
    EXPECT_EQ(Plays(17), 1) << click;
  }
}

TEST_F(TitleTest, ThePromptBlinksOverTheBackground) {
  // Shown on frames 1 to 35, hidden from 36 to 56 (sound 18 at the flip).
  const struct {
    uint32_t lastFrame;
    bool shown;
  } cases[] = {{30, true}, {45, false}, {60, true}};
  for (const auto& c : cases) {
    plat::headless::ClearAudioLog();
    Script(Press(c.lastFrame, kScanReturn));
    ASSERT_EQ(TitleScene(), SceneDone);
    // The prompt (40 x 20) is centred at x 300, y 310.
    EXPECT_EQ(PixelAt(320, 320), c.shown ? SpriteColour(0) : kLayerColours[0]) << c.lastFrame;
    EXPECT_EQ(PixelAt(290, 320), kLayerColours[0]);
    EXPECT_EQ(Plays(18), c.lastFrame < 36 ? 0 : c.lastFrame < 57 ? 1 : 2) << c.lastFrame;
  }
}

// The title draws the cursor where the pointer is, in every control mode, and
// only while the pointer is over the window: not before it ever came there
// (nothing at the window's top-left), not after it left, when its place stays
// where it left.
TEST_F(TitleTest, TheCursorShowsOnlyWhileThePointerIsOverTheWindow) {
  const struct {
    const char* events;
    bool shown;
    int32_t x, y;  // where the cursor is (and is drawn when shown)
  } cases[] = {
      {"", false, 0, 0},
      {"5 mouse-move 100 120\n", true, 100, 120},
      {"5 mouse-move 200 60\n8 mouse-leave\n", false, 200, 60},
      {"5 mouse-move 300 90\n8 mouse-leave\n12 mouse-move 310 95\n", true, 310, 95},
  };
  for (const auto& c : cases) {
    Script(std::string(c.events) + Press(20, kScanReturn));
    ASSERT_EQ(TitleScene(), SceneDone) << c.events;
    EXPECT_EQ(GetCursorClientPos().x, c.x) << c.events;
    EXPECT_EQ(GetCursorClientPos().y, c.y) << c.events;
    EXPECT_EQ(PixelAt(c.x + 1, c.y + 1) == SpriteColour(81), c.shown) << c.events;
  }
}

TEST_F(TitleTest, ClosingTheWindowEndsTheTitle) {
  Script("10 close\n");
  EXPECT_EQ(TitleScene(), SceneQuit);
  EXPECT_EQ(plat::FrameCount(), 10u);
}

TEST_F(TitleTest, AMissingPictureEndsTheProgramAfterItsBox) {
  struct Case {
    const char* file;
    const char* box;
  } const cases[] = {
      {"Data/Menu/TitleBtn.spr", "Load Title Button failed !!!"},
      {"Data/Menu/Title.map", "Load Title BG failed !!!"},
  };
  for (const Case& c : cases) {
    plat::RemoveFile(c.file);
    plat::headless::ClearMessageBoxes();
    EXPECT_EQ(TitleScene(), SceneQuit) << c.file;
    ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u) << c.file;
    EXPECT_EQ(plat::headless::MessageBoxes()[0].text, c.box);
    EXPECT_EQ(plat::headless::MessageBoxes()[0].caption, "Error");
  }
}

using MainMenuTest = FrontendTest;

// A valid automatic save of stage 3 round 2 in slot 0.
// A whole automatic save of stage 3 round 2, a round of one round object and
// no map object as the INI written here says.
void WriteAutoSave() {
  IniWriter ini;
  headless_game::AddExecSection(ini);
  ini.Section("STAGE003");
  ini.Int("numround", 2);
  ini.Section("STAGE003-ROUND002");
  ini.Int("total", 0);
  ini.Int("mapobj", 0);
  ASSERT_TRUE(ini.SaveToFile("Data//Ini//Pelumia.ini"));
  RunState saved;
  saved.stageCount = 7;
  saved.stage = 3;
  saved.round = 2;
  saved.lives = 4;
  LeWriter out;
  WriteSaveHeader(out, 1);
  WriteRunState(out, saved);
  for (int32_t v : {3, 2, 0, 300, 0, 0, 0, 0, 3, 1, 0}) out.WriteI32(v);  // continue record, counts
  for (int32_t v : {1, 300, 40, 50, 0, 0}) out.WriteI32(v);              // the player
  for (int i = 0; i < 30 * 5; ++i) out.WriteI32(0);                      // the items
  ASSERT_TRUE(plat::MakeFolder("Save"));
  ASSERT_TRUE(out.SaveToFile("Save//Data00.sav"));
}

TEST_F(MainMenuTest, EachEntryEndsWithItsSceneCode) {
  struct Case {
    const char* name;
    int32_t inGame;
    std::string script;
    int32_t result;
  };
  const Case cases[] = {
      {"start, new game", 0, Press(3, kScanReturn) + Press(6, kScanReturn), SceneNewGame},
      {"down twice skips the grey resume; quit page, quit", 0,
       Press(3, kScanDown) + Press(6, kScanDown) + Press(9, kScanReturn) + Press(12, kScanReturn), SceneQuit},
      {"up wraps to quit", 0, Press(3, kScanUp) + Press(6, kScanReturn) + Press(9, kScanReturn), SceneQuit},
      {"cancel is ignored outside the game; back from the quit page and the start page", 0,
       Press(3, kScanEscape) + Press(6, kScanUp) + Press(9, kScanReturn) + Press(12, kScanEscape) +
           Press(15, kScanReturn) + Press(18, kScanDown) + Press(21, kScanDown) + Press(24, kScanReturn) +
           Press(27, kScanReturn) + Press(30, kScanReturn),
       SceneNewGame},
      {"a right click is ignored outside the game", 0,
       "3 mouse-down right\n4 mouse-up right\n" + Press(6, kScanReturn) + Press(9, kScanReturn), SceneNewGame},
      {"the pause menu resumes on cancel", 1, Press(3, kScanEscape), SceneResume},
      {"the pause menu resumes on a right click", 1, "3 mouse-down right\n4 mouse-up right\n", SceneResume},
      {"the pause menu's resume button", 1, Press(3, kScanDown) + Press(6, kScanDown) + Press(9, kScanReturn),
       SceneResume},
      {"clicks on start, then on new game", 0, Click(3, 300, 240) + Click(8, 300, 300), SceneNewGame},
      {"a click pressed on start and released on options chooses nothing", 0,
       "3 mouse-move 300 240\n4 mouse-down left\n5 mouse-move 300 300\n6 mouse-up left\n" +
           Press(8, kScanUp) + Press(11, kScanUp) + Press(14, kScanReturn) + Press(17, kScanReturn),
       SceneQuit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t b = plat::FrameCount();
    Script(c.script, 300);
    EXPECT_EQ(MainMenuScene(c.inGame), c.result);
    EXPECT_LT(plat::FrameCount(), b + 100);
    EXPECT_EQ(menuInGame, c.inGame);
  }
}

TEST_F(MainMenuTest, TheTopPageShowsTheSelectionAndTheGreyResume) {
  Script("20 close\n");
  ASSERT_EQ(MainMenuScene(0), SceneQuit);
  EXPECT_EQ(PixelAt(250, 229), SpriteColour(0));  // start, selected, at its rectangle
  EXPECT_EQ(PixelAt(254, 346), SpriteColour(4));  // resume's grey frame at (252, 344)
  EXPECT_EQ(PixelAt(250, 289), kLayerColours[0]);  // options, not selected
}

TEST_F(MainMenuTest, LoadingASaveEndsWith8AndArmsTheLoad) {
  WriteAutoSave();
  autoSaveArmed = 1;
  // Start page, load, then Load on the first row (the automatic save).
  Script(Press(3, kScanReturn) + Press(6, kScanDown) + Press(9, kScanReturn) + Press(12, kScanReturn), 300);
  EXPECT_EQ(MainMenuScene(0), SceneGameLoaded);
  EXPECT_EQ(loadPending, 1);
  EXPECT_EQ(autoSaveArmed, 0);
  EXPECT_EQ(runState.stage, 3);
  EXPECT_EQ(runState.round, 2);
  EXPECT_EQ(loadedAutoSave, 1);
}

TEST_F(MainMenuTest, ACancelledLoadMenuReturnsToTheStartPage) {
  WriteAutoSave();
  Script(Press(3, kScanReturn) + Press(6, kScanDown) + Press(9, kScanReturn) + Press(12, kScanEscape) +
             Press(15, kScanReturn),
         300);
  EXPECT_EQ(MainMenuScene(0), SceneNewGame);
  EXPECT_EQ(loadPending, 0);
}

// Closing the window on each page of the menu (the parameter leads there).
class MainMenuCloseTest : public FrontendTest, public ::testing::WithParamInterface<int> {};

TEST_P(MainMenuCloseTest, ClosingTheWindowEndsWith9) {
  const std::string toPage[] = {
      "",                                                              // top
      Press(3, kScanReturn),                                             // start
      Press(3, kScanDown) + Press(6, kScanReturn),                        // options
      Press(3, kScanUp) + Press(6, kScanReturn),                          // quit
      Press(3, kScanReturn) + Press(6, kScanDown) + Press(9, kScanReturn),  // load menu
  };
  Script(toPage[GetParam()] + "20 close\n", 300);
  EXPECT_EQ(MainMenuScene(0), SceneQuit);
  EXPECT_EQ(plat::FrameCount(), 20u);
}

INSTANTIATE_TEST_SUITE_P(EveryPage, MainMenuCloseTest, ::testing::Range(0, 5));

using OptionsTest = FrontendTest;

// Top page: options (down, confirm).
std::string ToOptions() { return Press(3, kScanDown) + Press(6, kScanReturn); }

TEST_F(OptionsTest, OkSavesTheChangedVolumeAndBackKeepsItUnsaved) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    gameSettings = GameSettings{};
    ASSERT_EQ(SaveGameSettings(), 1);
    // Row 0: left (step 41 -> 40, volume 9939); then rows 1, 2, 3 and OK, or cancel.
    std::string script = ToOptions() + Press(9, kScanLeft);
    if (ok) {
      script += Press(12, kScanDown) + Press(15, kScanDown) + Press(18, kScanDown) + Press(21, kScanReturn);
    } else {
      script += Press(12, kScanEscape);
    }
    // Back on the top page: up to quit, quit.
    script += Press(30, kScanUp) + Press(33, kScanReturn) + Press(36, kScanReturn);
    Script(script, 300);
    ASSERT_EQ(MainMenuScene(0), SceneQuit);
    EXPECT_EQ(gameSettings.musicVolume, 9939);
    EXPECT_EQ(musicPlayer.Volume(), 9939);
    EXPECT_EQ(ReadFile("game.cfg"), ok ? Settings(9939, 0, 10000, 0, 0) : Settings(10000, 0, 10000, 0, 0));
  }
}

TEST_F(OptionsTest, TheControlModeChangesOnlyWithOk) {
  // Row 2 (keyboard), right: mouse; row 3, OK.
  Script(ToOptions() + Press(9, kScanDown) + Press(12, kScanDown) + Press(15, kScanRight) + Press(18, kScanDown) +
             Press(21, kScanReturn) + "30 close\n",
         300);
  ASSERT_EQ(MainMenuScene(0), SceneQuit);
  EXPECT_EQ(gameSettings.controlMode, 1);
  EXPECT_EQ(inputControlMode, 1);
  EXPECT_EQ(ReadFile("game.cfg"), Settings(10000, 0, 10000, 0, 1));
}

TEST_F(OptionsTest, WithoutAJoystickLeftFromTheKeyboardWrapsToTheMouse) {
  // Row 2, left: the joystick is skipped and the mouse chosen; row 3, OK.
  Script(ToOptions() + Press(9, kScanDown) + Press(12, kScanDown) + Press(15, kScanLeft) + Press(18, kScanDown) +
             Press(21, kScanReturn) + "30 close\n",
         300);
  ASSERT_EQ(MainMenuScene(0), SceneQuit);
  EXPECT_EQ(gameSettings.controlMode, 1);
  EXPECT_EQ(inputControlMode, 1);
}

// A mode chosen and then left with cancel or with back (row 3, right twice,
// confirm) is not taken over: the settings and the input keep the keyboard,
// and the next visit starts from it.
TEST_F(OptionsTest, LeavingWithoutOkKeepsTheControlModeInUse) {
  const std::string chooseMouse = ToOptions() + Press(9, kScanDown) + Press(12, kScanDown) + Press(15, kScanRight);
  const struct {
    const char* name;
    std::string leave;
  } cases[] = {
      {"cancel", Press(18, kScanEscape)},
      {"back", Press(18, kScanDown) + Press(21, kScanRight) + Press(24, kScanRight) + Press(27, kScanReturn)},
      {"back by mouse", Press(18, kScanDown) + "20 mouse-move 500 460\n21 mouse-down left\n23 mouse-up left\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gameSettings = GameSettings{};
    ASSERT_EQ(SaveGameSettings(), 1);
    // Back on the top page: options again, then OK at once (row 3 is reached by up).
    // Then up to the quit page and quit (closing the window would end the input).
    Script(chooseMouse + c.leave + Press(40, kScanDown) + Press(43, kScanReturn) + Press(46, kScanUp) +
               Press(49, kScanReturn) + Press(55, kScanUp) + Press(58, kScanReturn) + Press(61, kScanReturn),
           300);
    ASSERT_EQ(MainMenuScene(0), SceneQuit);
    EXPECT_EQ(gameSettings.controlMode, 0);
    EXPECT_EQ(inputControlMode, 0);
    EXPECT_EQ(ReadFile("game.cfg"), Settings(10000, 0, 10000, 0, 0));
  }
}

TEST_F(OptionsTest, OkThatCannotWriteTheSettingsFileSaysSo) {
  // A folder where "game.cfg" should be: the file cannot be renamed into place,
  // whoever runs the game (permission bits would not stop root).
  ASSERT_TRUE(plat::RemoveFile("game.cfg"));
  ASSERT_TRUE(plat::MakeFolder("game.cfg"));
  plat::headless::ClearMessageBoxes();
  // Row 0, left (volume 9939); up to row 3, OK; then quit from the top page
  // (closing the window would take the recorded boxes with it).
  Script(ToOptions() + Press(9, kScanLeft) + Press(12, kScanUp) + Press(15, kScanReturn) + Press(24, kScanUp) +
             Press(27, kScanReturn) + Press(30, kScanReturn),
         300);
  ASSERT_EQ(MainMenuScene(0), SceneQuit);
  // (The menu music, missing from this tree, has its own box.)
  const std::vector<std::string> boxes = headless_game::MessageBoxTexts();
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "Save settings failed !!!"), 1);
  EXPECT_EQ(gameSettings.musicVolume, 9939);  // applied all the same
  EXPECT_EQ(musicPlayer.Volume(), 9939);
}

TEST_F(OptionsTest, RevertThatCannotWriteTheSettingsFileSaysSoToo) {
  ASSERT_TRUE(plat::RemoveFile("game.cfg"));
  ASSERT_TRUE(plat::MakeFolder("game.cfg"));
  plat::headless::ClearMessageBoxes();
  // Up to row 3, right: revert, confirm; cancel leaves; then quit from the top page.
  Script(ToOptions() + Press(9, kScanUp) + Press(12, kScanRight) + Press(15, kScanReturn) +
             Press(18, kScanEscape) + Press(24, kScanUp) + Press(27, kScanReturn) + Press(30, kScanReturn),
         300);
  ASSERT_EQ(MainMenuScene(0), SceneQuit);
  const std::vector<std::string> boxes = headless_game::MessageBoxTexts();
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "Save settings failed !!!"), 1);
}

TEST_F(OptionsTest, PressingTheTrackAtItsLeftEndSetsTheLowestVolume) {
  // Press on the music track at x 187: step 0, volume 7499.
  Script(ToOptions() + "10 mouse-move 187 105\n11 mouse-down left\n13 mouse-up left\n20 close\n", 300);
  ASSERT_EQ(MainMenuScene(0), SceneQuit);
  EXPECT_EQ(gameSettings.musicVolume, 7499);
  EXPECT_EQ(musicPlayer.Volume(), 7499);
}

TEST_F(OptionsTest, HoldingTheUpButtonRepeatsToTheTop) {
  gameSettings.musicVolume = 7499;
  // One step at once, then after a second one step every tenth of a second.
  Script(ToOptions() + "10 mouse-move 460 100\n11 mouse-down left\n900 mouse-up left\n905 close\n", 1000);
  ASSERT_EQ(MainMenuScene(0), SceneQuit);
  EXPECT_EQ(gameSettings.musicVolume, 10000);
}

TEST_F(OptionsTest, RevertRestoresAndSavesTheEntrySettings) {
  // Left (music 40), down to row 1, left (sound 40), confirm there mutes the
  // sound; rows 2, 3; right: revert; confirm; then cancel.
  Script(ToOptions() + Press(9, kScanLeft) + Press(12, kScanDown) + Press(15, kScanLeft) + Press(18, kScanReturn) +
             Press(21, kScanDown) + Press(24, kScanDown) + Press(27, kScanRight) + Press(30, kScanReturn) +
             "40 close\n",
         300);
  ASSERT_EQ(MainMenuScene(0), SceneQuit);
  EXPECT_EQ(gameSettings.musicVolume, 10000);
  EXPECT_EQ(gameSettings.soundVolume, 10000);
  EXPECT_EQ(gameSettings.soundMuted, 0);
  EXPECT_EQ(musicPlayer.Volume(), 10000);
  EXPECT_EQ(ReadFile("game.cfg"), Settings(10000, 0, 10000, 0, 0));
}

TEST_F(OptionsTest, ConfirmOnTheMusicRowMutesTheMusicAndOkSavesIt) {
  Script(ToOptions() + Press(9, kScanReturn) + Press(12, kScanUp) + Press(15, kScanReturn) + "25 close\n", 300);
  ASSERT_EQ(MainMenuScene(0), SceneQuit);
  EXPECT_EQ(gameSettings.musicMuted, 1);
  EXPECT_EQ(musicPlayer.IsMuted(), 1);
  EXPECT_EQ(ReadFile("game.cfg"), Settings(10000, 1, 10000, 0, 0));
}

// A game started with its music muted in game.cfg: the menu's track is only
// rendered when the menu starts.
class MutedMusicOptionsTest : public FrontendTest {
 protected:
  void WriteTree() override {
    FrontendTest::WriteTree();
    ASSERT_TRUE(WriteMp3("SOUND/Title001.mp3", MakeTone(440, 0, 44100, 44100, 8000), 1, 44100, 64000));
    const std::string settings = Settings(10000, 1, 10000, 0, 0);
    ASSERT_TRUE(plat::WriteFileAtomically("game.cfg", settings.data(), settings.size()));
  }
};

TEST_F(MutedMusicOptionsTest, UnmutingTheMusicOnTheOptionsPagePlaysTheMenuMusic) {
  ASSERT_EQ(musicPlayer.IsMuted(), 1);
  // Confirm on the music row turns the music on; cancel leaves the page, then
  // quit from the top page (closing the window would stop the music).
  Script(ToOptions() + Press(9, kScanReturn) + Press(12, kScanEscape) + Press(24, kScanUp) +
             Press(27, kScanReturn) + Press(30, kScanReturn),
         300);
  ASSERT_EQ(MainMenuScene(0), SceneQuit);
  EXPECT_EQ(gameSettings.musicMuted, 0);
  EXPECT_EQ(musicPlayer.IsMuted(), 0);
  EXPECT_EQ(musicPlayer.State(), MusicPlayer::kStateRunning);
  EXPECT_TRUE(plat::GetMusicState().running);
  int runs = 0;
  for (const plat::headless::AudioEvent& e : plat::headless::AudioLog()) {
    runs += e.what == "music-run" && e.name == "SOUND//Title001.mp3" ? 1 : 0;
  }
  EXPECT_EQ(runs, 1);
}

TEST(VolumeSteps, StepsAndVolumesConvert) {
  EXPECT_EQ(StepToVolume(0), 7499);
  EXPECT_EQ(StepToVolume(41), 10000);
  EXPECT_EQ(VolumeToStep(10000), 41);
  EXPECT_EQ(VolumeToStep(7499), 0);
  EXPECT_EQ(VolumeToStep(9940), 40);
}

}  // namespace
}  // namespace fe_test
