// The stages and rounds of the demo tree: "Data/Ini/Pelumia.ini" (start-up
// settings, the seven stages with their rounds, the bonus-game time limits),
// the round sections of "Data/Ini/Spritename.ini" (with its status-bar entry),
// and the pictures of the stage-clear and game-over screens.
//
// Round 1-1 plays on "Meadow.map", the round that teaches: a flat stretch
// with a floating platform, a narrow gap, two enemies, the box with the save
// item and the box with the door key, a hill, a wider gap and the exit door.
// Every other round plays on the demo stage map "Demo.map" (floor row
// at y 352, the exit at its right end), the underwater ones on "Sea.map", the
// same grid under water; the map type gives each stage its layout:
//
//   stage 1: side view with a walk-in, the three-lane chase, boss 1
//   stage 2: two rounds underwater, then its boss underwater
//   stage 3: two rounds overhead, then its boss overhead
//   stage 4: two side-view rounds with water drops, bats and lamps, its boss
//   stage 5, 6: two side-view rounds, then the boss
//   stage 7: side view, then bosses 7 and 8
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "datafiles/ini_writer.h"
#include "datafiles/spr_writer.h"
#include "demo.h"
#include "demo_sprite_art.h"
#include "platform/files.h"

using namespace demo_sprites;

namespace {

constexpr int kStages = 7;
constexpr int kGround = 351;  // standing on the demo map's floor row (its top is y 352)

// Item types and the item set the placed boxes show.
constexpr int kItemFullHeal = 2;
constexpr int kItemDoorKey = 8;
constexpr int kItemSave = 24;
constexpr int kBoxSet = 26;  // an item type that gives nothing: its pictures are the locked box
constexpr int kLockKeyA = 1;

struct SpritePlacement {
  int x, y, kind, set;
};

// A locked box on the ground: where, what it holds.
struct BoxPlacement {
  int x, content;
};

struct RoundSpec {
  int stage, round;
  int mapType;
  int startEvent;
  const char* music;
  std::vector<std::string> sets;  // "Spritename.ini" names; "sprite%d" index into them
  std::vector<SpritePlacement> sprites;
  const char* map = nullptr;  // null: the demo stage map (under water: its sea)
  std::vector<BoxPlacement> boxes = {{480, kItemDoorKey}, {1500, kItemFullHeal}};
  bool lift = true;
  int door = 1760;  // x of the exit door
};

// Every stage has three rounds and its boss in round 3 (stage 7: bosses 7
// and 8 in rounds 2 and 3): the boss run of stage 7 round 3 plays round 3 of
// stages 1 to 6 in turn.
//
// On the demo stage map walkers stand on the ground beside the pit (columns
// 20 to 22, x 640 to 735) and off the spikes (columns 30 to 32, x 960 to
// 1055); those that walk in start 60 px to the left of their place, so they
// too start past the pit.
//
// Round 1-1 leaves the player alone on its flat stretch: its enemies wait
// past the first gap, which they do not cross. Each drops key A (the quota of
// "setitem"), which opens a box after it: the first the save item's, the
// second the door key's. Past the boxes no enemy waits.
RoundSpec FirstRound() {
  RoundSpec r{1, 1, 0, 1, "Stage01.mp3", {"Brawler"}, {{1800, kGround, 9, 0}, {1950, kGround, 13, 0}}};
  r.map = "Meadow.map";
  r.boxes = {{2100, kItemSave}, {2350, kItemDoorKey}};
  r.lift = false;
  r.door = 3040;
  return r;
}

const std::vector<RoundSpec>& Rounds() {
  static const std::vector<RoundSpec> rounds = {
      FirstRound(),
      {1, 2, 1, 0, "Boss.mp3", {"LaneBoss"}, {{560, 300, 1, 0}}},
      {1, 3, 2, 0, "Boss.mp3", {"Boss1"}, {{900, kGround, 1, 0}}},
      {2, 1, 10, 0, "Stage02.mp3", {"Diver", "Swooper"},
       {{800, 200, 25, 0}, {1200, 150, 27, 1}}},
      {2, 2, 10, 0, "Stage02.mp3", {"Swooper", "Diver"},
       {{700, 180, 27, 0}, {1300, 220, 25, 1}}},
      {2, 3, 12, 0, "Boss.mp3", {"Boss2"}, {{900, kGround, 2, 0}}},
      {3, 1, 20, 0, "Stage03.mp3", {"Brawler", "Bomber"},
       {{600, 300, 10, 0}, {1100, 200, 21, 1}}},
      {3, 2, 20, 0, "Stage03.mp3", {"Bomber", "Brawler"},
       {{700, 220, 21, 0}, {1200, 300, 10, 1}}},
      {3, 3, 22, 0, "Boss.mp3", {"Boss3"}, {{900, 200, 3, 0}}},
      {4, 1, 0, 1, "Stage04.mp3", {"Gunner", "Riser"},
       {{900, kGround, 18, 0}, {1300, kGround, 29, 1}}},
      {4, 2, 0, 0, "Stage04.mp3", {"Riser", "Gunner"},
       {{800, kGround, 29, 0}, {1250, kGround, 18, 1}}},
      {4, 3, 2, 0, "Boss.mp3", {"Boss4"}, {{900, 200, 4, 0}}},
      {5, 1, 0, 1, "Stage05.mp3", {"Dropper", "Brawler"},
       {{800, 150, 31, 0}, {1200, kGround, 11, 1}}},
      {5, 2, 0, 0, "Stage05.mp3", {"Brawler", "Dropper"},
       {{880, kGround, 12, 0}, {1100, 150, 31, 1}}},
      {5, 3, 2, 0, "Boss.mp3", {"Boss5"}, {{900, kGround, 5, 0}}},
      {6, 1, 0, 1, "Stage06.mp3", {"Bomber", "Gunner"},
       {{800, 180, 22, 0}, {1250, kGround, 19, 1}}},
      {6, 2, 0, 0, "Stage06.mp3", {"Gunner", "Bomber"},
       {{900, kGround, 19, 0}, {1300, 180, 22, 1}}},
      {6, 3, 2, 0, "Boss.mp3", {"Boss6"}, {{900, kGround, 6, 0}}},
      {7, 1, 0, 1, "Stage07.mp3", {"Brawler", "Swooper", "Riser"},
       {{880, kGround, 14, 0}, {1000, 150, 28, 1}, {1400, kGround, 30, 2}}},
      {7, 2, 2, 0, "Boss.mp3", {"Boss7"}, {{900, kGround, 7, 0}}},
      {7, 3, 2, 0, "Boss.mp3", {"Boss8"}, {{900, kGround, 8, 0}}},
  };
  return rounds;
}

std::string RoundSection(int stage, int round) {
  char name[32];
  std::snprintf(name, sizeof name, "STAGE%03d-ROUND%03d", stage, round);
  return name;
}

void WriteRound(IniWriter& ini, const RoundSpec& r) {
  ini.Section(RoundSection(r.stage, r.round));
  ini.Int("maptype", r.mapType);
  ini.Int("briefing", r.round == 1 ? 1 : 0);
  ini.Int("roundstartevent", r.startEvent);
  ini.Int("limittime", 300);
  ini.String("map", r.map != nullptr ? r.map : r.mapType / 10 % 10 == 1 ? "Sea.map" : "Demo.map");
  ini.Int("layer", 4);  // the map's ground layer, which holds its placed objects
  ini.IntList("pelumiapos", {100, kGround});
  ini.IntList("pelumiamovepos", {220, kGround});
  ini.Int("total", static_cast<int>(r.sprites.size()));
  for (size_t i = 0; i < r.sprites.size(); ++i) {
    const SpritePlacement& s = r.sprites[i];
    ini.IntList("sprite" + std::to_string(i), {s.x, s.y, s.kind, s.set});
    if (r.startEvent == 1) ini.IntList("spritepos" + std::to_string(i), {s.x - 60, s.y});
  }
  // Boxes on the ground locked with key A (the first beaten enemies drop
  // it): one holds the door key, the other a full heal (in round 1-1 the save
  // item).
  const bool boss = r.mapType % 10 != 0;
  ini.IntList("setitem", {3, 0, 0, 0});
  const size_t boxes = boss ? 0 : r.boxes.size();
  ini.Int("item", static_cast<int>(boxes));
  for (size_t i = 0; i < boxes; ++i) {
    ini.IntList("Item" + std::to_string(i), {r.boxes[i].x, kGround, r.boxes[i].content, kBoxSet});
    ini.IntList("Itemtype" + std::to_string(i), {kLockKeyA, 0});
  }
  // A lift before the wall that sinks while stood on (its y limits: up to
  // 280, down to 330). Not over the pit: a lift catches a player who falls
  // into the pit and holds it there until the time runs out.
  const bool lift = !boss && r.lift;
  ini.Int("mapobj", lift ? 1 : 0);
  if (lift) {
    ini.IntList("mapobj0", {1300, 300, 0, 0});
    ini.IntList("mapobjpos0", {280, 330});
  }
  // The exit door before the right end: with the door key the player walks
  // out through it and the round is won.
  // Stage 7 round 3 instead has the exit gate (map effect 0, opened on the
  // return from the boss run) and the blocker that goes when it opens.
  if (r.stage == 7 && r.round == 3) {
    ini.Int("mapeffect", 2);
    ini.IntList("mapeffect0", {1500, kGround + 1 - 96, 9, 1});
    ini.IntList("mapeffect1", {1400, kGround + 1 - 96, 10, 2});
  } else {
    ini.Int("mapeffect", boss ? 0 : 1);
    if (!boss) ini.IntList("mapeffect0", {r.door, kGround + 1 - 96, 4, 0});
  }
  if (r.stage == 4) {  // the water, bat and lamp lists are read in its rounds 1 and 2
    ini.Int("water", 2);
    ini.IntList("water0", {400, 40, 0, 0});
    ini.IntList("water1", {1100, 40, 0, 0});
    ini.Int("bat", 2);
    ini.IntList("bat0", {700, 80, 0, 60});
    ini.IntList("bat1", {1300, 60, 0, 80});
    ini.Int("lamp", 1);
    ini.IntList("lamp0", {960, 100, 0, 0});
  }
  ini.String("bgmname", r.music);
}

bool Fail(const std::string& what) {
  std::fprintf(stderr, "demodata: cannot write %s\n", what.c_str());
  return false;
}

// The stage bonus screen: 0 the tally panel, 1-10 the line digits, 11-20 the
// total's digits, 21-24 the four phases of the blinking marker. The panel is
// drawn at (83, 110); its lines count at y 148, 188, 228 and 268 and the
// total at y 322.
SprFile StageClearSprites() {
  SprFile f;
  Canvas panel(420, 250, Rgb(30, 40, 90));
  panel.Frame(0, 0, 420, 250, Rgb(240, 230, 120));
  WriteCentred(panel, "STAGE CLEAR", 210, 8, 3, Rgb(255, 220, 80));
  const char* const lines[] = {"CLEAR", "LIFE", "KEYS", "KILLS"};
  for (int i = 0; i < 4; ++i) Write(panel, lines[i], 20, 42 + 40 * i, 3, Rgb(250, 250, 250));
  panel.Rect(20, 200, 400, 202, Rgb(240, 230, 120));
  Write(panel, "TOTAL", 20, 216, 3, Rgb(255, 220, 80));
  f.pictures.push_back(panel.Picture());
  AppendDigits(f.pictures, 3, Rgb(250, 250, 250));
  AppendDigits(f.pictures, 3, Rgb(250, 220, 60));
  for (int phase = 0; phase < 4; ++phase) {
    Canvas marker(24, 24);
    marker.Disc(12, 12, 6 + phase * 2, Rgb(250, 120 + phase * 30, 60));
    f.pictures.push_back(marker.Picture());
  }
  return f;
}

// The game-over screen: 0 the "continue" sign (drawn at (139, 320), the
// countdown beside it at x 461), 1-10 the countdown 9 to 0.
SprFile GameOverSprites() {
  SprFile f;
  Canvas sign(300, 60, Rgb(90, 20, 20));
  sign.Frame(0, 0, 300, 60, Rgb(250, 250, 250));
  WriteCentred(sign, "CONTINUE?", 150, 5, 4, Rgb(255, 240, 200));
  WriteCentred(sign, "ENTER YES  ESC NO", 150, 39, 2, Rgb(250, 200, 200));
  f.pictures.push_back(sign.Picture());
  for (int k = 1; k <= 10; ++k) f.pictures.push_back(DigitPicture(10 - k, 5, Rgb(250, 230, 80)));
  return f;
}

}  // namespace

bool WriteDemoStages(const std::string& root) {
  if (!plat::MakeFolder(root + "/Data/Ini")) return Fail(root + "/Data/Ini");

  IniWriter ini;
  ini.Comment("Pelumia demo data: start-up settings, stages and rounds");
  ini.Section("EXEC");
  ini.Int("fullmode", 0);  // the demo starts in a window
  ini.Int("numstage", kStages);
  ini.Section("MINIGAME");
  ini.Int("ditime", 60);
  ini.Int("sitime", 60);
  for (int stage = 1; stage <= kStages; ++stage) {
    char name[16];
    std::snprintf(name, sizeof name, "STAGE%03d", stage);
    ini.Section(name);
    ini.Int("numround", 3);
  }
  for (const RoundSpec& r : Rounds()) WriteRound(ini, r);
  if (!ini.SaveToFile(root + "/Data/Ini/Pelumia.ini")) return Fail(root + "/Data/Ini/Pelumia.ini");

  // The whole "Spritename.ini": the status-bar entry and the rounds' object sets.
  IniWriter names;
  names.Comment("Pelumia demo data: status-bar sprites and the object sets of each round");
  names.Section("GAMEINTERFACE");
  names.String("sprite", "Interface.spr");
  for (const RoundSpec& r : Rounds()) {
    names.Section(RoundSection(r.stage, r.round));
    names.Int("total", static_cast<int>(r.sets.size()));
    for (size_t i = 0; i < r.sets.size(); ++i) names.String("filename" + std::to_string(i), r.sets[i]);
  }
  if (!names.SaveToFile(root + "/Data/Ini/Spritename.ini")) return Fail(root + "/Data/Ini/Spritename.ini");

  if (!SaveSpriteFile(root + "/Data/stage_clear.spr", StageClearSprites())) return Fail(root + "/Data/stage_clear.spr");
  if (!SaveSpriteFile(root + "/Data/gameover.spr", GameOverSprites())) return Fail(root + "/Data/gameover.spr");
  return true;
}

static const bool registered = RegisterDemoPart("stages", 70, WriteDemoStages);
