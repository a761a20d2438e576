/*
 * Holds the sprite, animation and map globals that stay loaded across rounds, and loads them from
 * the data files in a fixed order. LoadCommonResources runs LoadAllCommon, which stops at the
 * first failure; on failure it frees everything through ReleaseCommonResources, so no partial set
 * stays loaded. The item and effect pairs come from INI lists, read from a (stage, round) section
 * into fixed tables whose counts record how many pairs loaded. The interface sprites load
 * separately, and that load also packs the boss-bar colour for the display's pixel layout.
 */
#include "shell/common_resources.h"

#include <cstdio>
#include <string>

#include "core/app_state.h"
#include "core/ini_file.h"
#include "core/load_error.h"
#include "graphics/graphics_globals.h"
#include "graphics/pixel.h"
#include "platform/files.h"
#include "platform/window.h"

SpriteSet heroSprites;
AnimationSet heroAnimations;
SpriteSet boomSprites;
AnimationSet boomAnimations;
SpriteAnimPair itemSpriteSets[kItemTypeCapacity];
SpriteAnimPair effectSpriteSets[kEffectTypeCapacity];
int32_t itemTypeCount = 0;
int32_t effectTypeCount = 0;
SpriteSet timeSprites;
SpriteSet scoreSprites;
SpriteSet warningSprites;
GameMap itemAttackMap;
SpriteSet hudSprites;
uint16_t bossBarColour = 0;

namespace {

// The primary surface is asked first, then the device; with neither, the 565 layout is used. Every
// sprite load here takes this layout.
PixelLayout DisplayLayout() {
  if (primarySurface != nullptr) return primarySurface->Is565() != 0 ? kLayout565 : kLayout555;
  if (graphicsDevice != nullptr) return graphicsDevice->Is565() != 0 ? kLayout565 : kLayout555;
  return kLayout565;
}

bool LoadSprites(SpriteSet& set, const std::string& path) {
  // Freeing first makes a reload replace the set's old contents.
  set.Free();
  return set.LoadFile(path, DisplayLayout()) != 0;
}

bool LoadPair(SpriteSet& sprites, AnimationSet& animations, const std::string& base) {
  // The .ani file is tried only after the .spr of the same base path loads.
  if (!LoadSprites(sprites, base + ".spr")) return false;
  animations.Free();
  return animations.LoadFile(base + ".ani") != 0;
}

// Loads the pairs listed in section (stage, round) of an INI list: the count
// under countKey, each name under nameFormat, each pair from folder. Lists
// longer than the table are cut to it; names that could leave the data tree
// fail the load.
bool LoadPairList(const char* listPath, const char* countKey, const char* nameFormat, const char* folder,
                  int32_t stage, int32_t round, SpriteAnimPair* table, int32_t capacity, int32_t& loaded) {
  // Reset first, so after a failure loaded counts only the pairs that loaded before it.
  loaded = 0;
  IniFile ini;
  if (ini.Open(listPath) == 0) return false;
  char section[40];
  // Stage 2, round 5 reads section "STAGE002-ROUND005".
  std::snprintf(section, sizeof section, "STAGE%03d-ROUND%03d", stage, round);
  int count = 0;
  if (ini.RequireInt(section, countKey, &count) == 0) return false;
  if (count < 0) count = 0;
  // A list of 40 with a capacity of 30 loads the first 30 pairs.
  if (count > capacity) count = capacity;
  for (int32_t i = 0; i < count; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, nameFormat, i);
    char name[IniFile::kStringSize] = {};
    if (ini.RequireDataName(section, key, name) == 0) return false;
    if (!LoadPair(table[i].sprites, table[i].animations, std::string(folder) + name)) return false;
    // Raised after each success, so it ends equal to count when the whole list loads.
    loaded = i + 1;
  }
  return true;
}

// Frees the whole capacity, not just the loaded count, so pairs left from a longer earlier list go
// too.
void FreePairs(SpriteAnimPair* table, int32_t capacity) {
  for (int32_t i = 0; i < capacity; ++i) {
    table[i].sprites.Free();
    table[i].animations.Free();
  }
}

}  // namespace

namespace {

bool LoadAllCommon(int32_t stage, int32_t round) {
  if (!LoadPair(heroSprites, heroAnimations, "Data//Object//Pelumia")) return false;
  if (!LoadPair(boomSprites, boomAnimations, "Data//Object//Boom")) return false;
  if (!LoadPairList("Data//Ini//ItemList.ini", "Item", "Item%d", "Data//Item//", stage, round, itemSpriteSets,
                    kItemTypeCapacity, itemTypeCount)) {
    return false;
  }
  if (!LoadPairList("Data//Ini//EffectList.ini", "effect", "effect%d", "Data//Effect//", stage, round,
                    effectSpriteSets, kEffectTypeCapacity, effectTypeCount)) {
    return false;
  }
  if (!LoadSprites(timeSprites, "Data//time.spr")) return false;
  if (!LoadSprites(scoreSprites, "Data//score.spr")) return false;
  if (!LoadSprites(warningSprites, "Data//warring.spr")) return false;
  itemAttackMap.Free();
  // A nonzero result is a failure here; the window is destroyed before returning.
  if (itemAttackMap.Load("Data//ItemAttack.map", graphicsDevice) != 0) {
    ShowLoadFailure("Load map failed !!!");
    if (mainWindow != nullptr) plat::DestroyMainWindow();
    return false;
  }
  itemAttackMap.SetView(640, 400, 16);
  itemAttackMap.SetScroll(0, 0);
  return true;
}

}  // namespace

// A failed load frees what it had loaded: the program ends after it.
int32_t LoadCommonResources(int32_t stage, int32_t round) {
  if (LoadAllCommon(stage, round)) return 1;
  ReleaseCommonResources();
  return 0;
}

void ReleaseCommonResources() {
  heroSprites.Free();
  heroAnimations.Free();
  boomSprites.Free();
  boomAnimations.Free();
  FreePairs(itemSpriteSets, kItemTypeCapacity);
  FreePairs(effectSpriteSets, kEffectTypeCapacity);
  // The counts return to 0 along with the freed tables; hudSprites is left loaded.
  itemTypeCount = 0;
  effectTypeCount = 0;
  timeSprites.Free();
  scoreSprites.Free();
  warningSprites.Free();
  itemAttackMap.Free();
}

int32_t LoadInterfaceSprites() {
  IniFile ini;
  if (ini.Open("Data//Ini//Spritename.ini") == 0) return 0;
  char name[IniFile::kStringSize] = {};
  if (ini.RequireDataName("GAMEINTERFACE", "sprite", name) == 0) return 0;
  if (!LoadSprites(hudSprites, std::string("Data//") + name)) return 0;
  // Packed after the load, in the same layout as the sprites.
  bossBarColour = PackColor(255, 94, 0, DisplayLayout());
  return 1;
}

void FreeInterfaceSprites() { hudSprites.Free(); }
