// The start-up settings of the demo tree.
#include <cstdio>

#include "datafiles/ini_writer.h"
#include "demo.h"
#include "platform/files.h"

bool WriteDemoCore(const std::string& root) {
  if (!plat::MakeFolder(root + "/Data/Ini") || !plat::MakeFolder(root + "/Save")) {
    std::fprintf(stderr, "demodata: cannot create the folders under %s\n", root.c_str());
    return false;
  }
  IniWriter ini;
  ini.Comment("Pelumia demo data: start-up settings");
  ini.Section("EXEC");
  ini.Int("fullmode", 0);  // the demo starts in a window
  ini.Int("numstage", 7);
  if (!ini.SaveToFile(root + "/Data/Ini/Pelumia.ini")) {
    std::fprintf(stderr, "demodata: cannot write %s/Data/Ini/Pelumia.ini\n", root.c_str());
    return false;
  }
  return true;
}

static const bool registered = RegisterDemoPart("core", 10, WriteDemoCore);
