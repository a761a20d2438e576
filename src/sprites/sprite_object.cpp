/*
 * Gives a placed sprite its fields, steps its animation and computes its bounding rectangle, so it
 * can be drawn through its sprite set. Fields come from an in-memory PlacementRecord (Init) or a
 * 40-byte file record (ReadRecord). Animate advances frame through the animation set's delays and
 * counts. SetRect and its callers turn the current frame's size and hot spot into rect, which Draw
 * and DrawBlend use as the top-left, so the rectangle must be updated after any change of frame,
 * animation, position or mirror.
 */
#include "sprites/sprite_object.h"

#include "sprites/stream_read.h"

namespace {
// Positions come from data files; arithmetic on them wraps like 32-bit
// registers instead of overflowing.
inline int32_t Wrap(int64_t v) { return static_cast<int32_t>(v); }
}  // namespace

void SpriteObject::FromRecord(const PlacementRecord& r) {
  kind = r.kind;
  subKind = r.subKind;
  animationSet = r.animationSet;
  spriteSet = r.spriteSet;
  active = r.active;
  x = r.x;
  y = r.y;
  targetX = r.targetX;
  targetY = r.targetY;
  animation = r.animation;
  mirror = r.mirror;
  bossFlag = r.bossFlag;
  velX = r.velX;
  velY = r.velY;
  driftX = r.driftX;
  driftY = r.driftY;
  busy = r.busy;
  airborne = r.airborne;
}

void SpriteObject::Init(const PlacementRecord& record) {
  FromRecord(record);
  frame = 0;
  tick = 0;
  animCounter = 0;
}

void SpriteObject::Clear() {
  animationSet = nullptr;
  spriteSet = nullptr;
  frame = 0;
  tick = 0;
  animCounter = 0;
}

// The size field at offset 0 is checked before any assignment, so a rejected record leaves the
// object unchanged. Bytes 4..7 and 20..23 are never read.
int SpriteObject::ReadRecord(std::FILE* stream) {
  uint8_t raw[kMapObjectRecordSize];
  if (!sprites_io::ReadBytes(stream, raw, sizeof raw)) return 3;
  // Assembles four little-endian bytes into a signed value, so FF FF FF FF reads as -1.
  auto field = [&raw](size_t offset) {
    return static_cast<int32_t>(static_cast<uint32_t>(raw[offset]) | (static_cast<uint32_t>(raw[offset + 1]) << 8) |
                                (static_cast<uint32_t>(raw[offset + 2]) << 16) |
                                (static_cast<uint32_t>(raw[offset + 3]) << 24));
  };
  if (static_cast<uint32_t>(field(0)) != kMapObjectRecordSize) return 3;
  kind = field(8);
  subKind = field(12);
  active = field(16);
  x = field(24);
  y = field(28);
  animation = field(32);
  mirror = field(36);
  bossFlag = 0;
  return 0;
}

// Example with delay 3: the first two calls return 0 with tick at 1 and 2, and the third resets
// tick and advances frame. Without an animation set, delay is 1 and frames is 0, so every call
// returns 1.
int SpriteObject::Animate() {
  tick += 1;
  const int32_t delay = animationSet != nullptr ? animationSet->GetFrameDelay(animation, frame) : 1;
  if (tick < delay) return 0;
  tick = 0;
  frame += 1;
  const int32_t frames = animationSet != nullptr ? animationSet->GetFrameCount(animation) : 0;
  if (frame < frames) return 0;
  frame = 0;
  return 1;
}

int32_t SpriteObject::GetCurrentSprite() const {
  return animationSet != nullptr ? animationSet->GetFrameSprite(animation, frame) : -1;
}

int32_t SpriteObject::GetHotSpotX() const {
  return animationSet != nullptr ? animationSet->GetHotSpotX(animation, frame) : 0;
}

int32_t SpriteObject::GetHotSpotY() const {
  return animationSet != nullptr ? animationSet->GetHotSpotY(animation, frame) : 0;
}

int32_t SpriteObject::GetFrameWidth() const {
  return spriteSet != nullptr ? spriteSet->GetSpriteWidth(GetCurrentSprite()) : 0;
}

int32_t SpriteObject::GetFrameHeight() const {
  return spriteSet != nullptr ? spriteSet->GetSpriteHeight(GetCurrentSprite()) : 0;
}

void SpriteObject::SetRect(int32_t px, int32_t py) {
  const int32_t w = GetFrameWidth();
  const int32_t h = GetFrameHeight();
  const int32_t hx = GetHotSpotX();
  const int32_t hy = GetHotSpotY();
  // Mirrored, the hot spot is measured from the right edge. For px 100, w 20 and hx 5, forward
  // gives left 95 and right 115, and mirrored gives left 85 and right 105.
  if (mirror == 0) {
    rect.left = Wrap(int64_t{px} - hx);
    rect.right = Wrap(int64_t{px} + w - hx);
  } else {
    rect.left = Wrap(int64_t{px} - (int64_t{w} - hx));
    rect.right = Wrap(int64_t{px} + hx);
  }
  rect.top = Wrap(int64_t{py} - hy);
  rect.bottom = Wrap(int64_t{py} + h - hy);
}

void SpriteObject::UpdateWorldRect() { SetRect(x, y); }

void SpriteObject::UpdateScreenRect(int32_t scrollX, int32_t scrollY) {
  screenX = Wrap(int64_t{x} - scrollX);
  screenY = Wrap(int64_t{y} - scrollY);
  SetRect(screenX, screenY);
}

// Subtracting the offsets means a positive dx shifts the rectangle left.
void SpriteObject::OffsetRect(int32_t dx, int32_t dy) {
  rect.left = Wrap(int64_t{rect.left} - dx);
  rect.right = Wrap(int64_t{rect.right} - dx);
  rect.top = Wrap(int64_t{rect.top} - dy);
  rect.bottom = Wrap(int64_t{rect.bottom} - dy);
}

void SpriteObject::Draw(void* destination, int32_t clipWidth, int32_t clipHeight, int32_t pitch) const {
  if (spriteSet == nullptr) return;
  spriteSet->Draw(destination, GetCurrentSprite(), rect.left, rect.top, clipWidth, clipHeight, pitch, mirror);
}

void SpriteObject::DrawBlend(void* destination, int32_t clipWidth, int32_t clipHeight, int32_t pitch,
                             int32_t mode, int32_t level) const {
  if (spriteSet == nullptr) return;
  spriteSet->DrawBlend(destination, GetCurrentSprite(), rect.left, rect.top, clipWidth, clipHeight, pitch, mirror,
                       mode, level);
}
