/*
 * Tests that text built by IniWriter reads back through IniFile with both line-ending styles, and
 * that String refuses values the reader could not return unchanged.
 */
#include "datafiles/ini_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "core/ini_file.h"
#include "scoped_temp_dir.h"

namespace {

TEST(IniWriterTest, WrittenFilesReadBack) {
  ScopedTempDir dir;
  // The same file is written once with LF and once with CR LF endings, and both must read back the
  // same.
  for (bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "CR LF" : "LF");
    IniWriter w(crlf);
    w.Comment("demo");
    w.Section("EXEC");
    w.Int("numstage", 7);
    w.BlankLine();
    w.Section("STAGE001-ROUND001");
    w.IntList("pelumiapos", {120, -300});
    const int items[4] = {1, 2, 3, 4};
    w.IntList("item1", items, 4);
    EXPECT_TRUE(w.String("music", "Stage 001, part one"));
    // A raw line without '=' still reads back as key "last" with value 5.
    w.Raw("last 5");
    // The CR LF pair must appear exactly when the writer was built for it.
    EXPECT_EQ(w.Text().find("\r\n") != std::string::npos, crlf);
    ASSERT_TRUE(w.SaveToFile("demo.ini"));

    IniFile ini;
    ASSERT_EQ(ini.Open("demo.ini"), 1);
    int value = 0;
    int pair[2] = {};
    int quad[4] = {};
    char text[IniFile::kStringSize] = "";
    EXPECT_EQ(ini.GetInt("EXEC", "numstage", &value), 1);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(ini.GetInt2("STAGE001-ROUND001", "pelumiapos", pair), 1);
    EXPECT_EQ(pair[1], -300);
    EXPECT_EQ(ini.GetInt4("STAGE001-ROUND001", "item1", quad), 1);
    EXPECT_EQ(quad[3], 4);
    EXPECT_EQ(ini.GetString("STAGE001-ROUND001", "music", text), 1);
    EXPECT_STREQ(text, "Stage 001, part one");
    EXPECT_EQ(ini.GetInt("STAGE001-ROUND001", "last", &value), 1);
    EXPECT_EQ(value, 5);
  }
}

// String refuses a value holding a double quote or a semicolon, or one longer than 255 characters.
// An accepted value is written quoted as key = "value" with an LF ending, the default when the
// writer is built with no argument.
TEST(IniWriterTest, RefusesStringsTheReaderCannotGiveBack) {
  IniWriter w;
  EXPECT_FALSE(w.String("a", "say \"hi\""));
  EXPECT_FALSE(w.String("a", "x;y"));
  EXPECT_FALSE(w.String("a", std::string(256, 'x')));
  EXPECT_TRUE(w.String("a", std::string(255, 'x')));
  EXPECT_EQ(w.Text(), "a = \"" + std::string(255, 'x') + "\"\n");
}

}  // namespace
