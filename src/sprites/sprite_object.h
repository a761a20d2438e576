// Sprite objects: an animated picture placed in the world. It refers to a
// sprite set and an animation set (not owned), steps through the frames of its
// current animation and keeps its world position, its position on screen and
// its bounding rectangle. Base of GameObject, with no virtual functions: objects
// live in fixed pools and are never deleted through a SpriteObject pointer.
#pragma once
#include <cstdint>
#include <cstdio>

#include "platform/window.h"
#include "sprites/animation_set.h"
#include "sprites/sprite_set.h"

// The values a loader fills (zeroed first) for SpriteObject::Init. In memory only.
struct PlacementRecord {
  int32_t kind = 0;
  int32_t subKind = 0;
  AnimationSet* animationSet = nullptr;
  SpriteSet* spriteSet = nullptr;
  int32_t active = 0;
  int32_t layer = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t targetX = 0;
  int32_t targetY = 0;
  int32_t animation = 0;
  int32_t mirror = 0;
  int32_t bossFlag = 0;
  int32_t velX = 0;
  int32_t velY = 0;
  int32_t driftX = 0;
  int32_t driftY = 0;
  int32_t busy = 0;
  int32_t airborne = 0;
};

// Size of the placed-object record of map layers.
constexpr uint32_t kMapObjectRecordSize = 40;

class SpriteObject {
 public:
  SpriteObject() = default;
  SpriteObject(const SpriteObject&) = default;
  // Copies every field.
  SpriteObject& operator=(const SpriteObject&) = default;

  // Copies the record's fields (all but layer), then frame, tick and animCounter 0.
  void Init(const PlacementRecord& record);
  // The copy alone.
  void FromRecord(const PlacementRecord& record);
  // No sets, frame 0, tick 0, animCounter 0.
  void Clear();
  // Reads a 40-byte placed-object record: kind, subKind, active, x, y,
  // animation and mirror from it, bossFlag 0, nothing else changed. 0, or 3 on a
  // short read or a record whose size field is not 40 (nothing changed then).
  int ReadRecord(std::FILE* stream);

  void SetSpriteSet(SpriteSet* set) { spriteSet = set; }
  void SetAnimationSet(AnimationSet* set) { animationSet = set; }
  void SetAnimation(int32_t a) {
    animation = a;
    frame = 0;
    tick = 0;
  }
  void SetAnimationKeepFrame(int32_t a) { animation = a; }

  // One animation tick: 1 when the animation wrapped to its first frame, else 0.
  int Animate();

  // The current frame (animation, frame). Without an animation set, or for a
  // frame outside it, the sprite is -1, the hot spot (0, 0) and the size 0.
  int32_t GetCurrentSprite() const;
  int32_t GetHotSpotX() const;
  int32_t GetHotSpotY() const;
  int32_t GetFrameWidth() const;
  int32_t GetFrameHeight() const;
  AnimationSet* GetAnimationSet() const { return animationSet; }
  SpriteSet* GetSpriteSet() const { return spriteSet; }
  int32_t GetAnimation() const { return animation; }
  int32_t GetFrame() const { return frame; }

  // The bounding rectangle of the current frame at (x, y), or at the screen
  // position (x - scrollX, y - scrollY), which also sets screenX and screenY.
  void UpdateWorldRect();
  void UpdateScreenRect(int32_t scrollX, int32_t scrollY);
  // Moves the rectangle by (-dx, -dy).
  void OffsetRect(int32_t dx, int32_t dy);

  // Draws the current frame's sprite at (rect.left, rect.top), mirrored when
  // mirror is set; update the rectangle first. A frame without a sprite draws nothing.
  void Draw(void* destination, int32_t clipWidth, int32_t clipHeight, int32_t pitch) const;
  void DrawBlend(void* destination, int32_t clipWidth, int32_t clipHeight, int32_t pitch, int32_t mode,
                 int32_t level) const;

  AnimationSet* animationSet = nullptr;
  SpriteSet* spriteSet = nullptr;
  int32_t animation = 0;
  int32_t frame = 0;
  int32_t tick = 0;
  int32_t kind = 0;
  int32_t subKind = 0;
  int32_t active = 0;
  int32_t layer = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t targetX = 0;
  int32_t targetY = 0;
  int32_t screenX = 0;
  int32_t screenY = 0;
  int32_t rangeMin = 0;
  int32_t rangeMax = 0;
  int32_t walkInX = 0;
  int32_t walkInY = 0;
  plat::Rect rect;
  int32_t mirror = 0;
  int32_t bossFlag = 0;
  int32_t busy = 0;
  int32_t airborne = 0;
  int32_t facingY = 0;
  int32_t velX = 0;
  int32_t velY = 0;
  int32_t jumpPower = 0;
  int32_t driftX = 0;
  int32_t driftXCount = 0;
  int32_t driftY = 0;
  int32_t driftYCount = 0;
  int32_t animCounter = 0;

 private:
  void SetRect(int32_t px, int32_t py);
};
