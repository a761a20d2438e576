#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "scoped_temp_dir.h"

namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "x";
}

TEST(ResolvePath, MatchesEachComponentExactlyThenIgnoringCase) {
  ScopedTempDir temp;
  Touch("Data/Ini/Pelumia.ini");
  Touch("Save/Data01.sav");
  Touch("SOUND/Title001.mp3");
  Touch("Mixed/exact.txt");
  Touch("Mixed/EXACT.txt");

  struct Case {
    const char* gamePath;
    const char* expected;
  } cases[] = {
      {"Data//Ini//Pelumia.ini", "Data/Ini/Pelumia.ini"},
      {"data\\\\ini\\\\PELUMIA.INI", "Data/Ini/Pelumia.ini"},
      {"DATA/Ini//pelumia.ini", "Data/Ini/Pelumia.ini"},
      {"SAVE//Auto.sav", "Save/Auto.sav"},          // a new file in the existing folder
      {"Save//Data01.sav", "Save/Data01.sav"},
      {"sound//title001.mp3", "SOUND/Title001.mp3"},
      {"Mixed/EXACT.txt", "Mixed/EXACT.txt"},        // an exact match wins
      {"Mixed/exact.txt", "Mixed/exact.txt"},
      {"Missing//Deeper//File.txt", "Missing/Deeper/File.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::ResolvePath(c.gamePath), c.expected) << c.gamePath;
  }
}

TEST(ResolvePath, WritesReuseTheFolderThatDiffersOnlyInCase) {
  ScopedTempDir temp;
  ASSERT_TRUE(plat::MakeFolder("Save"));
  ASSERT_TRUE(plat::MakeFolder("SAVE"));  // the same folder
  const char text[] = "abc";
  ASSERT_TRUE(plat::WriteFileAtomically("SAVE//Auto.sav", text, 3));
  ASSERT_TRUE(plat::WriteFileAtomically("Save//Data01.sav", text, 3));
  int folders = 0;
  for (const auto& entry : fs::directory_iterator(".")) folders += entry.is_directory() ? 1 : 0;
  EXPECT_EQ(folders, 1);
  EXPECT_TRUE(fs::exists("Save/Auto.sav"));
  EXPECT_TRUE(fs::exists("Save/Data01.sav"));
}

TEST(IsSafeDataName, RefusesAbsoluteNamesAndParentSteps) {
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {
      {"stage01.map", true},      {"Map//stage01.map", true}, {"a\\b.spr", true},
      {"..", false},              {"../etc/passwd", false},   {"Map//..//..//x", false},
      {"a\\..\\b", false},        {"/etc/passwd", false},     {"\\\\server\\x", false},
      {"C:\\game\\x.map", false}, {"", false},                {"..hidden", true},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::IsSafeDataName(c.name), c.safe) << c.name;
}

TEST(WriteFileAtomically, ReplacesWholeAndLeavesNoTemporaryFiles) {
  ScopedTempDir temp;
  const std::string first(1000, 'a');
  const std::string second = "short";
  ASSERT_TRUE(plat::WriteFileAtomically("game.cfg", first.data(), first.size()));
  ASSERT_TRUE(plat::WriteFileAtomically("game.cfg", second.data(), second.size()));
  std::string read;
  ASSERT_TRUE(plat::ReadWholeFile("GAME.CFG", read));
  EXPECT_EQ(read, second);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(".")) ++files;
  EXPECT_EQ(files, 1);
}

TEST(WriteFileAtomically, FailsIntoAMissingFolderWithoutLeavingAnything) {
  ScopedTempDir temp;
  EXPECT_FALSE(plat::WriteFileAtomically("NoSuchFolder//x.bin", "x", 1));
  EXPECT_TRUE(fs::is_empty("."));
}

}  // namespace
