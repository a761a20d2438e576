// The sprite files of start-up and the common resources: the hero and the
// explosion with their animations, the time, score and warning digits, the
// round-loading numbers and the status-bar set ("Data//Interface.spr", named
// by the "sprite" key of section "GAMEINTERFACE" of "Data//Ini//Spritename.ini").
#include <cstdio>
#include <string>
#include <vector>

#include "datafiles/ani_writer.h"
#include "datafiles/spr_writer.h"
#include "demo.h"
#include "demo_sprite_art.h"
#include "platform/files.h"

using namespace demo_sprites;

namespace {

constexpr int kHeroActions = 37;  // action ids 0 to 36
constexpr int kHeroIdleBubbles = 83;  // the idle extra (action 3) shows a bubble 83 sprites on
constexpr int kHeroHints = 95;     // 95..100: the stock, key and door-key hints, two frames each
constexpr int kHeroSprites = 101;
// The item types whose stocks the item menu's four slots spend: the wide
// attack, the flight, the special attack and the save item.
constexpr int kItemMenuSlotItems[4] = {17, 23, 21, 24};

// Sprites the hero's code waits for on a frame of an action: the up-shot,
// the charge glow, the release of a blast or charge shot, the flight trail and
// the cut-scene flashes.
struct HeroEvent {
  int action;
  int sprite;
};
constexpr HeroEvent kHeroEvents[] = {{20, 53}, {34, 57}, {35, 60}, {21, 60}, {30, 19},
                                     {36, 64}, {36, 72}, {23, 65}};

bool IsEventSprite(int sprite) {
  for (const HeroEvent& e : kHeroEvents) {
    if (e.sprite == sprite) return true;
  }
  return false;
}

// How the hero holds itself in each action: arms up in the air, low in a
// crouch, reaching out in the attacks, dazed when hurt.
Pose HeroPose(int action) {
  switch (action) {
    case 5: case 7: case 12: case 15: case 20: case 22: case 30: return Pose::ArmsUp;
    case 14: return Pose::Crouch;
    case 13: case 16: case 17: case 18: case 19: case 21: case 32: case 34: case 35: return Pose::Reach;
    case 24: case 25: case 26: case 27: return Pose::Dazed;
    default: return Pose::Stand;
  }
}

// A speech bubble with a sign in it.
SprPicture Bubble(char sign, uint16_t colour, int step) {
  Canvas c(30, 26);
  c.Disc(15, 11, 10 + step, Rgb(250, 250, 250));
  c.Ring(15, 11, 10 + step, 1, Rgb(40, 40, 60));
  c.Rect(6, 18, 10, 25, Rgb(250, 250, 250));
  c.Glyph(sign, 10, 5, 2, colour);
  return c.Picture();
}

// The hero: two frames of its own per action, posed for the action and with
// the action's emblem on the chest, and the event sprites inserted into their
// actions; the hot spot is
// the middle of the feet. Sprites 0 to 82 are figures with hit masks, then the
// idle action's bubbles and the hint bubbles.
void Hero(SprFile& sprites, AniFile& animations) {
  const uint16_t colours[] = {Rgb(230, 90, 150), Rgb(90, 160, 240), Rgb(250, 170, 60), Rgb(120, 200, 120)};
  sprites.pictures.resize(kHeroSprites);
  std::vector<bool> made(kHeroSprites, false);
  int next = 0;
  const auto fresh = [&]() {
    while (IsEventSprite(next)) ++next;
    return next++;
  };
  for (int action = 0; action < kHeroActions; ++action) {
    AniAnimationRecord a;
    a.name = "action" + std::to_string(action);
    std::vector<int> shown = {fresh(), fresh()};
    for (const HeroEvent& e : kHeroEvents) {
      if (e.action == action) shown.insert(shown.end() - 1, e.sprite);
    }
    for (size_t step = 0; step < shown.size(); ++step) {
      const int sprite = shown[step];
      if (!made[sprite]) {
        const bool event = IsEventSprite(sprite);
        sprites.pictures[sprite] = Figure(40, 60, event ? Rgb(250, 250, 90) : colours[action % 4],
                                          static_cast<int>(step), action, HeroPose(action));
        made[sprite] = true;
      }
      a.frames.push_back({sprite, 20, 59, 2});
    }
    animations.animations.push_back(a);
  }
  for (int sprite = 0; sprite < kHeroIdleBubbles; ++sprite) {
    if (!made[sprite]) sprites.pictures[sprite] = Figure(40, 60, Rgb(160, 160, 160), 0, sprite);
  }
  for (int sprite = kHeroIdleBubbles; sprite < kHeroHints; ++sprite) {
    sprites.pictures[sprite] = Bubble('?', Rgb(80, 120, 230), sprite % 2);
  }
  const char hintSigns[] = {'+', 'x', '!'};
  for (int k = 0; k < 6; ++k) sprites.pictures[kHeroHints + k] = Bubble(hintSigns[k / 2], Rgb(230, 60, 60), k % 2);
  AddBoxMasks(sprites, 6);
}

bool Save(const std::string& root, const std::string& name, const SprFile& file) {
  if (SaveSpriteFile(root + "/" + name, file)) return true;
  std::fprintf(stderr, "demodata: cannot write %s/%s\n", root.c_str(), name.c_str());
  return false;
}

bool Save(const std::string& root, const std::string& name, const AniFile& file) {
  if (SaveAnimationFile(root + "/" + name, file)) return true;
  std::fprintf(stderr, "demodata: cannot write %s/%s\n", root.c_str(), name.c_str());
  return false;
}

// The explosion: a ring that grows and fades in six frames.
void Boom(SprFile& sprites, AniFile& animations) {
  AniAnimationRecord a;
  a.name = "boom";
  for (int k = 0; k < 6; ++k) {
    Canvas c(48, 48);
    c.Disc(24, 24, 6 + k * 3, Rgb(250, 230 - k * 30, 80));
    c.Ring(24, 24, 8 + k * 3, 3, Rgb(250, 120 - k * 15, 40));
    if (k >= 3) c.Disc(24, 24, (k - 2) * 4, 0);  // the centre burns out
    sprites.pictures.push_back(c.Picture());
    a.frames.push_back({k, 24, 24, 1});
  }
  animations.animations.push_back(a);
  AddBoxMasks(sprites, 8);
}

// A label picture followed by the ten digits.
SprFile LabelAndDigits(const Canvas& label, int32_t scale, uint16_t colour) {
  SprFile f;
  f.pictures.push_back(label.Picture());
  AppendDigits(f.pictures, scale, colour);
  return f;
}

Canvas Clock() {
  Canvas c(40, 40);
  c.Disc(20, 20, 18, Rgb(240, 240, 250));
  c.Ring(20, 20, 18, 3, Rgb(60, 60, 90));
  c.Rect(19, 8, 22, 21, Rgb(30, 30, 40));
  c.Rect(19, 19, 30, 22, Rgb(200, 40, 40));
  return c;
}

Canvas Plus() {
  Canvas c(14, 14);
  c.Rect(5, 0, 9, 14, Rgb(255, 230, 80));
  c.Rect(0, 5, 14, 9, Rgb(255, 230, 80));
  return c;
}

// Three frames of a marker with a sign in it.
void Marker(SprFile& f, char sign, uint16_t colour) {
  for (int k = 0; k < 3; ++k) {
    Canvas c(18, 26);
    c.Disc(9, 13, 7 + k, colour);
    c.Glyph(sign, 4, 6, 2, Rgb(255, 255, 255));
    f.pictures.push_back(c.Picture());
  }
}

Canvas Heart(int32_t size, uint16_t fill, bool half, bool outlineOnly) {
  Canvas c(size, size);
  const int32_t r = size / 4;
  const uint16_t edge = Rgb(90, 20, 30);
  Canvas shape(size, size);
  shape.Disc(r, r + 1, r, fill);
  shape.Disc(size - r - 1, r + 1, r, fill);
  for (int32_t y = r + 1; y < size; ++y) shape.Rect(y - r - 1, y, size - (y - r - 1), y + 1, fill);
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      const uint16_t v = shape.pixels[static_cast<size_t>(y) * size + x];
      if (v == 0) continue;
      const bool border = x == 0 || y == 0 || x == size - 1 || shape.pixels[static_cast<size_t>(y) * size + x - 1] == 0 ||
                          shape.pixels[static_cast<size_t>(y) * size + x + 1] == 0 ||
                          shape.pixels[static_cast<size_t>(y - 1) * size + x] == 0 ||
                          (y + 1 < size && shape.pixels[static_cast<size_t>(y + 1) * size + x] == 0);
      if (border) c.Put(x, y, edge);
      else if (!outlineOnly && !(half && x >= size / 2)) c.Put(x, y, v);
    }
  return c;
}

Canvas Icon(int32_t size, uint16_t fill, const std::string& text) {
  Canvas c(size, size);
  c.Rect(2, 2, size - 2, size - 2, fill);
  c.Frame(2, 2, size - 2, size - 2, Rgb(30, 30, 40));
  c.Text(text, size / 2 - static_cast<int32_t>(text.size()) * 3 + 1, size / 2 - 3, 1, Rgb(255, 255, 255));
  return c;
}

// The status bar set; the numbers are the ones the status bar draws.
SprFile Interface() {
  SprFile f;
  // 0: the panel, 640 x 80, drawn opaque.
  Canvas panel(640, 80);
  for (int32_t y = 0; y < 80; ++y) panel.Rect(0, y, 640, y + 1, Rgb(40 + y, 50 + y, 90 + y));
  panel.Frame(0, 0, 640, 80, Rgb(200, 200, 230));
  panel.Frame(4, 4, 636, 76, Rgb(120, 120, 160));
  panel.Frame(290, 8, 350, 72, Rgb(230, 230, 250));  // the item box
  f.pictures.push_back(panel.Picture());
  // 1: the item box's frame, drawn over the item it shows.
  Canvas boxFrame(40, 40);
  for (int k = 0; k < 3; ++k) boxFrame.Frame(k, k, 40 - k, 40 - k, Rgb(250, 200, 60));
  f.pictures.push_back(boxFrame.Picture());
  AppendDigits(f.pictures, 2, Rgb(250, 220, 90));                    // 2-11 coins and keys
  AppendDigits(f.pictures, 2, Rgb(140, 230, 140));                   // 12-21 lives
  AppendDigits(f.pictures, 2, Rgb(255, 255, 255));                   // 22-31 score
  f.pictures.push_back(Heart(16, Rgb(240, 40, 60), false, false).Picture());  // 32 full
  f.pictures.push_back(Heart(16, Rgb(240, 40, 60), true, false).Picture());   // 33 half
  f.pictures.push_back(Heart(16, Rgb(240, 40, 60), false, true).Picture());   // 34 container
  f.pictures.push_back(Heart(16, Rgb(240, 120, 160), false, true).Picture()); // 35 container
  const uint16_t cycle[] = {Rgb(240, 80, 80), Rgb(240, 180, 60), Rgb(90, 200, 90), Rgb(80, 140, 240),
                            Rgb(180, 90, 230)};
  // 36-40: the item box, closed, shows the menu's items in turn.
  for (int k = 0; k < 5; ++k) {
    Canvas box = Icon(32, cycle[k], "");
    box.Paste(ItemPicture(kItemMenuSlotItems[k % 4], 0), 2, 2);
    f.pictures.push_back(box.Picture());
  }
  f.pictures.push_back(Icon(32, Rgb(250, 250, 250), "!").Picture());  // 41 blink
  f.pictures.push_back(Icon(32, Rgb(250, 230, 120), "?").Picture());  // 42
  f.pictures.push_back(Icon(32, Rgb(230, 200, 90), "?").Picture());   // 43
  for (int k = 0; k < 6; ++k) {                                      // 44-49 lives change
    Canvas c(32, 32);
    c.Disc(16, 16, 14, Rgb(250, 214, 170));
    c.Glyph(k < 3 ? '+' : '-', 11, 9, 2, Rgb(40 + k * 30, 40, 40));
    f.pictures.push_back(c.Picture());
  }
  // 50 item menu, drawn at (219, 283): its four slot frames lie on the
  // menu's slot rectangles (x 229 + 46 k to 271 + 46 k, y 313 to 357), each
  // with the picture of the item whose stock it spends (the stock's digit is
  // drawn under it), and the slot's name above.
  Canvas menu(200, 100);
  menu.Rect(0, 0, 200, 100, Rgb(30, 40, 80));
  menu.Frame(0, 0, 200, 100, Rgb(230, 230, 250));
  WriteCentred(menu, "ITEMS", 100, 6, 2, Rgb(230, 230, 250));
  for (int k = 0; k < 4; ++k) {
    menu.Rect(10 + k * 46, 30, 52 + k * 46, 74, Rgb(50, 60, 110));
    menu.Frame(10 + k * 46, 30, 52 + k * 46, 74, Rgb(160, 160, 200));
    menu.Paste(ItemPicture(kItemMenuSlotItems[k], 0), 17 + k * 46, 34);
  }
  f.pictures.push_back(menu.Picture());
  for (int k = 0; k < 2; ++k) {  // 51-52 menu marker
    Canvas c(16, 16);
    for (int32_t y = 0; y < 8; ++y) c.Rect(8 - y, y + k, 8 + y, y + k + 1, Rgb(250, 250, 120));
    f.pictures.push_back(c.Picture());
  }
  AppendDigits(f.pictures, 1, Rgb(255, 255, 255));  // 53-62 item stocks
  for (int boss = 1; boss <= 8; ++boss)            // 63-70 boss portraits
    f.pictures.push_back(Icon(40, Rgb(120 + boss * 15, 60, 60), std::to_string(boss)).Picture());
  AppendDigits(f.pictures, 2, Rgb(255, 140, 60));  // 71-80 boss percentage
  Canvas cursor(14, 14);                           // 81 menu cursor
  cursor.Frame(0, 0, 14, 14, Rgb(255, 255, 255));
  cursor.Frame(1, 1, 13, 13, Rgb(255, 200, 60));
  f.pictures.push_back(cursor.Picture());
  Canvas sign(200, 60);  // 82 round-end sign (the boss is beaten)
  sign.Rect(0, 0, 200, 60, Rgb(250, 220, 60));
  sign.Frame(0, 0, 200, 60, Rgb(120, 60, 20));
  WriteCentred(sign, "ROUND", 100, 6, 3, Rgb(120, 60, 20), Rgb(255, 250, 200));
  WriteCentred(sign, "CLEAR!", 100, 32, 3, Rgb(120, 60, 20), Rgb(255, 250, 200));
  f.pictures.push_back(sign.Picture());
  return f;
}

}  // namespace

bool WriteDemoSprites(const std::string& root) {
  if (!plat::MakeFolder(root + "/Data/Object")) {
    std::fprintf(stderr, "demodata: cannot create %s/Data/Object\n", root.c_str());
    return false;
  }
  SprFile hero, boom;
  AniFile heroAnimations, boomAnimations;
  Hero(hero, heroAnimations);
  Boom(boom, boomAnimations);

  SprFile number;
  AppendDigits(number.pictures, 2, Rgb(255, 255, 255));
  Canvas dash(12, 16);
  dash.Glyph('-', 1, 1, 2, Rgb(255, 255, 255));
  number.pictures.push_back(dash.Picture());  // 10: the separator of stage and round

  SprFile warning;
  Marker(warning, '!', Rgb(230, 50, 50));   // 0-2 notice
  Marker(warning, '?', Rgb(80, 120, 230));  // 3-5 gave up

  return Save(root, "Data/Object/Pelumia.spr", hero) && Save(root, "Data/Object/Pelumia.ani", heroAnimations) &&
         Save(root, "Data/Object/Boom.spr", boom) && Save(root, "Data/Object/Boom.ani", boomAnimations) &&
         Save(root, "Data/time.spr", LabelAndDigits(Clock(), 5, Rgb(255, 255, 255))) &&
         Save(root, "Data/score.spr", LabelAndDigits(Plus(), 2, Rgb(255, 230, 80))) &&
         Save(root, "Data/warring.spr", warning) && Save(root, "Data/number.spr", number) &&
         Save(root, "Data/Interface.spr", Interface());
}

static const bool registered = RegisterDemoPart("sprites", 40, WriteDemoSprites);
