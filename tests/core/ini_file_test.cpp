/*
 * Tests IniFile, a reader of sectioned key/value text. A large table of parsing rules runs with LF
 * and CR LF line ends and with three ways of opening: streamed from a file, copied into memory
 * from a file, or read over a caller's buffer. Other tests read many keys in a row on one reader,
 * look up sections in every order against fresh readers, and call the getters without a file. They
 * also cover the name resolver, tracked memory, Seek and SkipLine, and the Require and
 * NoteBadValue calls that record a LoadError.
 */
#include "core/ini_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <fstream>
#include <string>
#include <vector>

#include "scoped_temp_dir.h"
#include "core/load_error.h"
#include "core/tracked_memory.h"

namespace {

// These sentinels are put into the outputs before a getter runs; finding them afterwards shows the
// getter wrote nothing.
constexpr int kUntouched = -777;
constexpr const char* kUntouchedText = "untouched";

// Selects which IniFile getter a table row calls; Int2 and Int4 read lists of two and four
// numbers.
enum class Getter { Int, Int2, Int4, String, Has };

// ints holds only as many values as are checked. A null string means the output buffer must still
// hold kUntouchedText afterwards.
struct IniCase {
  const char* name;
  std::string text;
  Getter getter;
  std::string section;
  std::string key;
  int result;
  std::vector<int> ints;         // expected outputs of the integer getters
  const char* string = nullptr;  // expected output of GetString; null: untouched
};

// Stream and MemoryFromFile both write case.ini and differ only in Open's mode; MemoryBuffer hands
// over the bytes directly.
enum class Way { Stream, MemoryFromFile, MemoryBuffer };

// Turns each LF into CR LF, so "a\nb" becomes "a\r\nb" and every rule is also tried with CR LF
// line ends.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Binary mode writes CR bytes exactly as given; the temporary stream flushes and closes at the end
// of the statement.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Returns the result of the open call; the final 0 is reached only if way holds a value outside
// the enum.
int Open(IniFile& ini, Way way, const std::string& bytes) {
  switch (way) {
    case Way::Stream:
      WriteFile("case.ini", bytes);
      return ini.Open("case.ini", IniFile::kModeStream);
    case Way::MemoryFromFile:
      WriteFile("case.ini", bytes);
      return ini.Open("case.ini", IniFile::kModeMemory);
    case Way::MemoryBuffer:
      return ini.OpenMemory(bytes.data(), bytes.size());
  }
  return 0;
}

// Int writes only ints[0], Int2 the first two values and Int4 all four. HasKey's bool becomes 1 or
// 0, so every getter is compared against one result field.
int Call(IniFile& ini, const IniCase& c, int ints[4], char* text) {
  switch (c.getter) {
    case Getter::Int: return ini.GetInt(c.section, c.key, &ints[0]);
    case Getter::Int2: return ini.GetInt2(c.section, c.key, ints);
    case Getter::Int4: return ini.GetInt4(c.section, c.key, ints);
    case Getter::String: return ini.GetString(c.section, c.key, text);
    case Getter::Has: return ini.HasKey(c.section, c.key) ? 1 : 0;
  }
  return -1;
}

// The expected results follow the reader's rules even where they look odd. For Int2, Int4 and
// String, a missing key gives 1 and leaves the outputs untouched, while a missing section gives 0.
std::vector<IniCase> Cases() {
  // Names of 63 characters match, and names of 64 never do.
  const std::string name63(63, 'k');
  const std::string name64(64, 'k');
  // The 300 x's go past the 255-character string limit checked in RulesTable.
  const std::string long300(300, 'x');
  const int U = kUntouched;
  using G = Getter;
  // Headers: blanks inside the brackets are dropped, names are case-sensitive, the first of two
  // equal sections wins, and a line end or ; inside the brackets spoils a header. A key must be a
  // whole word followed by a blank, a tab or =. Numbers skip letters and a decimal point, so 1.5
  // reads as 15, and they must fit in 15 characters of text and 32 bits.
  return {
      // Section headers.
      {"blanks inside the brackets are dropped", "[ STAGE001 ]\nnum 3\n", G::Int, "STAGE001", "num", 1, {3}},
      {"a blank inside the name is dropped", "[STAGE 001]\nnum 3\n", G::Int, "STAGE001", "num", 1, {3}},
      {"section names are case-sensitive", "[exec]\nnum 3\n", G::Int, "EXEC", "num", 0, {U}},
      {"a header may stand anywhere on a line", "a 1 [EXEC] rest\nnum 3\n", G::Int, "EXEC", "num", 1, {3}},
      {"the first of two equal sections wins", "[A]\nx 1\n[A]\nx 2\n", G::Int, "A", "x", 1, {1}},
      {"a key only in the second copy is missing", "[A]\ny 1\n[A]\nx 2\n", G::Int, "A", "x", 0, {U}},
      {"a line end abandons a header", "[EX\nEC]\nnum 3\n[EXEC]\nnum 4\n", G::Int, "EXEC", "num", 1, {4}},
      {"a comment inside the brackets spoils the header", "[EX;EC]\nnum 3\n", G::Int, "EXEC", "num", 0, {U}},
      {"a spoiled header matches its own text neither", "[EX;]\nnum 3\n", G::Int, "EX;", "num", 0, {U}},
      {"a header inside a comment is ignored", "; [EXEC]\nnum 3\n[EXEC]\nnum 4\n", G::Int, "EXEC", "num", 1, {4}},
      {"a header on the last line gives an empty section", "[EXEC]", G::Int, "EXEC", "num", 0, {U}},
      {"a 63-character section name matches", "[" + name63 + "]\nx 5\n", G::Int, name63, "x", 1, {5}},
      {"a 64-character section name never matches", "[" + name64 + "]\nx 5\n", G::Int, name64, "x", 0, {U}},
      {"a missing section", "[A]\nx 1\n", G::Int, "B", "x", 0, {U}},

      // Keys.
      {"the last line without a line end is read", "[EXEC]\nnumstage 7", G::Int, "EXEC", "numstage", 1, {7}},
      {"a key inside a longer word is not found", "[S]\nsetitem 1,2,3,4\nitem 5\n", G::Int, "S", "item", 1, {5}},
      {"a key is not found as the end of a word", "[S]\nnumstage 7\n", G::Int, "S", "stage", 0, {U}},
      {"a key is not found as the start of a word", "[S]\nnumstage 7\n", G::Int, "S", "num", 0, {U}},
      {"a key followed by a line end is not found", "[S]\nlimittime\n30\n", G::Int, "S", "limittime", 0, {U}},
      {"key = value", "[S]\nlayer = 3\n", G::Int, "S", "layer", 1, {3}},
      {"key=value", "[S]\nlayer=3\n", G::Int, "S", "layer", 1, {3}},
      {"key, tab, value", "[S]\nlayer\t3\n", G::Int, "S", "layer", 1, {3}},
      {"key and = without a number", "[S]\nlayer =\nnext 4\n", G::Int, "S", "layer", 0, {U}},
      {"a key inside a comment is skipped", "[S]\n; x 5\nx 6\n", G::Int, "S", "x", 1, {6}},
      {"a word after = is not a key", "[S]\na=x 5\nx 6\n", G::Int, "S", "x", 1, {6}},
      {"a [ inside a value ends the search", "[S]\na x[y\nb 2\n", G::Int, "S", "b", 0, {U}},
      {"the next section is not searched", "[S]\na 1\n[T]\nb 2\n", G::Int, "S", "b", 0, {U}},
      {"a 63-character key matches", "[S]\n" + name63 + " 5\n", G::Int, "S", name63, 1, {5}},
      {"a 64-character key never matches", "[S]\n" + name64 + " 5\n", G::Int, "S", name64, 0, {U}},

      // Numbers and lists.
      {"a list with commas and blanks", "[S]\np 1, 2, 3, 4\n", G::Int4, "S", "p", 1, {1, 2, 3, 4}},
      {"a list with blanks", "[S]\np 1 2 3 4\n", G::Int4, "S", "p", 1, {1, 2, 3, 4}},
      {"a list with commas", "[S]\np 1,2,3,4\n", G::Int4, "S", "p", 1, {1, 2, 3, 4}},
      {"a blank before a comma fails the next value", "[S]\np 10 , 20\n", G::Int2, "S", "p", 0, {10, U}},
      {"a second value missing before an empty line", "[S]\npelumiapos 100\n\n", G::Int2, "S", "pelumiapos", 0,
       {100, U}},
      {"a second value is read from the next line", "[S]\npelumiapos 100\nsprite1 40\n", G::Int2, "S",
       "pelumiapos", 1, {100, 1}},
      {"a list runs out at the end of the file", "[S]\np 1 2 3", G::Int4, "S", "p", 0, {1, 2, 3, U}},
      {"a missing key leaves a pair untouched", "[S]\nx 1\n", G::Int2, "S", "y", 1, {U, U}},
      {"a missing key leaves a quad untouched", "[S]\nx 1\n", G::Int4, "S", "y", 1, {U, U, U, U}},
      {"a missing section fails a quad", "[S]\nx 1\n", G::Int4, "T", "x", 0, {U, U, U, U}},
      {"a sign inside the text stops the number", "[S]\nv 5-3\n", G::Int, "S", "v", 1, {5}},
      {"two signs read as zero", "[S]\nv --5\n", G::Int, "S", "v", 1, {0}},
      {"a decimal point is passed over", "[S]\nv 1.5\n", G::Int, "S", "v", 1, {15}},
      {"a negative number", "[S]\nv -12\n", G::Int, "S", "v", 1, {-12}},
      {"a plus sign", "[S]\nv +7\n", G::Int, "S", "v", 1, {7}},
      {"letters before the digits are passed over", "[S]\nv abc12\n", G::Int, "S", "v", 1, {12}},
      {"a comment ends the number", "[S]\nv 12;note\n", G::Int, "S", "v", 1, {12}},
      {"a comment before any digit fails", "[S]\nv ;12\n", G::Int, "S", "v", 0, {U}},
      {"no digit before the end of the file", "[S]\nv ", G::Int, "S", "v", 0, {U}},
      {"15 characters of number text", "[S]\nv 000000000000123\n", G::Int, "S", "v", 1, {123}},
      {"16 characters of number text fail", "[S]\nv 0000000000000123\n", G::Int, "S", "v", 0, {U}},
      {"the largest 32-bit value", "[S]\nv 2147483647\n", G::Int, "S", "v", 1, {2147483647}},
      {"the smallest 32-bit value", "[S]\nv -2147483648\n", G::Int, "S", "v", 1, {-2147483647 - 1}},
      {"beyond the 32-bit range fails", "[S]\nv 2147483648\n", G::Int, "S", "v", 0, {U}},
      {"a 0xFF byte is not the end of the file", "[S]\nv \xFF 5\n", G::Int, "S", "v", 1, {5}},

      // Strings.
      {"a quoted string", "[S]\nn \"abc\"\n", G::String, "S", "n", 1, {}, "abc"},
      {"a string after =", "[S]\nn = \"Title001\"\n", G::String, "S", "n", 1, {}, "Title001"},
      {"a string between semicolons", "[S]\nn ;abc;\n", G::String, "S", "n", 1, {}, "abc"},
      {"a semicolon closes a quoted string", "[S]\nn \"a;b\"\n", G::String, "S", "n", 1, {}, "a"},
      {"a string may span lines", "[S]\nn \"a\nb\"\n", G::String, "S", "n", 1, {}, "a\nb"},
      {"a string keeps 0xFF bytes", "[S]\nn \"\xFF" "ab\"\n", G::String, "S", "n", 1, {}, "\xFF" "ab"},
      {"a string is cut at 255 characters", "[S]\nn \"" + long300 + "\"\n", G::String, "S", "n", 1, {},
       nullptr /* checked below */},
      {"an unquoted value fails", "[S]\nn abc\n", G::String, "S", "n", 0, {}},
      {"a comma before the quote fails", "[S]\nn x, \"abc\"\n", G::String, "S", "n", 0, {}},
      {"the end of the file before the quote", "[S]\nn abc", G::String, "S", "n", 1, {}},
      {"the end of the file inside the string", "[S]\nn \"abc", G::String, "S", "n", 1, {}, "abc"},
      {"a missing key leaves the string untouched", "[S]\nx 1\n", G::String, "S", "n", 1, {}},
      {"a missing section fails the string", "[S]\nn \"abc\"\n", G::String, "T", "n", 0, {}},

      // Presence.
      {"HasKey finds a key", "[S]\nx 1\n", G::Has, "S", "x", 1, {}},
      {"HasKey needs a blank, tab or = after the key", "[S]\nlimittime\n30\n", G::Has, "S", "limittime", 0, {}},
      {"HasKey in a missing section", "[S]\nx 1\n", G::Has, "T", "x", 0, {}},
  };
}

class IniFileTest : public ::testing::Test {
 protected:
  // A member, so every file a test writes lives in and goes away with one folder.
  ScopedTempDir dir;
};

// Every row runs six times, with two line-end styles and three ways of opening, on a fresh reader.
// At the end, the tracked allocation count must equal its start, so no memory copy outlives its
// reader.
TEST_F(IniFileTest, RulesTable) {
  const int liveAtStart = TrackedLiveCount();
  for (const IniCase& c : Cases()) {
    for (bool crlf : {false, true}) {
      for (Way way : {Way::Stream, Way::MemoryFromFile, Way::MemoryBuffer}) {
        SCOPED_TRACE(::testing::Message() << c.name << (crlf ? " (CR LF)" : " (LF)") << " way "
                                          << static_cast<int>(way));
        IniFile ini;
        ASSERT_EQ(Open(ini, way, crlf ? WithCrLf(c.text) : c.text), 1);
        int ints[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
        // The buffer is kStringSize + 8 bytes filled with #, so a write past the string limit
        // shows as a changed byte; strcpy then puts the sentinel text at the front.
        char text[IniFile::kStringSize + 8];
        std::memset(text, '#', sizeof text);
        std::strcpy(text, kUntouchedText);

        EXPECT_EQ(Call(ini, c, ints, text), c.result);
        for (size_t i = 0; i < c.ints.size(); ++i) EXPECT_EQ(ints[i], c.ints[i]) << "value " << i;
        if (c.getter == Getter::String) {
          // The row for the 255-character cut has no expected string, so it is recognised by its
          // 300-x text.
          if (c.text.find(std::string(300, 'x')) != std::string::npos) {
            EXPECT_EQ(std::string(text), std::string(255, 'x'));
            EXPECT_EQ(text[256], '#');  // nothing written beyond the 256-byte buffer
          } else {
            // The other string rows expect either their given string or the untouched sentinel.
            EXPECT_EQ(std::string(text), c.string != nullptr ? c.string : kUntouchedText);
          }
        }
      }
    }
  }
  EXPECT_EQ(TrackedLiveCount(), liveAtStart);
}

// A file shaped like the game's main INI file, read with many getters in a row
// on one reader, so the remembered section and the reading position carry over.
TEST_F(IniFileTest, ManyLookupsOnOneReader) {
  // Values follow =, a blank or a tab, and a quoted value is followed by a comment, so each
  // separator and a trailing comment are read on one reader.
  const std::string text =
      "; Pelumia\n"
      "[EXEC]\n"
      "fullmode = 0\n"
      "numstage = 7\n"
      "\n"
      "[STAGE001]\n"
      "numround 3\n"
      "[STAGE001-ROUND001]\n"
      "map = \"Stage01\" ; the first map\n"
      "maptype\t11\n"
      "pelumiapos 120, 300\n"
      "item1 1, 2, 3, 4\n"
      "music \"Stage001\"\n";
  for (bool crlf : {false, true}) {
    // Only the two file-based ways are used here; the next test covers all three.
    for (Way way : {Way::Stream, Way::MemoryFromFile}) {
      SCOPED_TRACE(::testing::Message() << (crlf ? "CR LF" : "LF") << " way " << static_cast<int>(way));
      IniFile ini;
      ASSERT_EQ(Open(ini, way, crlf ? WithCrLf(text) : text), 1);
      int value = -1;
      int pair[2] = {};
      int quad[4] = {};
      char name[IniFile::kStringSize] = "";
      EXPECT_EQ(ini.GetInt("EXEC", "numstage", &value), 1);
      EXPECT_EQ(value, 7);
      EXPECT_EQ(ini.GetInt("EXEC", "fullmode", &value), 1);
      EXPECT_EQ(value, 0);
      EXPECT_EQ(ini.GetInt("STAGE001", "numround", &value), 1);
      EXPECT_EQ(value, 3);
      // music is read before map, although map comes first in the section, so a lookup is not
      // limited to the text after the previous one.
      EXPECT_EQ(ini.GetString("STAGE001-ROUND001", "music", name), 1);
      EXPECT_STREQ(name, "Stage001");
      EXPECT_EQ(ini.GetString("STAGE001-ROUND001", "map", name), 1);
      EXPECT_STREQ(name, "Stage01");
      EXPECT_EQ(ini.GetInt("STAGE001-ROUND001", "maptype", &value), 1);
      EXPECT_EQ(value, 11);
      EXPECT_EQ(ini.GetInt2("STAGE001-ROUND001", "pelumiapos", pair), 1);
      EXPECT_EQ(pair[0], 120);
      EXPECT_EQ(pair[1], 300);
      EXPECT_EQ(ini.GetInt4("STAGE001-ROUND001", "item1", quad), 1);
      EXPECT_EQ(quad[3], 4);
      // A failed section search keeps the current section.
      EXPECT_EQ(ini.GetInt("STAGE009", "numround", &value), 0);
      EXPECT_STREQ(ini.CurrentSection(), "STAGE001-ROUND001");
      // EXEC is looked up after the reader has moved past it and is still found.
      EXPECT_EQ(ini.GetInt("EXEC", "numstage", &value), 1);
      EXPECT_EQ(value, 7);
    }
  }
}

// One reader looking sections up in any order reads what a fresh reader reads
// for each lookup: the remembered section, the list of headers and the reading
// position carry nothing from one lookup into the next. The file has two
// headers on one line, a repeated section, a spoiled header and an empty
// section at the end.
TEST_F(IniFileTest, SectionsLookedUpInAnyOrderReadAsOnAFreshReader) {
  const std::string text =
      "; sections\n"
      "[A] [B]\n"
      "x 2\n"
      "[ C ] x 7\n"
      "x 3\n"
      "[A]\n"
      "x 9\n"
      "[EX;EC]\n"
      "x 5\n"
      "[D]";
  // The position after each lookup is compared too, so a lookup must leave the reader at the same
  // place whatever lookups came before.
  struct Read {
    int result;
    int value;
    int32_t position;
  };
  // Five sections give 5! = 120 orders. The vector starts sorted, so next_permutation visits every
  // order before it returns false.
  const std::vector<std::string> sections = {"A", "B", "C", "D", "Z"};  // Z is missing
  for (bool crlf : {false, true}) {
    for (Way way : {Way::Stream, Way::MemoryFromFile, Way::MemoryBuffer}) {
      SCOPED_TRACE(::testing::Message() << (crlf ? "CR LF" : "LF") << " way " << static_cast<int>(way));
      const std::string bytes = crlf ? WithCrLf(text) : text;
      auto lookUp = [](IniFile& ini, const std::string& section) {
        Read read{0, kUntouched, 0};
        read.result = ini.GetInt(section, "x", &read.value);
        read.position = ini.Position();
        return read;
      };
      // Reference reads, with one fresh reader per section.
      std::map<std::string, Read> fresh;
      for (const std::string& section : sections) {
        IniFile ini;
        ASSERT_EQ(Open(ini, way, bytes), 1);
        fresh[section] = lookUp(ini, section);
      }
      std::vector<std::string> order = sections;
      do {
        IniFile ini;
        // The file ways reopen case.ini, which the fresh readers' Open call just wrote with these
        // bytes.
        ASSERT_EQ(way == Way::MemoryBuffer ? ini.OpenMemory(bytes.data(), bytes.size())
                                           : ini.Open("case.ini", way == Way::Stream ? IniFile::kModeStream
                                                                                     : IniFile::kModeMemory),
                  1);
        for (const std::string& section : order) {
          const Read read = lookUp(ini, section);
          EXPECT_EQ(read.result, fresh[section].result) << section;
          EXPECT_EQ(read.value, fresh[section].value) << section;
          EXPECT_EQ(read.position, fresh[section].position) << section;
        }
      } while (std::next_permutation(order.begin(), order.end()));
    }
  }
  // What the lookups read, as the header rules give it.
  IniFile ini;
  // Opened over the LF text only, to check the values that the header rules produce.
  ASSERT_EQ(ini.OpenMemory(text.data(), text.size()), 1);
  int value = kUntouched;
  // In [A] [B], B's lookup finds the x on the following line.
  EXPECT_EQ(ini.GetInt("B", "x", &value), 1);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(ini.GetInt("C", "x", &value), 1);  // the rest of the header's line is skipped
  EXPECT_EQ(value, 3);
  EXPECT_EQ(ini.GetInt("A", "x", &value), 1);  // the first A starts on the line after its header
  EXPECT_EQ(value, 2);
  // D has nothing after its header, and the spoiled EX;EC header matches neither name.
  EXPECT_EQ(ini.GetInt("D", "x", &value), 0);
  EXPECT_EQ(ini.GetInt("EX;EC", "x", &value), 0);
  EXPECT_EQ(ini.GetInt("Z", "x", &value), 0);
  EXPECT_EQ(ini.Position(), ini.Length());  // a missing section is searched for up to the end

  // Opened again on other text, the reader looks in the new text only.
  const std::string other = "[Z]\nx 8\n[B]\nx 4\n";
  // OpenMemory on the same reader replaces the text. Z comes first in the new text but is looked
  // up after B, and both are found.
  ASSERT_EQ(ini.OpenMemory(other.data(), other.size()), 1);
  EXPECT_EQ(ini.GetInt("B", "x", &value), 1);
  EXPECT_EQ(value, 4);
  EXPECT_EQ(ini.GetInt("Z", "x", &value), 1);
  EXPECT_EQ(value, 8);
}

TEST_F(IniFileTest, ReaderWithoutFileFailsEveryGetter) {
  int value = 5;
  int pair[2] = {5, 5};
  char text[IniFile::kStringSize] = "keep";
  IniFile unopened;
  IniFile missing;
  EXPECT_EQ(missing.Open("no-such.ini"), 0);
  for (IniFile* ini : {&unopened, &missing}) {
    EXPECT_FALSE(ini->IsOpen());
    // Even the results that stand for "key missing" (1) are 0 without a file,
    // also for the empty section name that a fresh reader remembers.
    EXPECT_EQ(ini->GetInt("", "x", &value), 0);
    EXPECT_EQ(ini->GetInt2("", "x", pair), 0);
    EXPECT_EQ(ini->GetInt4("S", "x", pair), 0);
    EXPECT_EQ(ini->GetString("", "x", text), 0);
    EXPECT_FALSE(ini->HasKey("", "x"));
  }
  // The outputs keep their earlier values after every failed call.
  EXPECT_EQ(value, 5);
  EXPECT_STREQ(text, "keep");
}

// The lower-case path with doubled slashes finds the file written as Data/Ini/Pelumia.ini, and
// FileName returns the name exactly as given.
TEST_F(IniFileTest, OpensThroughTheResolver) {
  std::filesystem::create_directories("Data/Ini");
  WriteFile("Data/Ini/Pelumia.ini", "[EXEC]\nnumstage 5\n");
  IniFile ini;
  ASSERT_EQ(ini.Open("data//ini//PELUMIA.INI"), 1);
  int value = 0;
  EXPECT_EQ(ini.GetInt("EXEC", "numstage", &value), 1);
  EXPECT_EQ(value, 5);
  EXPECT_STREQ(ini.FileName(), "data//ini//PELUMIA.INI");
}

// Memory mode makes one tracked allocation per open reader. Seek origins 0, 1 and 2 count from the
// start, the current position and the end. In the 9-character copy, Seek(len, 0) is allowed.
// Seek(1, 1) past the end returns -1 and sets the position to -1, and Seek(-1, 0) fails as well.
// Seek(-3, 2) lands at 6, on "12".
TEST_F(IniFileTest, MemoryCopyIsTrackedAndSeekIsBounded) {
  const int liveAtStart = TrackedLiveCount();
  WriteFile("m.ini", "[S]\r\nv 12\r\n");
  {
    IniFile ini;
    ASSERT_EQ(ini.Open("m.ini", IniFile::kModeMemory), 1);
    EXPECT_EQ(TrackedLiveCount(), liveAtStart + 1);
    EXPECT_EQ(ini.Length(), 9);  // CR LF counts as one character

    EXPECT_EQ(ini.Seek(ini.Length(), 0), 0);
    EXPECT_EQ(ini.Seek(1, 1), -1);
    EXPECT_EQ(ini.Position(), -1);
    int value = 99;
    EXPECT_EQ(ini.ReadInt(&value), 0);  // position -1 reads as the end of the file
    EXPECT_EQ(ini.SkipLine(), 0);
    EXPECT_EQ(ini.Seek(-1, 0), -1);
    EXPECT_EQ(ini.Seek(-3, 2), 0);
    EXPECT_EQ(ini.ReadInt(&value), 1);
    EXPECT_EQ(value, 12);

    // Opening again releases the previous copy first.
    ASSERT_EQ(ini.Open("m.ini", IniFile::kModeMemory), 1);
    EXPECT_EQ(TrackedLiveCount(), liveAtStart + 1);
    // Switching to stream mode frees the copy. The copy from the last memory open is freed by the
    // destructor, which the check after the block confirms.
    ASSERT_EQ(ini.Open("m.ini", IniFile::kModeStream), 1);
    EXPECT_EQ(TrackedLiveCount(), liveAtStart);
    ASSERT_EQ(ini.Open("m.ini", IniFile::kModeMemory), 1);
  }
  EXPECT_EQ(TrackedLiveCount(), liveAtStart);
}

// "first\n" is 6 characters, so SkipLine lands at 6. After 42 is read, SkipLine finds no further
// line and returns 0. Seek(-3, 2) in the 11-character stream gives position 8.
TEST_F(IniFileTest, StreamSeekAndSkipLine) {
  WriteFile("s.ini", "first\nv 42\n");
  IniFile ini;
  ASSERT_EQ(ini.Open("s.ini"), 1);
  EXPECT_EQ(ini.SkipLine(), 1);
  EXPECT_EQ(ini.Position(), 6);
  int value = 0;
  EXPECT_EQ(ini.ReadInt(&value), 1);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(ini.SkipLine(), 0);
  EXPECT_EQ(ini.Seek(0, 0), 0);
  EXPECT_EQ(ini.Position(), 0);
  EXPECT_EQ(ini.Seek(-3, 2), 0);
  EXPECT_EQ(ini.Position(), 8);
}

}  // namespace

// The reads of keys the game cannot do without fail on what the plain getters
// let pass, and note the file, section, key and reason for the message that
// ends the run.
TEST_F(IniFileTest, RequiredReadsNoteWhatIsMissing) {
  struct Case {
    const char* name;
    const char* text;  // null: the file does not exist
    int count;         // numbers to read; 0: a data name
    const char* want;  // the noted error; null: the read succeeds
  };
  // An error text starts with the file name, adds [section] once that section was found and the
  // key once it was looked for, and gives the reason after the colon.
  const Case cases[] = {
      {"a number", "[S]\nk = 12\n", 1, nullptr},
      {"four numbers", "[S]\nk = 1, 2, 3, 4\n", 4, nullptr},
      {"a name", "[S]\nk = \"Demo.map\"\n", 0, nullptr},
      {"no file", nullptr, 1, "r.ini: cannot be opened"},
      {"no section", "[T]\nk = 1\n", 1, "r.ini, [S]: section missing"},
      {"a section cut off before its header ends", "[S", 1, "r.ini, [S]: section missing"},
      {"no key", "[S]\nx = 1\n", 1, "r.ini, [S] k: missing"},
      {"the key stands in the next section only", "[S]\n[T]\nk = 1\n", 1, "r.ini, [S] k: missing"},
      {"a word, not a number", "[S]\nk = many\n", 1, "r.ini, [S] k: is not a number"},
      {"three numbers of four", "[S]\nk = 1, 2, 3\n", 4, "r.ini, [S] k: is not 4 numbers"},
      {"a key cut off before its value", "[S]\nk ", 2, "r.ini, [S] k: is not 2 numbers"},
      {"an unquoted name", "[S]\nk = Demo.map\n", 0, "r.ini, [S] k: is not a quoted name"},
      {"a name cut off before its quote", "[S]\nk = ", 0, "r.ini, [S] k: is not a quoted name"},
      {"an empty name", "[S]\nk = \"\"\n", 0, "r.ini, [S] k: is empty"},
      {"a name that leaves the tree", "[S]\nk = \"../../etc/passwd\"\n", 0,
       "r.ini, [S] k: names a file outside the data tree"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is removed first, so the no-file row finds nothing, and ClearLoadError drops the
    // previous row's note.
    std::filesystem::remove("r.ini");
    if (c.text != nullptr) WriteFile("r.ini", c.text);
    ClearLoadError();
    IniFile ini;
    // The result of Open is not checked, because the failed open is itself the no-file case.
    ini.Open("r.ini", IniFile::kModeMemory);
    int values[4] = {};
    char name[IniFile::kStringSize] = "untouched";
    // A count of 0 selects RequireDataName, and any other count selects RequireInts for that many
    // numbers.
    const int result = c.count == 0 ? ini.RequireDataName("S", "k", name) : ini.RequireInts("S", "k", values, c.count);
    EXPECT_EQ(result, c.want == nullptr ? 1 : 0);
    EXPECT_EQ(DescribeLoadError(), c.want == nullptr ? "" : c.want);
    // A failed name read leaves the output buffer untouched.
    if (c.want != nullptr && c.count == 0) EXPECT_STREQ(name, "untouched");
  }
}

// NoteBadValue records the reason the caller gives. The message shows the path with its doubled
// slash reduced to one (./r.ini), while the stored LoadError keeps the file name as it was opened.
TEST_F(IniFileTest, ValuesOutOfRangeAreNotedWithTheirKeyAndPathsReadPlain) {
  WriteFile("r.ini", "[S]\nk = 99\n");
  IniFile ini;
  ASSERT_EQ(ini.Open(".//r.ini"), 1);
  ini.NoteBadValue("S", "k", "count 99 is beyond 0..30");
  EXPECT_EQ(DescribeLoadError(), "./r.ini, [S] k: count 99 is beyond 0..30");
  const LoadError& error = LastLoadError();
  EXPECT_EQ(error.file, ".//r.ini");
  EXPECT_EQ(error.section, "S");
  EXPECT_EQ(error.key, "k");
}
