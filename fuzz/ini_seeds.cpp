// Writes the seed corpus of the INI fuzz target into the folder given.
#include <cstdio>
#include <string>

#include "datafiles/ini_writer.h"
#include "platform/files.h"

namespace {

// Builds the seeds main.ini and main-crlf.ini with the same sections and values. The crlf flag
// goes to the writer's constructor and is the only difference between the two. The hyphenated
// section name STAGE001-ROUND001 is kept whole by the fuzz target's name scan, and the two IntList
// keys carry two and four numbers, one for each of the fuzz target's two- and four-value getters.
IniWriter MainIni(bool crlf) {
  IniWriter w(crlf);
  w.Comment("main settings");
  w.Section("EXEC");
  w.Int("fullmode", 0);
  w.Int("numstage", 7);
  w.Section("MINIGAME");
  w.Int("ditime", 60);
  w.Int("sitime", 45);
  w.Section("STAGE001");
  w.Int("numround", 3);
  w.Section("STAGE001-ROUND001");
  w.String("map", "Stage01");
  w.Int("maptype", 11);
  w.IntList("pelumiapos", {120, 300});
  w.IntList("item1", {1, 2, 3, 4});
  w.String("music", "Stage001");
  return w;
}

IniWriter SoundList() {
  IniWriter w;
  w.Section("STAGE001-ROUND001");
  w.Int("total", 3);
  w.String("sound1", "jump");
  w.String("sound2", "coin");
  w.String("sound3", "hit");
  return w;
}

// These lines are written as given: blanks inside a header, a word after the closing bracket, a
// key whose value sits on the next line, ";" in a value and in a header, and a list with blanks
// around its comma. The fuzz target's scan drops blanks, so it looks up the first header as
// STAGE002.
IniWriter OddLines() {
  IniWriter w;
  w.Raw("[ STAGE 002 ] trailing");
  w.Raw("setitem 1,2,3,4");
  w.Raw("item 5");
  w.Raw("limittime");
  w.Raw("30");
  w.Raw("layer=3 ; comment [x]");
  w.Raw("name ;abc;");
  w.Raw("quote \"a;b\"");
  w.Raw("list 10 , 20");
  w.Raw("[EX;EC]");
  w.Raw("numstage 7");  // the writer ends every line; the file ends right after it
  return w;
}

}  // namespace

// Returns 2 when no folder is given and 1 when the folder can't be made or a seed can't be saved.
// Arguments after the folder are ignored.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  if (!plat::MakeFolder(folder)) {
    std::fprintf(stderr, "cannot create %s\n", folder.c_str());
    return 1;
  }
  const std::pair<const char*, IniWriter> seeds[] = {
      {"main.ini", MainIni(false)},
      {"main-crlf.ini", MainIni(true)},
      {"soundlist.ini", SoundList()},
      {"odd.ini", OddLines()},
  };
  for (const auto& [name, writer] : seeds) {
    if (!writer.SaveToFile(folder + "/" + name)) {
      std::fprintf(stderr, "cannot write %s\n", name);
      return 1;
    }
  }
  return 0;
}
