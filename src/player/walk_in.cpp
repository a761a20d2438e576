// The round-start walk-in, the restore after a loaded save, and the boss-run
// script of the last stage's third round.
#include "player/walk_in.h"

#include "audio/sound_player.h"
#include "enemies/bosses_5_8.h"
#include "player/player_control.h"
#include "player/player_physics.h"
#include "round/effects.h"
#include "round/frame_dispatch.h"
#include "round/items.h"
#include "round/pools.h"
#include "round/run_state.h"
#include "shell/common_resources.h"
#include "shell/sound_ids.h"

BossRunScript bossRunScript;

namespace {

constexpr int32_t kIntroFrames = 120;
constexpr int32_t kCurtainStep = 10;

// The band around the view in which a scripted object is drawn.
constexpr int32_t kBandLeft = -40;
constexpr int32_t kBandRight = 680;
constexpr int32_t kBandBottom = 600;

GameObject& Player() { return roundPool[0]; }

// Puts a coordinate on its target once the step has passed it: moving on
// (velocity 1 or more) past it, or standing or moving back below it.
void ClampAtTarget(int32_t& value, int32_t velocity, int32_t target) {
  if ((velocity > 0 && value > target) || (velocity <= 0 && value < target)) value = target;
}

// The walk-in is over: the player gets control and boss 7 starts acting.
void HandOverControl() {
  playerControlHook = PlayerControlSideView;
  ObjectHandlerTable[kKindBoss7] = UpdateBoss7;
}

bool SideViewRound() { return overheadRound == 0 && underwaterRound == 0 && laneRound == 0; }

}  // namespace

void PlayerAutoWalkStep(int32_t walk) {
  GameObject& p = Player();
  p.animCounter += 1;
  if (p.animCounter > animationStep) {
    p.animEnded = p.Animate();
    p.animCounter = 0;
  }
  if (p.animation == PlayerStand && walk != 0) {
    p.SetAnimation(PlayerWalk);
    SetVelocityToward4(&p);
  } else if (p.animation == PlayerWalk && walk == 0) {
    p.SetAnimation(PlayerStand);
    p.velX = 0;
    p.velY = 0;
  } else if (p.animation == PlayerJump && p.airborne == 0) {
    // A walk-in that starts in the air lands first.
    p.SetAnimation(PlayerStand);
  }
}

void MoveObjectToScriptTarget(int32_t index) {
  if (index < 0 || index >= kRoundPoolSize) return;
  GameObject& o = roundPool[index];
  if (o.active == 0) return;
  o.x += o.velX;
  o.y += o.velY;
  if (o.y < 0) o.y = 0;
  const int32_t px = o.x;
  const int32_t py = o.y;
  ClampAtTarget(o.x, o.velX, o.walkInX);
  ClampAtTarget(o.y, o.velY, o.walkInY);
  const int32_t sx = stageMap.GetScrollX();
  const int32_t sy = stageMap.GetScrollY();
  const plat::Rect band{sx + kBandLeft, 0, sx + kBandRight, sy + kBandBottom};
  if (px >= band.left && px < band.right && py >= band.top && py < band.bottom) {
    AddToDrawList(index);
    o.active = 1;
    o.UpdateScreenRect(sx, sy);
  }
}

void RunRoundStartEvent() {
  if (roundStartEvent == 0) {
    HandOverControl();
    PlayerControlSideView();
    return;
  }
  walkInRunning = 1;
  PlayerAutoWalkStep(walkInArmed);

  GameObject& p = Player();
  ClampAtTarget(p.x, p.velX, p.walkInX);
  ClampAtTarget(p.y, p.velY, p.walkInY);
  if (p.x != p.walkInX || p.y != p.walkInY) return;

  p.velX = 0;
  p.velY = 0;
  if (roundStartEvent != 1) {
    HandOverControl();
    walkInRunning = 0;
    return;
  }
  // Event 1: the player stops; round object 1 walks to its own target.
  walkInArmed = 0;
  GameObject& guest = roundPool[1];
  SetVelocityToward4(&guest);
  MoveObjectToScriptTarget(1);
  if (guest.x == guest.walkInX && guest.y == guest.walkInY) {
    HandOverControl();
    walkInArmed = 1;
    walkInRunning = 0;
  }
}

void SkipRoundStartEvent() {
  if (!SideViewRound()) return;
  HandOverControl();
}

void RestoreRoundAfterLoad() {
  GameObject& p = Player();
  runValues.carriedWeaponLevel = p.weaponLevel;
  if (p.shield == 1) shieldEffect = SpawnEffect(kEffectLoop, p.x, p.y - 40, kEffectShield, 0);
  for (GameObject& it : itemPool) {
    if (it.active == 0) continue;
    if (it.kind != kItemBox) {
      // The item type comes from the save file: one outside the item sets
      // keeps the pictures the slot had.
      if (it.dropItem < 0 || it.dropItem >= kItemTypeCapacity) continue;
      it.SetAnimationSet(&itemSpriteSets[it.dropItem].animations);
      it.SetSpriteSet(&itemSpriteSets[it.dropItem].sprites);
    } else if (it.invulnerable == 1) {
      // An opened box shows its effect again and counts on toward its end.
      SpawnEffect(kEffectLoop, it.x + 8, it.y - 50, kEffectOpenedBox, 1);
      it.spawnCount += 1;
    }
  }
}

void RunBossRunScript() {
  if (bossRunScript.introStarted == 0) {
    bossRunScript.introEffect = SpawnEffect(kEffectLoop, 253, 82, kEffectBossRunIntro, 0);
    bossRunScript.introStarted = 1;
    PlaySoundEffect(kSoundHum, 1);
  }
  const int32_t frames = bossRunScript.introFrames;
  bossRunScript.introFrames += 1;
  if (frames >= kIntroFrames && bossRunScript.introStarted == 1) {
    StopSoundEffect(kSoundHum);
    runValues.skipIntros = 1;
    runValues.bossRun = 1;
    if (bossRunScript.curtainLeft >= 1) {
      // The black band opens one step a frame.
      bossRunScript.curtainLeft -= kCurtainStep;
      bossRunScript.curtainRight += kCurtainStep;
      // The intro picture goes with the first step; its slot is not ours after that.
      ReleaseEffect(bossRunScript.introEffect);
    } else {
      bossRunScript.returnPending = 1;
      roundCleared = 1;
      bossRunScript.introFrames = 0;
      bossRunScript.introStarted = kBossRunIntroDone;
    }
  }
  // Back from the boss run.
  if (bossRunScript.returnPending != 0 && runValues.bossRun == 0) {
    runValues.skipIntros = 0;
    bossRunScript.returnPending = 0;
    GameObject& light = mapEffectPool[0];
    if (light.animation != 1) light.SetAnimation(1);
  }
}
