// The resources that stay loaded for the whole run: the hero and explosion
// sets, the item and effect sets, the time, score and warning digits, the
// backdrop of the special-attack cut-scenes and the status-bar sprites.
#pragma once
#include <cstdint>

#include "maps/tile_map.h"
#include "sprites/animation_set.h"
#include "sprites/sprite_set.h"

// A sprite set with its animation set.
struct SpriteAnimPair {
  SpriteSet sprites;
  AnimationSet animations;
};

constexpr int32_t kItemTypeCapacity = 30;
constexpr int32_t kEffectTypeCapacity = 100;

extern SpriteSet heroSprites;          // "Data//Object//Pelumia.spr"
extern AnimationSet heroAnimations;    // "Data//Object//Pelumia.ani"
extern SpriteSet boomSprites;          // "Data//Object//Boom.spr"
extern AnimationSet boomAnimations;    // "Data//Object//Boom.ani"
// Indexed by item type and by effect type (effect type 23 is also the shadows' set).
extern SpriteAnimPair itemSpriteSets[kItemTypeCapacity];
extern SpriteAnimPair effectSpriteSets[kEffectTypeCapacity];
extern int32_t itemTypeCount;          // pairs loaded from the item list
extern int32_t effectTypeCount;        // pairs loaded from the effect list
extern SpriteSet timeSprites;          // "Data//time.spr"
extern SpriteSet scoreSprites;         // "Data//score.spr"
extern SpriteSet warningSprites;       // "Data//warring.spr"
extern GameMap itemAttackMap;          // "Data//ItemAttack.map", view 640 x 400
extern SpriteSet hudSprites;           // the status-bar sprites ("GAMEINTERFACE")
// The boss hit-point bar colour (255, 94, 0) in the current pixel layout.
extern uint16_t bossBarColour;

// Loads every set but hudSprites, reading the item and effect lists from the
// section of (stage, round). 1, or 0 at the first failure.
int32_t LoadCommonResources(int32_t stage, int32_t round);
// Frees every set of LoadCommonResources and the cut-scene map.
void ReleaseCommonResources();
// Loads hudSprites from the "sprite" key of section "GAMEINTERFACE" of
// "Data//Ini//Spritename.ini" and sets bossBarColour. 1, or 0 when the list
// cannot be opened, the key is missing or unsafe, or the sprite file fails.
int32_t LoadInterfaceSprites();
void FreeInterfaceSprites();

