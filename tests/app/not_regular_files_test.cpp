// Something that is not a regular file (a FIFO, a folder) in place of a file
// the game reads: every kind fails at once, as a missing or damaged file of
// that kind does, and says "is not a regular file" where that kind names its
// file. Opening a FIFO for reading waits for a writer, for good; the alarm
// ends the program should anything still do that.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "alarm_watchdog.h"
#include "app/scenes.h"
#include "app/startup.h"
#include "audio/music_player.h"
#include "audio/sound_player.h"
#include "core/app_state.h"
#include "core/load_error.h"
#include "datafiles/mp3_writer.h"
#include "datafiles/wav_writer.h"
#include "headless_game.h"
#include "platform/files.h"
#include "platform/window.h"
#include "round/save_files.h"
#include "scoped_temp_dir.h"
#include "shell/common_resources.h"
#include "shell/scene_codes.h"
#include "shell/settings.h"
#include "startup_tree.h"

namespace {

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

enum class Stand { Fifo, Folder };

// Puts a FIFO or a folder where the file was.
void Replace(const std::string& path, Stand stand) {
  std::filesystem::remove(path);
  if (stand == Stand::Fifo) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
  } else {
    ASSERT_TRUE(std::filesystem::create_directory(path)) << path;
  }
}

class NotRegularFiles : public ::testing::TestWithParam<Stand> {
 protected:
  void SetUp() override {
    startup_tree::WriteAll();
    WriteText("Data/Ini/Pelumia.ini", "[EXEC]\nfullmode 0\nnumstage 7\n");
    ASSERT_TRUE(plat::MakeFolder("SOUND"));
    headless_game::WriteSoundList(std::vector<int16_t>(64, 3000));
    ASSERT_TRUE(WriteMp3("SOUND/Title001.mp3", MakeTone(440, 0, 4410, 44100, 8000), 1, 44100, 64000));
    ASSERT_EQ(InitGame(640, 480, 16), 1);
    ASSERT_EQ(WriteSaveFile(SaveSlotPath(3), 0), 1);
    plat::headless::ClearMessageBoxes();
    ResetLoadFailure();
  }
  void TearDown() override {
    ReleaseCommonResources();
    ShutdownGame();
  }
  static std::vector<std::string> Boxes() { return headless_game::MessageBoxTexts(); }
  FreshHeadlessPlatform platform;
  ScopedTempDir temp;
};

TEST_P(NotRegularFiles, EachKindFailsAtOnceAsItsOtherFailuresDo) {
  struct Case {
    const char* kind;
    std::string file;
    // Runs the step of play that reads the file and checks how it failed.
    std::function<void()> runAndCheck;
  };
  const Case cases[] = {
      {"ini", "Data/Ini/Spritename.ini",
       [] {
         EXPECT_EQ(LoadInterfaceSprites(), 0);
         EXPECT_EQ(DescribeLoadError(), "Data/Ini/Spritename.ini: is not a regular file");
       }},
      {"sprite", "Data/Interface.spr",
       [] {
         EXPECT_EQ(LoadInterfaceSprites(), 0);
         EXPECT_EQ(DescribeLoadError(), "Data/Interface.spr: is not a regular file");
       }},
      {"music", "SOUND/Title001.mp3",
       [] {
         EXPECT_EQ(musicPlayer.Play("SOUND//Title001.mp3"), 0);
         EXPECT_EQ(Boxes(), std::vector<std::string>{
                                "Cannot play the music \"SOUND//Title001.mp3\": is not a regular file"});
       }},
      {"sound", "SOUND/s5.wav",
       [] {
         // A sound that cannot be loaded leaves its slot empty, silently.
         EXPECT_EQ(soundPlayer.LoadSoundList("Data//Ini//SoundList.ini", 1, 1), 1);
         EXPECT_FALSE(soundPlayer.SlotHoldsSound(5));
         EXPECT_TRUE(soundPlayer.SlotHoldsSound(4));
         EXPECT_TRUE(soundPlayer.SlotHoldsSound(6));
         EXPECT_TRUE(Boxes().empty());
       }},
      {"movie", "Data/TarvoLogo.avi",
       [] {
         EXPECT_EQ(PlayLogoMovie("data//TarvoLogo.avi"), SceneDone);
         EXPECT_EQ(Boxes(), std::vector<std::string>{"pAMStream->OpenFile() failed with HRESULT(0x80070002)"});
       }},
      {"settings", "game.cfg",
       [] {
         // The defaults, as for a missing or short file.
         gameSettings.musicVolume = 8000;
         EXPECT_EQ(LoadGameSettings(), 0);
         EXPECT_EQ(gameSettings.musicVolume, 8000);
         EXPECT_TRUE(Boxes().empty());
       }},
      {"save", "Save/Data03.sav",
       [] {
         // The save menu shows an empty row; loading it notes why.
         EXPECT_EQ(CheckSaveFile(SaveSlotPath(3), nullptr, nullptr), SaveFileState::kNone);
         EXPECT_EQ(ReadSaveObjectsFile(SaveSlotPath(3)), 0);
         EXPECT_EQ(DescribeLoadError(), "Save/Data03.sav: is not a regular file");
       }},
      // Last: the box of a failed common resource closes the window.
      {"map", "Data/ItemAttack.map",
       [] {
         EXPECT_EQ(LoadCommonResources(1, 1), 0);
         EXPECT_EQ(Boxes(), std::vector<std::string>{"Load map failed !!!"});
         EXPECT_EQ(DescribeLoadError(), "Data/ItemAttack.map: is not a regular file");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::string kept = c.file + ".kept";
    std::filesystem::rename(c.file, kept);
    Replace(c.file, GetParam());
    plat::headless::ClearMessageBoxes();
    ClearLoadError();
    {
      AlarmWatchdog watchdog;
      c.runAndCheck();
    }
    std::filesystem::remove(c.file);
    std::filesystem::rename(kept, c.file);
    // The common resources and the interface sprites are loaded again for the next case.
    ReleaseCommonResources();
    FreeInterfaceSprites();
    ASSERT_EQ(LoadInterfaceSprites(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(FifoAndFolder, NotRegularFiles, ::testing::Values(Stand::Fifo, Stand::Folder),
                         [](const auto& info) { return info.param == Stand::Fifo ? "Fifo" : "Folder"; });

}  // namespace
