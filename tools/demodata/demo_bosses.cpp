// The boss sprite and animation sets of the demo tree under "Data/Object/",
// one pair per boss, named by the boss rounds' sections of "Spritename.ini":
// "Boss1" .. "Boss8" and "LaneBoss". Each boss's script keys its events to
// these animations and to the sprite numbers their frames show:
//
//   Boss1: 0 walk in, 2 shot (sprite 10), 3 shot (sprite 13), 4 volley
//          (sprite 18), 5 stop, 6 walk right, 8 hurt
//   Boss2: 0 approach, 1 walk back, 2 shot (sprite 8), 4 suction (sprites 13
//          and 14 pull, sprite 0 ends it), 5 charge, 6 hurt
//   Boss3: 0 hang, 1 cross left, 2 cross right, 3 slam (sprite 15), 4 shot
//          (sprite 20), 5 and 6 hurt
//   Boss4: 0 fly, 1 and 2 turn, 3 shot, 4 turn, 5 shot, 6 leave, 8 drop, 9 hurt
//   Boss5: 0 walk, 1 rise, 2 sink, 3 double shot (sprite 4), 4 hook
//          (sprite 9), 5 repeating double shot (sprite 4 twice), 6 retreat
//   Boss6: 0 run, 2 shot (sprite 5), 3 shot (sprite 10), 4 hurt
//   Boss7: 0 idle, 1-3 twin shot, 4-5 falling shot, 6-10 homing shot, 11 hurt
//   Boss8: 0 idle, 1 flee, 2 hurt, 3 taunt, 4 walk, 5 dash, 6 fall, 7 vanish
//   LaneBoss: 0 run
//
// Bosses stand with their feet at the hot spot; every picture has a box hit
// mask and shows its sprite number.
#include <cstdio>
#include <string>
#include <vector>

#include "datafiles/ani_writer.h"
#include "datafiles/spr_writer.h"
#include "demo.h"
#include "demo_sprite_art.h"

using namespace demo_sprites;

namespace {

struct BossAnim {
  std::vector<int32_t> sprites;
  int32_t delay;
};

struct BossSetSpec {
  const char* name;
  int32_t width;
  int32_t height;
  uint16_t colour;
  int32_t spriteCount;
  std::vector<BossAnim> animations;  // by number; an empty list shows sprite 0
  std::vector<int32_t> attackSprites;  // get a red bar
};

const std::vector<BossSetSpec>& BossSets() {
  static const std::vector<BossSetSpec> sets = {
      {"Boss1", 96, 120, Rgb(190, 60, 60), 20,
       {{{0, 1}, 1}, {{0}, 1}, {{9, 10, 11}, 1}, {{12, 13, 14}, 1}, {{17, 18, 19}, 1}, {{2, 3}, 2},
        {{4, 5}, 1}, {{0}, 1}, {{6, 7}, 2}},
       {10, 13, 18}},
      {"Boss2", 110, 100, Rgb(60, 120, 200), 15,
       {{{0, 1}, 1}, {{2, 3}, 1}, {{7, 8, 9}, 1}, {{0}, 1}, {{12, 13, 14, 0}, 2}, {{4, 5}, 1}, {{6, 10}, 2}},
       {8, 13, 14}},
      {"Boss3", 100, 110, Rgb(120, 180, 70), 22,
       {{{0, 1}, 1}, {{2, 3}, 1}, {{4, 5}, 1}, {{14, 15, 16}, 1}, {{19, 20, 21}, 1}, {{6, 7}, 2}, {{8, 9}, 2}},
       {15, 20}},
      {"Boss4", 120, 90, Rgb(200, 150, 40), 13,
       {{{0, 1}, 1}, {{2}, 1}, {{3}, 1}, {{4, 5}, 1}, {{6}, 1}, {{7, 8}, 1}, {{9}, 1}, {{0}, 1}, {{10, 11}, 1},
        {{12}, 1}},
       {4, 7}},
      {"Boss5", 110, 120, Rgb(150, 80, 190), 13,
       {{{0, 1}, 1}, {{2}, 1}, {{3}, 1}, {{5, 4, 6}, 1}, {{7, 8, 9, 10}, 1}, {{5, 4, 6, 4}, 1}, {{11, 12}, 1}},
       {4, 9}},
      {"Boss6", 100, 150, Rgb(80, 170, 170), 12,
       {{{0, 1}, 1}, {{0}, 1}, {{4, 5, 6}, 1}, {{9, 10, 11}, 1}, {{2, 3}, 1}},
       {5, 10}},
      {"Boss7", 220, 280, Rgb(140, 100, 60), 16,
       {{{0, 1}, 1}, {{2}, 1}, {{3, 4}, 1}, {{5}, 1}, {{6}, 1}, {{7, 8}, 1}, {{9}, 1}, {{10, 11}, 1}, {{12}, 1},
        {{13}, 1}, {{14}, 1}, {{15}, 1}},
       {3, 7, 10}},
      {"Boss8", 70, 90, Rgb(230, 120, 170), 10,
       {{{0, 1}, 2}, {{2, 3}, 1}, {{4}, 2}, {{5, 6}, 2}, {{7, 8}, 1}, {{7}, 1}, {{9}, 1}, {{9, 8}, 3}},
       {}},
      {"LaneBoss", 90, 110, Rgb(210, 90, 40), 4, {{{0, 1, 2, 3}, 1}}, {}},
  };
  return sets;
}

bool WriteBossSet(const std::string& root, const BossSetSpec& spec) {
  SprFile sprites;
  for (int32_t i = 0; i < spec.spriteCount; ++i) {
    SprPicture p = Figure(spec.width, spec.height, spec.colour, i, i);
    for (int32_t s : spec.attackSprites) {
      if (s != i) continue;
      Canvas c(p.width, p.height);
      c.pixels = p.pixels;
      c.Rect(0, 0, p.width, 4, Rgb(255, 60, 60));
      p.pixels = c.pixels;
    }
    sprites.pictures.push_back(p);
  }
  AddBoxMasks(sprites, 6);
  AniFile animations;
  int number = 0;
  for (const BossAnim& a : spec.animations) {
    AniAnimationRecord record;
    record.name = "anim" + std::to_string(number++);
    for (int32_t s : a.sprites) record.frames.push_back(AniFrameRecord{s, spec.width / 2, spec.height, a.delay});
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

bool WriteDemoBosses(const std::string& root) {
  for (const BossSetSpec& spec : BossSets()) {
    if (!WriteBossSet(root, spec)) return false;
  }
  return true;
}

static const bool registered = RegisterDemoPart("bosses", 86, WriteDemoBosses);
