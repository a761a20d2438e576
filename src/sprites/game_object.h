// The one object class of a round: a SpriteObject followed by 41 fields of game
// state. The player, enemies, bosses, items, effects, projectiles, map objects
// and the objects placed in map layers are all GameObjects held in fixed pools.
#pragma once
#include <cstdint>

#include "platform/window.h"
#include "sprites/sprite_object.h"

class GameObject : public SpriteObject {
 public:
  // state 0, selection -1, carryIndex 0, actionFlag 0, noticeCount 0; every
  // other field starts 0, as in the zeroed global pools.
  GameObject() = default;
  GameObject(const GameObject&) = default;
  // Copies every field (the SpriteObject part, then the game state).
  GameObject& operator=(const GameObject&) = default;

  // SpriteObject::Init, layer from the record, then the game state to its
  // defaults: 0, with visible 1, walkSpeed 4, effectParam 1, linkedEffect -1.
  void Init(const PlacementRecord& record);
  // Empties a slot: kind -1, inactive, rectangle left of the screen, game state
  // to its defaults except weaponLevel and scoreValue, which keep their values.
  void Reset();
  // 1 when rect and r overlap with their edges counted in, else 0.
  int Overlaps(const plat::Rect& r) const;

  int32_t state = 0;
  int32_t selection = -1;
  int32_t carryIndex = 0;
  int32_t actionFlag = 0;
  int32_t patrolCount = 0;
  int32_t waitCount = 0;
  int32_t noticeCount = 0;
  int32_t lastTime = 0;
  int32_t pushCount = 0;
  int32_t animEnded = 0;
  int32_t visible = 0;
  int32_t auxA = 0;
  int32_t auxB = 0;
  int32_t invulnerable = 0;
  int32_t warned = 0;
  int32_t hp = 0;
  int32_t statA = 0;
  int32_t statB = 0;
  int32_t dropItem = 0;
  int32_t chargeCount = 0;
  int32_t paramX = 0;
  int32_t paramY = 0;
  int32_t terrain = 0;
  int32_t walkSpeed = 0;
  int32_t mapObject = 0;
  int32_t auxC = 0;
  int32_t specialTimer = 0;
  int32_t effectParam = 0;
  int32_t linkedEffect = 0;
  int32_t stateTime = 0;
  int32_t itemType = 0;
  int32_t weaponLevel = 0;
  int32_t scoreValue = 0;
  int32_t shield = 0;
  int32_t spawnCount = 0;
  int32_t frameCounter = 0;
  int32_t alerted = 0;
  int32_t gaveUp = 0;
  int32_t onceFlag = 0;
  int32_t bubbleTimer = 0;
  int32_t deadFrames = 0;

 private:
  // Every game-state field to its default (the Init values).
  void ResetGameState();
};
