// Writes the seed corpus of the container fuzz target.
#include <cstdio>
#include <filesystem>

#include "datafiles/swa_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  // A 4 by 2 picture, half of its eight pixels 0, used for every sprite in both seeds.
  SprPicture p;
  p.width = 4;
  p.height = 2;
  p.pixels = {0x1111, 0, 0x2222, 0x3333, 0, 0, 0x4444, 0};
  SwaFile withAnimations;
  withAnimations.id = 3;
  withAnimations.name = "SlotMchn";
  withAnimations.sprites.pictures = {p, p};
  withAnimations.sprites.hasMasks = true;
  // One mask per picture: the first spans the full 4 by 2, and the second is 0 by 0 with no
  // entries.
  withAnimations.sprites.masks = {{4, 2, {{0, 0, 4, 2}}, {}}, {0, 0, {}, {}}};
  AniFile a;
  // One animation, "lever", with two entries.
  a.animations = {{"lever", {{0, 0, 0, 2}, {1, 0, 0, 2}}}};
  withAnimations.animations = a;
  // spritesOnly sets no masks and no animations, so it is the sprites-only case.
  SwaFile spritesOnly;
  spritesOnly.id = 0;
  spritesOnly.name = "DfrntImg";
  spritesOnly.sprites.pictures = {p};
  const std::pair<const char*, const SwaFile*> seeds[] = {{"animated.swa", &withAnimations},
                                                          {"sprites.swa", &spritesOnly}};
  for (const auto& [name, file] : seeds) {
    if (!SaveAniSpriteFile((dir / name).string(), *file)) {
      std::fprintf(stderr, "cannot write %s\n", name);
      return 1;
    }
  }
  return 0;
}
