/*
 * Loads one round from INI data and empties it again. StartRound reads the round's section of the
 * main file and turns the digits of maptype into round flags. It then runs the intro scenes,
 * LoadRoundGraphics, which fills sprite and animation pairs from each row of kRoundLists that
 * applies to this stage and round, and LoadRoundObjects, which loads the map and fills the object
 * pools in a fixed order. Any failure returns 0, and StartRound then shows one error box and calls
 * UnloadRound. Quotas and the object layer are read before any placement, because Record and
 * GetKindStats use them.
 */
#include "round/round_load.h"

#include <cstdio>
#include <string>

#include "audio/music_player.h"
#include "core/ini_file.h"
#include "core/load_error.h"
#include "core/random.h"
#include "graphics/graphics_device.h"
#include "graphics/graphics_globals.h"
#include "graphics/surface.h"
#include "platform/files.h"
#include "platform/window.h"
#include "round/bubbles.h"
#include "round/effects.h"
#include "round/frame_dispatch.h"
#include "round/game_scene.h"
#include "round/map_effects.h"
#include "round/map_objects.h"
#include "round/pools.h"
#include "round/projectiles.h"
#include "round/round_state.h"
#include "round/run_state.h"
#include "round/shadows.h"
#include "round/stage_renderers.h"
#include "shell/common_resources.h"
#include "shell/scene_codes.h"

// Storage that the rows of kRoundLists point into; pair i of a list holds the .spr and .ani files
// loaded from one name.
SpriteSet objectSprites[kObjectSetCount];
AnimationSet objectAnims[kObjectSetCount];
SpriteSet mapObjectSprites[kMapObjectSetCount];
AnimationSet mapObjectAnims[kMapObjectSetCount];
SpriteSet mapEffectSprites[kMapEffectSetCount];
AnimationSet mapEffectAnims[kMapEffectSetCount];
SpriteSet flowerSprites[kFlowerSetCount];
AnimationSet flowerAnims[kFlowerSetCount];
SpriteSet paperSprites[kPaperSetCount];
AnimationSet paperAnims[kPaperSetCount];
SpriteSet waterSprites;
AnimationSet waterAnims;
SpriteSet batSprites;
AnimationSet batAnims;
SpriteSet lampSprites;
AnimationSet lampAnims;
SpriteSet bugSprites[kBugSetCount];
AnimationSet bugAnims[kBugSetCount];
SpriteSet leafSprites[kLeafSetCount];
AnimationSet leafAnims[kLeafSetCount];
SpriteSet sporeSprites[kSporeSetCount];
AnimationSet sporeAnims[kSporeSetCount];
SpriteSet lineSprites;
AnimationSet lineAnims;
SpriteSet chainSprites;
AnimationSet chainAnims;
SpriteSet fishSprites[kFishSetCount];
AnimationSet fishAnims[kFishSetCount];

namespace {

// StartRound, LoadRoundObjects and ReadRoundShape each open this file on their own.
constexpr const char* kRoundIni = "Data//Ini//Pelumia.ini";
// A list whose names all load into one pair still reads at most this many names.
constexpr int32_t kMaxNamesPerList = 100;

// Stage 2, round 3 gives "STAGE002-ROUND003"; even two full-width ints fit in the 40-byte buffer.
std::string RoundSection(int32_t stage, int32_t round) {
  char section[40];
  std::snprintf(section, sizeof section, "STAGE%03d-ROUND%03d", static_cast<int>(stage), static_cast<int>(round));
  return section;
}

// Fills one int into a key pattern: "sprite%d" with 3 gives "sprite3", and "bubble%02d" with 4
// gives "bubble04".
std::string Key(const char* format, int32_t i) {
  char key[40];
  std::snprintf(key, sizeof key, format, static_cast<int>(i));
  return key;
}

// The pixel layout sprites load in is taken from the primary surface when one exists, else from
// the graphics device, else 565.
PixelLayout DisplayLayout() {
  if (primarySurface != nullptr) return primarySurface->Is565() != 0 ? kLayout565 : kLayout555;
  if (graphicsDevice != nullptr) return graphicsDevice->Is565() != 0 ? kLayout565 : kLayout555;
  return kLayout565;
}

// Required keys: present and readable; a failure notes the key and why.
bool ReadInt(IniFile& ini, const std::string& section, const std::string& key, int* out) {
  // True only when RequireInt returns exactly 1; ReadInt2 and ReadInt4 follow the same rule for 2
  // and 4 values.
  return ini.RequireInt(section, key, out) == 1;
}
bool ReadInt2(IniFile& ini, const std::string& section, const std::string& key, int out[2]) {
  return ini.RequireInts(section, key, out, 2) == 1;
}
bool ReadInt4(IniFile& ini, const std::string& section, const std::string& key, int out[4]) {
  return ini.RequireInts(section, key, out, 4) == 1;
}

// A value read from section/key must lie in first..last; else it is noted.
bool InRange(IniFile& ini, const std::string& section, const std::string& key, const char* what, int value,
             int first, int last) {
  // Both bounds are inclusive; a value out of range is reported with the label, for example "count
  // 12 is beyond 0..10".
  if (value >= first && value <= last) return true;
  ini.NoteBadValue(section, key, std::string(what) + " " + std::to_string(value) + " is beyond " +
                                     std::to_string(first) + ".." + std::to_string(last));
  return false;
}

// The key must exist and lie in 0..capacity; *out is left untouched on failure.
bool ReadCount(IniFile& ini, const std::string& section, const char* key, int32_t capacity, int32_t* out) {
  int value = 0;
  if (!ReadInt(ini, section, key, &value)) return false;
  if (!InRange(ini, section, key, "count", value, 0, capacity)) return false;
  *out = value;
  return true;
}

// Which rounds load a list.
bool Stage1Round1(int32_t s, int32_t r) { return s == 1 && r == 1; }
bool Stage1Round2(int32_t s, int32_t r) { return s == 1 && r == 2; }
bool Stage4Rounds12(int32_t s, int32_t r) { return s == 4 && (r == 1 || r == 2); }
// LeafRounds and SporeRounds share no round; together they cover rounds 1 to 3 of stages 3 and 6.
bool LeafRounds(int32_t s, int32_t r) { return (s == 6 && r == 1) || (s == 3 && r == 2) || (s == 6 && r == 3); }
bool SporeRounds(int32_t s, int32_t r) { return (s == 3 && r == 1) || (s == 6 && r == 2) || (s == 3 && r == 3); }
bool Stage3Round3(int32_t s, int32_t r) { return s == 3 && r == 3; }
bool Stage5Round3(int32_t s, int32_t r) { return s == 5 && r == 3; }
bool FishRounds(int32_t s, int32_t r) { return (s == 2 && r == 1) || (s == 5 && (r == 1 || r == 2)); }

// One row of kRoundLists; LoadList reads countKey and nameKey from the round's section of iniPath
// and loads each name from folder.
struct RoundList {
  const char* iniPath;     // null for a fixed name
  const char* countKey;
  const char* nameKey;
  const char* fixedName;   // the one name of a list without a file
  const char* folder;      // "Data//Object//" ...
  SpriteSet* sprites;
  AnimationSet* anims;
  // With 1, each name frees and reloads pair 0, so the last name read is what stays, and the count
  // may reach kMaxNamesPerList; otherwise name i goes to pair i and the count may not exceed
  // pairs.
  int32_t pairs;           // 1: every name loads into the same pair
  bool (*loadedFor)(int32_t stage, int32_t round);  // null: every round
  // Set to 1 when the row loads for the round and to 0 when it is skipped; PlaceAmbientObjects
  // tests the water, bat and lamp flags.
  int32_t* flag;
};

// Rows load in this order. UnloadRound frees every pair of every row, including those of rows the
// round skipped.
const RoundList kRoundLists[] = {
    {"Data//Ini//Spritename.ini", "total", "filename%d", nullptr, "Data//Object//", objectSprites, objectAnims,
     kObjectSetCount, nullptr, nullptr},
    {"Data//Ini//MapObjList.ini", "mapobjlist", "mapobjlist%d", nullptr, "Data//MapObject//", mapObjectSprites,
     mapObjectAnims, kMapObjectSetCount, nullptr, nullptr},
    {"Data//Ini//MapEffect.ini", "mapeffect", "mapeffect%d", nullptr, "Data//MapEffect//", mapEffectSprites,
     mapEffectAnims, kMapEffectSetCount, nullptr, nullptr},
    {"Data//Ini//Flower.ini", "flower", "flower%d", nullptr, "Data//Flower//", flowerSprites, flowerAnims,
     kFlowerSetCount, Stage1Round1, &ambientFlower},
    {"Data//Ini//Paper.ini", "paper", "paper%d", nullptr, "Data//Paper//", paperSprites, paperAnims, kPaperSetCount,
     Stage1Round2, &ambientPaper},
    {"Data//Ini//Water.ini", "water", "water%d", nullptr, "Data//Water//", &waterSprites, &waterAnims, 1,
     Stage4Rounds12, &ambientWater},
    {"Data//Ini//Bat.ini", "bat", "bat%d", nullptr, "Data//Bat//", &batSprites, &batAnims, 1, Stage4Rounds12,
     &ambientBat},
    {nullptr, nullptr, nullptr, "Lamp", "Data//Lamp//", &lampSprites, &lampAnims, 1, Stage4Rounds12, &ambientLamp},
    {"Data//Ini//Bug.ini", "bug", "bug%d", nullptr, "Data//Bug//", bugSprites, bugAnims, kBugSetCount, Stage4Rounds12,
     &ambientBug},
    {"Data//Ini//Leaf.ini", "leaf", "leaf%d", nullptr, "Data//Leaf//", leafSprites, leafAnims, kLeafSetCount,
     LeafRounds, &ambientLeaf},
    {"Data//Ini//Spore.ini", "spore", "spore%d", nullptr, "Data//Spore//", sporeSprites, sporeAnims, kSporeSetCount,
     SporeRounds, &ambientSpore},
    {nullptr, nullptr, nullptr, "line", "Data//Line//", &lineSprites, &lineAnims, 1, Stage3Round3, &lineEffectOn},
    {nullptr, nullptr, nullptr, "chain", "Data//Chain//", &chainSprites, &chainAnims, 1, Stage5Round3,
     &chainEffectOn},
    {"Data//Ini//Fish.ini", "fish", "fish%d", nullptr, "Data//Fish//", fishSprites, fishAnims, kFishSetCount,
     FishRounds, &ambientFish},
};

// Frees the pair first so a reload replaces it; "Lamp" in "Data//Lamp//" reads
// "Data//Lamp//Lamp.spr" and then ".ani". When the .spr fails, the animations stay freed.
bool LoadPair(const RoundList& list, int32_t pair, const char* name) {
  const std::string base = std::string(list.folder) + name;
  list.sprites[pair].Free();
  list.anims[pair].Free();
  if (list.sprites[pair].LoadFile(base + ".spr", DisplayLayout()) == 0) return false;
  return list.anims[pair].LoadFile(base + ".ani") != 0;
}

// A fixed-name row loads its one name into pair 0 without an INI. A list file that does not open
// fails the row.
bool LoadList(const RoundList& list, const std::string& section) {
  if (list.iniPath == nullptr) return LoadPair(list, 0, list.fixedName);
  IniFile ini;
  if (ini.Open(list.iniPath, IniFile::kModeMemory) == 0) return false;
  int count = 0;
  // A section without the count key loads nothing and still succeeds.
  if (ini.GetInt(section, list.countKey, &count) != 1) count = 0;  // a missing count is 0
  // Negative counts become 0 here, so only a count above the limit is reported.
  if (count < 0) count = 0;
  // The flower row allows up to 10 names (its pair count); the water row allows up to 100, all
  // loaded into pair 0.
  const int32_t limit = list.pairs == 1 ? kMaxNamesPerList : list.pairs;
  if (!InRange(ini, section, list.countKey, "count", count, 0, limit)) return false;
  for (int32_t i = 0; i < count; ++i) {
    char name[IniFile::kStringSize] = {};
    if (ini.RequireDataName(section, Key(list.nameKey, i), name) != 1) return false;
    if (!LoadPair(list, list.pairs == 1 ? 0 : i, name)) return false;
  }
  return true;
}

// One box per failed round start: the first failure names it.
bool loadErrorShown = false;

// Only the first failure of a round start shows a box; StartRound clears loadErrorShown before it
// reads anything.
void ShowRoundLoadError(const char* text) {
  if (loadErrorShown) return;
  loadErrorShown = true;
  ShowLoadFailure(text);
}

// The placement record is active, on layer objectLayer - 1, so ReadQuotasAndLayer must have set
// objectLayer before any placement. The INI layer number is 1-based, the layer index 0-based.
PlacementRecord Record(int32_t kind, int32_t x, int32_t y, SpriteSet* sprites, AnimationSet* anims) {
  PlacementRecord record;
  record.kind = kind;
  record.x = x;
  record.y = y;
  record.spriteSet = sprites;
  record.animationSet = anims;
  record.active = 1;
  record.layer = objectLayer - 1;
  return record;
}

// Each entry holds x, y, kind and a fourth value. water0 = 100,200,3,7 places kind 3 at (100,200);
// with paramIsY its paramX becomes 200, otherwise it becomes 7.
bool LoadAmbientObjects(IniFile& ini, const std::string& section, const char* countKey, const char* key,
                        GameObject* pool, int32_t capacity, SpriteSet* sprites, AnimationSet* anims,
                        bool paramIsY) {
  // A round of these stages that places none of them has no count: nothing to place.
  int32_t count = 0;
  // A count key that is present must read and lie in 0..capacity.
  if (ini.HasKey(section, countKey) && !ReadCount(ini, section, countKey, capacity, &count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    int v[4] = {};
    if (!ReadInt4(ini, section, Key(key, i), v)) return false;
    pool[i].Init(Record(v[2], v[0], v[1], sprites, anims));
    pool[i].paramX = paramIsY ? v[1] : v[3];
  }
  return true;
}

}  // namespace

// Order: reset the round state, read the round header, show the intros and briefing, load the
// graphics and then the objects, apply the values carried over from the run, start the music and
// pick the frame renderer.
int32_t StartRound() {
  ResetRoundState();
  const int32_t stage = runState.stage;
  const int32_t round = runState.round;
  const std::string section = RoundSection(stage, round);
  int mapType = 0;
  int briefing = 0;
  int startEvent = 0;
  // Cleared on each start so this round start can show its own single error box.
  loadErrorShown = false;
  {
    IniFile ini;
    // maptype is required; briefing and roundstartevent default to 0 when missing.
    if (ini.Open(kRoundIni, IniFile::kModeMemory) == 0 || !ReadInt(ini, section, "maptype", &mapType)) {
      ShowRoundLoadError("Load round failed !!!");
      return SceneLoadFailed;
    }
    if (ini.GetInt(section, "briefing", &briefing) != 1) briefing = 0;
    if (ini.GetInt(section, "roundstartevent", &startEvent) != 1) startEvent = 0;
  }
  // Only the two lowest digits count. maptype 21 makes a lane round shown overhead; 12 makes a
  // no-save round that is underwater; 0 sets none of the four flags.
  const int ones = mapType % 10;
  const int tens = (mapType / 10) % 10;
  laneRound = ones == 1 ? 1 : 0;
  noSaveRound = ones == 2 ? 1 : 0;
  underwaterRound = tens == 1 ? 1 : 0;
  overheadRound = tens == 2 ? 1 : 0;
  roundStartEvent = startEvent;

  // With skipIntros set, neither the loading scene nor the story still runs. The story still is
  // also skipped while a load is pending, and index -1 means the round has none.
  if (runValues.skipIntros == 0) {
    int32_t r = roundScenes.roundLoadingScene();
    if (r != SceneDone) return r;
    if (loadPending == 0) {
      const int32_t still = roundScenes.storyStillIndexFor(2, stage, round);
      if (still != -1) {
        r = roundScenes.storyStillScene(still);
        if (r != SceneDone) return r;
      }
    }
  }
  // The briefing does not depend on skipIntros, only on the round's flag and on no load pending.
  if (briefing != 0 && loadPending == 0) {
    const int32_t r = roundScenes.briefingScene();
    if (r != SceneDone) return r;
  }
  // A round that does not load frees what it had loaded: the run ends after it.
  if (LoadRoundGraphics(stage, round) == 0) {
    ShowRoundLoadError("Load round graphics failed !!!");
    UnloadRound();
    return SceneLoadFailed;
  }
  if (LoadRoundObjects(stage, round) == 0) {
    ShowRoundLoadError("Load round failed !!!");
    UnloadRound();
    return SceneLoadFailed;
  }
  // Carried values replace what PlacePlayer set (hp 300 from GetKindStats) only when they are
  // positive.
  if (runValues.carriedHp > 0) roundPool[0].hp = runValues.carriedHp;
  if (runValues.carriedWeaponLevel > 0) roundPool[0].weaponLevel = runValues.carriedWeaponLevel;
  // roundMusicName was filled by ReadRoundMusicName during LoadRoundObjects.
  if (musicPlayer.IsReady() != 0) musicPlayer.Play(std::string("SOUND//") + roundMusicName);

  // A stage outside 1..7 keeps the renderer that was set before.
  switch (stage) {
    case 1: stageRenderer = laneRound != 0 ? DrawStage1LaneFrame : DrawStage1Frame; break;
    case 2: stageRenderer = DrawStage2Frame; break;
    case 3: stageRenderer = DrawStage3Frame; break;
    case 4: stageRenderer = DrawStage4Frame; break;
    case 5: stageRenderer = DrawStage5Frame; break;
    case 6: stageRenderer = DrawStage6Frame; break;
    case 7: stageRenderer = DrawStage7Frame; break;
    default: break;
  }
  return SceneDone;
}

// On the first failing row it returns 0, and rows loaded before it stay loaded until UnloadRound
// frees them.
int32_t LoadRoundGraphics(int32_t stage, int32_t round) {
  const std::string section = RoundSection(stage, round);
  for (const RoundList& list : kRoundLists) {
    if (list.loadedFor != nullptr && !list.loadedFor(stage, round)) {
      if (list.flag != nullptr) *list.flag = 0;
      continue;
    }
    if (!LoadList(list, section)) return 0;
    if (list.flag != nullptr) *list.flag = 1;
    // Once the map-effect row has loaded, every shadow is pointed at the effects' shadow sprite
    // set.
    if (list.sprites == mapEffectSprites) {
      for (Shadow& shadow : shadows) shadow.SetSpriteSet(&effectSpriteSets[kEffectShadow].sprites);
    }
  }
  return 1;
}

namespace {

// The round's map, its view and the handlers of its objects.
bool LoadRoundMap(IniFile& ini, const std::string& section, char mapName[IniFile::kStringSize]) {
  // The map key is required and must be a data name; the map loads from "Data//Map//".
  if (ini.RequireDataName(section, "map", mapName) != 1) return false;
  if (stageMap.Load(std::string("Data//Map//") + mapName, graphicsDevice) != kMapOk) {
    ShowRoundLoadError("Load map failed !!!");
    return false;
  }
  // The 640 by 400 view matches the view size that RespawnOffscreenEnemies tests against.
  stageMap.SetView(640, 400, 16);
  stageMap.UpdateScrollLimits();
  stageMap.SetScroll(0, 0);
  InstallObjectHandlers();
  return true;
}

// No effect, shot or map effect of the last round stays.
void ClearShotsAndEffects() {
  // Projectiles are ended through EndProjectile and marked with kind -1, so none from the last
  // round remains.
  for (GameObject& effect : effectPool) effect.active = 0;
  for (GameObject& shot : projectilePool) {
    EndProjectile(shot);
    shot.kind = -1;
  }
  for (GameObject& mapEffect : mapEffectPool) mapEffect.active = 0;
}

// The item quotas of the enemies' drops and the map layer the objects walk on.
bool ReadQuotasAndLayer(IniFile& ini, const std::string& section) {
  // setitem needs four values, but only the first three become quotas A, B and C, which
  // GetKindStats spends.
  int quota[4] = {};
  if (!ReadInt4(ini, section, "setitem", quota)) return false;
  for (int i = 0; i < 3; ++i) itemQuota[i] = quota[i];
  int value = 0;
  // The layer must be 1..kMaxLayers; it is kept 1-based, and its users subtract 1.
  if (!ReadInt(ini, section, "layer", &value) ||
      !InRange(ini, section, "layer", "layer", value, 1, TileMap::kMaxLayers)) {
    return false;
  }
  objectLayer = value;
  return true;
}

// The player; in a round with a start event, walkTarget is where it walks in to.
bool PlacePlayer(IniFile& ini, const std::string& section, int walkTarget[2]) {
  // pelumiapos is required.
  int pair[2] = {};
  if (!ReadInt2(ini, section, "pelumiapos", pair)) return false;
  GameObject& player = roundPool[0];
  player.Init(Record(kKindPlayer, pair[0], pair[1], &heroSprites, &heroAnimations));
  player.weaponLevel = runValues.carriedWeaponLevel;
  player.walkSpeed = 4;
  // The player kind gives hp 300, statA 50, statB 0, no drop and no score.
  GetKindStats(kKindPlayer, &player.hp, &player.statA, &player.statB, &player.dropItem, &player.scoreValue);
  // pelumiamovepos is required only when the round has a start event; the same point also seeds
  // the sprites' walk-in targets.
  if (roundStartEvent != 0) {
    if (!ReadInt2(ini, section, "pelumiamovepos", walkTarget)) return false;
    player.walkInX = walkTarget[0];
    player.walkInY = walkTarget[1];
  }
  // The snapshot is what RestartAfterDeath copies back into the pool.
  roundPoolInitial[0] = player;
  return true;
}

// The round's sprites: enemies and bosses. In a round whose start event walks
// them in, a sprite without a walk-in point of its own takes the one before it.
bool PlaceRoundSprites(IniFile& ini, const std::string& section, int walkTarget[2]) {
  int32_t spriteTotal = 0;
  // Slot 0 holds the player, so at most kRoundPoolSize - 1 sprites fit, and roundObjectCount
  // counts the player too.
  if (!ReadCount(ini, section, "total", kRoundPoolSize - 1, &spriteTotal)) return false;
  roundObjectCount = spriteTotal + 1;
  // Draw-list entries are reset only for the slots this round uses.
  for (int32_t i = 0; i < roundObjectCount; ++i) drawList[i] = DrawListEntry{0, 0, -1};
  for (int32_t i = 0; i < spriteTotal; ++i) {
    int v[4] = {};
    if (!ReadInt4(ini, section, Key("sprite%d", i), v)) return false;
    // Each sprite%d holds x, y, kind and set; the kind must index a handler and the set must index
    // objectSprites.
    const int32_t kind = v[2];
    const int32_t set = v[3];
    if (!InRange(ini, section, Key("sprite%d", i), "kind", kind, 0, kObjectHandlerCount - 1) ||
        !InRange(ini, section, Key("sprite%d", i), "set", set, 0, kObjectSetCount - 1)) {
      return false;
    }
    GameObject& object = roundPool[i + 1];
    object.Init(Record(kind, v[0], v[1], &objectSprites[set], &objectAnims[set]));
    GetKindStats(kind, &object.hp, &object.statA, &object.statB, &object.dropItem, &object.scoreValue);
    // Only start event 1 walks sprites in. A missing spritepos%d keeps the last target: spritepos0
    // = 300,200 with no spritepos1 sends sprite1 to (300,200) as well, and with no spritepos0
    // sprite0 goes to the player's target.
    if (roundStartEvent == 1) {
      int target[2] = {};
      if (ReadInt2(ini, section, Key("spritepos%d", i), target)) {
        walkTarget[0] = target[0];
        walkTarget[1] = target[1];
      }
      object.walkInX = walkTarget[0];
      object.walkInY = walkTarget[1];
    }
    roundPoolInitial[i + 1] = object;
    // With several bosses listed, the last one placed becomes bossIndex.
    if (kind >= kKindBossFirst && kind <= kKindBossLast) {
      bossIndex = i + 1;
      bossHp = object.hp;
    }
  }
  return true;
}

bool PlaceItems(IniFile& ini, const std::string& section) {
  // Every item slot is emptied before the count is read, so a failed read leaves no items.
  for (GameObject& item : itemPool) {
    item.active = 0;
    item.kind = -1;
  }
  int32_t itemCount = 0;
  if (!ReadCount(ini, section, "item", kItemPoolSize, &itemCount)) return false;
  for (int32_t i = 0; i < itemCount; ++i) {
    int v[4] = {};
    int type[2] = {};
    // Item%d holds x, y, the drop and a set; only the first value of Itemtype%d is used.
    if (!ReadInt4(ini, section, Key("Item%d", i), v) || !ReadInt2(ini, section, Key("Itemtype%d", i), type)) {
      return false;
    }
    const int32_t set = v[3];
    if (!InRange(ini, section, Key("Item%d", i), "set", set, 0, kItemTypeCapacity - 1)) return false;
    GameObject& item = itemPool[i];
    item.Init(Record(0, v[0], v[1], &itemSpriteSets[set].sprites, &itemSpriteSets[set].animations));
    item.dropItem = v[2];
    item.itemType = type[0];
    itemPoolInitial[i] = item;
  }
  return true;
}

// Map objects: the stage gimmicks.
bool PlaceMapObjects(IniFile& ini, const std::string& section) {
  int32_t mapObjects = 0;
  if (!ReadCount(ini, section, "mapobj", kMapObjectPoolSize, &mapObjects)) return false;
  mapObjectCount = mapObjects;
  // Only the slots about to be filled are deactivated.
  for (int32_t i = 0; i < mapObjects; ++i) mapObjectPool[i].active = 0;
  for (int32_t i = 0; i < mapObjects; ++i) {
    int v[4] = {};
    int limits[2] = {};
    // mapobjpos%d gives two values, stored as paramX and paramY.
    if (!ReadInt4(ini, section, Key("mapobj%d", i), v) || !ReadInt2(ini, section, Key("mapobjpos%d", i), limits)) {
      return false;
    }
    const int32_t set = v[3];
    if (!InRange(ini, section, Key("mapobj%d", i), "set", set, 0, kMapObjectSetCount - 1)) return false;
    GameObject& object = mapObjectPool[i];
    object.Init(Record(v[2], v[0], v[1], &mapObjectSprites[set], &mapObjectAnims[set]));
    object.paramX = limits[0];
    object.paramY = limits[1];
    // Only kinds from kMapObjLift to kMapObjCrumbling are marked as map objects.
    object.mapObject = (v[2] >= kMapObjLift && v[2] <= kMapObjCrumbling) ? 1 : 0;
    mapObjectPoolInitial[i] = object;
  }
  return true;
}

// Map effects: lights, covers, doors and barriers.
bool PlaceMapEffects(IniFile& ini, const std::string& section) {
  // Slots beyond the count were already deactivated by ClearShotsAndEffects.
  int32_t mapEffects = 0;
  if (!ReadCount(ini, section, "mapeffect", kMapEffectPoolSize, &mapEffects)) return false;
  for (int32_t i = 0; i < mapEffects; ++i) {
    int v[4] = {};
    if (!ReadInt4(ini, section, Key("mapeffect%d", i), v)) return false;
    const int32_t set = v[3];
    if (!InRange(ini, section, Key("mapeffect%d", i), "set", set, 0, kMapEffectSetCount - 1)) return false;
    GameObject& object = mapEffectPool[i];
    object.Init(Record(v[2], v[0], v[1], &mapEffectSprites[set], &mapEffectAnims[set]));
    // The blink effect starts with a timer of 5.
    if (v[2] == kMapEffectBlink) object.specialTimer = 5;
    const bool grounded =
        v[2] == kMapEffectExitLight || v[2] == kMapEffectFrontCover || v[2] == kMapEffectCoverPair;
    // Only the exit light, the front cover and the cover pair are grounded; every other map effect
    // is airborne.
    object.airborne = grounded ? 0 : 1;
  }
  return true;
}

// Ambient objects the round places itself: drops, bats and lamps.
bool PlaceAmbientObjects(IniFile& ini, const std::string& section) {
  // The flags come from LoadRoundGraphics, so graphics must load before objects. A round without
  // the list places none of these objects and reads no keys for them.
  if (ambientWater != 0 && !LoadAmbientObjects(ini, section, "water", "water%d", waterDropPool, kWaterDropPoolSize,
                                               &waterSprites, &waterAnims, true)) {
    return false;
  }
  if (ambientBat != 0 &&
      !LoadAmbientObjects(ini, section, "bat", "bat%d", batPool, kBatPoolSize, &batSprites, &batAnims, false)) {
    return false;
  }
  if (ambientLamp != 0 &&
      !LoadAmbientObjects(ini, section, "lamp", "lamp%d", lampPool, kLampPoolSize, &lampSprites, &lampAnims, false)) {
    return false;
  }
  return true;
}

// Placed objects of the map's object layer: decorations and traps.
bool PlaceMapLayerObjects(const char* mapName) {
  // Cleared first, so a map without placed objects leaves both counts at 0.
  mapFileObjectCount = 0;
  decorCount = 0;
  const MapLayer* layer = stageMap.GetLayer(objectLayer - 1);
  // A missing layer or an empty object list is not an error.
  if (layer == nullptr || layer->GetObjects() == nullptr) return true;
  const int32_t placed = layer->GetObjectCount();
  int32_t decorations = 0;
  for (int32_t i = 0; i < placed; ++i) {
    const int32_t kind = layer->GetObjects()[i].kind;
    if (kind >= kDecorKindFirst && kind <= kDecorKindLast) ++decorations;
  }
  // The objects are counted before any copy, so a layer with too many of either kind fails without
  // overrunning decorPool or trapPool.
  if (decorations > kDecorPoolSize || placed - decorations > kTrapPoolSize) {
    NoteLoadError(std::string("Data//Map//") + mapName,
                  "its object layer places more decorations or traps than the round holds");
    return false;
  }
  mapFileObjectCount = placed;
  for (int32_t i = 0; i < placed; ++i) {
    const GameObject& source = layer->GetObjects()[i];
    GameObject* target = nullptr;
    if (source.kind >= kDecorKindFirst && source.kind <= kDecorKindLast) {
      target = &decorPool[decorCount++];
    } else {
      // i - decorCount is the number of traps placed before this one. Kinds decor, trap, decor,
      // trap fill trap slots 0 (at i=1) and 1 (at i=3).
      target = &trapPool[i - decorCount];
    }
    *target = source;
    // Each copied object starts active and airborne, with its per-round counters and flags reset.
    target->active = 1;
    target->animCounter = 10;
    target->auxA = 0;
    target->carryIndex = 0;
    target->airborne = 1;
    target->actionFlag = 0;
    target->shield = 0;
  }
  return true;
}

bool ReadRoundMusicName(IniFile& ini, const std::string& section) {
  char music[IniFile::kStringSize] = {};
  // bgmname is required; snprintf cuts it to the size of roundMusicName.
  if (ini.RequireDataName(section, "bgmname", music) != 1) return false;
  std::snprintf(roundMusicName, sizeof roundMusicName, "%s", music);
  return true;
}

// Where an underwater round's bubbles rise from.
bool ReadBubbleSources(const std::string& section) {
  // Bubble points come from Spore.ini, not from the main round file. The emitters are cleared
  // first, and the count is set only after every point has been read, so a failure leaves it at 0.
  ClearBubbleEmitters();
  bubbleSourceCount = 0;
  IniFile spore;
  if (spore.Open("Data//Ini//Spore.ini", IniFile::kModeMemory) == 0) return false;
  int sources = 0;
  // A missing nbubble means no sources; a present one must lie in 0..kBubbleSourceCount.
  if (spore.GetInt(section, "nbubble", &sources) != 1) sources = 0;
  if (!InRange(spore, section, "nbubble", "count", sources, 0, kBubbleSourceCount)) return false;
  for (int32_t i = 0; i < sources; ++i) {
    int point[2] = {};
    if (!ReadInt2(spore, section, Key("bubble%02d", i), point)) return false;
    bubbleSources[i].x = point[0];
    bubbleSources[i].y = point[1];
  }
  bubbleSourceCount = sources;
  return true;
}

}  // namespace

// limittime is required. After the map has loaded, old shots and effects are cleared, quotas and
// layer are read, and the placements run in order; the first failure stops the rest.
int32_t LoadRoundObjects(int32_t stage, int32_t round) {
  const std::string section = RoundSection(stage, round);
  IniFile ini;
  if (ini.Open(kRoundIni, IniFile::kModeMemory) == 0) return 0;
  int limit = 0;
  if (!ReadInt(ini, section, "limittime", &limit)) return 0;
  timeLimit = limit;

  char mapName[IniFile::kStringSize] = {};
  if (!LoadRoundMap(ini, section, mapName)) return 0;
  ClearShotsAndEffects();
  if (!ReadQuotasAndLayer(ini, section)) return 0;
  int walkTarget[2] = {0, 0};
  if (!PlacePlayer(ini, section, walkTarget) || !PlaceRoundSprites(ini, section, walkTarget) ||
      !PlaceItems(ini, section) || !PlaceMapObjects(ini, section) || !PlaceMapEffects(ini, section) ||
      !PlaceAmbientObjects(ini, section) || !PlaceMapLayerObjects(mapName) || !ReadRoundMusicName(ini, section)) {
    return 0;
  }
  // Only underwater rounds (tens digit of maptype is 1) read bubble sources.
  if (underwaterRound != 0 && !ReadBubbleSources(section)) return 0;
  return 1;
}

// Drops are spent from the quotas in call order, so the sprites placed first get the quota drops;
// RandomizeEnemyDrop picks new drops on respawn.
void GetKindStats(int32_t kind, int32_t* hp, int32_t* statA, int32_t* statB, int32_t* dropItem,
                  int32_t* scoreValue) {
  if (kind < 0 || kind > kKindDropperLast) return;
  int32_t& quotaA = itemQuota[0];
  int32_t& quotaB = itemQuota[1];
  int32_t& quotaC = itemQuota[2];
  *statA = 50;
  if (kind == kKindPlayer) {
    *hp = 300;
    *statB = 0;
    *dropItem = 0;
    *scoreValue = 0;
  } else if (kind <= kKindBossLast) {
    *hp = 600;
    *statB = 3000;
    *dropItem = 0;
    *scoreValue = 3000;
  } else if ((kind >= kKindBrawler09 && kind <= kKindBrawler12) || kind == kKindDiver25 || kind == kKindDiver26) {
    *hp = 150;
    *statB = 50;
    // Quota A of exactly 2 gives drop 4 (one chance in four) or 5 and leaves the quota; any other
    // value gives drop 3 and lowers it by one.
    if (quotaA == 2) {
      *dropItem = GameRand() % 4 == 1 ? 4 : 5;
    } else {
      *dropItem = 3;
      --quotaA;
    }
    *scoreValue = 50;
  } else if ((kind >= kKindBrawler13 && kind <= kKindBrawler16) || kind == kKindSwooper27 || kind == kKindSwooper28) {
    *hp = 200;
    *statB = 100;
    // While quota A is nonzero, drop 3 is given and spent; after that, drop 6 comes one time in
    // four and drop 4 otherwise.
    if (quotaA != 0) {
      *dropItem = 3;
      --quotaA;
    } else {
      *dropItem = GameRand() % 4 == 1 ? 6 : 4;
    }
    *scoreValue = 100;
  } else if ((kind >= kKindGunner17 && kind <= kKindGunner20) || kind == kKindRiserShooter29 ||
             kind == kKindRiserShooter30) {
    *hp = 500;
    *statB = 200;
    // Quota B gives drop 12 until it runs out; after that, 11 or 6 each half the time.
    if (quotaB != 0) {
      *dropItem = 12;
      --quotaB;
    } else {
      *dropItem = GameRand() % 2 == 1 ? 11 : 6;
    }
    *scoreValue = 150;
  } else {
    *hp = 400;
    *statB = 200;
    // Every other kind in range draws drop 9 from quota C, then drop 11.
    if (quotaC != 0) {
      *dropItem = 9;
      --quotaC;
    } else {
      *dropItem = 11;
    }
    *scoreValue = 200;
  }
}

// Frees every pair listed in kRoundLists, whichever rows this round loaded, then resets the pools
// and shadows.
void UnloadRound() {
  for (const RoundList& list : kRoundLists) {
    for (int32_t i = 0; i < list.pairs; ++i) {
      list.sprites[i].Free();
      list.anims[i].Free();
    }
  }
  ResetUsedRoundPools();
  for (Shadow& shadow : shadows) shadow.Reset();
}

// Opens the round file on its own and loads nothing. It reads numround from "STAGE%03d" and the
// total and mapobj counts through ReadCount, so both are required and range-checked.
bool ReadRoundShape(int32_t stage, int32_t round, RoundShape* out) {
  IniFile ini;
  if (ini.Open(kRoundIni, IniFile::kModeMemory) == 0) return false;
  RoundShape shape;
  char stageSection[32];
  std::snprintf(stageSection, sizeof stageSection, "STAGE%03d", static_cast<int>(stage));
  int rounds = 0;
  if (!ReadInt(ini, stageSection, "numround", &rounds)) return false;
  shape.roundCount = rounds;
  const std::string section = RoundSection(stage, round);
  int32_t spriteTotal = 0;
  if (!ReadCount(ini, section, "total", kRoundPoolSize - 1, &spriteTotal) ||
      !ReadCount(ini, section, "mapobj", kMapObjectPoolSize, &shape.mapObjects)) {
    return false;
  }
  shape.roundObjects = spriteTotal + 1;
  // *out is written only when every read succeeds; a null out turns the call into a check.
  if (out != nullptr) *out = shape;
  return true;
}
