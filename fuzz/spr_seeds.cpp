// Writes the seed corpus of the sprite-file fuzz target: small run-length and
// raw pictures, with and without masks.
#include <cstdio>
#include <filesystem>
#include <string>

#include "datafiles/spr_writer.h"

namespace {

// Pixels where (c + r) % 3 == 0 are 0; the rest are 0xF800 + 33c + r. For example, c=1, r=0 gives
// 0xF821, and c=2, r=1 gives 0.
SprPicture Picture(int32_t width, int32_t height, bool runLength) {
  SprPicture p;
  p.width = width;
  p.height = height;
  p.runLength = runLength;
  for (int32_t r = 0; r < height; ++r)
    for (int32_t c = 0; c < width; ++c)
      p.pixels.push_back(((c + r) % 3 == 0) ? 0 : static_cast<uint16_t>(0xF800 + c * 33 + r));
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  SprFile plain;
  plain.pictures = {Picture(5, 3, true), Picture(3, 2, false)};
  // A copy of plain's two pictures with one mask for each, sized 5 by 3 and 3 by 2 to match them.
  SprFile masked = plain;
  masked.hasMasks = true;
  masked.masks = {{5, 3, {{0, 0, 5, 3}}, {}}, {3, 2, {{1, 0, 2, 2}, {0, 0, 1, 1}}, {1, 1, 1, 1, 1, 1}}};
  // empty is a default SprFile with no pictures. wide adds a 40-pixel-wide picture, a 1 by 1 one,
  // and a 0 by 0 one with no pixels.
  SprFile empty;
  SprFile wide;
  wide.pictures = {Picture(40, 4, true), Picture(1, 1, true), Picture(0, 0, true)};
  const std::pair<const char*, const SprFile*> seeds[] = {
      {"plain.spr", &plain}, {"masked.spr", &masked}, {"empty.spr", &empty}, {"wide.spr", &wide}};
  // Returns 1 at the first file that can't be saved.
  for (const auto& [name, file] : seeds) {
    if (!SaveSpriteFile((dir / name).string(), *file)) {
      std::fprintf(stderr, "cannot write %s\n", name);
      return 1;
    }
  }
  return 0;
}
