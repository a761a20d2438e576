// Map objects: the stage gimmicks. UpdatePlatformGimmicks moves them and runs
// their timers; UpdateMapObjectCollisions lets them act on the player.
#include "round/map_objects.h"

#include "audio/sound_player.h"
#include "platform/clock.h"
#include "player/player_control.h"
#include "player/player_physics.h"
#include "round/ambient.h"
#include "round/collision.h"
#include "round/effects.h"
#include "round/pools.h"
#include "round/projectiles.h"
#include "round/run_state.h"
#include "shell/sound_ids.h"
#include "sprites/game_object.h"

namespace {

// A bounce between two limits: at or below the lower limit the direction
// becomes 0 (increasing), at or above the upper one 1 (decreasing); then one
// step in the direction.
void Bounce(int32_t* position, int32_t* direction, int32_t lower, int32_t upper, int32_t step) {
  // The lower limit is tested first, so with an empty range the upper one wins. E.g. limits 100
  // and 200 with step 2: at 200 the direction becomes 1 and the position goes to 198.
  if (*position <= lower) *direction = 0;
  if (*position >= upper) *direction = 1;
  *position += *direction == 1 ? -step : step;
}

// Repeated requests each frame do not call SetAnimation again for a running animation.
void SetAnimationIfOther(GameObject& object, int32_t animation) {
  if (object.animation != animation) object.SetAnimation(animation);
}

// The map object opens at once (animation 1, stepping on its next update).
void Open(GameObject& object) {
  // With the counter at animationStep, the next increment exceeds it and the first step comes at
  // once.
  object.SetAnimation(1);
  object.animCounter = animationStep;
}

bool RoundIndexValid(int32_t index) { return index >= 0 && index < kRoundPoolSize; }

// The grabber's catch vanishes: the player (with whatever it carries) or an
// enemy.
void SwallowCaught(GameObject& grabber) {
  // terrain holds the roundPool index of the catch, 0 being the player. An enemy the player
  // carries goes too, with its glow; carriedIndex 0 is the player itself and is skipped.
  const int32_t caught = grabber.terrain;
  if (caught == 0) {
    GameObject& p = roundPool[0];
    p.visible = 0;
    if (p.carryIndex != 0) {
      if (RoundIndexValid(carriedIndex) && carriedIndex != 0) {
        GameObject& enemy = roundPool[carriedIndex];
        enemy.active = 0;
        ReleaseEffect(enemy.linkedEffect);
      }
      p.carryIndex = 0;
      carryReady = 0;
    }
  } else if (RoundIndexValid(caught)) {
    roundPool[caught].active = 0;
  }
}

// A lift rises to its upper limit while the player is off it and sinks to its
// lower one while the player stands on it.
void MoveLift(GameObject& object) {
  // invulnerable is the ridden flag set by Platform. Each limit can be overshot by up to one 2 px
  // step, e.g. paramY 300 from 299 ends at 301.
  if (object.invulnerable != 0) {
    if (object.y <= object.paramY) object.y += 2;
  } else if (object.y >= object.paramX) {
    object.y -= 2;
  }
}

// A crumbling platform falls away 60 frames after it began to crumble and
// comes back 180 frames later.
void MoveCrumbling(GameObject& object) {
  // spawnCount starts at 1 on the first landing or the self-crumbling timer and grows each frame.
  // Past 60 the platform hides and drops the player's terrain, whatever it was. frameCounter then
  // brings it back at 180.
  GameObject& p = roundPool[0];
  if (object.spawnCount > 0) object.spawnCount += 1;
  if (object.airborne != 0) SetAnimationIfOther(object, 1);
  if (object.spawnCount > 60) {
    object.visible = 0;
    p.terrain = 0;
    object.spawnCount = 0;
    object.frameCounter = 1;
    object.invulnerable = 0;
    object.airborne = 0;
  }
  if (object.frameCounter > 0) {
    object.frameCounter += 1;
    if (object.frameCounter >= 180) {
      object.frameCounter = 0;
      object.visible = 1;
      object.SetAnimation(0);
    }
  }
}

// Updrafts and fans light their looped effect once.
void LightUpdraft(GameObject& object) {
  // carryIndex marks that the effect was spawned; nothing here removes it.
  if (object.carryIndex == 0) {
    SpawnEffect(kEffectLoop, object.x, object.y - 60, kEffectUpdraft, 1);
    object.carryIndex = 1;
  }
}

void LightWindFan(GameObject& object) {
  object.mirror = 1;
  if (object.carryIndex == 0) {
    SpawnEffect(kEffectLoop, object.x - 20, object.y - 100, kEffectWindGust, 1);
    object.carryIndex = 1;
  }
}

// A closing grabber pulls its catch in and swallows it.
void MoveGrabber(GameObject& object) {
  // From sprite 13 the catch is pulled toward the point 140 px above the grabber, 4 px a step for
  // 6 frames and then 20. The sprite 13 and 15 actions repeat on every update while that sprite is
  // current.
  if (object.busy == 0) return;
  const int32_t s = object.GetCurrentSprite();
  if (s >= 13) {
    object.waitCount += 1;
    if (RoundIndexValid(object.terrain)) {
      GameObject& caught = roundPool[object.terrain];
      MoveToward(&caught.x, &caught.y, object.targetX, object.targetY, object.waitCount > 6 ? 20 : 4);
    }
  }
  if (s == 13) {
    SpawnEffect(kEffectOnce, object.targetX, object.targetY, kEffectGrabberCatch, 0);
    PlaySoundEffect(kSoundWhoosh, 1);
  }
  if (s == 15) {
    StopSoundEffect(kSoundWhoosh);
    PlaySoundEffect(kSoundSwallow, 1);
    SwallowCaught(object);
  }
}

// A snapping trap pulls the player it holds in and swallows it.
void MoveSnapTrap(GameObject& object) {
  // The pull happens only while the player is in the grabbed state SnapTrap set. Hiding at sprite
  // 13 is what EndOfOpening later reads as a death.
  GameObject& p = roundPool[0];
  if (object.busy == 0) return;
  const int32_t s = object.GetCurrentSprite();
  if (s == 11) {
    SpawnEffect(kEffectOnce, object.targetX, object.targetY - 80, kEffectTrapSnap, 0);
    PlaySoundEffect(kSoundWhoosh, 0);
  }
  if (p.state == kStateGrabbedByMap) {
    if (s >= 11) {
      object.waitCount += 1;
      MoveToward(&p.x, &p.y, object.targetX, object.targetY, object.waitCount > 6 ? 20 : 4);
    }
    if (s == 13) {
      p.visible = 0;
      PlaySoundEffect(kSoundSwallow, 1);
    }
  }
}

// A closed jaw trap carries the player it holds up and down.
void MoveJawTrap(GameObject& object) {
  // While busy the jaw moves 4 px down on sprite 4 and 4 px up otherwise, holding a gripped player
  // 20 px above it.
  GameObject& p = roundPool[0];
  if (object.busy == 0) return;
  if (p.state == kStateGrabbedByMap) {
    p.x = object.x;
    p.y = object.y - 20;
  }
  object.y += object.GetCurrentSprite() == 4 ? 4 : -4;
}

// Shuttles use mirror as their Bounce direction, and hazards, the dropper and the cannons use
// actionFlag. The dropper and the cannons patrol 1 px a frame only while not firing.
void MoveObject(GameObject& object) {
  switch (object.kind) {
    case kMapObjLift:
      MoveLift(object);
      break;
    case kMapObjShuttleX:
      Bounce(&object.x, &object.mirror, object.paramX, object.paramY, 2);
      break;
    case kMapObjCrumbling:
    case kMapObjSelfCrumbling:
      MoveCrumbling(object);
      break;
    case kMapObjUpdraft:
      LightUpdraft(object);
      break;
    case kMapObjWindFan:
      LightWindFan(object);
      break;
    case kMapObjGrabber:
      MoveGrabber(object);
      break;
    case kMapObjShuttleY:
      Bounce(&object.y, &object.mirror, object.paramX, object.paramY, 2);
      break;
    case kMapObjFalling:
      if (object.invulnerable != 0) object.y += 2;
      break;
    case kMapObjHazardY:
      Bounce(&object.y, &object.actionFlag, object.paramX, object.paramY, 2);
      break;
    case kMapObjHazardX:
      Bounce(&object.x, &object.actionFlag, object.paramX, object.paramY, 2);
      break;
    case kMapObjSnapTrap:
      MoveSnapTrap(object);
      break;
    case kMapObjJawTrap:
      MoveJawTrap(object);
      break;
    case kMapObjDropper:
      if (object.animation == 0) Bounce(&object.x, &object.actionFlag, object.paramX, object.paramY, 1);
      break;
    case kMapObjCannonRight:
    case kMapObjCannonLeft:
      if (object.animation == 0) Bounce(&object.y, &object.actionFlag, object.paramX, object.paramY, 1);
      break;
    default:
      break;
  }
}

// What an object does when its animation 1 has just ended.
void EndOfOpening(GameObject& object) {
  // This runs on every update while animation 1 has ended, so the grabber and the snap trap are
  // guarded by busy. The grabber kills only when its catch was the player. The snap trap kills
  // only a player it swallowed, else it lets go. The jaw always kills.
  GameObject& p = roundPool[0];
  switch (object.kind) {
    case kMapObjGrabber:
      if (object.busy == 0) break;
      object.SetAnimation(0);
      object.busy = 0;
      object.waitCount = 0;
      StopSoundEffect(kSoundSwallow);
      if (object.terrain == 0) playerDead = 1;
      break;
    case kMapObjSnapTrap:
      if (object.busy == 0) break;
      object.SetAnimation(0);
      object.busy = 0;
      object.waitCount = 0;
      StopSoundEffect(kSoundSwallow);
      if (p.visible == 0 && p.state == kStateGrabbedByMap) {
        playerDead = 1;
      } else {
        p.state = kStateNormal;
      }
      break;
    case kMapObjJawTrap:
      playerDead = 1;
      object.SetAnimation(0);
      break;
    case kMapObjDropper:
      // Shots leave the muzzle: the dropper aims straight down to y 600, and the side cannons aim
      // to x 800 or x 0 at their muzzle height.
      SpawnProjectile(kShotBulletB, object.x, object.y + 50, object.x, 600, 0, 1);
      object.SetAnimation(0);
      PlaySoundEffect(kSoundCannon, 0);
      break;
    case kMapObjCannonRight:
      SpawnProjectile(kShotBulletB, object.x + 90, object.y + 26, 800, object.y + 26, 0, 1);
      object.SetAnimation(0);
      PlaySoundEffect(kSoundCannon, 0);
      break;
    case kMapObjCannonLeft:
      SpawnProjectile(kShotBulletB, object.x - 90, object.y + 26, 0, object.y + 26, 0, 1);
      object.SetAnimation(0);
      PlaySoundEffect(kSoundCannon, 0);
      break;
    default:
      break;
  }
}

int32_t UsedMapObjects() {
  if (mapObjectCount < 0) return 0;
  return mapObjectCount > kMapObjectPoolSize ? kMapObjectPoolSize : mapObjectCount;
}

}  // namespace

// Nothing moves while playing is 0. Off-screen objects still move and animate. active is rewritten
// each frame to mean on screen. The wind sound plays while any updraft or fan is on screen and
// stops otherwise.
void UpdatePlatformGimmicks() {
  if (playing == 0) return;
  const int32_t scrollX = stageMap.GetScrollX();
  const int32_t scrollY = stageMap.GetScrollY();
  const int32_t used = UsedMapObjects();
  bool windOnScreen = false;
  for (int32_t i = 0; i < used; ++i) {
    GameObject& object = mapObjectPool[i];
    object.UpdateScreenRect(scrollX, scrollY);
    MoveObject(object);

    object.animCounter += 1;
    if (object.animCounter > animationStep) {
      object.animEnded = object.Animate();
      object.animCounter = 0;
    }
    if (object.animEnded != 0 && object.animation == 1) EndOfOpening(object);

    object.UpdateScreenRect(scrollX, scrollY);
    object.active = IsRectOnScreen(object.rect);
    if ((object.kind == kMapObjUpdraft || object.kind == kMapObjWindFan) && object.active != 0) windOnScreen = true;
  }
  if (windOnScreen) {
    PlaySoundEffect(kSoundWind, 1);
  } else {
    StopSoundEffect(kSoundWind);
  }
}

namespace {

// terrain is the player's code while riding; depth is how far above the object's y the player is
// held.
struct PlatformRule {
  int32_t terrain;
  int32_t depth;
};

// Non-platform kinds give {0, 0}, but Platform is reached only for the six kinds below.
PlatformRule RuleOf(int32_t kind) {
  switch (kind) {
    case kMapObjLift:
      return {kTerrainLift, 20};
    case kMapObjShuttleX:
      return {kTerrainShuttleX, 46};
    case kMapObjCrumbling:
      return {kTerrainCrumbling, 24};
    case kMapObjShuttleY:
      return {kTerrainShuttleY, 20};
    case kMapObjFalling:
      return {kTerrainFalling, 20};
    case kMapObjSelfCrumbling:
      return {kTerrainSelfCrumbling, 24};
    default:
      return {0, 0};
  }
}

bool IsPlatform(int32_t kind) {
  return kind == kMapObjLift || kind == kMapObjShuttleX || kind == kMapObjCrumbling || kind == kMapObjShuttleY ||
         kind == kMapObjFalling || kind == kMapObjSelfCrumbling;
}

// The point on the player's bottom edge, 20 px left of its middle, in screen
// coordinates: the platforms and the updraft are laid out around it.
HitPoint FootPoint() {
  const GameObject& p = roundPool[0];
  return HitPoint{p.rect.left + (p.rect.right - p.rect.left) / 2 - 20 - stageMap.GetScrollX(),
                  p.rect.bottom - stageMap.GetScrollY()};
}

// A falling platform is ignored during a pit fall. A visible self-crumbling platform starts
// crumbling on its own every 180 frames.
void Platform(GameObject& object, const plat::Rect& box, const HitPoint& foot) {
  GameObject& p = roundPool[0];
  const int32_t kind = object.kind;
  if (kind == kMapObjFalling && p.animation == PlayerPitFall) return;
  const PlatformRule rule = RuleOf(kind);
  const bool crumbling = kind == kMapObjCrumbling || kind == kMapObjSelfCrumbling;

  if (kind == kMapObjSelfCrumbling && object.visible != 0) {
    object.auxA += 1;
    if (object.auxA >= 180) {
      object.spawnCount += 1;
      object.invulnerable = 1;
      object.auxA = 0;
      object.airborne = 1;
    }
  }

  // Landing needs the foot point in the box, a box top on screen and no stomp bounce; a crumbled,
  // hidden platform never holds. Only a falling player (jumpPower below 0) is caught.
  bool on = PointInRect(box, foot.x, foot.y) != 0 && box.top >= 1 && p.animation != PlayerStompBounce;
  if (crumbling && object.visible == 0) on = false;
  if (on) {
    if (p.jumpPower < 0) {
      if (p.animation == PlayerFall) p.SetAnimation(PlayerStand);
      p.jumpPower = -1;
      p.airborne = 0;
      p.terrain = rule.terrain;
      p.y = object.y - rule.depth;
      object.invulnerable = 1;
      // targetX keeps the shuttle's x from the last ridden frame, and the rider moves by the
      // change, e.g. 300 to 302 shifts the player 2 px. 0 means no earlier frame. The vertical
      // shuttle uses x too, as its y already places the rider.
      if (kind == kMapObjShuttleX || kind == kMapObjShuttleY) {
        if (object.targetX != 0) p.x += object.x - object.targetX;
        object.targetX = object.x;
      }
      if (crumbling && object.spawnCount == 0) {
        object.spawnCount = 1;
        object.airborne = 1;
      }
    }
    return;
  }
  // A platform that was not ridden has nothing to undo. Only its own terrain code is cleared, so
  // another platform's code survives.
  if (object.invulnerable == 0) return;
  if (p.terrain == rule.terrain) p.terrain = 0;
  if (kind == kMapObjFalling) return;  // the fall goes on without a rider
  object.invulnerable = 0;
  if (kind == kMapObjShuttleX || kind == kMapObjShuttleY) object.targetX = 0;
  if (crumbling) object.SetAnimation(0);
}

// Petals and leaves whose top-left point lies in zone get `inside`, the
// others 0.
void BlowAmbient(const plat::Rect& zone, int32_t inside) {
  // Particles outside the zone are set to 0, so with two updrafts or fans on screen the one
  // handled last decides for those outside it.
  auto blow = [&](GameObject* pool, int32_t capacity) {
    for (int32_t i = 0; i < capacity; ++i) {
      GameObject& o = pool[i];
      o.terrain = PointInRect(zone, o.rect.left, o.rect.top) != 0 ? inside : 0;
    }
  };
  if (ambientFlower != 0) blow(flowerPool, kFlowerPoolSize);
  if (ambientLeaf != 0) blow(leafPool, kLeafPoolSize);
}

// chargeCount cycles through 0..61: the lift zone reaches 100 px above the box for counts up to 30
// and 50 px after. The particle zone reaches 150 px up and 40 px wider.
void Updraft(GameObject& object, const plat::Rect& box, const HitPoint& foot) {
  GameObject& p = roundPool[0];
  object.chargeCount = object.chargeCount >= 61 ? 0 : object.chargeCount + 1;
  const int32_t h = object.chargeCount <= 30 ? 100 : 50;
  const plat::Rect lift{box.left - 10, box.top - h, box.right + 10, box.bottom};
  const plat::Rect band{box.left - 10, box.top - h - 40, box.right + 10, box.top - h};
  const plat::Rect petals{box.left - 40, box.top - 150, box.right + 40, box.bottom};
  BlowAmbient(petals, kTerrainUpdraft);
  if (p.hp <= 0) return;
  // In the lift zone the player gets jumpPower 40 and a flipped facing every frame. A 40 px band
  // above it gives the updraft-top terrain. busy lets the terrain be cleared once after leaving.
  if (PointInRect(lift, foot.x, foot.y) != 0 && lift.top > 0) {
    p.terrain = kTerrainUpdraft;
    p.jumpPower = 40;
    p.mirror = p.mirror != 0 ? 0 : 1;
    object.busy = 1;
    return;
  }
  if (object.busy != 0) {
    p.terrain = 0;
    object.busy = 0;
  }
  if (PointInRect(band, foot.x, foot.y) != 0) {
    p.terrain = kTerrainUpdraftTop;
    p.mirror = p.mirror != 0 ? 0 : 1;
    object.busy = 1;
  }
}

// A shield takes the hit in place of hp. Otherwise 50 hp are lost, and a selection of 1 is reset
// to -1 with control given back.
void HurtPlayerByFan() {
  GameObject& p = roundPool[0];
  if (p.shield != 0) {
    SpendShield(p);
    return;
  }
  p.state = kStateHurt;
  p.hp -= 50;
  if (p.selection == 1) {
    p.selection = -1;
    controlEnabled = 1;
  }
}

// v is the 200 px left of the fan's box, and w adds 40 px to it for particles. The player's rect
// is shifted 40 px right and its four corners tested in turn. The first corner in v sets walk
// speed 6 when mirrored, else 2. Corners before it undo the wind's terrain and speed.
void WindFan(GameObject& object, const plat::Rect& box) {
  GameObject& p = roundPool[0];
  const plat::Rect v{box.left - 200, box.top, box.left, box.bottom};
  const plat::Rect w{box.left - 200, box.top, box.left + 40, box.bottom};
  BlowAmbient(w, kTerrainWind);
  plat::Rect body = PlayerScreenRect();
  body.left += 40;
  body.right += 40;
  HitPoint corners[4];
  RectCorners(body, corners);
  for (const HitPoint& c : corners) {
    if (PointInRect(box, c.x, c.y) != 0 && box.top >= 1 && p.invulnerable == 0) HurtPlayerByFan();
    if (PointInRect(v, c.x, c.y) != 0) {
      p.walkSpeed = p.mirror == 1 ? 6 : 2;
      p.terrain = kTerrainWind;
      object.busy = 1;
      return;
    }
    if (p.terrain == kTerrainWind) p.terrain = 0;
    if (object.busy != 0) {
      p.walkSpeed = 4;
      p.terrain = 0;
      object.busy = 0;
    }
  }
}

// Only an idle grabber searches. It takes the first of the visible player or an active thrown
// object in the zone 160 px to its left and 250 px above it. The search covers at most
// kRoundPoolSize entries.
void Grabber(GameObject& object) {
  if (object.busy != 0 || object.animation == 1) return;
  const plat::Rect zone{object.x - 160, object.y - 250, object.x, object.y + 1};
  const int32_t used = roundObjectCount > kRoundPoolSize ? kRoundPoolSize : roundObjectCount;
  for (int32_t i = 0; i < used; ++i) {
    GameObject& candidate = roundPool[i];
    if (i == 0) {
      if (playerHidden != 0) continue;
    } else if (candidate.active == 0 || candidate.state != kStateThrown) {
      continue;
    }
    if (PointInRect(zone, candidate.x, candidate.y) == 0) continue;
    candidate.state = kStateGrabbedByMap;
    candidate.invulnerable = 1;
    object.SetAnimation(1);
    object.busy = 1;
    object.terrain = i;
    object.targetX = object.x;
    object.targetY = object.y - 140;
    return;
  }
}

// An idle trap counts pushCount and opens after 241 frames. While open, a player within 240 px
// left and 120 px above is grabbed as long as the sprite is 13 or lower, and pulled to the trap's
// own position.
void SnapTrap(GameObject& object) {
  GameObject& p = roundPool[0];
  if (object.busy != 0) {
    const plat::Rect zone{object.x - 240, object.y - 120, object.x, object.y};
    if (PointInRect(zone, p.x, p.y) != 0 && object.GetCurrentSprite() <= 13) {
      p.state = kStateGrabbedByMap;
      p.invulnerable = 1;
      object.targetX = object.x;
      object.targetY = object.y;
    }
    return;
  }
  const int32_t waited = object.pushCount;
  object.pushCount += 1;
  if (waited >= 240 && object.animation == 0) {
    Open(object);
    object.busy = 1;
    object.pushCount = 0;
  }
}

// It springs on a player within 40 px either side and 90 px above; on sprite 4 it grips the
// player.
void JawTrap(GameObject& object) {
  GameObject& p = roundPool[0];
  if (object.busy != 0) {
    if (object.GetCurrentSprite() == 4) {
      p.state = kStateGrabbedByMap;
      p.invulnerable = 1;
    }
    return;
  }
  const plat::Rect zone{object.x - 40, object.y - 90, object.x + 40, object.y};
  if (PointInRect(zone, p.x, p.y) != 0 && object.animation != 1) {
    Open(object);
    object.busy = 1;
  }
}

// Firing needs exact alignment: the dropper when the player's x equals its own, the side cannons
// when the player's y less 40 equals theirs. The shot itself comes from EndOfOpening when the
// opening animation ends.
void Cannon(GameObject& object) {
  const GameObject& p = roundPool[0];
  if (object.animation == 1) return;
  switch (object.kind) {
    case kMapObjDropper:
      if (p.x != object.x) return;
      SpawnEffect(kEffectOnce, object.x, object.y, kEffectDropperMuzzle, 1);
      break;
    case kMapObjCannonRight:
      if (p.y - 40 != object.y) return;
      SpawnEffect(kEffectOnce, object.x + 68, object.y, kEffectCannonMuzzle, 1);
      break;
    default: {
      if (p.y - 40 != object.y) return;
      const int slot = SpawnEffect(kEffectOnce, object.x - 68, object.y, kEffectCannonMuzzle, 1);
      if (slot >= 0) effectPool[slot].mirror = 1;
      break;
    }
  }
  Open(object);
}

// A falling platform whose screen top has reached the bottom of the picture
// goes back to its start.
void ReturnFallenPlatform(GameObject& object) {
  // Only a falling platform that kept its ridden flag returns: once its screen top reaches y 480
  // it goes back to paramX, paramY and drops any rider's falling terrain.
  if (object.kind != kMapObjFalling || object.invulnerable == 0) return;
  object.UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
  if (object.rect.top < 480) return;
  object.invulnerable = 0;
  if (roundPool[0].terrain == kTerrainFalling) roundPool[0].terrain = 0;
  object.x = object.paramX;
  object.y = object.paramY;
  object.UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
}

}  // namespace

// The window spans 640 px from scrollX and from y 0 down to scrollY + 600, tested on world
// positions. The foot point is taken once for every object. Fallen platforms return before the
// window test, so one below the window still comes back.
void UpdateMapObjectCollisions() {
  const int32_t scrollX = stageMap.GetScrollX();
  const int32_t scrollY = stageMap.GetScrollY();
  const plat::Rect window{scrollX, 0, scrollX + 640, scrollY + 600};
  const HitPoint foot = FootPoint();
  const int32_t used = UsedMapObjects();
  for (int32_t i = 0; i < used; ++i) {
    GameObject& object = mapObjectPool[i];
    ReturnFallenPlatform(object);
    if (PointInRect(window, object.x, object.y) == 0) continue;
    plat::Rect box;
    GetFrameHitBox(object, &box);
    if (IsPlatform(object.kind)) {
      Platform(object, box, foot);
      continue;
    }
    switch (object.kind) {
      case kMapObjUpdraft:
        Updraft(object, box, foot);
        break;
      case kMapObjWindFan:
        WindFan(object, box);
        break;
      case kMapObjGrabber:
        Grabber(object);
        break;
      case kMapObjHazardY:
      case kMapObjHazardX:
        if (roundPool[0].invulnerable == 0) AreaHit(box, 0);
        break;
      case kMapObjSnapTrap:
        SnapTrap(object);
        break;
      case kMapObjJawTrap:
        JawTrap(object);
        break;
      case kMapObjDropper:
      case kMapObjCannonRight:
      case kMapObjCannonLeft:
        Cannon(object);
        break;
      default:
        break;
    }
  }
}
