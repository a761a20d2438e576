// Map effects with their rules (lights, covers, doors, the barrier, the exit
// gate) and the traps and decorations of the map's object layer.
#include "round/map_effects.h"

#include "audio/sound_player.h"
#include "input/game_actions.h"
#include "platform/clock.h"
#include "player/player_control.h"
#include "player/player_physics.h"
#include "round/collision.h"
#include "round/effects.h"
#include "round/pools.h"
#include "round/projectiles.h"
#include "round/run_state.h"
#include "shell/sound_ids.h"
#include "sprites/game_object.h"

int32_t hiddenCoverPair = -1;
// One flag for every turret: once any turret fires, no other turret's firing frame shoots until
// some turret's attack animation ends.
int32_t turretShotFired = 0;
// Saved once while the player lives and put back at a death; the saved flag then clears so the
// next life saves again.
int32_t liftRestoreX = 0;
int32_t liftRestoreY = 0;
int32_t liftRestoreSaved = 0;

namespace {

// The height a crusher climbs back to; Crusher also writes it to paramX every frame, where
// ChainPiece reads it.
constexpr int32_t kCrusherTop = 334;

// Traps fill the map file objects other than the decorations, clamped to 0..kTrapPoolSize; e.g. 12
// objects with 5 decorations give 7 traps.
int32_t UsedTraps() {
  int32_t n = mapFileObjectCount - decorCount;
  if (n < 0) n = 0;
  return n > kTrapPoolSize ? kTrapPoolSize : n;
}

int32_t UsedDecorations() {
  if (decorCount < 0) return 0;
  return decorCount > kDecorPoolSize ? kDecorPoolSize : decorCount;
}

// The player's front point in screen coordinates.
HitPoint FrontPoint() {
  // The edge the player faces: the left one when mirrored. Scroll is taken off because the
  // effects' rects are screen rects.
  const GameObject& p = roundPool[0];
  const int32_t x = p.mirror != 0 ? p.rect.left : p.rect.right;
  const int32_t y = p.rect.top + (p.rect.bottom - p.rect.top) / 2;
  return HitPoint{x - stageMap.GetScrollX(), y - stageMap.GetScrollY()};
}

// The hit mask of sprite 0 of the effect's set, moved by its screen rect.
plat::Rect EffectBox(const GameObject& effect) {
  // Sprite 0's mask is used whatever frame the effect shows.
  plat::Rect mask;
  if (const SpriteSet* set = effect.GetSpriteSet(); set != nullptr && set->GetCount() > 0) {
    mask = set->GetHitMask(0).hitRect;
  }
  return plat::Rect{effect.rect.left + mask.left, effect.rect.top + mask.top, effect.rect.left + mask.right,
                    effect.rect.top + mask.bottom};
}

int32_t MaskHeight0(const GameObject& effect) {
  if (const SpriteSet* set = effect.GetSpriteSet(); set != nullptr && set->GetCount() > 0) {
    const plat::Rect& r = set->GetHitMask(0).hitRect;
    return r.bottom - r.top;
  }
  return 0;
}

// The zone is a bottom strip of the door frame, as tall as its mask, and the test point is 10 px
// right of and 40 px above the player's origin. Only a player facing right who holds a key passes;
// the exit-walk terrain also lights the kind-2 exit lights.
void ExitDoor(GameObject& door) {
  if (door.visible == 0) return;
  GameObject& p = roundPool[0];
  const int32_t fw = door.GetFrameWidth();
  const int32_t fh = door.GetFrameHeight();
  const plat::Rect zone{door.x, door.y + fh - MaskHeight0(door), door.x + fw, door.y + fh};
  if (PointInRect(zone, p.x + 10, p.y - 40) == 0) return;
  if (p.mirror == 0 && runState.doorKeys >= 1) {
    door.active = 0;
    p.terrain = kTerrainExitWalk;
    p.animCounter = 3;
    ReleaseEffect(shieldEffect);
    runState.doorKeys -= 1;
    PlaySoundEffect(kSoundExit, 0);
    return;
  }
  // The hint and the denied sound come once per run, since hintDoorKeyShown is kept in runValues.
  if (runValues.hintDoorKeyShown == 0) {
    hintDoorKey = 1;
    runValues.hintDoorKeyShown = 1;
    hintTime = plat::NowMs();
    PlaySoundEffect(kSoundDenied, 0);
  }
}

// The zone reaches 120 px above the frame. Leaving it clears only the barrier's own terrain.
// Unlike the door, an invisible barrier still acts.
void Barrier(GameObject& barrier) {
  GameObject& p = roundPool[0];
  const int32_t fw = barrier.GetFrameWidth();
  const int32_t fh = barrier.GetFrameHeight();
  const plat::Rect zone{barrier.x, barrier.y - 120, barrier.x + fw, barrier.y + fh};
  if (PointInRect(zone, p.x, p.y - 40) == 0) {
    if (p.terrain == kTerrainBarrier) p.terrain = 0;
    return;
  }
  if (runState.doorKeys < 1) {
    p.terrain = kTerrainBarrier;
    // Without a key the player is pushed back 4 px: always leftward underwater, in round 1
    // rightward while left is held, otherwise leftward while right is held.
    if (underwaterRound != 0) {
      p.x -= 4;
    } else if (runState.round == 1) {
      if (IsActionHeld(ActionLeft) != 0) p.x += 4;
    } else if (IsActionHeld(ActionRight) != 0) {
      p.x -= 4;
    }
    return;
  }
  barrier.active = 0;
  p.animCounter = 3;
  runState.doorKeys -= 1;
  PlaySoundEffect(kSoundExit, 0);
}

// When the front point is in this cover, both covers hide and the partner is recorded in
// hiddenCoverPair. On its own update the partner then stays hidden even though the on-screen test
// made it visible. Once the player leaves, the cover that was entered shows both again and clears
// the record.
void CoverPair(GameObject& cover, int32_t self) {
  const HitPoint front = FrontPoint();
  const int32_t other = FindDoorOfKind(kMapEffectCoverPair, self);
  if (PointInRect(EffectBox(cover), front.x, front.y) != 0) {
    cover.visible = 0;
    if (other >= 0) {
      mapEffectPool[other].visible = 0;
      hiddenCoverPair = other;
    }
    return;
  }
  if (self != hiddenCoverPair) {
    cover.visible = 1;
    if (other >= 0) mapEffectPool[other].visible = 1;
    hiddenCoverPair = -1;
  } else {
    cover.visible = 0;
  }
}

}  // namespace

// The whole pool is searched, inactive entries included, so a deactivated blocker or partner is
// still found.
int FindDoorOfKind(int kind, int self) {
  for (int i = 0; i < kMapEffectPoolSize; ++i) {
    if (i != self && mapEffectPool[i].kind == kind) return i;
  }
  return -1;
}

// Links add 30 to the id, e.g. chain piece kind 2 follows trap kind 32 and TrapOfKind passes kind
// - 30 to get an exact kind. Only the used traps are searched.
int FindTrapByLink(int id) {
  const int32_t used = UsedTraps();
  for (int32_t i = 0; i < used; ++i) {
    if (trapPool[i].kind == id + 30) return i;
  }
  return -1;
}

// Visibility comes from the on-screen test first, and the kind's rule below may only narrow it;
// covers and the door read the screen rect made just before.
void UpdateDoorGimmicks() {
  const int32_t scrollX = stageMap.GetScrollX();
  const int32_t scrollY = stageMap.GetScrollY();
  const GameObject& p = roundPool[0];
  for (int32_t i = 0; i < kMapEffectPoolSize; ++i) {
    GameObject& effect = mapEffectPool[i];
    if (effect.active == 0) continue;
    effect.animCounter += 1;
    if (effect.animCounter > animationStep) {
      effect.animEnded = effect.Animate();
      effect.animCounter = 0;
    }
    effect.UpdateScreenRect(scrollX, scrollY);
    effect.visible = IsRectOnScreen(effect.rect);

    switch (effect.kind) {
      // auxA counts 0..15: the light shows on counts 0..7 and is off on 8..15, and only while on
      // screen.
      case kMapEffectBlink: {
        const int32_t count = effect.auxA;
        effect.auxA += 1;
        if (count >= 8) effect.visible = 0;
        if (effect.auxA >= 16) effect.auxA = 0;
        break;
      }
      case kMapEffectExitLight:
        effect.visible = p.terrain == kTerrainExitWalk ? 1 : 0;
        break;
      case kMapEffectFrontCover:
        if (effect.visible != 0) {
          const HitPoint front = FrontPoint();
          effect.visible = PointInRect(EffectBox(effect), front.x, front.y) != 0 ? 0 : 1;
        }
        break;
      case kMapEffectExitDoor:
        ExitDoor(effect);
        break;
      // The bottom-middle point of the player is tested; the cover shows again once that point
      // leaves, as visible is recomputed every frame.
      case kMapEffectBackCover: {
        const int32_t bx = p.rect.left + p.GetFrameWidth() / 2 - scrollX;
        const int32_t by = p.rect.bottom - scrollY;
        if (PointInRect(EffectBox(effect), bx, by) != 0) effect.visible = 0;
        break;
      }
      case kMapEffectBarrier:
        Barrier(effect);
        break;
      case kMapEffectCoverPair:
        CoverPair(effect, i);
        break;
      // While the gate opens, the round clears when sprite 3 shows, and the first gate blocker
      // found is switched off.
      case kMapEffectExitGate:
        if (effect.animation == 1) {
          if (effect.GetCurrentSprite() == 3) roundCleared = 1;
          const int32_t blocker = FindDoorOfKind(kMapEffectGateBlocker, i);
          if (blocker >= 0) mapEffectPool[blocker].active = 0;
        }
        break;
      default:
        break;
    }
  }
}

namespace {

// With the counter at animationStep, the frame's AnimateFixture steps the new animation in the
// same update.
void StartAnimation(GameObject& trap, int32_t animation) {
  trap.SetAnimation(animation);
  trap.animCounter = animationStep;
  trap.animEnded = 0;
}

// HitTestRect returning 0 counts as a touch; it also writes the side into hitSide.
bool PlayerTouched(const plat::Rect& r) { return HitTestRect(r.left, r.top, r.right, r.bottom, 1, &hitSide) == 0; }

void HurtPlayer() {
  GameObject& p = roundPool[0];
  p.state = kStateHurt;
  p.hp -= 50;
}

// On its first frame the turret takes a 240 px patrol range in x: forward from its start for kind
// 51, back from it for kind 52. It fires when a player corner is in the 240 px band below it,
// inset 50 px per side. busy then blocks another shot until the turret reaches an end of its
// range.
void Turret(GameObject& trap) {
  const GameObject& p = roundPool[0];
  if (trap.carryIndex == 0) {
    if (trap.kind == kTrapTurretRight) {
      trap.paramX = trap.x;
      trap.paramY = trap.x + 240;
    } else {
      trap.paramX = trap.x - 240;
      trap.paramY = trap.x;
    }
    trap.carryIndex = 1;
  }
  const plat::Rect below{trap.rect.left + 50, trap.rect.bottom, trap.rect.right - 50, trap.rect.bottom + 240};
  if (PlayerCornerInRect(below) != 0 && trap.busy == 0 && trap.animation == 0) {
    StartAnimation(trap, 1);
    trap.busy = 1;
    SpawnEffect(kEffectOnce, trap.x, trap.y + 30, kEffectTurretFlash, 1);
  }
  // While the attack animation plays the turret stands still; otherwise it moves 1 px a frame,
  // rightward when onceFlag is 1.
  if (trap.animation != 1) {
    if (trap.x <= trap.paramX) {
      trap.onceFlag = 1;
      trap.busy = 0;
    }
    if (trap.x >= trap.paramY) {
      trap.onceFlag = 0;
      trap.busy = 0;
    }
    trap.x += trap.onceFlag == 1 ? 1 : -1;
    return;
  }
  // The shot leaves 70 px below the turret and is aimed straight down, at the turret's own x and
  // the player's y.
  if (trap.GetCurrentSprite() == 1 && turretShotFired == 0) {
    SpawnProjectile(kShotBullet, trap.x, trap.y + 70, trap.x, p.y, 0, 1);
    turretShotFired = 1;
    PlaySoundEffect(kSoundEnemyShot, 0);
  }
  if (trap.animEnded != 0) {
    trap.SetAnimation(0);
    turretShotFired = 0;
  }
}

// onceFlag 1 means up-bound: set when the crusher reaches y 439 or touches the player. It flips to
// 0 at the top when nothing touches it. A touch hurts only while busy, i.e. while falling.
void Crusher(GameObject& trap) {
  const GameObject& p = roundPool[0];
  trap.paramX = kCrusherTop;
  const bool touched = PlayerTouched(trap.rect);
  if (trap.y < 439 && !touched) {
    if (trap.y <= kCrusherTop) trap.onceFlag = 0;
  } else {
    trap.onceFlag = 1;
    if (touched && p.invulnerable == 0 && trap.busy == 1) HurtPlayer();
  }
  // One counter serves both pauses: it climbs while up-bound until it reaches kind - 10 (22 for
  // kind 32), then the crusher rises 4 px a frame. It drops while down-bound until it reaches 0,
  // then the crusher falls 12 px a frame. Each pause lasts as long as the counter needs to cross
  // back.
  const int32_t count = trap.auxA;
  if (trap.onceFlag == 1) {
    trap.auxA += 1;
    if (count >= trap.kind - 10) {
      if (trap.y > kCrusherTop) trap.y -= 4;
      trap.busy = 0;
    }
  } else {
    trap.auxA -= 1;
    if (count <= 0) {
      trap.y += 12;
      trap.busy = 1;
    }
  }
}

// Only the first kind-40 lift keeps a restore point: saved while the player lives and put back
// once hp falls below 1.
void Lift(GameObject& trap, int32_t index, int32_t firstLift) {
  GameObject& p = roundPool[0];
  if (trap.kind == kTrapLift && index == firstLift) {
    if (p.hp >= 1) {
      if (liftRestoreSaved == 0) {
        liftRestoreX = trap.x;
        liftRestoreY = trap.y;
        liftRestoreSaved = 1;
      }
    } else if (liftRestoreSaved != 0) {
      trap.x = liftRestoreX;
      trap.y = liftRestoreY;
      liftRestoreSaved = 0;
    }
  }
  // First frame only: kind 40 takes its start y as paramY and 890 as paramX; the exit lift takes
  // its start y as paramX and 280 in round 1, else 160, as paramY.
  if (trap.carryIndex == 0) {
    if (trap.kind == kTrapLift) {
      trap.paramY = trap.y;
      trap.paramX = 890;
    } else {
      trap.paramX = trap.y;
      trap.paramY = runState.round == 1 ? 280 : 160;
    }
    trap.carryIndex = 1;
  }
  // The rider test uses the player's bottom-middle point in screen coordinates and a box trimmed
  // by 10 px on the right. It is skipped during a pit fall. Landing needs jumpPower below 1, so a
  // rising player passes through.
  if (p.animation != PlayerPitFall) {
    const int32_t fx = p.rect.left + (p.rect.right - p.rect.left) / 2 - stageMap.GetScrollX();
    const int32_t fy = p.rect.bottom - stageMap.GetScrollY();
    const plat::Rect box{trap.rect.left, trap.rect.top, trap.rect.right - 10, trap.rect.bottom};
    if (PointInRect(box, fx, fy) == 0) {
      // Only the lift that carries the player lets it go.
      if (trap.invulnerable != 0) {
        if (p.terrain == kTerrainTrapLift) p.terrain = 0;
        trap.invulnerable = 0;
      }
    } else if (p.jumpPower < 1) {
      if (p.animation == PlayerFall) p.SetAnimation(PlayerStand);
      p.y = trap.y + 15;
      p.terrain = kTerrainTrapLift;
      p.jumpPower = -1;
      p.airborne = 0;
      trap.invulnerable = 1;
    }
  }
  // At or past paramY the lift turns up-bound; below it, reaching paramX turns it down-bound. An
  // exit lift carrying the player there clears the round and carries the player's hp over.
  if (trap.y < trap.paramY) {
    if (trap.y <= trap.paramX) {
      trap.onceFlag = 0;
      if (trap.kind == kTrapExitLift && trap.invulnerable != 0) {
        roundCleared = 1;
        runValues.carriedHp = p.hp;
      }
    }
  } else {
    trap.onceFlag = 1;
  }
  // Same counter scheme as the crusher, with a threshold of 40 and 4 px a frame both ways.
  const int32_t count = trap.auxA;
  if (trap.onceFlag == 1) {
    trap.auxA += 1;
    if (count >= 40) {
      if (trap.y > trap.paramX) trap.y -= 4;
      trap.busy = 0;
    }
  } else {
    trap.auxA -= 1;
    if (count <= 0) {
      trap.y += 4;
      trap.busy = 1;
    }
  }
}

// The flash is spawned once. After 181 frames of animation 0 it plays animation 1, and when that
// shows sprite 0 it moves on to animation 2; nothing here returns it to 0.
void TimedFixture(GameObject& trap) {
  if (trap.carryIndex == 0) {
    SpawnEffect(kEffectOnce, trap.x, trap.y + 17, kEffectFixtureFlash, 1);
    trap.carryIndex = 1;
  }
  if (trap.animation == 0) {
    const int32_t count = trap.auxA;
    trap.auxA += 1;
    if (count == 180) {
      StartAnimation(trap, 1);
      trap.auxA = 0;
    }
  } else if (trap.animation == 1 && trap.GetCurrentSprite() == 0) {
    StartAnimation(trap, 2);
  }
}

// partnerRail is the other rail's kind, travel the px a frame and its sign the direction, and
// depthRound1 the hook's drop in round 1 (100 in other rounds).
struct Crane {
  int32_t partnerRail;
  int32_t travel;
  int32_t depthRound1;
};

// Rails pair 45 with 46 and 47 with 48; the default case serves kind 48.
Crane CraneOf(int32_t railKind) {
  switch (railKind) {
    case 45:
      return {46, 1, 120};
    case 46:
      return {45, -1, 200};
    case 47:
      return {48, 1, 40};
    default:
      return {47, -1, 40};
  }
}

GameObject* TrapOfKind(int32_t kind) {
  const int32_t i = FindTrapByLink(kind - 30);
  return i >= 0 ? &trapPool[i] : nullptr;
}

// Clearing airborne also stops Rail from running the crane and AnimateFixture from re-showing the
// object, so it stays hidden.
void OutOfPlay(GameObject* o) {
  if (o == nullptr) return;
  o->airborne = 0;
  o->visible = 0;
}

// Only a rail marked airborne runs here, and each frame it parks its partner rail and both hooks,
// so one crane of a pair is in play.
void CraneCycle(GameObject& rail) {
  const Crane crane = CraneOf(rail.kind);
  GameObject* hook = TrapOfKind(rail.kind - 10);
  GameObject* rail2 = TrapOfKind(crane.partnerRail);
  GameObject* hook2 = TrapOfKind(crane.partnerRail - 10);
  OutOfPlay(rail2);
  OutOfPlay(hook2);
  if (hook == nullptr) return;
  // While travelling, rail and hook move travel px a frame. Once the rail passes the partner
  // rail's x, this crane parks, returns to its start x and wakes the partner pair.
  if (rail.actionFlag == 1) {
    if (rail2 != nullptr) {
      const bool passed = crane.travel > 0 ? rail.x > rail2->x : rail.x < rail2->x;
      if (passed) {
        OutOfPlay(&rail);
        OutOfPlay(hook);
        rail2->airborne = 1;
        rail2->visible = 1;
        if (hook2 != nullptr) {
          hook2->airborne = 1;
          hook2->visible = 1;
        }
        rail.x = rail.paramX;
        hook->x = hook->paramY;
        rail.actionFlag = 0;
        return;
      }
    }
    rail.x += crane.travel;
    hook->x += crane.travel;
    return;
  }
  // The hook drops 2 px a frame from its start y (paramX) to paramX + depth. It then plays its
  // grab animation and sets onceFlag and shield. It climbs back, and at the top the shield flag
  // starts the rail travelling.
  if (hook->paramX < 0) return;
  const int32_t depth = runState.round == 1 ? crane.depthRound1 : 100;
  if (hook->y < hook->paramX + depth) {
    if (hook->y <= hook->paramX) hook->onceFlag = 0;
  } else {
    if (hook->animation == 0) {
      hook->SetAnimation(1);
      hook->animCounter = animationStep;
    } else if (hook->animation == 1 && hook->animEnded != 0) {
      hook->onceFlag = 1;
      hook->SetAnimation(0);
      hook->shield = 1;
    }
  }
  if (hook->onceFlag == 1) {
    if (hook->y > hook->paramX) hook->y -= 2;
  } else if (hook->animation == 0) {
    hook->y += 2;
    if (hook->shield != 0) {
      rail.actionFlag = 1;
      hook->shield = 0;
    }
  }
}

// The rail's start x is kept in paramX on its first frame. While visible, the hook's rect less 20
// px per side hurts the player on touch.
void Rail(GameObject& rail) {
  const GameObject& p = roundPool[0];
  if (rail.carryIndex == 0) {
    rail.paramX = rail.x;
    rail.carryIndex = 1;
  }
  if (rail.visible != 0) {
    if (const GameObject* hook = TrapOfKind(rail.kind - 10); hook != nullptr) {
      const plat::Rect r{hook->rect.left + 20, hook->rect.top + 20, hook->rect.right - 20, hook->rect.bottom - 20};
      if (PlayerTouched(r) && p.invulnerable == 0) HurtPlayer();
    }
  }
  if (rail.airborne != 0) CraneCycle(rail);
}

// A 120-frame cycle: the flame shows and hits for the first 30 frames, inset 10 px at each side.
void Flame(GameObject& trap) {
  const GameObject& p = roundPool[0];
  const int32_t count = trap.auxA;
  trap.auxA += 1;
  trap.visible = count < 30 ? 1 : 0;
  if (trap.auxA >= 120) trap.auxA = 0;
  if (trap.visible != 0 && p.invulnerable == 0) {
    AreaHit(plat::Rect{trap.rect.left + 10, trap.rect.top, trap.rect.right - 10, trap.rect.bottom}, 0);
  }
}

// A piece follows the trap of kind + 30 and shows only between that trap's top (paramX) and its
// current y, e.g. a piece at y 400 under crusher 32 shows while the crusher's y is 392 or more. It
// runs after the on-screen test, so it only narrows it.
void ChainPiece(GameObject& trap) {
  if (trap.visible == 0) return;
  const int32_t link = FindTrapByLink(trap.kind);
  if (link < 0) return;
  const GameObject& l = trapPool[link];
  if (trap.kind <= 4) {
    trap.visible = (l.paramX - 4 <= trap.y && trap.y <= l.y + 8) ? 1 : 0;
  } else {
    trap.visible = (l.paramX + 4 <= trap.y && trap.y <= l.y) ? 1 : 0;
  }
}

// The counter test is >= here, so fixtures step every animationStep frames. Only an airborne trap
// or any decoration recomputes visibility from the screen.
void AnimateFixture(GameObject& o, int32_t scrollX, int32_t scrollY, bool onScreenTest) {
  o.animCounter += 1;
  if (o.animCounter >= animationStep) {
    o.animEnded = o.Animate();
    o.animCounter = 0;
  }
  if (onScreenTest) {
    o.UpdateScreenRect(scrollX, scrollY);
    o.visible = IsRectOnScreen(o.rect);
  }
}

}  // namespace

// The first kind-40 lift is found before the loop so Lift can tell it apart. Movement rules run
// before AnimateFixture so the screen rect uses this frame's position; flames and chains run after
// it because they override visible.
void UpdateTrapGimmicks() {
  const int32_t scrollX = stageMap.GetScrollX();
  const int32_t scrollY = stageMap.GetScrollY();
  const int32_t used = UsedTraps();
  int32_t firstLift = -1;
  for (int32_t i = 0; i < used && firstLift < 0; ++i) {
    if (trapPool[i].kind == kTrapLift) firstLift = i;
  }
  for (int32_t i = 0; i < used; ++i) {
    GameObject& trap = trapPool[i];
    if (trap.active == 0) continue;
    const int32_t kind = trap.kind;
    if (kind == kTrapTurretRight || kind == kTrapTurretLeft) Turret(trap);
    if (kind >= kTrapCrusherFirst && kind <= kTrapCrusherLast) Crusher(trap);
    if (kind == kTrapExitLift || kind == kTrapLift) Lift(trap, i, firstLift);
    if (kind == kTrapTimed) TimedFixture(trap);
    // A hook keeps its start y in paramX and its start x in paramY, which CraneCycle uses to drop
    // and return it.
    if (kind >= kTrapHookFirst && kind <= kTrapHookLast && trap.carryIndex == 0) {
      trap.paramX = trap.y;
      trap.paramY = trap.x;
      trap.carryIndex = 1;
    }
    if (kind >= kTrapRailFirst && kind <= kTrapRailLast) Rail(trap);
    AnimateFixture(trap, scrollX, scrollY, trap.airborne != 0);
    if (kind == kTrapFlame) Flame(trap);
    if (kind >= kTrapChainFirst && kind <= kTrapChainLast) ChainPiece(trap);
  }
  const int32_t decorations = UsedDecorations();
  for (int32_t i = 0; i < decorations; ++i) {
    GameObject& decor = decorPool[i];
    if (decor.active == 0) continue;
    AnimateFixture(decor, scrollX, scrollY, true);
  }
}
