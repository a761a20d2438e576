/*
 * Reads sprite-with-animation containers and holds the sets they describe. LoadFile opens the file
 * and notes any failure by its result code. Read checks the header, then ReadBody reads the id,
 * the name and the embedded sets into new objects, and swaps them in only once everything was
 * read. ownsSets decides whether Release deletes the sets or only drops them.
 */
#include "sprites/ani_sprite.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/load_error.h"
#include "platform/files.h"
#include "sprites/stream_read.h"

namespace {
// sizeof counts the closing 0, so 25 bytes are compared. The rest of the 48-byte magic field is
// not checked.
constexpr char kContainerMagic[] = "Game Spr. File with Ani.";  // compared with its 0 byte
constexpr size_t kHeaderSize = 52;
}  // namespace

AniSprite::~AniSprite() { Release(); }

void AniSprite::Init(SpriteSet* sprites, AnimationSet* animations, int32_t owns) {
  spriteSet = sprites;
  animationSet = animations;
  ownsSets = owns;
}

// Deletes the sets whatever ownsSets says; Release is the caller that checks ownership.
void AniSprite::DeleteSets() {
  delete spriteSet;
  delete animationSet;
  spriteSet = nullptr;
  animationSet = nullptr;
}

void AniSprite::Release() {
  id = -1;
  if (ownsSets != 0) DeleteSets();
  spriteSet = nullptr;
  animationSet = nullptr;
  name[0] = 0;
}

int AniSprite::LoadFile(std::string_view path, PixelLayout layout) {
  plat::FileFault fault = plat::FileFault::kNone;
  std::FILE* f = plat::OpenFile(path, "rb", &fault);
  if (f == nullptr) {
    NoteLoadError(path, plat::DescribeFileFault(fault));
    return kAniSpriteShort;
  }
  const int result = Read(f, layout);
  std::fclose(f);
  // Any other nonzero code, such as kAniSpriteBadRecord or a code from the set readers, is
  // reported as a damaged record.
  switch (result) {
    case kAniSpriteOk: break;
    case kAniSpriteBadFormat: NoteLoadError(path, "is not a sprite container (header or version)"); break;
    case kAniSpriteShort: NoteLoadError(path, "is cut short in its header"); break;
    case kAniSpriteNoMemory: NoteLoadError(path, "does not fit in memory"); break;
    default: NoteLoadError(path, "a sprite, mask or animation in it is cut short or damaged"); break;
  }
  return result;
}

int AniSprite::Read(std::FILE* stream, PixelLayout layout) {
  const int header = ReadHeader(stream);
  if (header != kAniSpriteOk) return header;
  return ReadBody(stream, layout);
}

int AniSprite::ReadHeader(std::FILE* stream) {
  uint8_t header[kHeaderSize];
  if (!sprites_io::ReadBytes(stream, header, sizeof header)) return kAniSpriteShort;
  if (std::memcmp(header, kContainerMagic, sizeof kContainerMagic) != 0) return kAniSpriteBadFormat;
  // Bytes 48 and 49 hold the version, which must be 0, 1. Bytes 50 and 51 are not checked.
  if (header[48] != 0 || header[49] != 1) return kAniSpriteBadFormat;
  return kAniSpriteOk;
}

int AniSprite::ReadBody(std::FILE* stream, PixelLayout layout) {
  int32_t newId = 0, hasAnimations = 0;
  char newName[kNameSize];
  if (!sprites_io::ReadI32(stream, newId) || !sprites_io::ReadBytes(stream, newName, kNameSize) ||
      !sprites_io::ReadI32(stream, hasAnimations))
    return kAniSpriteShort;
  // Forces a 0 at the end so name stays a C string even when all 260 bytes read were nonzero.
  newName[kNameSize - 1] = 0;

  // With nothrow, a failed allocation becomes kAniSpriteNoMemory instead of an exception. The
  // unique_ptr deletes the new set on every early return, so the container keeps what it held.
  std::unique_ptr<SpriteSet> sprites(new (std::nothrow) SpriteSet);
  if (!sprites) return kAniSpriteNoMemory;
  int result = SpriteSet::ReadVersion(stream);
  if (result != 0) return result;
  result = sprites->ReadBody(stream, layout);
  if (result != 0) return result;

  std::unique_ptr<AnimationSet> animations;
  if (hasAnimations != 0) {
    animations.reset(new (std::nothrow) AnimationSet);
    if (!animations) return kAniSpriteNoMemory;
    result = AnimationSet::ReadVersion(stream);
    if (result != 0) return result;
    result = animations->ReadBody(stream);
    if (result != 0) return result;
  }

  // Release runs only after every read has succeeded, so a failed read never loses the old sets.
  Release();
  id = newId;
  std::memcpy(name, newName, kNameSize);
  spriteSet = sprites.release();
  animationSet = animations.release();
  // The container made these sets; it is the one to delete them.
  ownsSets = 1;
  return kAniSpriteOk;
}
