// Pelumia: starts the game on the data tree in the working folder.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/scene_machine.h"
#include "app/win_main.h"
#include "platform/platform.h"
#include "platform/script.h"

int main() {
  if (plat::IsHeadless()) {
    if (const char* script = std::getenv("PELUMIA_SCRIPT")) {
      std::string error;
      if (!plat::headless::LoadScriptFile(script, error)) {
        std::fprintf(stderr, "pelumia: %s\n", error.c_str());
        return 2;
      }
    }
  }
  WinMain();
  switch (winMainEnd) {
    case WinMainEnd::Normal:
      if (sceneLoadFailed) {
        std::fprintf(stderr, "pelumia: ended because a screen could not load its files\n");
        return 1;
      }
      return 0;
    case WinMainEnd::AnotherInstance:
      return 0;
    default:
      std::fprintf(stderr, "pelumia: start-up failed (is Data/Ini/Pelumia.ini in this folder?)\n");
      return 1;
  }
}
