/*
 * Runs WinMain end to end on the headless platform, with scripted input events in place of a user.
 * Each script line gives a frame number and an event; a close or the watchdog ends the run, and
 * the tests then check the frame count, the end reason and the window state. Other tests cover
 * reading the EXEC section on its own, a start-up without settings, and game.cfg being corrected
 * or replaced with defaults at start-up.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/startup.h"
#include "app/win_main.h"
#include "core/app_state.h"
#include "headless_platform.h"
#include "platform/files.h"
#include "platform/script.h"
#include "platform/window.h"
#include "round/run_state.h"
#include "scoped_temp_dir.h"
#include "shell/settings.h"
#include "startup_tree.h"

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // This helper makes the parent folders, because SetUp writes Data/Ini/Pelumia.ini before
  // startup_tree::WriteAll has created Data/Ini.
  if (!folder.empty()) std::filesystem::create_directories(folder);
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Le32(int32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF));
  return out;
}

std::string ReadFile(const std::string& path) {
  std::string bytes;
  plat::ReadWholeFile(path, bytes);
  return bytes;
}

class WinMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // numstage 5 differs from the default of 7, so the run shows that the ini was really read.
    WriteFile("Data/Ini/Pelumia.ini", "[EXEC]\nfullmode 0\nnumstage 5\n");
    startup_tree::WriteAll();
  }
  FreshHeadlessPlatform platform;
  ScopedTempDir temp;
};

TEST_F(WinMainTest, ACloseRequestEndsTheRunNormally) {
  std::string error;
  // Focus is lost and regained mid-run, and the close at frame 20 must still end the run with
  // exactly 20 frames.
  ASSERT_TRUE(plat::headless::LoadScript("5 focus-lost\n9 focus-gained\n20 close\n", error));
  EXPECT_EQ(WinMain(), 1);
  EXPECT_EQ(winMainEnd, WinMainEnd::Normal);
  EXPECT_EQ(mainWindow, nullptr);
  EXPECT_FALSE(plat::HasMainWindow());
  EXPECT_EQ(plat::FrameCount(), 20u);
  EXPECT_EQ(fullScreen, 0);
  EXPECT_EQ(runState.stageCount, 5);
  EXPECT_TRUE(plat::headless::MessageBoxes().empty());
  ShutdownGame();  // a third run changes nothing
}

TEST_F(WinMainTest, TheWatchdogEndsARunThatIsNeverClosed) {
  std::string error;
  // No close ever comes, yet ending by the watchdog still counts as a successful run.
  ASSERT_TRUE(plat::headless::LoadScript("watchdog 30\n", error));
  EXPECT_EQ(WinMain(), 1);
  EXPECT_EQ(plat::FrameCount(), 30u);
}

// With no fixture, neither the ini nor the data tree exists, so start-up fails before any window
// is made.
TEST(WinMainStartup, WithoutTheStartUpSettingsTheProgramEnds) {
  FreshHeadlessPlatform platform;
  ScopedTempDir temp;
  EXPECT_EQ(WinMain(), 0);
  EXPECT_EQ(winMainEnd, WinMainEnd::StartupFailed);
  EXPECT_FALSE(plat::HasMainWindow());
}

TEST(ExecSettings, MissingKeysTakeTheirDefaults) {
  ScopedTempDir temp;
  // The section exists but holds only a comment, so every key falls back to its default.
  WriteFile("Data/Ini/Pelumia.ini", "[EXEC]\n; nothing set\n");
  ASSERT_EQ(ReadExecSettings(), 1);
  EXPECT_EQ(fullScreen, 1);
  EXPECT_EQ(runState.stageCount, 7);
}

TEST_F(WinMainTest, LowVolumesAreRaisedAndWrittenBack) {
  // Both volumes lie below 7499: the music volume of 0 and the sound volume of 7498 are each
  // raised to 7499, while the mute flags 1 and 0 pass through unchanged.
  WriteFile("game.cfg", Le32(0) + Le32(1) + Le32(7498) + Le32(0) + Le32(0));
  std::string error;
  ASSERT_TRUE(plat::headless::LoadScript("2 close\n", error));
  ASSERT_EQ(WinMain(), 1);
  EXPECT_EQ(ReadFile("game.cfg"), Le32(7499) + Le32(1) + Le32(7499) + Le32(0) + Le32(0));
}

TEST_F(WinMainTest, AShortSettingsFileGivesTheDefaults) {
  WriteFile("game.cfg", std::string(19, '\0'));
  // Nineteen bytes is one short of the 20-byte record, so loading fails and WinMain then writes
  // the default record.
  EXPECT_EQ(LoadGameSettings(), 0);
  std::string error;
  ASSERT_TRUE(plat::headless::LoadScript("2 close\n", error));
  ASSERT_EQ(WinMain(), 1);
  EXPECT_EQ(ReadFile("game.cfg"), Le32(10000) + Le32(0) + Le32(10000) + Le32(0) + Le32(0));
}

}  // namespace
