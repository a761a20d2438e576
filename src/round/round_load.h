// Loading a round from its INI sections: the per-round sprite and animation
// lists, the stage map, the round objects, items, map objects, map effects
// and the ambient objects placed by the round; and emptying it all again.
//
// Section names: "STAGE%03d" and "STAGE%03d-ROUND%03d" in "Data/Ini/Pelumia.ini"
// and in every list file.
#pragma once
#include <cstdint>

#include "sprites/animation_set.h"
#include "sprites/sprite_set.h"

// Sprite and animation set pairs filled by LoadRoundGraphics, by list.
constexpr int32_t kObjectSetCount = 10;     // "Spritename.ini"
constexpr int32_t kMapObjectSetCount = 20;  // "MapObjList.ini"
constexpr int32_t kMapEffectSetCount = 20;  // "MapEffect.ini"
constexpr int32_t kFlowerSetCount = 10;
constexpr int32_t kPaperSetCount = 4;
constexpr int32_t kBugSetCount = 4;
constexpr int32_t kLeafSetCount = 4;
constexpr int32_t kSporeSetCount = 5;
constexpr int32_t kFishSetCount = 4;

extern SpriteSet objectSprites[kObjectSetCount];
extern AnimationSet objectAnims[kObjectSetCount];
extern SpriteSet mapObjectSprites[kMapObjectSetCount];
extern AnimationSet mapObjectAnims[kMapObjectSetCount];
extern SpriteSet mapEffectSprites[kMapEffectSetCount];
extern AnimationSet mapEffectAnims[kMapEffectSetCount];
extern SpriteSet flowerSprites[kFlowerSetCount];
extern AnimationSet flowerAnims[kFlowerSetCount];
extern SpriteSet paperSprites[kPaperSetCount];
extern AnimationSet paperAnims[kPaperSetCount];
extern SpriteSet waterSprites;
extern AnimationSet waterAnims;
extern SpriteSet batSprites;
extern AnimationSet batAnims;
extern SpriteSet lampSprites;
extern AnimationSet lampAnims;
extern SpriteSet bugSprites[kBugSetCount];
extern AnimationSet bugAnims[kBugSetCount];
extern SpriteSet leafSprites[kLeafSetCount];
extern AnimationSet leafAnims[kLeafSetCount];
extern SpriteSet sporeSprites[kSporeSetCount];
extern AnimationSet sporeAnims[kSporeSetCount];
extern SpriteSet lineSprites;
extern AnimationSet lineAnims;
extern SpriteSet chainSprites;
extern AnimationSet chainAnims;
extern SpriteSet fishSprites[kFishSetCount];
extern AnimationSet fishAnims[kFishSetCount];

// Reads the round's layout, shows its intro screens, loads it and starts its
// music. 28 when the round is ready, 26 on a load failure, or the code of an
// intro screen that did not end with 28.
int32_t StartRound();
// 1, or 0 on the first list or file that fails.
int32_t LoadRoundGraphics(int32_t stage, int32_t round);
// 1, or 0 on failure (a missing required key, a count beyond its pool, a
// name that is not a plain data name, a map that does not load).
int32_t LoadRoundObjects(int32_t stage, int32_t round);
// Statistics of a round object by kind 0 to 32 (drop quotas are spent here);
// a larger or negative kind writes nothing.
void GetKindStats(int32_t kind, int32_t* hp, int32_t* statA, int32_t* statB, int32_t* dropItem,
                  int32_t* scoreValue);
// Frees the round's sets and resets every pool slot the round used.
void UnloadRound();

// What a round looks like without loading it: its stage's round count
// ("numround" of "STAGE%03d") and the object counts the round load gives
// (round objects: "total" + 1, map objects: "mapobj"). False when the INI, the
// stage's round count or a count is missing, or a count is beyond its pool.
struct RoundShape {
  int32_t roundCount = 0;
  int32_t roundObjects = 0;
  int32_t mapObjects = 0;
};
bool ReadRoundShape(int32_t stage, int32_t round, RoundShape* out);
