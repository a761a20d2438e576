// The folders of the demo tree every part writes into. The start-up settings
// ("Data/Ini/Pelumia.ini") are written with the stages (demo_stages.cpp).
#include <cstdio>

#include "demo.h"
#include "platform/files.h"

bool WriteDemoCore(const std::string& root) {
  if (!plat::MakeFolder(root + "/Data/Ini") || !plat::MakeFolder(root + "/Save")) {
    std::fprintf(stderr, "demodata: cannot create the folders under %s\n", root.c_str());
    return false;
  }
  return true;
}

static const bool registered = RegisterDemoPart("core", 10, WriteDemoCore);
