// The common resources and loading screens of the demo tree: the item and
// effect lists with their sets (effect 23 holds the ground shadows), the
// loading cat and the stage title pictures.
#include <cstdio>
#include <string>

#include "datafiles/ani_writer.h"
#include "datafiles/ini_writer.h"
#include "datafiles/spr_writer.h"
#include "demo.h"
#include "demo_sprite_art.h"
#include "platform/files.h"

using namespace demo_sprites;

namespace {

constexpr int kItemTypes = 30;    // item types 0 to 29
constexpr int kEffectTypes = 60;  // effect types 0 to 59 (bubbles are type 54)
constexpr int kStageTitles = 8;
constexpr int kShadowEffect = 23;  // the ground shadows

bool Fail(const std::string& what) {
  std::fprintf(stderr, "demodata: cannot write %s\n", what.c_str());
  return false;
}

bool Save(const std::string& root, const std::string& name, const SprFile& file) {
  return SaveSpriteFile(root + "/" + name, file) || Fail(root + "/" + name);
}

bool Save(const std::string& root, const std::string& name, const AniFile& file) {
  return SaveAnimationFile(root + "/" + name, file) || Fail(root + "/" + name);
}

uint16_t Hue(int n) {
  static const int kColours[][3] = {{240, 80, 80},  {240, 170, 60}, {230, 230, 70}, {90, 210, 90},
                                    {70, 200, 220}, {80, 130, 240}, {170, 100, 240}, {240, 110, 200}};
  const int* c = kColours[n % 8];
  return Rgb(c[0], c[1], c[2]);
}

// count animations, each of frames frames that show sprites first.. in turn.
AniFile Animations(int count, int frames, int spritesPerAnimation, int32_t hotX, int32_t hotY) {
  AniFile f;
  for (int a = 0; a < count; ++a) {
    AniAnimationRecord anim;
    anim.name = "anim" + std::to_string(a);
    for (int k = 0; k < frames; ++k) {
      anim.frames.push_back(AniFrameRecord{a * spritesPerAnimation + k % spritesPerAnimation, hotX, hotY, 1});
    }
    f.animations.push_back(anim);
  }
  return f;
}

// An item: its picture (ItemPicture) in two frames; the second animation
// blinks with a bright frame around it.
void ItemSet(int type, SprFile& sprites, AniFile& animations) {
  for (int frame = 0; frame < 4; ++frame) {
    Canvas c = ItemPicture(type, frame % 2);
    if (frame >= 2) c.Frame(0, 0, 28, 28, Rgb(255, 255, 200));
    sprites.pictures.push_back(c.Picture());
  }
  AddBoxMasks(sprites, 2);
  animations = Animations(2, 2, 2, 14, 28);
}

// The ground shadows (effect type 23): four dark ellipses, centred on the
// owner's hot spot by their half widths 30, 40, 50 and 125.
void ShadowSet(SprFile& sprites, AniFile& animations) {
  const int32_t halfWidth[] = {30, 40, 50, 125};
  const int32_t halfHeight[] = {11, 13, 18, 25};
  for (int size = 0; size < 4; ++size) {
    const int32_t a = halfWidth[size], b = halfHeight[size];
    Canvas c(2 * a, 2 * b);
    for (int32_t y = 0; y < 2 * b; ++y) {
      for (int32_t x = 0; x < 2 * a; ++x) {
        const double dx = (x + 0.5 - a) / a, dy = (y + 0.5 - b) / b;
        if (dx * dx + dy * dy <= 1.0) c.Put(x, y, Rgb(20, 20, 30));
      }
    }
    sprites.pictures.push_back(c.Picture());
  }
  animations = Animations(4, 1, 1, 0, 0);
}

// An effect: a ring that grows over four frames, in three sizes (animations)
// so that growing bubbles have their steps.
void EffectSet(int type, SprFile& sprites, AniFile& animations) {
  if (type == kShadowEffect) {
    ShadowSet(sprites, animations);
    return;
  }
  for (int size = 0; size < 3; ++size) {
    for (int frame = 0; frame < 4; ++frame) {
      const int32_t extent = 16 + size * 8;
      Canvas c(extent * 2, extent * 2);
      const int32_t r = extent / 2 + frame * extent / 8;
      c.Ring(extent, extent, r, 2 + size, Hue(type + frame));
      if (frame == 0) c.Disc(extent, extent, r / 3, Rgb(255, 255, 230));
      sprites.pictures.push_back(c.Picture());
    }
  }
  AddBoxMasks(sprites, 4);
  animations = Animations(3, 4, 4, 0, 0);
  for (AniAnimationRecord& a : animations.animations) {
    const int32_t extent = 16 + (a.frames[0].sprite / 4) * 8;
    for (AniFrameRecord& f : a.frames) {
      f.hotX = extent;
      f.hotY = extent;
    }
  }
}

bool WriteList(const std::string& root, const std::string& listName, const char* countKey, const char* nameKey,
               const std::string& folder, const char* prefix, int count,
               void (*makeSet)(int, SprFile&, AniFile&)) {
  if (!plat::MakeFolder(root + "/" + folder)) return Fail(root + "/" + folder);
  IniWriter ini;
  ini.Comment("Pelumia demo data: sets of the run, by type");
  ini.Section("STAGE001-ROUND001");
  ini.Int(countKey, count);
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d", prefix, i);
    ini.String(std::string(nameKey) + std::to_string(i), name);
    SprFile sprites;
    AniFile animations;
    makeSet(i, sprites, animations);
    if (!Save(root, folder + "/" + name + ".spr", sprites) || !Save(root, folder + "/" + name + ".ani", animations)) {
      return false;
    }
  }
  return ini.SaveToFile(root + "/Data/Ini/" + listName) || Fail(root + "/Data/Ini/" + listName);
}

// The cat of the loading screens: three poses, then the "loading" sign (3).
SprFile LoadingCat() {
  SprFile f;
  const uint16_t fur = Rgb(240, 170, 80), dark = Rgb(60, 40, 30), white = Rgb(255, 250, 240);
  for (int pose = 0; pose < 3; ++pose) {
    Canvas c(120, 110);
    c.Disc(60, 70, 36, fur);                              // body
    c.Disc(60, 34, 26, fur);                              // head
    for (int side : {-1, 1}) {
      for (int32_t y = 0; y < 16; ++y) c.Rect(60 + side * 18 - (16 - y) / 2, 6 + y, 60 + side * 18 + (16 - y) / 2 + 1, 7 + y, fur);
      c.Disc(60 + side * 10, 30, 4, white);              // eyes
      c.Disc(60 + side * 10 + (pose - 1) * 2, 30, 2, dark);
    }
    c.Rect(56, 40, 65, 43, dark);                         // nose and mouth
    for (int32_t k = 0; k < 30; ++k) c.Disc(96 + k / 2, 96 - k - pose * (k / 6), 3, fur);  // tail
    f.pictures.push_back(c.Picture());
  }
  Canvas sign(110, 28);
  sign.Rect(0, 0, 110, 28, Rgb(40, 50, 90));
  sign.Frame(0, 0, 110, 28, Rgb(230, 230, 250));
  WriteCentred(sign, "LOADING", 55, 7, 2, Rgb(250, 250, 250));
  f.pictures.push_back(sign.Picture());
  return f;
}

// The stage title pictures: one 640 x 480 page per stage, "STAGE" and its number.
SprFile StageTitles() {
  SprFile f;
  for (int stage = 1; stage <= kStageTitles; ++stage) {
    Canvas c(640, 480);
    const uint16_t base = Hue(stage);
    for (int32_t y = 0; y < 480; ++y) c.Rect(0, y, 640, y + 1, (y / 8) % 2 ? base : Rgb(30, 30, 50));
    c.Rect(160, 150, 480, 330, Rgb(20, 20, 40));
    c.Frame(160, 150, 480, 330, Rgb(240, 240, 250));
    WriteCentred(c, "STAGE", 320, 168, 6, Rgb(255, 230, 120));
    c.Glyph(static_cast<char>('0' + stage), 290, 222, 12, Rgb(255, 255, 255));
    SprPicture p = c.Picture();
    p.runLength = false;
    f.pictures.push_back(p);
  }
  return f;
}

}  // namespace

bool WriteDemoState(const std::string& root) {
  for (const char* folder : {"/Data/Ini", "/Data/Menu"}) {
    if (!plat::MakeFolder(root + folder)) return Fail(root + folder);
  }
  // "Spritename.ini" (the status-bar entry and the rounds' sets) is written
  // whole with the stages (demo_stages.cpp).
  return WriteList(root, "ItemList.ini", "Item", "Item", "Data/Item", "Item", kItemTypes, ItemSet) &&
         WriteList(root, "EffectList.ini", "effect", "effect", "Data/Effect", "Effect", kEffectTypes, EffectSet) &&
         Save(root, "Data/loading_cat.spr", LoadingCat()) && Save(root, "Data/Menu/LoadStg.spr", StageTitles());
}

static const bool registered = RegisterDemoPart("state", 60, WriteDemoState);
