/*
 * Serialises an AniFile in one layout, either returned as bytes or saved to a game path; both
 * entry points share WriteAnimationSetBody.
 */
#include "datafiles/ani_writer.h"

void WriteAnimationSetBody(LeWriter& out, const AniFile& file) {
  out.WriteI32(static_cast<int32_t>(file.animations.size()));
  for (const AniAnimationRecord& a : file.animations) {
    out.WriteI32(static_cast<int32_t>(a.frames.size()));
    // The name is cut to 31 characters so at least one of the 32 bytes is left past it.
    out.WriteFixedString(std::string_view(a.name).substr(0, 31), 32);
    for (const AniFrameRecord& f : a.frames) {
      out.WriteI32(f.sprite);
      out.WriteI32(f.hotX);
      out.WriteI32(f.hotY);
      out.WriteI32(f.delay);
    }
  }
}

std::vector<uint8_t> AnimationFileBytes(const AniFile& file) {
  LeWriter out;
  WriteAnimationSetBody(out, file);
  return out.Bytes();
}

bool SaveAnimationFile(std::string_view gamePath, const AniFile& file) {
  LeWriter out;
  WriteAnimationSetBody(out, file);
  return out.SaveToFile(gamePath);
}
