// The player in three-lane rounds.
#include "player/lanes.h"

#include "audio/sound_player.h"
#include "input/game_actions.h"
#include "platform/clock.h"
#include "player/item_menu.h"
#include "player/player_control.h"
#include "player/player_physics.h"
#include "round/collision.h"
#include "round/effects.h"
#include "round/items.h"
#include "round/pools.h"
#include "round/run_state.h"
#include "shell/sound_ids.h"

int32_t playerLane = 1;
int32_t laneChangeFrames = 0;
int32_t laneUpLatched = 0;
int32_t laneDownLatched = 0;
int32_t jumpStartY = 0;

namespace {

constexpr int32_t kJumpPower = 60;
constexpr int32_t kLaneChangeSteps = 10;
constexpr int32_t kLaneStepX = 4;
constexpr int32_t kLaneStepY = 8;
constexpr int32_t kRightLimit = 320;     // the player never passes the middle of the view
constexpr int32_t kRunOffEdge = 639;     // after the time is up the round ends here
constexpr int32_t kRunOffSpeed = 4;
constexpr int32_t kDeathDrift = -2;

GameObject& Player() { return roundPool[0]; }

}  // namespace

void PlayerControlLane() {
  GameObject& p = Player();
  const uint32_t now = plat::NowMs();

  // 1. Every hit becomes a knock-back with 3 s of invulnerability.
  if (p.state != kStateNormal && p.animation != PlayerKnockBack) {
    p.SetAnimation(PlayerKnockBack);
    p.animCounter = 3;
    p.busy = 0;
    hurtTime = now;
    p.state = kStateNormal;
    p.invulnerable = 1;
    PlaySoundEffect(kSoundKnockBack, 0);
  }
  // 2. Death: the body drifts left until its animation ends the round.
  if (p.hp <= 0) {
    if (p.animation != PlayerDeath) {
      p.SetAnimation(PlayerDeath);
      p.animCounter = 3;
      p.state = kStateNormal;
      PlaySoundEffect(kSoundHurt, 0);
      StopSoundEffect(kSoundLowHpAlarm);
    }
    PlayerAnimationStep();
    PlayerActionTransitionsSideView();
    p.velX = kDeathDrift;
    laneChangeFrames = 0;
    return;
  }
  // An item chosen in the menu (only slot 2's cut-scene is offered here).
  PlayerUseItem(p);
  // 3. Running.
  if (p.airborne == 0 && p.animation != PlayerWalk && p.animation != PlayerKnockBack &&
      p.animation != PlayerDeath) {
    p.SetAnimation(PlayerWalk);
    PlaySoundEffect(kSoundFootsteps, 0);
  }
  // 4. Jump.
  if (jumpHeld != 0 && p.airborne == 0 && laneChangeFrames == 0) {
    p.SetAnimation(PlayerJump);
    p.airborne = 1;
    p.jumpPower = kJumpPower;
    jumpStartY = p.y;
  }
  // 5.
  PlayerAnimationStep();
  // 6. The lane from the feet height.
  if (p.airborne == 0) {
    if (p.y == kLaneTopY) {
      playerLane = 3;
    } else if (p.y == kLaneMiddleY) {
      playerLane = 2;
    } else if (p.y == kLaneBottomY) {
      playerLane = 1;
    }
  }
  // 7. Left and right, in the air as on the ground.
  if (leftHeld != 0) p.x -= p.walkSpeed;
  if (rightHeld != 0) p.x += p.walkSpeed;
  // 8. A lane change starts only from the ground.
  if (laneChangeFrames == 0) {
    laneUpLatched = (upHeld != 0 && p.airborne == 0) ? 1 : 0;
    laneDownLatched = (downHeld != 0 && p.airborne == 0) ? 1 : 0;
  }
  // 9. Ten steps of 8 px move one lane; the counter rests at 0 on the 11th frame.
  if (laneUpLatched != 0) {
    const int32_t old = laneChangeFrames;
    laneChangeFrames += 1;
    if (old >= kLaneChangeSteps) {
      laneChangeFrames = 0;
    } else if (p.airborne == 0 && p.y >= kLaneTopY + 1) {
      p.x += kLaneStepX;
      p.y -= kLaneStepY;
    }
  }
  if (laneDownLatched != 0) {
    const int32_t old = laneChangeFrames;
    laneChangeFrames += 1;
    if (old >= kLaneChangeSteps) {
      laneChangeFrames = 0;
    } else if (p.airborne == 0 && p.y < kLaneBottomY) {
      p.x -= kLaneStepX;
      p.y += kLaneStepY;
    }
  }
  // 10. The end of a knock-back, and a dust puff at each run cycle.
  if (p.animation == PlayerKnockBack && p.animEnded != 0) {
    p.SetAnimation(PlayerWalk);
  } else if (p.animation == PlayerWalk && p.animEnded != 0) {
    SpawnEffect(kEffectDriftLeft, p.x, p.y, kEffectRunDust, 1);
  }
}

void UpdatePlayerLane(int32_t index) {
  if (index < 0 || index >= kRoundPoolSize) return;
  GameObject& p = roundPool[index];
  AddToDrawList(index);

  // The time is up: the player survived and runs off to the right.
  if (timeLeft == 0) {
    if (p.rect.left >= kRunOffEdge) roundCleared = 1;
    p.x += kRunOffSpeed;
    p.UpdateWorldRect();
    return;
  }

  const uint32_t now = plat::NowMs();
  EndInvulnerability(p, now);
  if (p.airborne != 0) {
    VerticalMotionStep(&p.y, &p.jumpPower);
    if (p.jumpPower < 0) {
      p.SetAnimation(PlayerFall);
      // The jump lands on its take-off height, whatever lane is below.
      if (p.y >= jumpStartY) {
        p.airborne = 0;
        p.y = jumpStartY;
        jumpStartY = 0;
      }
    }
  }
  p.x += p.velX;
  if (p.airborne == 0) {
    if (p.y >= kLaneBottomY) {
      p.y = kLaneBottomY;
    } else if (p.y < kLaneTopY + 1) {
      p.y = kLaneTopY;
    }
  }
  if (p.x > kRightLimit) p.x = kRightLimit;
  if (p.hp > 0 && p.x < 0) p.x = 0;
  p.UpdateWorldRect();

  // Items.
  const int item = FindItemInRect(PlayerScreenRect());
  if (item < 0 || item >= kItemPoolSize) return;
  GameObject& it = itemPool[item];
  SpawnEffect(kEffectOnce, it.x, it.y - 20, kEffectPickUp, 1);
  it.active = 0;
  // Its glow goes with it.
  ReleaseEffect(it.linkedEffect);
  ApplyItemPickup(it.dropItem);
  PlaySoundEffect(kSoundReward, 0);
}

int LaneRectHitsPlayer(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t lane) {
  if (playerLane != lane) return 0;
  const plat::Rect player = PlayerScreenRect();
  HitPoint corners[4];
  RectCorners(plat::Rect{left, top, right, bottom}, corners);
  for (const HitPoint& c : corners) {
    if (PointInRect(player, c.x, c.y) != 0) return 1;
  }
  return 0;
}
