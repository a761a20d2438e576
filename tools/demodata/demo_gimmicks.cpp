// The stage gimmicks and ambient effects of the demo tree: the map-object and
// map-effect lists with their sets, the ambient lists (petals, paper, water
// drops, bats, bugs, leaves, spores, fish) with theirs, the fixed lamp, line
// and chain sets, and the bubble sources of "Spore.ini". Every list has a
// section for every round of the seven stages.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "datafiles/ani_writer.h"
#include "datafiles/ini_writer.h"
#include "datafiles/spr_writer.h"
#include "demo.h"
#include "demo_sprite_art.h"
#include "platform/files.h"

using namespace demo_sprites;

namespace {

constexpr int kStages = 7;
constexpr int kRoundsPerStage = 3;

bool Fail(const std::string& what) {
  std::fprintf(stderr, "demodata: cannot write %s\n", what.c_str());
  return false;
}

uint16_t Hue(int n) {
  static const int kColours[][3] = {{230, 90, 90},  {240, 180, 70}, {220, 220, 90}, {100, 200, 100},
                                    {80, 190, 220}, {90, 120, 230}, {180, 110, 230}, {230, 120, 190}};
  const int* c = kColours[((n % 8) + 8) % 8];
  return Rgb(c[0], c[1], c[2]);
}

// Animations from lists of sprites, every frame with the same hot spot.
AniFile Animations(const std::vector<std::vector<int32_t>>& sprites, int32_t hotX, int32_t hotY) {
  AniFile f;
  for (size_t a = 0; a < sprites.size(); ++a) {
    AniAnimationRecord anim;
    anim.name = "anim" + std::to_string(a);
    for (int32_t s : sprites[a]) anim.frames.push_back(AniFrameRecord{s, hotX, hotY, 1});
    f.animations.push_back(anim);
  }
  return f;
}

std::vector<int32_t> Range(int32_t first, int32_t last) {
  std::vector<int32_t> v;
  for (int32_t s = first; s <= last; ++s) v.push_back(s);
  return v;
}

// A gimmick: 16 pictures of a 96 x 64 block in its colour with a number,
// shading step by step; shown with the hot spot 48 px down the middle, so the
// top of the block is 48 px above the object's point. Animation 0 idles on
// sprites 0 and 1; animation 1 (opening, snapping, crumbling) runs 2 to 15.
void GimmickSet(int index, SprFile& sprites, AniFile& animations) {
  for (int s = 0; s < 16; ++s) {
    Canvas c(96, 64);
    const uint16_t body = Hue(index + s / 4);
    c.Rect(0, 0, 96, 64, body);
    c.Frame(0, 0, 96, 64, Rgb(40, 40, 60));
    c.Rect(4, 4, 92, 10, Rgb(250, 250, 250));
    if (s >= 2) c.Rect(4 + (s - 2) * 6, 30, 10 + (s - 2) * 6, 36, Rgb(30, 30, 30));
    const std::string text = std::to_string(index);
    c.Text(text, 48 - static_cast<int32_t>(text.size()) * 6, 40, 2, Rgb(255, 255, 255));
    sprites.pictures.push_back(c.Picture());
  }
  AddBoxMasks(sprites, 0);
  animations = Animations({{0, 1}, Range(2, 15)}, 48, 48);
}

// The exit door (set 0): a wooden door under an "EXIT" sign that swings
// open over its four pictures, showing the dark beyond.
void ExitDoor(int s, Canvas& c) {
  const uint16_t wood = Rgb(150, 90, 40), dark = Rgb(60, 35, 15);
  c.Rect(0, 0, 64, 96, Rgb(110, 110, 120));  // the stone frame
  c.Frame(0, 0, 64, 96, Rgb(50, 50, 60));
  c.Rect(4, 4, 60, 22, Rgb(30, 140, 60));
  Write(c, "EXIT", 9, 7, 2, Rgb(255, 255, 255));
  c.Rect(8, 26, 56, 96, Rgb(10, 10, 16));
  const int32_t open = s * 14;  // the door's width lost as it swings
  c.Rect(8, 26, 56 - open, 96, wood);
  for (int32_t x = 14; x < 56 - open; x += 8) c.Rect(x, 26, x + 1, 96, dark);
  c.Frame(8, 26, 56 - open, 96, dark);
  if (56 - open > 20) c.Disc(48 - open, 62, 3, Rgb(240, 210, 80));  // the knob
}

// The exit gate (set 1): bars that rise into the frame as it opens; the
// blocker (set 2): a striped barrier with a stop sign.
void ExitGate(int s, Canvas& c) {
  c.Rect(0, 0, 64, 96, Rgb(90, 90, 100));
  c.Rect(4, 20, 60, 96, Rgb(10, 10, 16));
  c.Rect(4, 4, 60, 18, Rgb(30, 140, 60));
  Write(c, "GATE", 9, 5, 2, Rgb(255, 255, 255));
  const int32_t lift = s * 22;
  for (int32_t x = 8; x < 60; x += 10) c.Rect(x, 20, x + 4, 96 - lift, Rgb(190, 190, 200));
  c.Rect(4, 92 - lift, 60, 96 - lift, Rgb(190, 190, 200));
}

void Blocker(int s, Canvas& c) {
  for (int32_t y = 0; y < 96 - s * 24; ++y) {
    for (int32_t x = 0; x < 64; ++x) c.Put(x, y, ((x + y) / 10) % 2 ? Rgb(240, 200, 30) : Rgb(30, 30, 30));
  }
  if (s == 0) {
    c.Rect(6, 34, 58, 58, Rgb(200, 30, 30));
    Write(c, "STOP", 9, 39, 2, Rgb(255, 255, 255));
  }
}

// A map effect: a 64 x 96 panel (door, cover, light) with four pictures;
// animation 0 shows sprite 0, animation 1 runs 0 to 3 (the gate opening).
void MapEffectSet(int index, SprFile& sprites, AniFile& animations) {
  for (int s = 0; s < 4; ++s) {
    if (index <= 2) {
      Canvas c(64, 96);
      if (index == 0) ExitDoor(s, c);
      if (index == 1) ExitGate(s, c);
      if (index == 2) Blocker(s, c);
      sprites.pictures.push_back(c.Picture());
      continue;
    }
    Canvas c(64, 96);
    c.Rect(0, 0, 64, 96, Hue(index + 3));
    c.Frame(0, 0, 64, 96, Rgb(250, 250, 220));
    c.Rect(8, 8 + s * 20, 56, 20 + s * 20, Rgb(40, 40, 60));
    c.Glyph(static_cast<char>('0' + index % 10), 26, 40, 2, Rgb(255, 255, 255));
    sprites.pictures.push_back(c.Picture());
  }
  AddBoxMasks(sprites, 0);
  animations = Animations({{0}, {0, 1, 2, 3}}, 0, 0);
}

// A small piece (petal, leaf, spore, bug, paper scrap): two pictures of a
// disc of size px, hot spot at its middle.
void PieceSet(int index, int32_t size, SprFile& sprites, AniFile& animations) {
  for (int s = 0; s < 2; ++s) {
    Canvas c(size, size);
    c.Disc(size / 2, size / 2, size / 2 - s, Hue(index));
    sprites.pictures.push_back(c.Picture());
  }
  AddBoxMasks(sprites, 0);
  animations = Animations({{0, 1}}, size / 2, size / 2);
}

void PetalSet(int index, SprFile& sprites, AniFile& animations) { PieceSet(index, 8, sprites, animations); }
void LeafSet(int index, SprFile& sprites, AniFile& animations) { PieceSet(index + 3, 12, sprites, animations); }
void SporeSet(int index, SprFile& sprites, AniFile& animations) { PieceSet(index + 5, 6, sprites, animations); }
void BugSet(int index, SprFile& sprites, AniFile& animations) { PieceSet(index + 1, 4, sprites, animations); }
void PaperSet(int index, SprFile& sprites, AniFile& animations) { PieceSet(index + 2, 10, sprites, animations); }

// A fish: two pictures of a 32 x 16 body with a tail.
void FishSet(int index, SprFile& sprites, AniFile& animations) {
  for (int s = 0; s < 2; ++s) {
    Canvas c(32, 16);
    c.Disc(20, 8, 7, Hue(index + 4));
    for (int32_t y = 0; y < 8; ++y) c.Rect(2 + s, 8 - y / (1 + s), 8, 9 + y / (1 + s), Hue(index + 4));
    c.Disc(24, 6, 1, Rgb(20, 20, 20));
    sprites.pictures.push_back(c.Picture());
  }
  AddBoxMasks(sprites, 2);
  animations = Animations({{0, 1}}, 16, 8);
}

// Water drops: forming (0, 1), falling (2) and splashing (3, 4). A drop is
// a disc drawn out to a point at the top, with a glint.
void WaterSet(int, SprFile& sprites, AniFile& animations) {
  for (int s = 0; s < 5; ++s) {
    Canvas c(12, 12);
    if (s < 3) {
      const int32_t r = 2 + s;
      const uint16_t water = Rgb(90, 160, 250);
      c.Disc(6, 11 - r, r, water);
      for (int32_t y = 0; y < 11 - r; ++y) {
        const int32_t half = r * y / std::max(11 - r, 1);
        c.Rect(6 - half, y, 7 + half, y + 1, water);
      }
      c.Put(5, 10 - r, Rgb(230, 245, 255));
    } else {
      c.Ring(6, 6, 3 + (s - 3) * 2, 1, Rgb(160, 210, 250));
    }
    sprites.pictures.push_back(c.Picture());
  }
  AddBoxMasks(sprites, 2);
  animations = Animations({{0, 1}, {2}, {3, 4}}, 6, 6);
}

// Bats: hanging (0), waking (1, 2) and flying (3, 4).
void BatSet(int, SprFile& sprites, AniFile& animations) {
  for (int s = 0; s < 5; ++s) {
    Canvas c(24, 16);
    const uint16_t wing = Rgb(90, 60, 110);
    c.Disc(12, 8, 4, wing);
    const int32_t spread = s >= 3 ? (s - 2) * 3 : s;
    c.Rect(2, 6 - spread, 10, 9, wing);
    c.Rect(14, 6 - spread, 22, 9, wing);
    sprites.pictures.push_back(c.Picture());
  }
  AddBoxMasks(sprites, 2);
  animations = Animations({{0}, {1, 2}, {3, 4}}, 12, 8);
}

// The fixed sets: a lamp, a line segment and a chain link.
void LampSet(int, SprFile& sprites, AniFile& animations) {
  for (int s = 0; s < 2; ++s) {
    Canvas c(16, 24);
    c.Rect(6, 0, 10, 8, Rgb(80, 80, 80));
    c.Disc(8, 15, 6 - s, Rgb(250, 220, 120));
    sprites.pictures.push_back(c.Picture());
  }
  animations = Animations({{0, 1}}, 8, 0);
}

void LineSet(int, SprFile& sprites, AniFile& animations) {
  Canvas c(2, 4, Rgb(230, 230, 230));
  sprites.pictures.push_back(c.Picture());
  animations = Animations({{0}}, 1, 0);
}

void ChainSet(int, SprFile& sprites, AniFile& animations) {
  Canvas c(10, 10);
  c.Ring(5, 5, 4, 2, Rgb(180, 180, 190));
  sprites.pictures.push_back(c.Picture());
  animations = Animations({{0}}, 5, 5);
}

using SetMaker = void (*)(int, SprFile&, AniFile&);

bool WriteSet(const std::string& root, const std::string& folder, const std::string& name, int index,
              SetMaker make) {
  SprFile sprites;
  AniFile animations;
  make(index, sprites, animations);
  const std::string base = root + "/" + folder + "/" + name;
  if (!SaveSpriteFile(base + ".spr", sprites)) return Fail(base + ".spr");
  if (!SaveAnimationFile(base + ".ani", animations)) return Fail(base + ".ani");
  return true;
}

// A list file with `count` sets named prefix00.. in folder, the same names in
// the section of every round.
bool WriteList(const std::string& root, const char* listName, const char* countKey, const char* nameKey,
               const char* folder, const char* prefix, int count, SetMaker make,
               void (*extra)(IniWriter&) = nullptr) {
  if (!plat::MakeFolder(root + "/" + folder)) return Fail(root + "/" + folder);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d", prefix, i);
    names.push_back(name);
    if (!WriteSet(root, folder, name, i, make)) return false;
  }
  IniWriter ini;
  ini.Comment(std::string("Pelumia demo data: ") + listName);
  for (int stage = 1; stage <= kStages; ++stage) {
    for (int round = 1; round <= kRoundsPerStage; ++round) {
      char section[32];
      std::snprintf(section, sizeof section, "STAGE%03d-ROUND%03d", stage, round);
      ini.Section(section);
      ini.Int(countKey, count);
      for (int i = 0; i < count; ++i) ini.String(std::string(nameKey) + std::to_string(i), names[i]);
      if (extra != nullptr) extra(ini);
    }
  }
  const std::string path = root + "/Data/Ini/" + listName;
  return ini.SaveToFile(path) || Fail(path);
}

// Two bubble sources in every round (read only by underwater rounds).
void BubbleSources(IniWriter& ini) {
  ini.Int("nbubble", 2);
  ini.IntList("bubble00", {240, 360});
  ini.IntList("bubble01", {520, 300});
}

bool WriteFixedSet(const std::string& root, const char* folder, const char* name, SetMaker make) {
  if (!plat::MakeFolder(root + "/" + folder)) return Fail(root + "/" + folder);
  return WriteSet(root, folder, name, 0, make);
}

}  // namespace

bool WriteDemoGimmicks(const std::string& root) {
  if (!plat::MakeFolder(root + "/Data/Ini")) return Fail(root + "/Data/Ini");
  return WriteList(root, "MapObjList.ini", "mapobjlist", "mapobjlist", "Data/MapObject", "MapObj", 16,
                   GimmickSet) &&
         WriteList(root, "MapEffect.ini", "mapeffect", "mapeffect", "Data/MapEffect", "MapEffect", 10,
                   MapEffectSet) &&
         WriteList(root, "Flower.ini", "flower", "flower", "Data/Flower", "Flower", 10, PetalSet) &&
         WriteList(root, "Paper.ini", "paper", "paper", "Data/Paper", "Paper", 4, PaperSet) &&
         WriteList(root, "Water.ini", "water", "water", "Data/Water", "Water", 1, WaterSet) &&
         WriteList(root, "Bat.ini", "bat", "bat", "Data/Bat", "Bat", 1, BatSet) &&
         WriteList(root, "Bug.ini", "bug", "bug", "Data/Bug", "Bug", 4, BugSet) &&
         WriteList(root, "Leaf.ini", "leaf", "leaf", "Data/Leaf", "Leaf", 4, LeafSet) &&
         WriteList(root, "Spore.ini", "spore", "spore", "Data/Spore", "Spore", 5, SporeSet, BubbleSources) &&
         WriteList(root, "Fish.ini", "fish", "fish", "Data/Fish", "Fish", 4, FishSet) &&
         WriteFixedSet(root, "Data/Lamp", "Lamp", LampSet) && WriteFixedSet(root, "Data/Line", "line", LineSet) &&
         WriteFixedSet(root, "Data/Chain", "chain", ChainSet);
}

static const bool registered = RegisterDemoPart("gimmicks", 76, WriteDemoGimmicks);
