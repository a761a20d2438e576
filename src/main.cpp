// Pelumia: starts the game on the data tree in the working folder.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/win_main.h"
#include "core/load_error.h"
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
  if (winMainEnd == WinMainEnd::AnotherInstance) return 0;
  if (winMainEnd == WinMainEnd::Normal && !RunLoadFailed()) return 0;
  // The boxes say which step failed; this line says which file, and where in it.
  const std::string what = DescribeLoadError();
  const char* when = winMainEnd == WinMainEnd::Normal ? "ended on a load failure" : "start-up failed";
  if (what.empty()) {
    std::fprintf(stderr, "pelumia: %s\n", when);
  } else {
    std::fprintf(stderr, "pelumia: %s: %s\n", when, what.c_str());
  }
  return 1;
}
