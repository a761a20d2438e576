/*
 * Runs the per-frame skeleton that every catchable enemy shares, plus small helpers used by the
 * flying enemies. RunCatchableEnemyFrame reads the kind's values and reacts to states written
 * elsewhere (held by a map object, thrown, carried), each with an early return that skips the
 * pause gate. It then applies gravity and the star-following step, and hands sensing, AI, attack
 * end and hold to the family's hook table. After the AI, the turn, the animation step and the
 * screen rectangle run in an order set by lateRectangle. A final dispatch on the current animation
 * turns a stun into a timed dizzy spell, with a looping stars effect tracked through linkedEffect
 * and carryIndex. Facing goes through mirrorFacesRight, so patrol code can speak of left and
 * right.
 */
#include "enemies/enemy_frame.h"

#include "audio/sound_player.h"
#include "platform/clock.h"
#include "player/player_control.h"
#include "player/player_physics.h"
#include "round/collision.h"
#include "round/combat.h"
#include "round/effects.h"
#include "round/items.h"
#include "round/pools.h"
#include "round/run_state.h"
#include "round/shadows.h"
#include "round/status_bar.h"

namespace {

// Shadows are placed only while fewer than this many are placed this frame.
constexpr int32_t kShadowLimit = 19;
// Frames of the Brawler push after a hit (the push ends once this many have passed).
constexpr int32_t kPushFrames = 25;
constexpr int32_t kPushStep = 4;
constexpr int32_t kThrowStep = 10;
constexpr int32_t kCarryLift = 50;
constexpr int32_t kBomberCarryOffset = 20;
constexpr int32_t kStarsFollowOffset = 40;
constexpr int32_t kDropLift = 40;
constexpr int32_t kDropPower = 60;
constexpr int32_t kFloorStep = 40;
// The fliers' drift waits this long at its ends.
constexpr int32_t kDriftTurnWait = 100;


// Bombers are the one non-walking family: they get no gravity, no stars and no wall stop while
// thrown.
bool IsWalkingFamily(EnemyFamily family) { return family != EnemyFamily::Bomber; }

// Bombers wait 100 frames at a patrol end before turning; the other families wait 30.
int32_t TurnWait(EnemyFamily family) { return family == EnemyFamily::Bomber ? 100 : 30; }

}  // namespace

// Any kind not listed falls to the default branch and gets Brawler values.
EnemyKindValues GetEnemyKindValues(int32_t kind) {
  EnemyKindValues v;
  switch (kind) {
    case kKindBrawler09:
    case kKindBrawler10:
    case kKindBrawler16:
      v.family = EnemyFamily::Brawler;
      v.mirrorFacesRight = true;
      v.carriedStarsOffset = 30;
      v.dizzyStartRaise = 44;
      v.starsOffset = 30;
      v.dizzyEndRaise = 0;
      v.castsShadow = kind != kKindBrawler16;
      break;
    case kKindGunner17:
    case kKindGunner18:
    case kKindGunner19:
    case kKindGunner20:
      v.family = EnemyFamily::Gunner;
      v.carriedStarsOffset = 40;
      v.dizzyStartRaise = 58;
      v.starsOffset = 40;
      v.dizzyEndRaise = 20;
      v.castsShadow = kind == kKindGunner17 || kind == kKindGunner19;
      // Kinds 19 and 20 use order 2, and kind 14 uses order 1 (set in the default branch); every
      // other kind keeps 0.
      v.lateRectangle = (kind == kKindGunner19 || kind == kKindGunner20) ? 2 : 0;
      break;
    case kKindBomber21:
    case kKindBomber22:
    case kKindBomber23:
    case kKindBomber24:
      v.family = EnemyFamily::Bomber;
      v.carriedStarsOffset = 0;
      v.dizzyStartRaise = 49;
      v.starsOffset = 0;
      v.dizzyEndRaise = 1;
      v.castsShadow = false;
      break;
    default:  // 11 to 15
      v.family = EnemyFamily::Brawler;
      v.carriedStarsOffset = 40;
      v.dizzyStartRaise = 30;
      v.starsOffset = 40;
      v.dizzyEndRaise = 5;
      v.castsShadow = kind != kKindBrawler12;
      v.lateRectangle = kind == kKindBrawler14 ? 1 : 0;
      break;
  }
  return v;
}

// For kinds with mirrorFacesRight, mirror 1 means facing right; for all others it means facing
// left. Example: a Gunner with mirror 1 faces left.
bool EnemyFacesRight(const GameObject& enemy) {
  const bool mirrored = enemy.mirror == 1;
  return GetEnemyKindValues(enemy.kind).mirrorFacesRight ? mirrored : !mirrored;
}

// This is the inverse of EnemyFacesRight. Brawler 9 facing right gets mirror 1, and a Gunner
// facing right gets mirror 0.
void SetEnemyFacing(GameObject& enemy, bool facingRight) {
  const bool senseRight = GetEnemyKindValues(enemy.kind).mirrorFacesRight;
  enemy.mirror = (facingRight == senseRight) ? 1 : 0;
}

// A tile size of 0 or less falls back to 1, so the tile divisions throughout never divide by zero.
int32_t StageTileWidth() { return stageMap.GetTileWidth() > 0 ? stageMap.GetTileWidth() : 1; }
int32_t StageTileHeight() { return stageMap.GetTileHeight() > 0 ? stageMap.GetTileHeight() : 1; }

uint16_t StageTileAttr(int32_t column, int32_t row) { return stageMap.GetTileAttr(column, row); }

uint16_t StageTileAttrAt(int32_t x, int32_t y) {
  return stageMap.GetTileAttr(x / StageTileWidth(), y / StageTileHeight());
}

// Taken once at the start of a frame, so movement later in the same frame does not change column,
// row or the start position.
EnemyTilePos EnemyTileOf(const GameObject& enemy) {
  EnemyTilePos tile;
  tile.column = enemy.x / StageTileWidth();
  tile.row = enemy.y / StageTileHeight();
  tile.startX = enemy.x;
  tile.startY = enemy.y;
  return tile;
}

// Other bits may be set alongside both TileSolidBlock bits; TileGround must match exactly.
bool IsWalkableGround(uint16_t attribute) {
  return attribute == TileGround || (attribute & TileSolidBlock) == TileSolidBlock;
}

// Example: on a nonzero, non-pit cell, y 120 stands; y 121 keeps falling 1 px a frame until it
// reaches 160.
bool StandsOnFloor(uint16_t attribute, int32_t y) {
  return attribute != 0 && (attribute & TilePit) == 0 && y % kFloorStep == 0;
}

bool PlayerCanBeNoticed() { return playerHidden == 0 && roundPool[0].invulnerable == 0; }

void EnemyRectWorldToScreen(GameObject& enemy) {
  enemy.UpdateWorldRect();
  enemy.OffsetRect(stageMap.GetScrollX(), stageMap.GetScrollY());
}

namespace {

// Any linkedEffect outside the effect pool, such as -1, yields null, so PlaceStars does nothing.
GameObject* StarsOf(GameObject& enemy) {
  if (enemy.linkedEffect < 0 || enemy.linkedEffect >= kEffectPoolSize) return nullptr;
  return &effectPool[enemy.linkedEffect];
}

void PlaceStars(GameObject& enemy, int32_t offset) {
  if (GameObject* stars = StarsOf(enemy)) {
    stars->x = enemy.x;
    stars->y = enemy.y - offset;
  }
}

}  // namespace

void FreeEnemyStars(GameObject& enemy) { ReleaseEffect(enemy.linkedEffect); }

// The animation advances once animCounter exceeds animationStep. Callers preset animCounter to 3
// to shorten the wait before a new animation's first advance. animEnded changes only on advancing
// frames.
void EnemyAnimationStep(GameObject& enemy) {
  enemy.animCounter += 1;
  if (enemy.animCounter > animationStep) {
    enemy.animEnded = enemy.Animate();
    enemy.animCounter = 0;
  }
}

// An entry of -1 skips the visibility update.
void EnemyAnimateAndShow(GameObject& enemy, int32_t entry) {
  EnemyAnimationStep(enemy);
  enemy.UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
  if (entry >= 0) drawList[entry].drawn = IsRectOnScreen(enemy.rect);
}

// patrolCount falls moving left and rises moving right, so a drift spans 400 px between its ends.
// A blocked cell or a pending turn pins patrolCount to that side's end value, and EnemyDriftTurn
// counts down the wait from there.
void EnemyDriftPatrolStep(GameObject& enemy, int32_t column, int32_t row) {
  if (enemy.mirror == 1) {
    if (StageTileAttr(column - 1, row) == 0 && enemy.waitCount == 0) {
      enemy.x -= 1;
      enemy.patrolCount -= 1;
    } else {
      enemy.patrolCount = 0;
    }
  } else if (StageTileAttr(column + 1, row) == 0 && enemy.waitCount == 0) {
    enemy.x += 1;
    enemy.patrolCount += 1;
  } else {
    enemy.patrolCount = kDriftTurnPoint;
  }
}

// While waiting at an end the drift step does not move, because waitCount is nonzero. On the 100th
// frame the enemy faces away from that end: patrolCount 0 or less gives mirror 0. It also forgets
// the player. The next drift step moves patrolCount off the end.
void EnemyDriftTurn(GameObject& enemy) {
  if (enemy.patrolCount <= 0 || enemy.patrolCount >= kDriftTurnPoint) {
    const bool turnRight = enemy.patrolCount <= 0;
    enemy.waitCount += 1;
    if (enemy.waitCount == kDriftTurnWait) {
      enemy.mirror = turnRight ? 0 : 1;
      enemy.waitCount = 0;
      enemy.noticeCount = 0;
    }
  }
}

// The cap is checked against shadowCount only.
void PlaceEnemyShadow(GameObject& enemy) {
  if (shadowCount >= kShadowLimit) return;
  PlaceShadow(&enemy);
}

void EnemyScreenRectAndShadow(int32_t index, int32_t entry) {
  GameObject& enemy = roundPool[index];
  enemy.UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
  const int onScreen = IsRectOnScreen(enemy.rect);
  if (entry >= 0) drawList[entry].drawn = onScreen;
  // The shadow is placed only for an on-screen enemy of a shadow-casting kind.
  if (onScreen && GetEnemyKindValues(enemy.kind).castsShadow) PlaceEnemyShadow(enemy);
}

// throwFacing 1 sends the enemy 10 px left a frame. The wall test uses the cell from the start of
// the frame.
void EnemyThrownStep(int32_t index, EnemyTilePos tile) {
  GameObject& enemy = roundPool[index];
  const bool walking = IsWalkingFamily(GetEnemyKindValues(enemy.kind).family);
  enemy.x += throwFacing == 1 ? -kThrowStep : kThrowStep;
  if (walking) {
    const uint16_t attr = StageTileAttr(tile.column, tile.row);
    // For walking kinds, any nonzero attribute other than TileGround counts as a wall; Bombers fly
    // through everything.
    if (attr != 0 && attr != TileGround) {
      // A wall ends the flight. The enemy is gone now: it beats nobody else,
      // and its stars go with it.
      DefeatEnemy(index);
      EnemyRectWorldToScreen(enemy);
      FreeEnemyStars(enemy);
      return;
    }
  }
  EnemyRectWorldToScreen(enemy);
  CheckThrownEnemyHits(index);
  // Leaving the 640 px screen width removes the enemy without DefeatEnemy, so no score or drop is
  // given.
  if (enemy.rect.right <= 0 || enemy.rect.left >= 640) {
    enemy.active = 0;
    if (walking) enemy.state = kStateNormal;
  }
  // Walking kinds release their stars on every thrown frame.
  if (walking) FreeEnemyStars(enemy);
}

void EnemyCarriedStep(int32_t index) {
  GameObject& enemy = roundPool[index];
  const GameObject& player = roundPool[0];
  const EnemyKindValues values = GetEnemyKindValues(enemy.kind);
  if (values.family == EnemyFamily::Bomber) {
    // A Bomber hangs 20 px to one side of the player, chosen by the player's mirror; others hang
    // directly above. All are lifted 50 px.
    enemy.x = player.x + (player.mirror == 1 ? kBomberCarryOffset : -kBomberCarryOffset);
  } else {
    enemy.x = player.x;
  }
  enemy.y = player.y - kCarryLift;
  EnemyRectWorldToScreen(enemy);
  if (IsWalkingFamily(values.family)) PlaceStars(enemy, values.carriedStarsOffset);
}

void BrawlerPushStep(int32_t index, EnemyTilePos tile) {
  GameObject& enemy = roundPool[index];
  const GameObject& player = roundPool[0];
  // pushCount counts every call. On the call that reads 25 it resets to 0, along with busy and
  // noticeCount. For Brawlers, HitEnd waits for that 0.
  const int32_t old = enemy.pushCount;
  enemy.pushCount += 1;
  if (old >= kPushFrames) {
    enemy.busy = 0;
    enemy.pushCount = 0;
    enemy.noticeCount = 0;
  }
  if (enemy.state == kStateHit) {
    // The enemy is pushed 4 px away from the player while the cell on that side is walkable
    // ground. Otherwise patrolCount is pinned to that side's patrol end so the turn logic takes
    // over.
    if (enemy.x <= player.x) {
      if (IsWalkableGround(StageTileAttr(tile.column - 1, tile.row))) {
        enemy.x -= kPushStep;
      } else {
        enemy.patrolCount = 100;
      }
    } else if (IsWalkableGround(StageTileAttr(tile.column + 1, tile.row))) {
      enemy.x += kPushStep;
    } else {
      enemy.patrolCount = 0;
    }
  } else if (enemy.busy != 0) {
    // The recoil after running into the player: a slide backwards.
    const bool right = EnemyFacesRight(enemy);
    // The cell behind is the one opposite the facing: facing right, it is column minus 1.
    const int32_t behind = right ? tile.column - 1 : tile.column + 1;
    if (IsWalkableGround(StageTileAttr(behind, tile.row))) {
      enemy.x += right ? -kPushStep : kPushStep;
    } else {
      enemy.patrolCount = enemy.mirror == 1 ? 100 : 0;
    }
  }
}

// Moving right raises patrolCount and moving left lowers it. A blocked cell or a pending wait pins
// it to 100 or 0, the two values EnemyTurnAtPatrolEnds acts on.
void EnemyPatrolStepWith(GameObject& enemy, bool passableAhead, int32_t step) {
  if (EnemyFacesRight(enemy)) {
    if (passableAhead && enemy.waitCount == 0) {
      enemy.x += step;
      enemy.patrolCount += 1;
    } else {
      enemy.patrolCount = 100;
    }
  } else if (passableAhead && enemy.waitCount == 0) {
    enemy.x -= step;
    enemy.patrolCount -= 1;
  } else {
    enemy.patrolCount = 0;
  }
}

void EnemyPatrolStep(int32_t index, EnemyTilePos tile, int32_t step) {
  GameObject& enemy = roundPool[index];
  const int32_t ahead = EnemyFacesRight(enemy) ? tile.column + 1 : tile.column - 1;
  const uint16_t attr = StageTileAttr(ahead, tile.row);
  // Bombers need an empty cell ahead; walking kinds need walkable ground ahead, in the same row.
  const bool passable = GetEnemyKindValues(enemy.kind).family == EnemyFamily::Bomber ? attr == 0
                                                                                      : IsWalkableGround(attr);
  EnemyPatrolStepWith(enemy, passable, step);
}

void EnemyTurnAtPatrolEnds(int32_t index, int32_t wait) {
  GameObject& enemy = roundPool[index];
  const bool bomber = GetEnemyKindValues(enemy.kind).family == EnemyFamily::Bomber;
  bool turnRight;
  // Between the ends this returns without touching waitCount. At an end, waitCount counts up to
  // wait, and then the enemy faces away from that end.
  if (enemy.patrolCount <= 0) {
    turnRight = true;
  } else if (enemy.patrolCount >= 100) {
    turnRight = false;
  } else {
    return;
  }
  enemy.waitCount += 1;
  if (enemy.waitCount == wait) {
    SetEnemyFacing(enemy, turnRight);
    enemy.waitCount = 0;
    // Only Bombers forget the player at a turn.
    if (bomber) enemy.noticeCount = 0;
  }
}

namespace {

// This moves only the rectangle, not x or y, so the raise lasts only until the rectangle is next
// rebuilt.
void RaiseRect(GameObject& enemy, int32_t raise) {
  enemy.rect.top -= raise;
  enemy.rect.bottom -= raise;
}

// Dispatch goes by the current animation, not by its end, so this runs on every stunned frame. The
// switch to dizzy waits only for the player's animation to leave 7. carryIndex marks stars as
// already shown, so walking kinds spawn them and play the sound once per spell.
void StunEnd(GameObject& enemy, const EnemyKindValues& values) {
  if (roundPool[0].animation == 7) return;  // the player's stomp bounce still runs
  enemy.SetAnimation(kEnemyAnimDizzy);
  enemy.state = kStateNormal;
  RaiseRect(enemy, values.dizzyStartRaise);
  if (IsWalkingFamily(values.family) && enemy.carryIndex == 0) {
    enemy.linkedEffect = SpawnEffect(kEffectLoop, enemy.x, enemy.y - values.starsOffset, kEffectDizzyStars, 0);
    enemy.carryIndex = 1;
    PlaySoundEffect(kSoundDizzy, 0);
  }
  enemy.stateTime = static_cast<int32_t>(plat::NowMs());
}

void DizzyEnd(GameObject& enemy, const EnemyKindValues& values) {
  // The spell is timed in wall-clock milliseconds from the stamp StunEnd made, so time spent
  // paused or frozen still counts toward the 4000 ms.
  const uint32_t elapsed = plat::NowMs() - static_cast<uint32_t>(enemy.stateTime);
  if (elapsed < kDizzyDurationMs) return;
  enemy.SetAnimation(kEnemyAnimWalk);
  enemy.stateTime = 0;
  if (IsWalkingFamily(values.family)) {
    if (enemy.linkedEffect != -1) FreeEnemyStars(enemy);
    enemy.carryIndex = 0;
  }
  RaiseRect(enemy, values.dizzyEndRaise);
}

void HitEnd(GameObject& enemy, const EnemyKindValues& values) {
  // A Brawler's hit ends when BrawlerPushStep has cycled pushCount back to 0; other families wait
  // for the hit animation to end.
  const bool ended = values.family == EnemyFamily::Brawler ? enemy.pushCount == 0 : enemy.animEnded == 1;
  if (!ended) return;
  enemy.SetAnimation(kEnemyAnimWalk);
  enemy.state = kStateNormal;
}

void AnimationEnds(int32_t index, EnemyTilePos tile, const EnemyKindValues& values,
                   const EnemyFamilyHooks& hooks) {
  GameObject& enemy = roundPool[index];
  switch (enemy.animation) {
    case kEnemyAnimAttack:
      if (hooks.attackEnd != nullptr) hooks.attackEnd(index, tile);
      break;
    case kEnemyAnimHit:
      HitEnd(enemy, values);
      break;
    case kEnemyAnimStunned:
      StunEnd(enemy, values);
      break;
    case kEnemyAnimDizzy:
      DizzyEnd(enemy, values);
      break;
    case kEnemyAnimHold:
      if (hooks.holdStep != nullptr) hooks.holdStep(index, tile);
      break;
    default:
      break;
  }
}

}  // namespace

// The hooks are called only through this frame; any hook left null is skipped.
void RunCatchableEnemyFrame(int32_t index, const EnemyFamilyHooks& hooks) {
  if (index < 0 || index >= kRoundPoolSize) return;
  GameObject& enemy = roundPool[index];
  if (enemy.active == 0) return;
  const EnemyKindValues values = GetEnemyKindValues(enemy.kind);
  const bool walking = IsWalkingFamily(values.family);

  if (hooks.beforeEntry != nullptr) hooks.beforeEntry(index);
  const int32_t entry = AddToDrawList(index);
  const EnemyTilePos tile = EnemyTileOf(enemy);

  // An enemy of a walking kind held by a map object only refreshes its rectangle; a Bomber in that
  // state runs the full frame.
  if (walking && enemy.state == kStateGrabbedByMap) {
    EnemyRectWorldToScreen(enemy);
    return;
  }
  // Thrown and carried enemies return before the pause gate, so they keep moving while play is
  // paused or frozen.
  if (enemy.state == kStateThrown) {
    EnemyThrownStep(index, tile);
    return;
  }
  if (enemy.state == kStateCarried) {
    EnemyCarriedStep(index);
    return;
  }
  if (walking) {
    // Gravity moves 1 px a frame. Stars follow 40 px above during gravity, whatever the kind's own
    // star offsets.
    if (!StandsOnFloor(StageTileAttr(tile.column, tile.row), enemy.y)) enemy.y += 1;
    PlaceStars(enemy, kStarsFollowOffset);
  }
  // Kinds with order 0 build the rectangle before the pause gate, so it stays current while
  // paused.
  if (values.lateRectangle == 0) EnemyScreenRectAndShadow(index, entry);
  if (playing == 0 || frozen != 0) return;

  if (hooks.prepareSensor != nullptr) hooks.prepareSensor(index, tile);
  // States written elsewhere get their animation set here on the first frame they are seen; the
  // stun also plays its sound.
  if (enemy.state == kStateStunned && enemy.animation != kEnemyAnimStunned) {
    enemy.SetAnimation(kEnemyAnimStunned);
    PlaySoundEffect(kSoundStunned, 0);
  }
  if (enemy.state == kStateHit && enemy.animation != kEnemyAnimHit) {
    enemy.SetAnimation(kEnemyAnimHit);
    enemy.animCounter = 3;
    if (values.family == EnemyFamily::Brawler) enemy.busy = 1;
    // The hit ended any dizzy spell (the combat code freed its stars): the
    // next one shows its stars again.
    if (IsWalkingFamily(values.family)) enemy.carryIndex = 0;
  }
  // Brawlers keep running their AI while hit; the other families skip it, and every family skips
  // it while stunned or dizzy.
  const bool skipAi = enemy.state == kStateStunned || enemy.animation == kEnemyAnimDizzy ||
                      (values.family != EnemyFamily::Brawler && enemy.state == kStateHit);
  if (!skipAi && hooks.think != nullptr) hooks.think(index, tile);

  // Order 0 leaves the rectangle as it was before the AI moved the enemy this frame.
  const int32_t wait = TurnWait(values.family);
  switch (values.lateRectangle) {
    case 1:  // turn, animation, rectangle
      EnemyTurnAtPatrolEnds(index, wait);
      EnemyAnimationStep(enemy);
      EnemyScreenRectAndShadow(index, entry);
      break;
    case 2:  // animation, rectangle, turn
      EnemyAnimationStep(enemy);
      EnemyScreenRectAndShadow(index, entry);
      EnemyTurnAtPatrolEnds(index, wait);
      break;
    default:
      EnemyTurnAtPatrolEnds(index, wait);
      EnemyAnimationStep(enemy);
      break;
  }
  // Something earlier in the frame may have deactivated the enemy, for example a hook or a thrown
  // enemy's hit, so the animation-end dispatch is skipped.
  if (enemy.active == 0) return;
  AnimationEnds(index, tile, values, hooks);
}

void DefeatEnemy(int32_t index) {
  if (index < 0 || index >= kRoundPoolSize) return;
  GameObject& enemy = roundPool[index];
  // scoreValue is added to both the score and the kill bonus.
  runState.score += enemy.scoreValue;
  runState.killBonus += enemy.scoreValue;
  SpawnScorePopup(enemy.rect.left, enemy.rect.top, enemy.scoreValue);
  enemy.active = 0;
  const int32_t dropX = enemy.x;
  const int32_t dropY = enemy.y - kDropLift;
  const int slot = SpawnItem(kItemDrop, dropX, dropY, enemy.dropItem, kDropPower);
  // The drop's glow is linked to the item slot only when the spawn gave a slot in range and
  // ItemKindToEffect has an effect for the item; otherwise linkedEffect is -1.
  if (slot >= 0 && slot < kItemPoolSize) {
    const int glow = ItemKindToEffect(enemy.dropItem);
    itemPool[slot].linkedEffect = glow != -1 ? SpawnEffect(kEffectLoop, dropX, dropY, glow, 1) : -1;
  }
  SpawnEffect(kEffectOnce, dropX, dropY, kEffectEnemyExplosion, 0);
  PlaySoundEffect(kSoundExplosion, 0);
}
