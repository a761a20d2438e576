// game.cfg at start-up: hand-edited values, files of the wrong size or kind,
// and a settings file that cannot be written.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "alarm_watchdog.h"
#include "app/startup.h"
#include "audio/music_player.h"
#include "audio/sound_player.h"
#include "core/app_state.h"
#include "headless_game.h"
#include "platform/files.h"
#include "platform/window.h"
#include "scoped_temp_dir.h"
#include "shell/settings.h"
#include "startup_tree.h"

namespace {

// Binary mode keeps the bytes unchanged, and the unnamed stream closes at the end of the
// statement, so the file is complete before start-up reads it.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Le32(int32_t value) {
  std::string out;
  // Lowest byte first, going through uint32_t so negatives keep their bits: 9000 (0x2328) gives 28
  // 23 00 00, and -1 gives FF FF FF FF.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF));
  return out;
}

std::string Settings(int32_t musicMuted, int32_t soundMuted) {
  // A 20-byte image of five fields. The two volumes stay at 9000 and 8000, so any change the test
  // sees can only come from the mute flags.
  return Le32(9000) + Le32(musicMuted) + Le32(8000) + Le32(soundMuted) + Le32(0);
}

// The image start-up must write back when it rejects the file: volumes 10000, flags 0, last field
// 0.
const std::string kDefaults = Le32(10000) + Le32(0) + Le32(10000) + Le32(0) + Le32(0);

std::string ReadFile(const std::string& path) {
  std::string bytes;
  // The result of ReadWholeFile is ignored, so a failed read shows up only as a mismatch in the
  // comparison that follows.
  plat::ReadWholeFile(path, bytes);
  return bytes;
}

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    startup_tree::WriteAll();
    // Start needs both the data tree and an EXEC section with fullmode 0, and this runs before
    // every test.
    WriteFile("Data/Ini/Pelumia.ini", "[EXEC]\nfullmode 0\n");
  }
  // A real start-up, with a watchdog should it wait on a file.
  void Start() {
    // Clearing here lets each Start within a loop be checked for its own boxes only.
    plat::headless::ClearMessageBoxes();
    AlarmWatchdog watchdog;
    // ASSERT_EQ in a void helper returns from Start only, so a failed start does not end the test
    // by itself.
    ASSERT_EQ(InitGame(640, 480, 16), 1);
  }
  void Stop() {
    // TearDown calls this again after the loops' own Stop, so ShutdownGame runs twice in a row at
    // the end.
    ShutdownGame();
  }
  void TearDown() override { Stop(); }
  FreshHeadlessPlatform platform;
  ScopedTempDir temp;
};

TEST_F(SettingsFile, MuteFlagsOtherThanZeroAndOneAreReadAndWrittenBackAsOne) {
  const struct {
    int32_t music, sound;
    int32_t expectedMusic, expectedSound;
  } cases[] = {{5, 2, 1, 1}, {-1, 0, 1, 0}, {0, 1, 0, 1}, {0, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.music) + " " + std::to_string(c.sound));
    WriteFile("game.cfg", Settings(c.music, c.sound));
    Start();
    EXPECT_EQ(gameSettings.musicMuted, c.expectedMusic);
    EXPECT_EQ(gameSettings.soundMuted, c.expectedSound);
    EXPECT_EQ(musicPlayer.IsMuted(), c.expectedMusic);
    EXPECT_EQ(soundPlayer.IsMuted(), c.expectedSound);
    // The file is rewritten at start-up with the normalised flags, and the volumes 9000 and 8000
    // come back unchanged.
    EXPECT_EQ(ReadFile("game.cfg"), Settings(c.expectedMusic, c.expectedSound));
    Stop();
  }
}

TEST_F(SettingsFile, AFileOfAnotherSizeOrKindGivesTheDefaultsAndIsWrittenAnew) {
  const struct {
    const char* what;
    void (*make)();
  } cases[] = {
      {"one byte too many", [] { WriteFile("game.cfg", Settings(1, 1) + "x"); }},
      {"two gigabytes, sparse",
       [] {
         WriteFile("game.cfg", Settings(1, 1));
         // 2 << 30 is 2147483648 bytes. The first 20 bytes are valid, so only the size can make
         // start-up reject the file.
         std::filesystem::resize_file("game.cfg", uintmax_t{2} << 30);
       }},
      {"a FIFO", [] { ASSERT_EQ(::mkfifo("game.cfg", 0644), 0); }},
      {"nineteen bytes", [] { WriteFile("game.cfg", Settings(1, 1).substr(0, 19)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case's start-up left a game.cfg behind, and mkfifo would fail on an existing
    // path.
    std::filesystem::remove("game.cfg");
    c.make();
    Start();
    EXPECT_EQ(gameSettings.musicVolume, 10000);
    EXPECT_EQ(gameSettings.musicMuted, 0);
    // Rejecting a bad file shows no box, unlike the write failure in the next test.
    EXPECT_TRUE(headless_game::MessageBoxTexts().empty());
    // Even the FIFO has to be replaced by an ordinary file.
    EXPECT_TRUE(std::filesystem::is_regular_file("game.cfg"));
    EXPECT_EQ(ReadFile("game.cfg"), kDefaults);
    Stop();
  }
}

TEST_F(SettingsFile, AStartThatCannotWriteTheSettingsSaysSoAsTheOptionsPageDoes) {
  // A folder where game.cfg should be: nothing can be renamed into place.
  ASSERT_TRUE(std::filesystem::create_directory("game.cfg"));
  Start();
  // Exactly one box, with the same text the options page uses.
  EXPECT_EQ(headless_game::MessageBoxTexts(), std::vector<std::string>{"Save settings failed !!!"});
  // The settings are in use all the same.
  EXPECT_EQ(gameSettings.musicVolume, 10000);
  // The failed save does not stop the music player from taking the volume.
  EXPECT_EQ(musicPlayer.Volume(), 10000);
}

}  // namespace
