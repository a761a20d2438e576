/*
 * Sets up and empties GameObject slots in the round's pools. Init and Reset both return the game
 * state to its defaults through ResetGameState. Overlaps tests the object's rect against another
 * rectangle.
 */
#include "sprites/game_object.h"

void GameObject::ResetGameState() {
  state = 0;
  selection = 0;
  carryIndex = 0;
  actionFlag = 0;
  patrolCount = 0;
  waitCount = 0;
  noticeCount = 0;
  lastTime = 0;
  pushCount = 0;
  animEnded = 0;
  visible = 1;
  auxA = 0;
  auxB = 0;
  invulnerable = 0;
  warned = 0;
  hp = 0;
  statA = 0;
  statB = 0;
  dropItem = 0;
  chargeCount = 0;
  paramX = 0;
  paramY = 0;
  terrain = 0;
  walkSpeed = 4;
  mapObject = 0;
  auxC = 0;
  specialTimer = 0;
  effectParam = 1;
  linkedEffect = -1;
  stateTime = 0;
  itemType = 0;
  weaponLevel = 0;
  scoreValue = 0;
  shield = 0;
  spawnCount = 0;
  frameCounter = 0;
  alerted = 0;
  gaveUp = 0;
  onceFlag = 0;
  bubbleTimer = 0;
  deadFrames = 0;
}

void GameObject::Init(const PlacementRecord& record) {
  SpriteObject::Init(record);
  layer = record.layer;
  ResetGameState();
}

void GameObject::Reset() {
  kind = -1;
  active = 0;
  x = y = targetX = targetY = 0;
  rect.left = -100;
  rect.top = 0;
  rect.right = -100;
  rect.bottom = 0;
  animation = 0;
  mirror = 0;
  bossFlag = 0;
  busy = 0;
  airborne = 0;
  velX = 0;
  jumpPower = 0;
  layer = 0;
  // These two are saved before ResetGameState and put back afterwards, because it would zero them.
  const int32_t keptWeaponLevel = weaponLevel;
  const int32_t keptScoreValue = scoreValue;
  ResetGameState();
  weaponLevel = keptWeaponLevel;
  scoreValue = keptScoreValue;
}

// Edges count as overlap: a rect whose right is 10 overlaps one whose left is 10.
int GameObject::Overlaps(const plat::Rect& r) const {
  return (rect.left <= r.right && rect.right >= r.left && rect.top <= r.bottom && rect.bottom >= r.top) ? 1 : 0;
}
