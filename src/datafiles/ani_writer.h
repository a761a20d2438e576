// Writer of animation files (.ani, no header) and of the animation-set body
// that containers and map image tables embed.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/le_writer.h"

struct AniFrameRecord {
  int32_t sprite = -1;
  int32_t hotX = 0;
  int32_t hotY = 0;
  int32_t delay = 1;
};

struct AniAnimationRecord {
  std::string name;  // written into 32 bytes, cut to 31 characters
  std::vector<AniFrameRecord> frames;
};

struct AniFile {
  std::vector<AniAnimationRecord> animations;
};

// int32 count, then per animation the frame count, the 32-byte name and the frames.
void WriteAnimationSetBody(LeWriter& out, const AniFile& file);
std::vector<uint8_t> AnimationFileBytes(const AniFile& file);
bool SaveAnimationFile(std::string_view gamePath, const AniFile& file);
