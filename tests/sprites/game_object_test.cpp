// Sprite objects and game objects: placement, rectangles, drawing at the
// rectangle, placed-object records, and the defaults of Init and Reset.
#include <gtest/gtest.h>

#include "datafiles/ani_writer.h"
#include "datafiles/le_writer.h"
#include "datafiles/spr_writer.h"
#include "sprite_test_util.h"
#include "sprites/game_object.h"

using sprite_test::kSentinel;
using sprite_test::MemoryStream;
using sprite_test::SentinelSurface;

namespace {

// One 40 x 8 picture whose column c holds c + 1, shown by animation 0 with hot
// spot (10, 50); animation 1 shows sprite -1, animation 2 sprite 5 (not in the set).
struct Fixture {
  // Both sets are filled from file bytes built in memory, so every Fixture holds its own sprite
  // and animation data and no test touches the disk.
  SpriteSet sprites;
  AnimationSet animations;
  Fixture() {
    SprFile f;
    SprPicture p;
    p.width = 40;
    p.height = 8;
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 40; ++c) p.pixels.push_back(static_cast<uint16_t>(c + 1));
    f.pictures = {p};
    MemoryStream s(SpriteFileBytes(f));
    EXPECT_EQ(sprites.ReadFile(s.get(), kLayout565), 0);
    AniFile a;
    a.animations = {{"stand", {{0, 10, 50, 1}}}, {"none", {{-1, 3, 3, 1}}}, {"bad", {{5, 0, 0, 1}}}};
    MemoryStream t(AnimationFileBytes(a));
    EXPECT_EQ(animations.ReadBody(t.get()), 0);
  }
};

TEST(SpriteObjectRect, HotSpotAndMirrorPlaceTheRectangle) {
  Fixture fx;
  SpriteObject o;
  o.SetSpriteSet(&fx.sprites);
  o.SetAnimationSet(&fx.animations);
  o.x = 100;
  o.y = 200;
  // With hot spot (10, 50) the rectangle starts that far back from the position: left 100 - 10 =
  // 90, top 200 - 50 = 150, and it spans the 40 x 8 picture to 130 and 158.
  o.UpdateWorldRect();
  EXPECT_EQ(o.rect.left, 90);
  EXPECT_EQ(o.rect.top, 150);
  EXPECT_EQ(o.rect.right, 130);
  EXPECT_EQ(o.rect.bottom, 158);
  // Mirrored, the hot spot is measured from the right edge instead: left 100 - (40 - 10) = 70,
  // right 70 + 40 = 110, while the vertical placement does not change.
  o.mirror = 1;
  o.UpdateWorldRect();
  EXPECT_EQ(o.rect.left, 70);
  EXPECT_EQ(o.rect.right, 110);
  EXPECT_EQ(o.rect.top, 150);
  o.mirror = 0;
  // UpdateScreenRect subtracts the given origin from the position, 100 - 60 = 40 and 200 - 100 =
  // 100, and builds the rectangle around that screen point: 40 - 10 = 30, 100 - 50 = 50.
  o.UpdateScreenRect(60, 100);
  EXPECT_EQ(o.screenX, 40);
  EXPECT_EQ(o.screenY, 100);
  EXPECT_EQ(o.rect.left, 30);
  EXPECT_EQ(o.rect.top, 50);
  // OffsetRect moves all four edges by minus its arguments, 30 - 5 = 25 and 50 - (-2) = 52,
  // keeping the 40 x 8 size.
  o.OffsetRect(5, -2);
  EXPECT_EQ(o.rect.left, 25);
  EXPECT_EQ(o.rect.right, 65);
  EXPECT_EQ(o.rect.top, 52);
  EXPECT_EQ(o.rect.bottom, 60);
}

TEST(SpriteObjectRect, HotSpotColumnIsDrawnAtScreenXMirroredOrNot) {
  Fixture fx;
  for (int mirror : {0, 1}) {
    SCOPED_TRACE(mirror);
    SpriteObject o;
    o.SetSpriteSet(&fx.sprites);
    o.SetAnimationSet(&fx.animations);
    o.x = 100;
    o.y = 55;
    o.mirror = mirror;
    // y 55 less hot spot 50 puts the picture's top row on surface row 5, the row every check below
    // reads.
    o.UpdateScreenRect(0, 0);
    SentinelSurface s(160, 10);
    o.Draw(s.Data(), s.clipWidth, s.clipHeight, s.Pitch());
    EXPECT_EQ(s.At(100, 5), 11);  // picture column 10, the hot spot
    if (mirror) {
      // Left 70: the picture covers columns 71 to 110.
      EXPECT_EQ(s.At(70, 5), kSentinel);
      EXPECT_EQ(s.At(71, 5), 40);
      EXPECT_EQ(s.At(110, 5), 1);
      EXPECT_EQ(s.At(111, 5), kSentinel);
    } else {
      // Unmirrored the picture covers columns 90 to 129, one column left of the mirrored span.
      EXPECT_EQ(s.At(89, 5), kSentinel);
      EXPECT_EQ(s.At(90, 5), 1);
      EXPECT_EQ(s.At(129, 5), 40);
      EXPECT_EQ(s.At(130, 5), kSentinel);
    }
  }
}

TEST(SpriteObjectRect, FramesWithoutASpriteHaveNoSizeAndDrawNothing) {
  Fixture fx;
  // 9 and -4 add animations outside the set to the two in it whose frame has no usable picture;
  // each must give a zero-size frame.
  for (int animation : {1, 2, 9, -4}) {
    SCOPED_TRACE(animation);
    GameObject o;
    o.SetSpriteSet(&fx.sprites);
    o.SetAnimationSet(&fx.animations);
    o.SetAnimation(animation);
    o.x = 20;
    o.y = 20;
    EXPECT_EQ(o.GetFrameWidth(), 0);
    EXPECT_EQ(o.GetFrameHeight(), 0);
    o.UpdateScreenRect(0, 0);
    // A zero-size frame gives a zero-width rectangle whatever its hot spot, as for animation 1
    // with hot spot (3, 3).
    EXPECT_EQ(o.rect.right - o.rect.left, 0);
    SentinelSurface s(64, 64);
    o.Draw(s.Data(), s.clipWidth, s.clipHeight, s.Pitch());
    o.DrawBlend(s.Data(), s.clipWidth, s.clipHeight, s.Pitch(), 1, 8);
    for (uint16_t v : s.pixels) ASSERT_EQ(v, kSentinel);
  }
  // Without any sets.
  GameObject bare;
  // With no sets the object has no sprite to look up, so the surface must stay all sentinel.
  SentinelSurface s(8, 8);
  bare.Draw(s.Data(), 8, 8, s.Pitch());
  for (uint16_t v : s.pixels) ASSERT_EQ(v, kSentinel);
}

TEST(SpriteObjectRecord, InitCopiesTheRecordAndResetsTheAnimationState) {
  Fixture fx;
  PlacementRecord r;
  r.kind = 12;
  r.subKind = 3;
  r.animationSet = &fx.animations;
  r.spriteSet = &fx.sprites;
  r.active = 1;
  r.layer = 3;
  r.x = 11;
  r.y = 22;
  r.targetX = 33;
  r.targetY = 44;
  r.animation = 2;
  r.mirror = 1;
  r.bossFlag = 1;
  r.velX = -5;
  r.velY = 6;
  r.driftX = 7;
  r.driftY = 8;
  r.busy = 1;
  r.airborne = 1;
  SpriteObject s;
  s.frame = 4;
  s.tick = 2;
  s.animCounter = 3;
  s.layer = 9;
  // Init takes kind, sets and motion fields from the record but zeroes frame, tick and
  // animCounter, so the object starts its animation at the first frame.
  s.Init(r);
  EXPECT_EQ(s.kind, 12);
  EXPECT_EQ(s.subKind, 3);
  EXPECT_EQ(s.GetAnimationSet(), &fx.animations);
  EXPECT_EQ(s.GetSpriteSet(), &fx.sprites);
  EXPECT_EQ(s.layer, 9);  // SpriteObject::Init leaves the layer to GameObject
  EXPECT_EQ(s.targetY, 44);
  EXPECT_EQ(s.animation, 2);
  EXPECT_EQ(s.bossFlag, 1);
  EXPECT_EQ(s.velX, -5);
  EXPECT_EQ(s.driftY, 8);
  EXPECT_EQ(s.airborne, 1);
  EXPECT_EQ(s.frame, 0);
  EXPECT_EQ(s.tick, 0);
  EXPECT_EQ(s.animCounter, 0);

  GameObject g;
  g.hp = 77;
  g.selection = 5;
  // GameObject::Init also takes the layer and sets its own defaults; selection becomes 0 here
  // while a newly built GameObject has -1, and the hp set before is zeroed.
  g.Init(r);
  EXPECT_EQ(g.layer, 3);
  EXPECT_EQ(g.kind, 12);
  EXPECT_EQ(g.visible, 1);
  EXPECT_EQ(g.walkSpeed, 4);
  EXPECT_EQ(g.effectParam, 1);
  EXPECT_EQ(g.linkedEffect, -1);
  EXPECT_EQ(g.hp, 0);
  EXPECT_EQ(g.selection, 0);
}

TEST(SpriteObjectRecord, ReadRecordTakesItsFieldsAndClearsTheBossFlag) {
  LeWriter w;
  // Ten little-endian 32-bit fields make the 40-byte record; the first is the size the reader
  // checks against 40, and the trailing 99 must stay unread.
  const int32_t fields[] = {40, 40, 17, 4, 1, 0x5555, -30, 240, 2, 1};
  for (int32_t v : fields) w.WriteI32(v);
  w.WriteI32(99);  // the next record starts here
  SpriteObject o;
  o.bossFlag = 1;
  o.targetX = 123;
  o.layer = 6;
  MemoryStream in(w.Bytes());
  ASSERT_EQ(o.ReadRecord(in.get()), 0);
  EXPECT_EQ(in.Position(), 40);
  EXPECT_EQ(o.kind, 17);
  EXPECT_EQ(o.subKind, 4);
  EXPECT_EQ(o.active, 1);
  EXPECT_EQ(o.x, -30);
  EXPECT_EQ(o.y, 240);
  EXPECT_EQ(o.animation, 2);
  EXPECT_EQ(o.mirror, 1);
  // ReadRecord sets bossFlag to 0 whatever it was, while targetX and layer keep their earlier
  // values.
  EXPECT_EQ(o.bossFlag, 0);
  EXPECT_EQ(o.targetX, 123);
  EXPECT_EQ(o.layer, 6);

  // A short record or one whose size field is not 40 is refused and changes nothing.
  std::vector<uint8_t> bytes = w.Bytes();
  // 39 bytes, one short of the 40 the record needs.
  std::vector<uint8_t> shortRecord(bytes.begin(), bytes.begin() + 39);
  std::vector<uint8_t> otherSize = bytes;
  // Low byte of the little-endian size field: 40 becomes 44.
  otherSize[0] = 44;
  for (const auto& b : {shortRecord, otherSize}) {
    SpriteObject p;
    p.kind = 8;
    MemoryStream s(b);
    // Either refusal returns 3 before any field is written, so kind keeps 8.
    EXPECT_EQ(p.ReadRecord(s.get()), 3);
    EXPECT_EQ(p.kind, 8);
  }
}

TEST(GameObjectState, ConstructorResetAndCopy) {
  GameObject fresh;
  EXPECT_EQ(fresh.state, 0);
  EXPECT_EQ(fresh.selection, -1);
  EXPECT_EQ(fresh.hp, 0);
  EXPECT_EQ(fresh.GetSpriteSet(), nullptr);
  EXPECT_EQ(fresh.frame, 0);

  Fixture fx;
  GameObject g;
  g.SetSpriteSet(&fx.sprites);
  g.SetAnimationSet(&fx.animations);
  g.kind = 3;
  g.active = 1;
  g.x = 5;
  g.targetY = 9;
  g.animation = 2;
  g.frame = 1;
  g.tick = 2;
  g.subKind = 4;
  g.screenX = 8;
  g.velX = 3;
  g.velY = 4;
  g.jumpPower = 6;
  g.layer = 2;
  g.animCounter = 2;
  g.weaponLevel = 2;
  g.scoreValue = 500;
  g.hp = 40;
  g.state = 6;
  g.deadFrames = 12;
  // Reset does not restart the animation: animation goes to 0 while frame and tick stay, and velX
  // is cleared while velY is kept.
  g.Reset();
  EXPECT_EQ(g.kind, -1);
  EXPECT_EQ(g.active, 0);
  EXPECT_EQ(g.x, 0);
  EXPECT_EQ(g.targetY, 0);
  EXPECT_EQ(g.animation, 0);
  // The rectangle is parked at left and right -100 with top 0 rather than zeroed.
  EXPECT_EQ(g.rect.left, -100);
  EXPECT_EQ(g.rect.right, -100);
  EXPECT_EQ(g.rect.top, 0);
  EXPECT_EQ(g.velX, 0);
  EXPECT_EQ(g.jumpPower, 0);
  EXPECT_EQ(g.layer, 0);
  EXPECT_EQ(g.weaponLevel, 2);
  EXPECT_EQ(g.scoreValue, 500);
  EXPECT_EQ(g.hp, 0);
  EXPECT_EQ(g.state, 0);
  EXPECT_EQ(g.deadFrames, 0);
  EXPECT_EQ(g.visible, 1);
  EXPECT_EQ(g.walkSpeed, 4);
  EXPECT_EQ(g.linkedEffect, -1);
  // Kept by Reset.
  EXPECT_EQ(g.GetSpriteSet(), &fx.sprites);
  EXPECT_EQ(g.frame, 1);
  EXPECT_EQ(g.tick, 2);
  EXPECT_EQ(g.subKind, 4);
  EXPECT_EQ(g.screenX, 8);
  EXPECT_EQ(g.velY, 4);
  EXPECT_EQ(g.animCounter, 2);

  GameObject copy;
  g.hp = 13;
  g.bubbleTimer = 21;
  // Copy assignment carries the set pointers with the plain fields, so copy and g then point at
  // the same AnimationSet.
  copy = g;
  EXPECT_EQ(copy.hp, 13);
  EXPECT_EQ(copy.bubbleTimer, 21);
  EXPECT_EQ(copy.GetAnimationSet(), &fx.animations);
  EXPECT_EQ(copy.weaponLevel, 2);
}

TEST(GameObjectState, OverlapsCountsSharedEdges) {
  GameObject g;
  // The cases treat edges as inside on both rectangles: touching at column 20 or at corner (10,
  // 10) counts, a gap of one column does not.
  g.rect = {10, 10, 20, 20};
  struct {
    plat::Rect r;
    int want;
  } cases[] = {
      {{20, 10, 30, 20}, 1},  // shares the right column
      {{21, 10, 30, 20}, 0},  // one column apart
      {{0, 0, 10, 10}, 1},    // shares one corner
      {{0, 0, 9, 30}, 0},
      {{12, 21, 18, 25}, 0},
      {{12, 12, 18, 18}, 1},  // inside
      {{-100, -100, 100, 100}, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(g.Overlaps(c.r), c.want) << c.r.left << "," << c.r.top;
}

}  // namespace
