/*
 * Writes the container: a 52-byte header, then a body of id, name, animation flag and the sprite
 * set. When animations are present, the animation set follows, and each set is preceded by its own
 * two version bytes. Map image tables reuse the body alone.
 */
#include "datafiles/swa_writer.h"

void WriteAniSpriteBody(LeWriter& out, const SwaFile& file) {
  out.WriteI32(file.id);
  out.WriteFixedString(std::string_view(file.name).substr(0, 259), 260);
  out.WriteI32(file.animations ? 1 : 0);
  out.WriteU8(0);
  out.WriteU8(2);
  WriteSpriteSetBody(out, file.sprites);
  if (file.animations) {
    out.WriteU8(0);
    out.WriteU8(1);
    WriteAnimationSetBody(out, *file.animations);
  }
}

void WriteAniSpriteFile(LeWriter& out, const SwaFile& file) {
  out.WriteFixedString("Game Spr. File with Ani.", 48);
  out.WriteU8(0);
  out.WriteU8(1);
  out.WriteZeros(2);
  WriteAniSpriteBody(out, file);
}

std::vector<uint8_t> AniSpriteFileBytes(const SwaFile& file) {
  LeWriter out;
  WriteAniSpriteFile(out, file);
  return out.Bytes();
}

bool SaveAniSpriteFile(std::string_view gamePath, const SwaFile& file) {
  LeWriter out;
  WriteAniSpriteFile(out, file);
  return out.SaveToFile(gamePath);
}
