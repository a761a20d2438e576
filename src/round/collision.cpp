/*
 * Shared hit tests, defeats and steering for the round's objects. Every test first brings the
 * player's world rect into screen space through the stage scroll. Enemy tests walk this frame's
 * draw list in drawing order and return the first match. Area attacks walk roundPool from slot 1
 * to the last object. A nonzero noSaveRound switches many tests to a boss-round form: fewer
 * candidates, layer checks and AreaHitBoss instead of DefeatRoundObject.
 */
#include "round/collision.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/sound_player.h"
#include "platform/clock.h"
#include "player/player_control.h"
#include "player/player_physics.h"
#include "round/effects.h"
#include "round/items.h"
#include "round/pools.h"
#include "round/run_state.h"
#include "round/status_bar.h"
#include "shell/sound_ids.h"

namespace {


// Round objects 1 .. roundObjectCount - 1, bounded by the pool and the draw list.
int32_t LastRoundObject() { return std::min(roundObjectCount, kRoundPoolSize) - 1; }

bool ValidRoundIndex(int index) { return index >= 0 && index < kRoundPoolSize; }

// The last draw-list entry filled this frame: the list holds what was drawn,
// whatever the pool's count says; entries past it are last frame's.
int32_t LastDrawnEntry() { return std::min(drawListCount, kDrawListSize - 1); }

// Subtracts the scroll from both edges; with scroll x 300, a world left of 350 becomes screen 50.
plat::Rect ToScreen(plat::Rect r) {
  const int32_t sx = stageMap.GetScrollX();
  const int32_t sy = stageMap.GetScrollY();
  r.left -= sx;
  r.right -= sx;
  r.top -= sy;
  r.bottom -= sy;
  return r;
}

// Inclusive range test.
bool Within(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

int32_t Sign(int64_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Keeps the 64-bit sums of MoveToward and SetVelocityToward from wrapping when stored back into
// 32-bit fields.
int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// A boss-round hit by an area attack: 300 off, or beaten at 300 or less.
// Only the boss ends the fight; any other object is beaten as anywhere else.
// Returns true when the object was beaten.
bool AreaHitBoss(int index) {
  GameObject& object = roundPool[index];
  // hp 301 is left at 1 and shown as hurt; hp exactly 300 falls through and counts as beaten.
  if (object.hp > 300) {
    object.hp -= 300;
    SpawnEffect(kEffectOnce, object.x, object.y - 50, kEffectArmourHit, 0);
    object.state = kStateHit;
    PlaySoundEffect(kSoundArmourHit, 0);
    return false;
  }
  if (!IsBoss(object)) {
    DefeatRoundObject(index);
    return true;
  }
  // The boss stays active here; bossBeaten and hp 0 are what end the fight.
  bossBeaten = 1;
  object.hp = 0;
  return true;
}

}  // namespace

// Half-open: with left 0 and right 10, x 10 is outside, so a right or bottom corner from
// RectCorners never lies in its own rect.
int PointInRect(const plat::Rect& r, int32_t x, int32_t y) {
  return (r.left <= x && x < r.right && r.top <= y && y < r.bottom) ? 1 : 0;
}

void RectCorners(const plat::Rect& r, HitPoint out[4]) {
  out[0] = {r.left, r.top};
  out[1] = {r.right, r.top};
  out[2] = {r.left, r.bottom};
  out[3] = {r.right, r.bottom};
}

void RectOutline(const plat::Rect& r, HitPoint out[6]) {
  RectCorners(r, out);
  // The midpoint is summed in 64 bits so top and bottom near the int32 limits cannot overflow; top
  // 10 and bottom 25 give 17.
  const int32_t m = static_cast<int32_t>(int64_t{r.top} + (int64_t{r.bottom} - r.top) / 2);
  out[4] = {r.left, m};
  out[5] = {r.right, m};
}

bool GetFrameHitBox(const GameObject& object, plat::Rect* box) {
  plat::Rect mask;
  bool found = false;
  const SpriteSet* set = object.GetSpriteSet();
  const int32_t sprite = object.GetCurrentSprite();
  if (set != nullptr && sprite >= 0) {
    mask = set->GetHitMask(sprite).hitRect;
    found = true;
  }
  // The box keeps the mask's size, placed by the mask's offset: rect left 100 and mask 4..20 give
  // 104..120.
  box->left = object.rect.left + mask.left;
  box->top = object.rect.top + mask.top;
  box->right = box->left + mask.right - mask.left;
  box->bottom = box->top + mask.bottom - mask.top;
  return found;
}

plat::Rect PlayerScreenRect() { return ToScreen(roundPool[0].rect); }

uint16_t TileAttrAt(int32_t x, int32_t y) {
  const int32_t tw = stageMap.GetTileWidth();
  const int32_t th = stageMap.GetTileHeight();
  if (tw <= 0 || th <= 0) return 0;
  // Integer division picks the cell: with 32-pixel tiles, x 70 is column 2.
  return stageMap.GetTileAttr(x / tw, y / th);
}

bool IsBoss(const GameObject& object) { return object.kind >= kKindBossFirst && object.kind <= kKindBossLast; }

void DefeatRoundObject(int index) {
  if (!ValidRoundIndex(index)) return;
  GameObject& object = roundPool[index];
  // The same value feeds both the score and the kill bonus.
  runState.score += object.scoreValue;
  runState.killBonus += object.scoreValue;
  object.active = 0;
  // Whatever it held (a dizzy enemy's stars) goes with it.
  ReleaseEffect(object.linkedEffect);
  SpawnScorePopup(object.rect.left, object.rect.top, object.scoreValue);
  const int item = SpawnDropWithGlow(object.x, object.y - 40, object.dropItem);
  if (item >= 0) {
    // When a drop appears, the explosion is placed on the item so the two overlap.
    SpawnEffect(kEffectOnce, itemPool[item].x, itemPool[item].y, kEffectEnemyExplosion, 0);
  } else {
    SpawnEffect(kEffectOnce, object.x, object.y - 40, kEffectEnemyExplosion, 0);
  }
  RestartSoundEffect(kSoundExplosion, 0);
}

int PlayerCornerInRect(plat::Rect r) {
  HitPoint corners[4];
  RectCorners(PlayerScreenRect(), corners);
  for (const HitPoint& p : corners) {
    if (PointInRect(r, p.x, p.y)) return 1;
  }
  return 0;
}

int HitTestRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int mode, int* side) {
  HitPoint points[6];
  RectOutline(plat::Rect{left, top, right, bottom}, points);

  // Mode 0, boss round: only drawList[1] is tested, it must share the player's layer, and it is
  // tested with its frame hit box instead of its whole rect.
  if (mode == 0) {
    if (noSaveRound != 0) {
      if (LastDrawnEntry() < 1) return -1;
      const DrawListEntry& entry = drawList[1];
      if (entry.drawn == 0 || entry.index < 1 || entry.index >= kRoundPoolSize) return -1;
      const GameObject& object = roundPool[entry.index];
      if (object.active == 0 || object.layer != roundPool[0].layer) return -1;
      plat::Rect box;
      GetFrameHitBox(object, &box);
      // A box whose right edge is 0 is taken as no hit box at all.
      if (box.right == 0) return -1;
      for (const HitPoint& p : points) {
        if (PointInRect(box, p.x, p.y)) {
          // Side 0 means the enemy's box starts at or left of the tested rect's left edge.
          if (side != nullptr) *side = box.left <= left ? 0 : 1;
          return entry.index;
        }
      }
      return -1;
    }
    const int32_t last = LastDrawnEntry();
    for (int32_t i = 1; i <= last; ++i) {
      const DrawListEntry& entry = drawList[i];
      if (entry.drawn == 0 || entry.index < 1 || entry.index >= kRoundPoolSize) continue;
      const GameObject& object = roundPool[entry.index];
      // An enemy beaten earlier in this frame is still on the list; it takes no second hit.
      if (object.active == 0 || object.state == kStateThrown) continue;
      for (const HitPoint& p : points) {
        if (PointInRect(object.rect, p.x, p.y)) {
          if (side != nullptr) *side = object.rect.left <= left ? 0 : 1;
          return entry.index;
        }
      }
    }
    return -1;
  }

  if (mode == 1) {
    plat::Rect box;
    GetFrameHitBox(roundPool[0], &box);
    box = ToScreen(box);
    for (const HitPoint& p : points) {
      if (PointInRect(box, p.x, p.y)) {
        // Side is reversed from mode 0: 1 when the player's box starts at or left of the tested
        // rect.
        if (side != nullptr) *side = box.left <= left ? 1 : 0;
        return 0;
      }
    }
  }
  return -1;
}

int CanSeePlayer(int32_t eyeX, int32_t eyeY, int32_t fromX, int32_t fromY, int range) {
  HitPoint corners[4];
  RectCorners(PlayerScreenRect(), corners);
  bool inRange = false;
  for (const HitPoint& c : corners) {
    // Corners at or above the eye are skipped, so the player is only seen below the eye.
    if (c.y <= eyeY) continue;
    const float dx = static_cast<float>(c.x - eyeX);
    const float dy = static_cast<float>(c.y - eyeY);
    if (std::sqrt(dx * dx + dy * dy) <= static_cast<float>(range)) {
      inRange = true;
      break;
    }
  }
  if (!inRange) return 0;

  // The sight line runs from (fromX, fromY) to the player's world position;
  // one pixel row at a time, the column follows the line.
  const int64_t px = roundPool[0].x;
  const int64_t py = roundPool[0].y;
  // When the player is not below fromY, the loop never runs and sight is granted; otherwise rows
  // is positive, so the division is safe.
  const int64_t rows = py - fromY;
  for (int64_t y = fromY; y < py; ++y) {
    // Straight-line interpolation per row: from (0, 0) to (100, 50), row 25 checks column 50.
    const int64_t x = fromX + (y - fromY) * (px - fromX) / rows;
    if (TileAttrAt(static_cast<int32_t>(x), static_cast<int32_t>(y)) & TileBlockSight) return 0;
  }
  return 1;
}

int FindFreePoolSlot(int pool) {
  switch (pool) {
    case kPoolProjectiles:
      return FindFreeSlot(projectilePool, kProjectilePoolSize);
    case kPoolItems:
      return FindFreeSlot(itemPool, kItemPoolSize);
    case kPoolEffects:
      return FindFreeSlot(effectPool, kEffectPoolSize);
    default:
      return -1;
  }
}

int MoveToward(int32_t* x, int32_t* y, int32_t tx, int32_t ty, int step) {
  if (*x == tx && *y == ty) return 0;
  const int64_t dx = int64_t{tx} - *x;
  const int64_t dy = int64_t{ty} - *y;
  const int64_t ax = std::llabs(dx);
  const int64_t ay = std::llabs(dy);
  int64_t sx = 0;
  int64_t sy = std::min<int64_t>(step, ay);
  if (ax > ay) {
    sx = std::min<int64_t>(ax, step);
    // The minor axis moves by the step divided by the integer axis ratio. From (0, 0) toward (100,
    // 20) with step 8: 8 / (100 / 20) = 1, so the move is (8, 1). A ratio above the step gives 0
    // on that axis.
    sy = ay != 0 ? sy / (ax / ay) : 0;
  } else if (ax == ay) {
    sx = std::min<int64_t>(ax, step);
  } else {
    // Same as above with the axes swapped.
    sx = ax != 0 ? std::min<int64_t>(ax, step) / (ay / ax) : 0;
  }
  *x = Clamp32(*x + (dx < 0 ? -sx : sx));
  *y = Clamp32(*y + (dy < 0 ? -sy : sy));
  return 1;
}

int ApplyHitDamage(int hitKind, int objectIndex) {
  // A bad index reports survival, so no caller treats it as beaten.
  if (!ValidRoundIndex(objectIndex)) return 1;
  int32_t damage = 50;
  switch (hitKind) {
    case 1:
    case 2:
    case 3:
      damage = 100;
      break;
    case 14: {
      const int32_t level = roundPool[0].weaponLevel;
      // Kind 14 scales with the player's weapon level: 0 or below 200, 1 gives 300, higher 400.
      damage = level <= 0 ? 200 : (level == 1 ? 300 : 400);
      break;
    }
    case 15:
    case 16:
      damage = 150;
      break;
    case 17:
    case 18:
      damage = 200;
      break;
    default:
      break;
  }
  GameObject& object = roundPool[objectIndex];
  // Damage equal to hp beats the object: hp 100 hit by kind 1 ends at 0 and returns 0.
  if (object.hp > damage) {
    object.hp -= damage;
    return 1;
  }
  object.hp = 0;
  return 0;
}

void AreaHit(plat::Rect r, int mode) {
  if (mode == 0) {
    r.left = std::max(r.left, 0);
    // The attack area is clipped to screen x 0..620 before testing.
    r.right = std::min(r.right, 620);
    const plat::Rect p = PlayerScreenRect();
    bool hit = false;
    if (noSaveRound != 0) {
      hit = PlayerCornerInRect(r) != 0;
    } else {
      // The player is hit when either of its vertical edges lies within r's x span and either of
      // r's horizontal edges lies within the player's height, all inclusive.
      hit = (Within(p.left, r.left, r.right) || Within(p.right, r.left, r.right)) &&
            (Within(r.top, p.top, p.bottom) || Within(r.bottom, p.top, p.bottom));
    }
    if (!hit) return;
    GameObject& player = roundPool[0];
    // A shield absorbs the whole hit: it is dropped and nothing else changes.
    if (player.shield != 0) {
      DropShield(player);
      return;
    }
    player.state = kStateHurt;
    hurtTime = plat::NowMs();
    player.invulnerable = 1;
    player.hp -= 50;
    // A selection of 1 is cleared to -1 and control is given back.
    if (player.selection == 1) {
      player.selection = -1;
      controlEnabled = 1;
    }
    return;
  }
  if (mode != 1) return;

  r = ToScreen(r);
  r.left = std::max(r.left, 0);
  r.right = std::min(r.right, 620);
  const int32_t last = LastRoundObject();
  for (int32_t i = 1; i <= last; ++i) {
    GameObject& object = roundPool[i];
    if (noSaveRound != 0) {
      if (object.layer != 1) continue;
      // In a boss round only layer 1 objects are tested, using a fixed 40 by 80 box at offset (80,
      // 40) from the rect's top-left.
      const plat::Rect box{object.rect.left + 80, object.rect.top + 40, object.rect.left + 120,
                           object.rect.top + 120};
      HitPoint corners[4];
      RectCorners(box, corners);
      for (const HitPoint& c : corners) {
        if (object.active != 0 && PointInRect(r, c.x, c.y)) {
          AreaHitBoss(i);
          // The break stops after the first corner inside, so each object is hit at most once per
          // call.
          break;
        }
      }
      continue;
    }
    HitPoint corners[4];
    RectCorners(object.rect, corners);
    for (const HitPoint& c : corners) {
      if (object.active != 0 && PointInRect(r, c.x, c.y)) {
        DefeatRoundObject(i);
        break;
      }
    }
  }
}

int IsRectOnScreen(plat::Rect r) {
  static constexpr plat::Rect kView{kPlayViewLeft, kPlayViewTop, kPlayViewRight, kPlayViewBottom};
  HitPoint points[6];
  RectOutline(r, points);
  for (const HitPoint& p : points) {
    // The edge midpoints catch a tall rect that spans the view vertically with all four corners
    // outside.
    if (PointInRect(kView, p.x, p.y)) return 1;
  }
  return 0;
}

int IsRectOnScreen(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return IsRectOnScreen(plat::Rect{left, top, right, bottom});
}

int FindEnemyUnderPlayerFeet() {
  const plat::Rect p = PlayerScreenRect();
  // The foot point is the middle of the player's bottom edge in screen space.
  const int32_t fx = p.left + (p.right - p.left) / 2;
  const int32_t fy = p.bottom;
  const int32_t last = LastDrawnEntry();
  for (int32_t i = 1; i <= last; ++i) {
    const DrawListEntry& entry = drawList[i];
    if (entry.drawn == 0 || entry.index < 1 || entry.index >= kRoundPoolSize) continue;
    const GameObject& object = roundPool[entry.index];
    // An enemy beaten earlier in this frame is still on the list; nobody stands on it.
    if (object.active == 0) continue;
    // Bombers are never stood on.
    if (object.kind >= kKindBomberFirst && object.kind <= kKindBomberLast) continue;
    plat::Rect box;
    GetFrameHitBox(object, &box);
    if (PointInRect(box, fx, fy)) {
      // A stomp effect appears at the player's world position as soon as a hit is found.
      SpawnEffect(kEffectOnce, roundPool[0].x, roundPool[0].y, kEffectStomp, 0);
      return entry.index;
    }
  }
  // 0 can mean none because slot 0 is the player and never comes from the draw list's enemies.
  return 0;
}

void AreaAttackEnemies(plat::Rect r, int mode) {
  // Stuns are skipped entirely in a boss round, and modes other than 0 and 1 do nothing.
  if (mode == 0 && noSaveRound != 0) return;
  if (mode != 0 && mode != 1) return;
  r = ToScreen(r);
  if (r.left < 1) r.left = 1;
  if (r.right >= 640) r.right = 639;
  const int32_t last = LastRoundObject();
  for (int32_t i = 1; i <= last; ++i) {
    GameObject& object = roundPool[i];
    // In a boss round, shielded objects ignore the beating blow.
    if (mode == 1 && noSaveRound != 0 && object.shield != 0) continue;
    HitPoint corners[4];
    RectCorners(object.rect, corners);
    for (const HitPoint& c : corners) {
      if (object.active == 0 || !PointInRect(r, c.x, c.y)) continue;
      if (mode == 0) {
        // Only objects in the normal state are stunned; any other state is left as it is.
        if (object.state == kStateNormal) object.state = kStateStunned;
      } else if (noSaveRound != 0) {
        // AreaHitBoss does not remove the boss, so its linked effect is released here when it
        // counts as beaten.
        if (AreaHitBoss(i)) ReleaseEffect(object.linkedEffect);
      } else {
        DefeatRoundObject(i);
      }
      break;
    }
  }
}

void SetVelocityToward(GameObject* object, int speed, int cap) {
  if (object == nullptr) return;
  const int64_t dx = int64_t{object->targetX} - object->x;
  const int64_t dy = int64_t{object->targetY} - object->y;
  const int64_t ax = std::llabs(dx);
  const int64_t ay = std::llabs(dy);
  if (dx == 0) {
    object->velX = 0;
    object->velY = Sign(dy) * speed;
    return;
  }
  if (dy == 0) {
    object->velY = 0;
    object->velX = Sign(dx) * speed;
    return;
  }
  if (ax > ay) {
    object->velY = Sign(dy) * speed;
    // The major axis gets speed times the axis ratio, rounded to the nearest whole: target offset
    // (30, 10) with speed 2 gives velY 2 and velX (60 + 5) / 10 = 6, unless cap is lower.
    object->velX = Sign(dx) * Clamp32(std::min<int64_t>(cap, (int64_t{speed} * ax * 10 / ay + 5) / 10));
  } else if (ax == ay) {
    object->velX = Sign(dx) * speed;
    object->velY = Sign(dy) * speed;
  } else {
    object->velX = Sign(dx) * speed;
    // Same rounding with the axes swapped; at the target itself both velocities come out 0 through
    // the dx == 0 branch.
    object->velY = Sign(dy) * Clamp32(std::min<int64_t>(cap, (int64_t{speed} * ay * 10 / ax + 5) / 10));
  }
}
