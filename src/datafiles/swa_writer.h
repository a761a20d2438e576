// Writer of sprite-with-animation containers ("Game Spr. File with Ani.",
// .swa) and of the container body that map image tables embed.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/ani_writer.h"
#include "datafiles/le_writer.h"
#include "datafiles/spr_writer.h"

struct SwaFile {
  int32_t id = 0;
  std::string name;                  // written into 260 bytes, cut to 259 characters
  SprFile sprites;
  std::optional<AniFile> animations;  // the has-animations flag is set when present
};

// From the id on: id, name, flag, version 0, 2, sprite body, and with
// animations version 0, 1 and the animation body.
void WriteAniSpriteBody(LeWriter& out, const SwaFile& file);
// The 52-byte header followed by the body.
void WriteAniSpriteFile(LeWriter& out, const SwaFile& file);
std::vector<uint8_t> AniSpriteFileBytes(const SwaFile& file);
bool SaveAniSpriteFile(std::string_view gamePath, const SwaFile& file);
