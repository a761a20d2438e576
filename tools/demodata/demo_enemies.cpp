// The enemy sprite and animation sets of the demo tree, one pair per family
// under "Data/Object/", named by the round sections of "Spritename.ini":
//
//   Brawler  kinds 9 to 16:  0 walk, 1 attack (sprite 3 casts kind 14's beam),
//                            2 hit, 3 stunned, 4 dizzy, 5 hold
//   Gunner   kinds 17 to 20: 0 walk, 1 attack (sprite 9 fires kind 20's early
//                            shot), 2 hit, 3 stunned, 4 dizzy
//   Bomber   kinds 21 to 24: 0 fly, 1 attack, 2 hit, 3 stunned, 4 dizzy
//   Diver    kinds 25, 26:   0 fly
//   Swooper  kinds 27, 28:   0 fly, 1 swoop, 2 hit
//   Riser    kinds 29, 30:   0 sink, 1 rise (sprite 3 rises 2 px), 2 shoot
//                            (sprite 5 fires), 3 hit
//   Dropper  kinds 31, 32:   0 fly, 1 hit
//
// Walkers stand with their feet at the hot spot; Swoopers are held at their
// middle. Every picture has a box hit mask.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "datafiles/ani_writer.h"
#include "datafiles/spr_writer.h"
#include "demo.h"
#include "demo_sprite_art.h"

using namespace demo_sprites;

namespace {

struct AnimSpec {
  const char* name;
  std::vector<int32_t> sprites;
  int32_t delay;
};

struct EnemySetSpec {
  const char* name;
  int32_t width;
  int32_t height;
  bool centred;  // hot spot at the middle, else at the bottom centre
  bool flier;
  uint16_t colour;
  int32_t spriteCount;
  std::vector<AnimSpec> animations;
  int32_t attackAnimation = 1;  // its frames get a red bar; -1 none
  bool stuns = true;            // animations 3 and 4 are stunned and dizzy (stars)
};

// A flying body: a disc with wings up or down and the sprite's emblem on it.
SprPicture Flier(int32_t w, int32_t h, uint16_t body, int step, int number) {
  Canvas c(w, h);
  const uint16_t dark = Rgb(30, 30, 50);
  const int32_t r = std::min(w, h) / 3;
  const int32_t wingY = (step % 2) ? h / 2 - r : h / 2 + r / 2;
  c.Rect(1, wingY, w / 2 - r + 2, wingY + 4, dark);
  c.Rect(w / 2 + r - 2, wingY, w - 1, wingY + 4, dark);
  c.Disc(w / 2, h / 2, r, body);
  c.Ring(w / 2, h / 2, r, 1, dark);
  DrawEmblem(c, w / 2, h / 2, std::max(2, r / 3), number);
  return c.Picture();
}

// Marks on a picture that tell the frames apart at a glance: a bright bar for
// attack frames, stars for the stunned and dizzy ones.
void Decorate(SprPicture& p, int32_t sprite, const EnemySetSpec& spec) {
  Canvas c(p.width, p.height);
  c.pixels = p.pixels;
  const uint16_t yellow = Rgb(255, 240, 60);
  for (size_t a = 0; a < spec.animations.size(); ++a) {
    for (int32_t s : spec.animations[a].sprites) {
      if (s != sprite) continue;
      if (static_cast<int32_t>(a) == spec.attackAnimation) c.Rect(0, 0, p.width, 3, Rgb(255, 60, 60));
      if (spec.stuns && (a == 3 || a == 4)) {
        c.Disc(p.width / 4, 4, 3, yellow);
        c.Disc(p.width * 3 / 4, 4, 3, yellow);
      }
    }
  }
  p.pixels = c.pixels;
}

const std::vector<EnemySetSpec>& EnemySets() {
  static const std::vector<EnemySetSpec> sets = {
      {"Brawler", 40, 56, false, false, Rgb(200, 70, 60), 10,
       {{"walk", {0, 1}, 2}, {"attack", {2, 3, 4}, 1}, {"hit", {5}, 1}, {"stunned", {6}, 2},
        {"dizzy", {7, 8}, 2}, {"hold", {9}, 2}}},
      {"Gunner", 40, 60, false, false, Rgb(70, 150, 70), 10,
       {{"walk", {0, 1}, 2}, {"attack", {2, 9, 4}, 2}, {"hit", {5}, 1}, {"stunned", {6}, 2}, {"dizzy", {7, 8}, 2}}},
      {"Bomber", 56, 40, false, true, Rgb(160, 90, 200), 8,
       {{"fly", {0, 1}, 1}, {"attack", {2, 3}, 2}, {"hit", {4}, 1}, {"stunned", {5}, 2}, {"dizzy", {6, 7}, 2}}},
      {"Diver", 40, 40, false, true, Rgb(230, 140, 40), 2, {{"fly", {0, 1}, 1}}, -1, false},
      {"Swooper", 48, 36, true, true, Rgb(60, 130, 230), 5,
       {{"fly", {0, 1}, 1}, {"swoop", {2, 3}, 1}, {"hit", {4}, 1}}, 1, false},
      {"Riser", 40, 48, false, true, Rgb(90, 200, 200), 8,
       {{"sink", {0, 1}, 2}, {"rise", {2, 3}, 2}, {"shoot", {4, 5, 6}, 2}, {"hit", {7}, 1}}, 2, false},
      {"Dropper", 48, 40, false, true, Rgb(220, 200, 80), 3, {{"fly", {0, 1}, 1}, {"hit", {2}, 1}}, -1, false},
  };
  return sets;
}

bool WriteSet(const std::string& root, const EnemySetSpec& spec) {
  SprFile sprites;
  for (int32_t i = 0; i < spec.spriteCount; ++i) {
    SprPicture p = spec.flier ? Flier(spec.width, spec.height, spec.colour, i, i)
                              : Figure(spec.width, spec.height, spec.colour, i, i);
    Decorate(p, i, spec);
    sprites.pictures.push_back(p);
  }
  AddBoxMasks(sprites, 4);
  const int32_t hotX = spec.width / 2;
  const int32_t hotY = spec.centred ? spec.height / 2 : spec.height;
  AniFile animations;
  for (const AnimSpec& a : spec.animations) {
    AniAnimationRecord record;
    record.name = a.name;
    for (int32_t s : a.sprites) record.frames.push_back(AniFrameRecord{s, hotX, hotY, a.delay});
    animations.animations.push_back(record);
  }
  const std::string base = root + "/Data/Object/" + spec.name;
  if (!SaveSpriteFile(base + ".spr", sprites) || !SaveAnimationFile(base + ".ani", animations)) {
    std::fprintf(stderr, "demodata: cannot write %s\n", base.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool WriteDemoEnemies(const std::string& root) {
  for (const EnemySetSpec& spec : EnemySets()) {
    if (!WriteSet(root, spec)) return false;
  }
  return true;
}

static const bool registered = RegisterDemoPart("enemies", 85, WriteDemoEnemies);
