/*
 * Tests the platform file layer inside a ScopedTempDir, where relative paths and "." refer to the
 * temporary folder. ResolvePath maps game paths written with doubled slashes, backslashes or any
 * letter case onto what exists on disk. It prefers exact matches and keeps the game's spelling for
 * parts that do not exist yet. WriteFileAtomically, OpenFile, ReadWholeFile and
 * RemoveWriteLeftovers all resolve names this way, so a test can write under one case and read
 * under another. The checks cover whole replacement, refusal of anything that is not a regular
 * file, size limits, and which leftover temporary names get removed.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "alarm_watchdog.h"
#include "platform/files.h"
#include "scoped_temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Creates any missing parent folders, then writes one byte so the file exists.
void Touch(const fs::path& path) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream(path) << "x";
}

TEST(ResolvePath, MatchesEachComponentExactlyThenIgnoringCase) {
  ScopedTempDir temp;
  Touch("Data/Ini/Pelumia.ini");
  Touch("Save/Data01.sav");
  Touch("SOUND/Title001.mp3");
  Touch("Mixed/exact.txt");
  // Both spellings exist side by side, so these cases need a case-sensitive file system.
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
  // For a missing file, the existing folder's spelling is taken and the new name is kept:
  // "SAVE//Auto.sav" gives "Save/Auto.sav". A wholly missing path keeps the game's own spelling.
  for (const Case& c : cases) {
    EXPECT_EQ(plat::ResolvePath(c.gamePath), c.expected) << c.gamePath;
  }
}

TEST(ResolvePath, WritesReuseTheFolderThatDiffersOnlyInCase) {
  ScopedTempDir temp;
  ASSERT_TRUE(plat::MakeFolder("Save"));
  // This succeeds without a second folder being made, because the count below is 1.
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
  // The check works on whole components: ".." is refused and "..hidden" accepted. Absolute, drive
  // and UNC forms and the empty name are refused.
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
  // The short second write leaves no tail of the 1000 bytes, and the name resolves in any case.
  EXPECT_EQ(read, second);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(".")) ++files;
  // A single entry means no temporary file survived the rename.
  EXPECT_EQ(files, 1);
}

TEST(WriteFileAtomically, FailsIntoAMissingFolderWithoutLeavingAnything) {
  ScopedTempDir temp;
  EXPECT_FALSE(plat::WriteFileAtomically("NoSuchFolder//x.bin", "x", 1));
  // A failed write leaves not even a temporary file behind.
  EXPECT_TRUE(fs::is_empty("."));
}

TEST(OpenFile, RefusesWhatIsNotARegularFileInEveryModeAndLeavesItAsItWas) {
  ScopedTempDir temp;
  // Opening a FIFO for reading blocks until a writer appears, so the test runs under the watchdog.
  AlarmWatchdog watchdog;
  ASSERT_EQ(::mkfifo("pipe", 0644), 0);
  fs::create_directory("Folder");
  // "PIPE" and "folder" reach the FIFO and "Folder" only through case matching. /dev/null is a
  // device. The write modes must refuse without truncating or replacing anything.
  for (const char* path : {"pipe", "PIPE", "folder", "/dev/null"}) {
    for (const char* mode : {"rb", "r+b", "wb", "ab", "a+b"}) {
      SCOPED_TRACE(std::string(path) + " " + mode);
      plat::FileFault fault = plat::FileFault::kNone;
      EXPECT_EQ(plat::OpenFile(path, mode, &fault), nullptr);
      EXPECT_EQ(fault, plat::FileFault::kNotRegular);
      EXPECT_STREQ(plat::DescribeFileFault(fault), "is not a regular file");
    }
  }
  EXPECT_TRUE(fs::is_fifo("pipe"));
  EXPECT_TRUE(fs::is_directory("Folder"));
  std::string bytes = "kept";
  plat::FileFault fault = plat::FileFault::kNone;
  // A refused read also empties the output string, so "kept" is gone.
  EXPECT_FALSE(plat::ReadWholeFile("pipe", bytes, plat::kAnySize, &fault));
  EXPECT_EQ(fault, plat::FileFault::kNotRegular);
  EXPECT_TRUE(bytes.empty());
}

TEST(OpenFile, ARegularFileOpensAsFopenWouldAndBlocksAsUsual) {
  ScopedTempDir temp;
  std::FILE* file = plat::OpenFile("Data.bin", "wb");
  ASSERT_NE(file, nullptr);
  // The stream is blocking, and close-on-exec keeps child processes from inheriting it.
  EXPECT_EQ(::fcntl(::fileno(file), F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(::fcntl(::fileno(file), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
  std::fputs("abc", file);
  std::fclose(file);
  file = plat::OpenFile("DATA.BIN", "ab");
  ASSERT_NE(file, nullptr);
  std::fputs("de", file);
  std::fclose(file);
  file = plat::OpenFile("data.bin", "r+b");
  ASSERT_NE(file, nullptr);
  std::fputc('X', file);
  std::fclose(file);
  std::string bytes;
  ASSERT_TRUE(plat::ReadWholeFile("Data.bin", bytes));
  // Three spellings open one file: "abc", then "de" appended gives "abcde", and r+b overwrites
  // offset 0 with 'X'.
  EXPECT_EQ(bytes, "Xbcde");
  file = plat::OpenFile("Data.bin", "wb");  // truncates
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_EQ(fs::file_size("Data.bin"), 0u);

  plat::FileFault fault = plat::FileFault::kNone;
  EXPECT_EQ(plat::OpenFile("Missing.bin", "rb", &fault), nullptr);
  EXPECT_EQ(fault, plat::FileFault::kCannotOpen);
  EXPECT_EQ(plat::OpenFile("NoFolder//x.bin", "wb", &fault), nullptr);
  EXPECT_EQ(fault, plat::FileFault::kCannotOpen);
}

TEST(ReadWholeFile, AFileLargerThanItsKindIsRefusedWithoutReadingIt) {
  ScopedTempDir temp;
  AlarmWatchdog watchdog;
  std::ofstream("twenty.bin", std::ios::binary) << std::string(20, 'x');
  std::string bytes;
  // Preset to a fault so that the check shows success resetting it to kNone.
  plat::FileFault fault = plat::FileFault::kCannotRead;
  // The limit is inclusive: a 20-byte file passes at 20 and fails at 19.
  EXPECT_TRUE(plat::ReadWholeFile("twenty.bin", bytes, 20, &fault));
  EXPECT_EQ(bytes, std::string(20, 'x'));
  EXPECT_EQ(fault, plat::FileFault::kNone);
  EXPECT_FALSE(plat::ReadWholeFile("twenty.bin", bytes, 19, &fault));
  EXPECT_EQ(fault, plat::FileFault::kTooLarge);
  EXPECT_STREQ(plat::DescribeFileFault(fault), "is too large");
  EXPECT_TRUE(bytes.empty());
  // Two gigabytes, sparse: refused at once, as a read of it would take minutes.
  std::ofstream("huge.bin", std::ios::binary) << "x";
  // 2 << 30 is 2 GiB; the size is checked before any byte is read.
  fs::resize_file("huge.bin", uintmax_t{2} << 30);
  EXPECT_FALSE(plat::ReadWholeFile("huge.bin", bytes, 20, &fault));
  EXPECT_EQ(fault, plat::FileFault::kTooLarge);
}

// A temporary file made the way WriteFileAtomically makes it, as a kill before
// the rename leaves it; returns its path.
std::string LeftoverIn(const std::string& folder) {
  std::string path = folder + "/.pelumia-write-XXXXXX";
  // mkstemp replaces the six X's with random characters in place, so path ends up holding the real
  // name.
  const int fd = ::mkstemp(path.data());
  EXPECT_GE(fd, 0) << path;
  if (fd >= 0) ::close(fd);
  return path;
}

TEST(RemoveWriteLeftovers, RemovesOnlyAtomicWriteFilesBesideTheTarget) {
  ScopedTempDir temp;
  Touch("game.cfg");
  Touch("Save/Data01.sav");
  const std::string leftovers[] = {LeftoverIn("."), LeftoverIn("."), LeftoverIn("Save"),
                                   "Save/.pelumia-write-a1B2c3"};
  Touch(leftovers[3]);
  // Names that only look like a leftover, and leftovers where the game does
  // not write: all stay.
  const char* const staying[] = {
      ".pelumia-write-abc12",       ".pelumia-write-abc1234",  ".pelumia-write-ab_c12",
      ".pelumia-write-abc-12",      ".pelumia-write-",         "pelumia-write-abc123",
      ".Pelumia-Write-abc123",      "x.pelumia-write-abc123",  ".pelumia-write-abc123.sav",
      ".pelumia-write-abc12\xE9",   ".pelumia-writes-abc123",  "Save/Deeper/.pelumia-write-abc123",
      "Data/.pelumia-write-abc123", "game.cfg",                "Save/Data01.sav",
  };
  // The names that stay show the rule under test: exactly six ASCII letters or digits after the
  // exact lower-case prefix, nothing before or after, and only in the target's own folder.
  for (const char* name : staying) Touch(name);
  fs::create_directory(".pelumia-write-dir123");  // a folder of that name is not ours
  Touch("elsewhere.txt");
  // Only regular files are removed: the folder and the link named like a leftover stay, and so
  // does the link's target.
  fs::create_symlink("elsewhere.txt", ".pelumia-write-lnk123");

  // In ".", both mkstemp files are removed and nothing else. "SAVE//Auto.sav" resolves to the Save
  // folder, which holds its mkstemp file and the a1B2c3 one. A repeat finds none, and neither does
  // a missing folder.
  EXPECT_EQ(plat::RemoveWriteLeftovers("game.cfg"), 2);
  EXPECT_EQ(plat::RemoveWriteLeftovers("SAVE//Auto.sav"), 2);  // the save folder, whatever the case
  EXPECT_EQ(plat::RemoveWriteLeftovers("Save//Data01.sav"), 0);
  EXPECT_EQ(plat::RemoveWriteLeftovers("NoSuchFolder//x.sav"), 0);
  for (const std::string& path : leftovers) EXPECT_FALSE(fs::exists(path)) << path;
  for (const char* name : staying) EXPECT_TRUE(fs::exists(name)) << name;
  EXPECT_TRUE(fs::is_directory(".pelumia-write-dir123"));
  EXPECT_TRUE(fs::is_symlink(".pelumia-write-lnk123"));
  EXPECT_TRUE(fs::exists("elsewhere.txt"));
}

}  // namespace
