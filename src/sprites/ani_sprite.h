// Sprite-with-animation containers: a sprite set and an optional animation set
// under an id and a name. One ".swa" file, or one entry of a map's image table
// (the same body without the file header).
//
// File layout (little-endian): 48-byte magic "Game Spr. File with Ani." ending
// in a 0 byte, version bytes 0, 1, two unused bytes, then the body: int32 id,
// 260-byte name, int32 has-animations, sprite body version bytes 0, 2, the
// sprite set body, and when has-animations is nonzero the animation version
// bytes 0, 1 and the animation set body.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "graphics/pixel.h"
#include "sprites/animation_set.h"
#include "sprites/sprite_set.h"

// Result codes of the container readers.
constexpr int kAniSpriteOk = 0;
constexpr int kAniSpriteBadFormat = 2;  // wrong header or embedded version
constexpr int kAniSpriteShort = 3;      // cannot open, or the file ends in the header, id, name, flag or count
constexpr int kAniSpriteNoMemory = 4;   // a set could not be created
constexpr int kAniSpriteBadRecord = 5;  // a sprite, mask or animation could not be read

class AniSprite {
 public:
  static constexpr size_t kNameSize = 260;

  // id -1, no sets, not owner.
  AniSprite() = default;
  AniSprite(const AniSprite&) = delete;
  AniSprite& operator=(const AniSprite&) = delete;
  virtual ~AniSprite();

  void Init(SpriteSet* sprites, AnimationSet* animations, int32_t ownsSets);
  void Set(SpriteSet* sprites, AnimationSet* animations, int32_t ownsSets) { Init(sprites, animations, ownsSets); }
  void SetSpriteSet(SpriteSet* sprites) { spriteSet = sprites; }
  void SetAnimationSet(AnimationSet* animations) { animationSet = animations; }

  // Opens path through the file resolver and reads it: the result code (3
  // when the file cannot be opened).
  int LoadFile(std::string_view path, PixelLayout layout);
  int Read(std::FILE* stream, PixelLayout layout);
  // 0; 3 for a short read; 2 for a wrong magic or version bytes other than 0, 1.
  int ReadHeader(std::FILE* stream);
  // Reads into new sets; on success releases what the container held and
  // keeps the new sets, which it then owns. On failure the new sets are
  // deleted and the container keeps what it held.
  int ReadBody(std::FILE* stream, PixelLayout layout);
  // id -1; the sets are deleted when owned, else forgotten; the name becomes empty.
  void Release();
  void DeleteSets();

  SpriteSet* GetSpriteSet() const { return spriteSet; }
  AnimationSet* GetAnimationSet() const { return animationSet; }
  int32_t GetId() const { return id; }
  const char* GetName() const { return name; }

  char name[kNameSize] = {};  // always 0-terminated
  int32_t id = -1;
  SpriteSet* spriteSet = nullptr;
  AnimationSet* animationSet = nullptr;
  int32_t ownsSets = 0;
};
