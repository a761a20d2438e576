#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "alarm_watchdog.h"
#include "datafiles/ini_writer.h"
#include "datafiles/le_writer.h"
#include "frontend/save_menu.h"
#include "frontend_fixture.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "platform/window.h"
#include "round/run_state.h"
#include "round/save_files.h"
#include "shell/message_pump.h"
#include "shell/scene_codes.h"

namespace fe_test {
namespace {

// Every stage has three rounds of one round object and no map object.
void WriteRoundSections() {
  IniWriter ini;
  headless_game::AddExecSection(ini);
  for (int stage = 1; stage <= 7; ++stage) {
    char section[32];
    std::snprintf(section, sizeof section, "STAGE%03d", stage);
    ini.Section(section);
    ini.Int("numround", 3);
    for (int round = 1; round <= 3; ++round) {
      std::snprintf(section, sizeof section, "STAGE%03d-ROUND%03d", stage, round);
      ini.Section(section);
      ini.Int("total", 0);
      ini.Int("mapobj", 0);
    }
  }
  ASSERT_TRUE(ini.SaveToFile("Data//Ini//Pelumia.ini"));
}

// A whole save of such a round; `edit` may change its run state first.
void WriteSave(int32_t slot, int32_t stage, int32_t round, int32_t autoFlag,
               void (*edit)(RunState&) = nullptr) {
  RunState saved;
  saved.stageCount = 7;
  saved.stage = stage;
  saved.round = round;
  saved.lives = 2;
  if (edit != nullptr) edit(saved);
  LeWriter out;
  WriteSaveHeader(out, autoFlag);
  WriteRunState(out, saved);
  for (int32_t v : {stage, round, 0, 300, 0, 0, 0, 0, 3}) out.WriteI32(v);  // the continue record
  out.WriteI32(1);                                                          // round objects
  out.WriteI32(0);                                                          // map objects
  for (int32_t v : {1, 300, 40, 50, 0, 0}) out.WriteI32(v);                 // the player
  for (int i = 0; i < 30 * 5; ++i) out.WriteI32(0);                         // the items
  ASSERT_TRUE(out.SaveToFile(SaveSlotPath(slot)));
}

void WriteBytes(int32_t slot, const std::string& bytes) {
  ASSERT_TRUE(plat::WriteFileAtomically(SaveSlotPath(slot), bytes.data(), bytes.size()));
}

bool SlotExists(int32_t slot) {
  std::string bytes;
  return plat::ReadWholeFile(SaveSlotPath(slot), bytes);
}

class SaveMenuTest : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    WriteRoundSections();
    WriteSave(0, 3, 2, 1);
    WriteSave(2, 4, 1, 0);
    WriteSave(3, 5, 1, 0);
    WriteSave(10, 7, 3, 0);
    runState = RunState{};
    runState.stageCount = 7;
    runState.stage = 1;
    runState.round = 1;
  }
};

TEST_F(SaveMenuTest, ScanningKeepsOnlyValidSaves) {
  std::string notASave(168, '\0');
  notASave.replace(0, 10, "Not a save");
  WriteBytes(5, notASave);
  LeWriter shortFile;
  WriteSaveHeader(shortFile, 0);
  shortFile.WriteI32(1);  // the run state ends after one field
  ASSERT_TRUE(shortFile.SaveToFile(SaveSlotPath(7)));

  SaveSlotEntry entries[kSaveSlotCount];
  ScanSaveSlots("Save", entries, kSaveSlotCount);
  for (int32_t slot = 0; slot < kSaveSlotCount; ++slot) {
    const bool valid = slot == 0 || slot == 2 || slot == 3 || slot == 10;
    EXPECT_EQ(entries[slot].fileName[0] != '\0', valid) << slot;
  }
  EXPECT_STREQ(entries[3].fileName, "Data03.sav");
  EXPECT_EQ(entries[0].header.autoFlag, 1);
  EXPECT_EQ(entries[0].runState.stage, 3);
  EXPECT_EQ(entries[0].runState.round, 2);
  EXPECT_EQ(entries[3].header.autoFlag, 0);
  EXPECT_EQ(entries[3].runState.stage, 5);
}

TEST_F(SaveMenuTest, LoadTakesTheChosenSaveOver) {
  // Row 3 is slot 3 in load mode; Load is the selected button.
  Script(Press(3, kScanDown) + Press(6, kScanDown) + Press(9, kScanDown) + Press(12, kScanReturn), 300);
  EXPECT_EQ(FileMenuScene(1), SceneGameLoaded);
  EXPECT_STREQ(savePath, "Save//Data03.sav");
  EXPECT_EQ(runState.stage, 5);
  EXPECT_EQ(runState.lives, 2);
  EXPECT_EQ(loadedAutoSave, 0);
}

TEST_F(SaveMenuTest, TheAutomaticSaveIsRowZeroInLoadMode) {
  loadedAutoSave = 0;
  Script(Press(3, kScanReturn), 300);
  EXPECT_EQ(FileMenuScene(1), SceneGameLoaded);
  EXPECT_STREQ(savePath, "Save//Data00.sav");
  EXPECT_EQ(loadedAutoSave, 1);
  EXPECT_EQ(runState.stage, 3);
}

// Enter pressed while something else ran (a round, where Enter does nothing)
// is not taken as the menu's first choice: the menu waits for a press of its
// own, here Escape.
TEST_F(SaveMenuTest, APressMadeBeforeTheMenuOpenedChoosesNothing) {
  Script(Press(1, kScanReturn) + Press(20, kScanEscape), 300);
  for (int frame = 0; frame < 5; ++frame) {
    PumpScreenMessages();
    plat::EndOfFrame();
  }
  EXPECT_EQ(FileMenuScene(0), SceneCancelled);
  EXPECT_FALSE(SlotExists(1));
}

TEST_F(SaveMenuTest, LoadOnAnEmptyRowDoesNothing) {
  Script(Press(3, kScanDown) + Press(6, kScanReturn) + Press(9, kScanEscape), 300);
  EXPECT_EQ(FileMenuScene(1), SceneCancelled);
  EXPECT_EQ(runState.stage, 1);
}

TEST_F(SaveMenuTest, SaveModeListsSlotsFromOne) {
  const struct {
    int downs;
    const char* path;
  } cases[] = {{0, "Save//Data01.sav"}, {2, "Save//Data03.sav"}};
  for (const auto& c : cases) {
    std::string script;
    uint32_t frame = 3;
    for (int i = 0; i < c.downs; ++i, frame += 3) script += Press(frame, kScanDown);
    Script(script + Press(frame, kScanReturn), 300);
    EXPECT_EQ(FileMenuScene(0), SceneSaveChosen);
    EXPECT_STREQ(savePath, c.path);
  }
  // Nothing was written or removed by the menu.
  EXPECT_FALSE(SlotExists(1));
  EXPECT_TRUE(SlotExists(3));
}

TEST_F(SaveMenuTest, DeleteRemovesOnlyTheChosenSlotAndNeverTheFirstRow) {
  // Load mode: row 3, right to Delete, confirm; back to row 0, confirm (refused); cancel.
  Script(Press(3, kScanDown) + Press(6, kScanDown) + Press(9, kScanDown) + Press(12, kScanRight) +
             Press(15, kScanReturn) + Press(18, kScanUp) + Press(21, kScanUp) + Press(24, kScanUp) +
             Press(27, kScanReturn) + Press(30, kScanEscape),
         300);
  EXPECT_EQ(FileMenuScene(1), SceneCancelled);
  EXPECT_TRUE(SlotExists(0));
  EXPECT_TRUE(SlotExists(2));
  EXPECT_FALSE(SlotExists(3));
  EXPECT_TRUE(SlotExists(10));

  // Save mode: row 1 is slot 2; from Save, right skips the grey Load to Delete.
  WriteSave(1, 2, 2, 0);
  Script(Press(3, kScanRight) + Press(6, kScanReturn) + Press(9, kScanDown) + Press(12, kScanReturn) +
             Press(15, kScanEscape),
         300);
  EXPECT_EQ(FileMenuScene(0), SceneCancelled);
  EXPECT_TRUE(SlotExists(1));
  EXPECT_FALSE(SlotExists(2));
  EXPECT_TRUE(SlotExists(0));
}

TEST_F(SaveMenuTest, HoldingDownScrollsToTheLastSlot) {
  Script("3 key-down 0xD0\n400 key-up 0xD0\n" + Press(405, kScanReturn), 600);
  EXPECT_EQ(FileMenuScene(1), SceneGameLoaded);
  EXPECT_STREQ(savePath, "Save//Data10.sav");
  EXPECT_EQ(runState.stage, 7);
  // The thumb sits at the end of the bar.
  EXPECT_EQ(PixelAt(593, 386), SpriteColour(3));
}

TEST_F(SaveMenuTest, TheListShowsTextsAndTheBlinkingSelection) {
  Script("20 close\n", 300);
  EXPECT_EQ(FileMenuScene(1), SceneQuit);
  EXPECT_EQ(PixelAt(37, 135), PackColor(0, 0, 255, kLayout565));   // outline of row 0
  EXPECT_EQ(PixelAt(576, 166), PackColor(0, 0, 255, kLayout565));  // outline's right edge
  auto blackIn = [](int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) count += PixelAt(x, y) == 0 ? 1 : 0;
    }
    return count;
  };
  EXPECT_GT(blackIn(76, 138, 110, 165), 0);   // "00"
  EXPECT_GT(blackIn(200, 138, 440, 165), 0);  // the date of the automatic save
  EXPECT_GT(blackIn(454, 138, 570, 165), 0);  // "Stage 3-2 Auto"
  EXPECT_GT(blackIn(76, 168, 110, 195), 0);   // "01"
  EXPECT_EQ(blackIn(200, 168, 570, 195), 0);  // slot 1 is empty
}

TEST_F(SaveMenuTest, TheCancelButtonAndItsClick) {
  Script(Click(5, 540, 455), 300);
  EXPECT_EQ(FileMenuScene(1), SceneCancelled);
}

TEST_F(SaveMenuTest, AMissingPictureFileFails) {
  plat::RemoveFile("Data/Menu/Filemenu.spr");
  plat::headless::ClearMessageBoxes();
  EXPECT_EQ(FileMenuScene(1), SceneLoadFailed);
  ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(plat::headless::MessageBoxes()[0].text, "Load Title Button failed !!!");
}

TEST_F(SaveMenuTest, ClosingTheWindowEndsWith9) {
  Script("7 close\n", 300);
  EXPECT_EQ(FileMenuScene(0), SceneQuit);
  EXPECT_EQ(plat::FrameCount(), 7u);
}

// A save cut short and one whose run state is out of range are listed as
// broken; Load does nothing on them, and nothing of them reaches the run.
TEST_F(SaveMenuTest, BrokenSavesAreShownAndCannotBeLoaded) {
  std::string good;
  ASSERT_TRUE(plat::ReadWholeFile(SaveSlotPath(3), good));
  WriteBytes(1, good.substr(0, 500));
  WriteSave(2, 4, 1, 0, [](RunState& s) { s.lives = 9; });
  SaveSlotEntry entries[kSaveSlotCount];
  ScanSaveSlots("Save", entries, kSaveSlotCount);
  EXPECT_EQ(entries[1].broken, 1);
  EXPECT_EQ(entries[2].broken, 1);
  EXPECT_EQ(entries[1].fileName[0], '\0');
  EXPECT_EQ(entries[3].broken, 0);
  EXPECT_EQ(entries[4].broken, 0);  // empty is not broken

  // Load on rows 1 and 2, then cancel.
  plat::text_test::TakeRenderedCodePoints();
  Script(Press(3, kScanDown) + Press(6, kScanReturn) + Press(9, kScanDown) + Press(12, kScanReturn) +
             Press(30, kScanEscape),
         300);
  EXPECT_EQ(FileMenuScene(1), SceneCancelled);
  EXPECT_EQ(runState.stage, 1);
  EXPECT_EQ(runState.lives, 0);
  EXPECT_NE(plat::text_test::TakeRenderedCodePoints().find(U"Broken save"), std::u32string::npos);
}

// A save that is two sparse gigabytes long is a broken row, told from its
// size without reading it; a FIFO is an empty row, and the scan never waits
// on it.
TEST_F(SaveMenuTest, AHugeSaveIsABrokenRowAndAFifoAnEmptyOne) {
  std::string good;
  ASSERT_TRUE(plat::ReadWholeFile(SaveSlotPath(3), good));
  WriteBytes(4, good);
  std::filesystem::resize_file("Save/Data04.sav", uintmax_t{2} << 30);
  ASSERT_EQ(::mkfifo("Save/Data05.sav", 0644), 0);
  SaveSlotEntry entries[kSaveSlotCount];
  {
    AlarmWatchdog watchdog;
    ScanSaveSlots("Save", entries, kSaveSlotCount);
  }
  EXPECT_EQ(entries[4].broken, 1);
  EXPECT_EQ(entries[4].fileName[0], '\0');
  EXPECT_EQ(entries[5].broken, 0);
  EXPECT_EQ(entries[5].fileName[0], '\0');
  EXPECT_NE(entries[3].fileName[0], '\0');
}

TEST_F(SaveMenuTest, TheRowShowsTheSavesTimeInLocalTime) {
  // Written at 23:50 UTC on 31 December; the player's clock is two hours ahead.
  plat::CalendarTime utc;
  utc.year = 2026;
  utc.month = 12;
  utc.day = 31;
  utc.dayOfWeek = 4;
  utc.hour = 23;
  utc.minute = 50;
  plat::CalendarTime local = utc;
  local.year = 2027;
  local.month = 1;
  local.day = 1;
  local.dayOfWeek = 5;
  local.hour = 1;
  plat::headless::SetCalendar(local, utc);
  WriteSave(4, 2, 2, 0);
  std::string bytes;
  ASSERT_TRUE(plat::ReadWholeFile(SaveSlotPath(4), bytes));
  EXPECT_EQ(static_cast<uint8_t>(bytes[60]), 23);  // the file keeps the UTC hour

  plat::text_test::TakeRenderedCodePoints();
  Script("5 close\n", 300);
  EXPECT_EQ(FileMenuScene(1), SceneQuit);
  const std::u32string drawn = plat::text_test::TakeRenderedCodePoints();
  EXPECT_NE(drawn.find(U"2027.01.01. 01:50"), std::u32string::npos);
  EXPECT_EQ(drawn.find(U"2026.12.31. 23:50"), std::u32string::npos);
}

}  // namespace
}  // namespace fe_test
