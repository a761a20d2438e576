// Writes the seed corpus of the animation-file fuzz target.
#include <cstdio>
#include <filesystem>

#include "datafiles/ani_writer.h"

int main(int argc, char** argv) {
  // Exactly one argument, the output folder, is needed; any other count returns 2 before anything
  // is written.
  if (argc != 2) return 2;
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  AniFile two;
  // The "hit" animation's only frame begins with -1, so a negative frame value reaches the loader.
  two.animations = {{"walk", {{0, 10, 40, 3}, {1, 10, 40, 0}, {2, 11, 41, 1}}}, {"hit", {{-1, 0, 0, 2}}}};
  AniFile empty;
  // The first file holds no animations; "none" holds one animation with no frames.
  AniFile none;
  none.animations = {{"empty", {}}};
  const std::pair<const char*, const AniFile*> seeds[] = {{"two.ani", &two}, {"empty.ani", &empty}, {"none.ani", &none}};
  for (const auto& [name, file] : seeds) {
    // The first failed save returns 1, leaving earlier seeds on disk.
    if (!SaveAnimationFile((dir / name).string(), *file)) {
      std::fprintf(stderr, "cannot write %s\n", name);
      return 1;
    }
  }
  return 0;
}
