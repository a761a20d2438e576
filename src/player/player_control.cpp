// The player's control in side-view rounds.
#include "player/player_control.h"

#include <array>

#include "audio/sound_player.h"
#include "input/game_actions.h"
#include "input/key_latches.h"
#include "platform/clock.h"
#include "player/player_attacks.h"
#include "player/player_physics.h"
#include "player/walk_in.h"
#include "round/combat.h"
#include "round/effects.h"
#include "round/pools.h"
#include "round/projectiles.h"
#include "round/run_state.h"
#include "shell/common_resources.h"
#include "shell/sound_ids.h"

// Counts standing frames for IdleCycle. It restarts at 1 whenever the player leaves actions 0 to 3
// (Stand to IdleBLoop).
int32_t idleCounter = 1;
int32_t idleVariantA = 0;
int32_t idleVariantB = 0;
// Set when idle B starts. LoopIdleB switches to the looping idle B 500 ms after this time.
uint32_t idleTime = 0;
int32_t lastDirAction = 0;
int32_t lastVertAction = 0;
// Set by CrouchAndDrop once Down+Jump is pressed on a ground tile, even when IsGroundBelowPlayer
// then refuses the drop.
int32_t dropRequested = 0;
int32_t dropRow = 0;
int32_t carryReady = 0;
// Only values 1 to kRoundPoolSize-1 are used for indexing (see CarriedIndexValid). Throwing clears
// carryReady and p.carryIndex but leaves this index as it is.
int32_t carriedIndex = 0;
uint32_t throwTime = 0;
int32_t throwFacing = 1;
int32_t hitSide = 1;
// Raised once on each entry into a hurt or knock-back action. EndKnockBack and EndHurt reset it.
int32_t hurtFrames = 0;
uint32_t hurtTime = 0;
int32_t flightFrames = 0;
int32_t hintDoorKey = 0;
uint32_t hintTime = 0;
uint32_t powerUpStart = 0;

namespace {

constexpr uint32_t kHintMs = 5000;
constexpr uint32_t kPowerUpMs = 5000;
constexpr uint32_t kThrowPauseMs = 500;
constexpr uint32_t kIdleBMs = 500;
// EndKnockBack and EndHurt end their action when hurtFrames reaches this, even if the animation
// has not ended.
constexpr int32_t kHurtFramesMax = 10 * animationStep;  // 30
// The pit fall starts once the player's rect top reaches kPitTop. EndPitFall removes the player
// once y passes kPitBottom.
constexpr int32_t kPitTop = 400;
constexpr int32_t kPitBottom = 600;

// The player always occupies roundPool slot 0.
GameObject& Player() { return roundPool[0]; }

bool EffectSlotValid(int32_t slot) { return slot >= 0 && slot < kEffectPoolSize; }

// Slot 0 is the player itself, so 0 never names a carried enemy.
bool CarriedIndexValid() { return carriedIndex > 0 && carriedIndex < kRoundPoolSize; }

// Jump power, with the 5-second power-up; the first jump after it still gets
// the higher power and turns it off.
int32_t JumpPower(uint32_t now) {
  // The elapsed-time test uses unsigned subtraction. For example, a start at 1000 and a now of
  // 7000 give 6000 > 5000, so the power-up ends, yet this jump still returns the powered value.
  // The next jump gets kPlayerJumpPower.
  if (powerUpTime == 0) return kPlayerJumpPower;
  if (now - powerUpStart > kPowerUpMs) powerUpTime = 0;
  return kPlayerPoweredJumpPower;
}

// Cycles through idle poses on a 960-frame period. At 240 it shows IdleA, at 480 it returns to
// Stand, at 660 the idle sound plays, at 720 it shows IdleB. At 960 the counter wraps to 0 and the
// same frame shows Stand again.
void IdleCycle(GameObject& p, uint32_t now) {
  const int32_t a = p.animation;
  // Any action outside Stand..IdleBLoop resets the cycle and silences the idle sound.
  if (a < PlayerStand || a > PlayerIdleBLoop) {
    idleCounter = 1;
    idleVariantA = 0;
    idleVariantB = 0;
    StopSoundEffect(kSoundIdle);
    return;
  }
  if (idleCounter == 660) PlaySoundEffect(kSoundIdle, 0);
  // From frame 720 on, idleVariantB is raised again every frame. Only the multiples of 240 act on
  // it.
  if (idleCounter >= 720) {
    idleVariantB = 1;
    // At 960, idleVariantA is set to 1 so that the %240 test in this same frame (counter 0) picks
    // the Stand branch and restarts the cycle.
    if (idleCounter >= 960) {
      idleCounter = 0;
      idleVariantA = 1;
      idleVariantB = 0;
    }
  }
  if (idleCounter % 240 == 0) {
    if (idleVariantA == 0 && idleVariantB == 0) {
      p.SetAnimation(PlayerIdleA);
      idleVariantA = 1;
    } else if (idleVariantA != 0 && idleVariantB == 0) {
      p.SetAnimation(PlayerStand);
      idleTime = now;
      idleVariantA = 0;
    } else {
      p.SetAnimation(PlayerIdleB);
      idleTime = now;
      idleVariantB = 0;
    }
    // Presets animCounter above 0, so the new pose's first frame advance comes sooner than from a
    // counter of 0.
    p.animCounter = 3;
  }
  idleCounter += 1;
}

void CrouchAndDrop(GameObject& p) {
  const int32_t th = stageMap.GetTileHeight();
  const int32_t column = p.x / stageMap.GetTileWidth();
  const int32_t row = p.y / th;
  // The tile attribute of the row just under the player's feet.
  const uint16_t below = stageMap.GetTileAttr(column, row + 1);
  if (p.animation == PlayerStand && p.airborne == 0) {
    p.SetAnimation(PlayerCrouch);
    lastDirAction = ActionDown;
  }
  // A drop needs Jump held, the player on the ground and a TileGround tile directly below. Any
  // other floor tile never drops.
  if (jumpHeld == 0 || p.airborne != 0 || below != TileGround) return;
  dropRequested = 1;
  // With no floor within 2 to 14 rows further down, the request is recorded but the player stays
  // on the floor.
  if (IsGroundBelowPlayer() == 0) return;
  if (p.animation == PlayerCrouch) {
    p.SetAnimation(PlayerFall);
  } else if (p.animation == PlayerStandCarrying && carryReady != 0) {
    p.SetAnimation(PlayerJumpCarrying);
  } else {
    return;
  }
  p.airborne = 1;
  // A negative jump power starts the descent at once.
  p.jumpPower = -1;
  // For example, th = 16 and y = 160 give dropRow 164 / 16 = 10, the floor row the drop passes
  // through.
  dropRow = (p.y + 4) / th;
}

// `left` is 1 for left and 0 for right. It becomes the facing (mirror) and the remembered
// direction.
void Walk(GameObject& p, int left) {
  if (p.animation == PlayerStand) {
    p.SetAnimation(PlayerWalk);
  } else if (p.animation == PlayerStandCarrying) {
    p.SetAnimation(PlayerWalkCarrying);
  }
  p.mirror = left;
  lastDirAction = left != 0 ? ActionLeft : ActionRight;
  if (p.animation == PlayerWalk || p.animation == PlayerWalkCarrying) {
    // Dust spawns only on the frame where animCounter is 1. The footstep sound is requested on
    // every walking frame.
    if (p.animCounter == 1) SpawnEffect(kEffectOnce, p.x, p.y, kEffectRunDust, 1);
    PlaySoundEffect(kSoundFootsteps, 0);
  }
}

void Jump(GameObject& p, uint32_t now) {
  // Jump is reached only with Jump held, so the charge hum stops whether or not a jump follows.
  StopSoundEffect(kSoundCharge);
  const bool canJump = p.airborne == 0 && p.state == kStateNormal && p.animation != PlayerStompBounce;
  // A busy player can jump only out of the charge actions. That jump drops the charge's linked
  // effect and always uses power 60, ignoring the power-up.
  if (p.busy != 0) {
    if ((p.animation == PlayerCharging || p.animation == PlayerChargeRelease) && canJump) {
      p.SetAnimation(PlayerJump);
      p.airborne = 1;
      p.jumpPower = 60;
      ReleaseEffect(p.linkedEffect);
      PlaySoundEffect(kSoundJump, 0);
      p.busy = 0;
      actionLock = 0;
      // 5 is the jump value of lastDirAction.
      lastDirAction = 5;
    }
  } else if (p.carryIndex == 0) {
    if (canJump) {
      p.SetAnimation(PlayerJump);
      p.airborne = 1;
      p.jumpPower = JumpPower(now);
      PlaySoundEffect(kSoundJump, 0);
      p.busy = 0;
      actionLock = 0;
      lastDirAction = 5;
    }
  } else if (p.airborne == 0 && downHeld == 0 && p.animation != PlayerPickUp) {
    p.SetAnimation(PlayerJumpCarrying);
    p.airborne = 1;
    p.jumpPower = JumpPower(now);
  }
}

void ThrowAndUpAttack(GameObject& p, uint32_t now) {
  const int32_t a = p.animation;
  // A throw needs one of the three carrying actions, a valid carried slot and an enemy not already
  // thrown.
  if ((a == PlayerStandCarrying || a == PlayerJumpCarrying || a == PlayerWalkCarrying) && p.carryIndex != 0 &&
      CarriedIndexValid() && roundPool[carriedIndex].state != kStateThrown) {
    GameObject& enemy = roundPool[carriedIndex];
    p.SetAnimation(PlayerThrow);
    throwFacing = p.mirror;
    // Moves the thrown enemy by 20 on each axis from its carried position.
    enemy.x += 20;
    enemy.y += 20;
    enemy.state = kStateThrown;
    p.animCounter = 3;
    PlaySoundEffect(kSoundThrow, 0);
    carryReady = 0;
    p.carryIndex = 0;
    // PlayerAttackStep withholds shots until 500 ms after this time.
    throwTime = now;
  }
  // The up-attack needs Up held with Attack, the player on the ground and in the normal state. It
  // lifts the player with power 40.
  if (upHeld != 0 && p.animation != PlayerUpAttack && p.airborne == 0 && p.state == kStateNormal) {
    p.SetAnimation(PlayerUpAttack);
    p.airborne = 1;
    p.jumpPower = 40;
  }
}

// In the normal state, sets velX from the held direction. In any hurt state except the pit, pushes
// the player away from hitSide instead.
void HorizontalVelocity(GameObject& p) {
  if (p.state == kStateNormal && p.animation != PlayerPickUp) {
    // Walking speed applies only while the remembered horizontal direction is still held and no
    // action lock is set. In the air, that direction's input must also be held.
    if (lastDirAction != 0 && IsActionHeld(lastDirAction) != 0 && lastDirAction != ActionDown &&
        p.animation != PlayerStompBounce && p.animation != PlayerStand && actionLock == 0) {
      if (p.mirror != 0) {
        if (p.airborne == 0 || leftHeld != 0) p.velX = -p.walkSpeed;
      } else {
        if (p.airborne == 0 || rightHeld != 0) p.velX = p.walkSpeed;
      }
    } else if (p.airborne == 0 || p.animation != PlayerAirShot) {
      p.velX = 0;
    } else if (p.mirror != 0 && leftHeld != 0) {
      p.velX = -4;
    } else if (p.mirror == 0 && rightHeld != 0) {
      p.velX = 4;
    }
    return;
  }
  if (p.state == kStatePit) return;
  // Terrain 12 fixes the push side: left (1) in underwater rounds or round 2, otherwise right (0).
  if (p.terrain == 12) hitSide = (underwaterRound != 0 || runState.round == 2) ? 1 : 0;
  // For example, an airborne player with hitSide 1 gets velX -2; on the ground it would get -1.
  const int32_t push = p.airborne != 0 ? 2 : 1;
  p.velX = hitSide == 1 ? -push : push;
}

// The item blast of slot 0: five beams in a row ahead of the player.
void WideAttackEvent(GameObject& p) {
  // onceFlag limits the blast to the first frame showing the release sprite.
  if (PlayerShownSprite() == kSpriteRelease && p.onceFlag == 0) {
    const int32_t y = p.y - 30;
    // Facing right at x = 100, the beams land at x 125, 250, 375, 500 and 625. Facing left at the
    // same x, they land at -50, -175, and so on, each at y - 30.
    const int32_t first = p.mirror != 0 ? p.x - 150 : p.x + 25;
    const int32_t step = p.mirror != 0 ? -125 : 125;
    for (int k = 0; k < 5; ++k) {
      const int32_t bx = first + k * step;
      SpawnProjectile(kShotWideBlast, bx, y, bx, y, 0, 0);
    }
    p.onceFlag = 1;
    SpawnEffect(kEffectOnce, first, y, kEffectFlash, 0);
    PlaySoundEffect(kSoundWideAttack, 0);
  }
  // The animation's end frees the player and turns control back on.
  if (p.animEnded != 0) {
    p.SetAnimation(PlayerStand);
    p.busy = 0;
    p.onceFlag = 0;
    actionLock = 0;
    controlEnabled = 1;
    beamHitDone = 0;
  }
}

}  // namespace

void PlayerEnterHurtState(GameObject& p, uint32_t now, bool sideView) {
  // Each case acts only when the player does not already show its action, so entry effects happen
  // once per state.
  switch (p.state) {
    case kStateHurt:
      if (p.animation == PlayerHurt) break;
      p.SetAnimation(PlayerHurt);
      hurtTime = now;
      p.invulnerable = 1;
      p.animCounter = 3;
      if (sideView) {
        p.airborne = 1;
        p.jumpPower = 40;
      }
      p.busy = 0;
      PlaySoundEffect(kSoundHurt, 0);
      hurtFrames += 1;
      break;
    case kStatePit:
      // Terrain 11 in the side view cancels the pit state at once and restores the player.
      if (sideView && p.terrain == 11) {
        p.state = kStateNormal;
        p.invulnerable = 0;
        p.visible = 1;
        break;
      }
      // The fall action starts only once the player is at or below kPitTop. Until then the pit
      // state runs without it.
      if (p.rect.top >= kPitTop && p.animation != PlayerPitFall) {
        p.SetAnimation(PlayerPitFall);
        p.animCounter = 3;
        p.jumpPower = 80;
        powerUpTime = 0;
        if (sideView) {
          p.airborne = 1;
          pitHangTime = 0;
        }
      }
      break;
    case kStateKnockBack:
    case kStateBumped: {
      const bool bumped = p.state == kStateBumped;
      const int32_t action = bumped ? PlayerHurt : PlayerKnockBack;
      if (p.animation == action) break;
      // A bump at no hp left starts nothing, leaving the player to PlayerDeathStep.
      if (bumped && p.hp < 1) break;
      p.SetAnimation(action);
      p.animCounter = 3;
      p.busy = 0;
      if (sideView) p.airborne = 1;
      // A bump lifts the player with power 40 and makes them invulnerable. A knock-back lifts with
      // power 20 and leaves invulnerability alone.
      p.jumpPower = bumped ? 40 : 20;
      if (bumped) {
        hurtTime = now;
        p.invulnerable = 1;
      }
      PlaySoundEffect(kSoundKnockBack, 0);
      // A hit cancels the attached effect and clears the charge count and bossFlag with it.
      if (p.linkedEffect != -1) {
        ReleaseEffect(p.linkedEffect);
        p.chargeCount = 0;
        p.bossFlag = 0;
      }
      hurtFrames += 1;
      break;
    }
    // Being held shows the hurt action without invulnerability or lift.
    case kStateHeldByEnemy:
      if (p.animation == PlayerHurt) break;
      p.SetAnimation(PlayerHurt);
      hurtTime = now;
      p.animCounter = 3;
      p.busy = 0;
      PlaySoundEffect(kSoundHurt, 0);
      break;
    default:
      break;
  }
}

void PlayerControlOpening(GameObject& p, uint32_t now) {
  // Holding the attack input switches the attached effect off.
  if (attackHeld != 0 && controlEnabled != 0 && p.animation != PlayerCharging &&
      p.animation != PlayerChargeRelease && p.animation != PlayerWideAttack && p.linkedEffect != -1) {
    // The charge and blast actions keep their effect while Attack is held.
    ReleaseEffect(p.linkedEffect);
  }
  // Hint bubbles.
  if (hintTime != 0 && now - hintTime > kHintMs) {
    runValues.hintStock = 0;
    runValues.hintKey = 0;
    hintDoorKey = 0;
    hintTime = 0;
  }
  // Any hurt state ends the flight and the item actions.
  if (p.state != kStateNormal) {
    flightFrames = 0;
    p.onceFlag = 0;
    controlEnabled = 1;
    carryReady = 0;
    actionLock = 0;
  }
}

void PlayerUseItem(GameObject& p) {
  // A request is consumed in the frame it is seen (cleared below), whatever the selection.
  if (itemUseRequested != 0) {
    switch (p.selection) {
      case 0:
        if (p.animation != PlayerWideAttack) {
          p.SetAnimation(PlayerWideAttack);
          p.animCounter = 3;
          actionLock = 1;
          p.onceFlag = 0;
          // mirror 1 faces left, so the glow appears on the side opposite the facing.
          const int32_t ex = p.mirror != 0 ? p.x + 20 : p.x - 20;
          SpawnEffect(kEffectOnce, ex, p.y - 10, kEffectChargeGlow, 0);
          SpawnEffect(kEffectOnce, ex, p.y - 10, kEffectChargeGlowNext, 0);
          PlaySoundEffect(kSoundCharge, 0);
        }
        break;
      case 1:
        if (p.animation != PlayerFlightTakeOff) {
          p.SetAnimation(PlayerFlightTakeOff);
          PlaySoundEffect(kSoundTakeOffLanding, 0);
        }
        // Each flight request lifts the player with power 60 and adds one to flightFrames.
        p.airborne = 1;
        p.animCounter = animationStep;
        p.jumpPower = 60;
        flightFrames += 1;
        break;
      case 2:
        specialAttackB = 1;
        break;
      default:
        break;
    }
    itemUseRequested = 0;
  }
  // The flight keeps moving every frame the Flight action shows, without a new request.
  if (p.selection == 1 && p.animation == PlayerFlight) PlayerFlightMove();
}

void PlayerDeathStep(GameObject& p) {
  if (p.animation != PlayerDeath) {
    p.SetAnimation(PlayerDeath);
    p.animCounter = 3;
    // Setting the normal state keeps PlayerEnterHurtState's cases from replacing the death action.
    p.state = kStateNormal;
    PlaySoundEffect(kSoundHurt, 0);
    StopSoundEffect(kSoundLowHpAlarm);
    powerUpTime = 0;
  }
  // The animation and transition still run, so EndDeath can deactivate the player when the
  // animation ends.
  PlayerAnimationStep();
  PlayerActionTransitionsSideView();
  // Zeroed after the transition so the dying player never slides.
  p.velX = 0;
}

void PlayerAttackStep(uint32_t now) {
  // Runs even during the throw pause, so the double-tap and charge flags stay current.
  UpdateAttackTiming();
  if (throwTime != 0 && now - throwTime >= kThrowPauseMs) throwTime = 0;
  // Shots need controlEnabled to be exactly 1.
  if (throwTime == 0 && controlEnabled == 1) PlayerAttack();
}

int32_t PlayerShownSprite() {
  const GameObject& p = Player();
  const AnimationSet* set = p.GetAnimationSet();
  if (set == nullptr) return -1;
  return set->GetFrameSprite(p.GetAnimation(), p.GetFrame());
}

// The frame advances once in every animationStep + 1 calls. animEnded keeps the result of the last
// Animate until the next advance.
void PlayerAnimationStep() {
  GameObject& p = Player();
  p.animCounter += 1;
  if (p.animCounter > animationStep) {
    p.animEnded = p.Animate();
    p.animCounter = 0;
  }
}

// The order matters. State entry comes before the carry release, the pit returns before any input,
// and Down blocks walking. Velocity follows the animation step so it sees this frame's action, and
// transitions run last.
void PlayerControlSideView() {
  GameObject& p = Player();
  const uint32_t now = plat::NowMs();

  // 1. The boss-run script of stage 7 round 3.
  if (runState.stage == 7 && runState.round == 3) RunBossRunScript();
  // 2. Held by a grabbing map object: no control at all.
  if (p.state == kStateGrabbedByMap) return;
  // 3. to 5. Attached effect, hint bubbles, a hurt player's item actions.
  PlayerControlOpening(p, now);
  // 6. Death.
  if (p.hp <= 0) {
    // A dead player skips all further control, including state entry.
    PlayerDeathStep(p);
    return;
  }
  // 7. State entry.
  PlayerEnterHurtState(p, now, true);
  // 8. A hurt player lets the carried enemy go.
  if (p.carryIndex != 0 && p.state != kStateNormal) {
    p.carryIndex = 0;
    if (CarriedIndexValid()) {
      GameObject& enemy = roundPool[carriedIndex];
      enemy.state = kStateNormal;
      enemy.stateTime = 0;
      ReleaseEffect(enemy.linkedEffect);
    }
  }
  // 9. Falling into a pit.
  if (p.state == kStatePit) {
    PlayerAnimationStep();
    PlayerActionTransitionsSideView();
    return;
  }
  // 10. Idle cycle.
  IdleCycle(p, now);
  // 11. Item use.
  PlayerUseItem(p);
  // 12. Crouch and drop-through; 13. walking.
  if (downHeld != 0) {
    CrouchAndDrop(p);
  } else {
    if (leftHeld != 0) Walk(p, 1);
    // With both directions held, right is handled last and wins.
    if (rightHeld != 0) Walk(p, 0);
  }
  // 14. Jump.
  if (p.terrain != 12 && jumpHeld != 0 && controlEnabled != 0 && itemUseRequested == 0) Jump(p, now);
  // 15. Throw and up-attack.
  if (attackHeld != 0 && controlEnabled != 0 && itemUseRequested == 0) ThrowAndUpAttack(p, now);
  // 16. Attack timing and shots.
  PlayerAttackStep(now);
  // 17. Animation step.
  PlayerAnimationStep();
  // 18. Horizontal velocity.
  HorizontalVelocity(p);
  // 19.
  PlayerActionTransitionsSideView();
}

namespace {

// ---- the per-action transitions ------------------------------------------
// Each runs once a frame while its action shows; `now` is the frame's ms time.

using ActionTransition = void (*)(GameObject& p, uint32_t now);

void EndIdleOnInput(GameObject& p, uint32_t /*now*/) {
  // Any input ends idle A or the idle B loop.
  if (someInput != 0) p.SetAnimation(PlayerStand);
}

void LoopIdleB(GameObject& p, uint32_t now) {
  if (idleTime != 0 && now - idleTime >= kIdleBMs) {
    p.SetAnimation(PlayerIdleBLoop);
    idleTime = 0;
  }
}

void StopWalking(GameObject& p, uint32_t /*now*/) {
  if (lastDirAction != 0 && IsActionHeld(lastDirAction) == 0) lastDirAction = 0;
  // The walk ends only when no direction is remembered and both velocities are 0.
  if (lastDirAction == 0 && lastVertAction == 0 && p.velX == 0 && p.velY == 0) p.SetAnimation(PlayerStand);
}

void LandFromJump(GameObject& p, uint32_t /*now*/) {
  if (p.airborne == 0) p.SetAnimation(PlayerStand);
}

// Swimming never ends here; it only drops released directions.
void KeepSwimming(GameObject& /*p*/, uint32_t /*now*/) { ForgetReleasedDirections(); }

void BounceOffEnemy(GameObject& p, uint32_t /*now*/) {
  // When the stomp bounce ends, the player goes into a jump with power 60.
  if (p.animEnded != 0) {
    p.SetAnimation(PlayerJump);
    p.airborne = 1;
    p.jumpPower = 60;
  }
}

void LiftEnemy(GameObject& p, uint32_t /*now*/) {
  // The carried enemy switches to the carried state only when the pickup has ended with carryReady
  // set. Otherwise the pickup pose stays.
  if (p.animEnded != 0 && carryReady != 0) {
    if (CarriedIndexValid()) roundPool[carriedIndex].state = kStateCarried;
    p.SetAnimation(PlayerStandCarrying);
  }
}

void StopWalkingCarrying(GameObject& p, uint32_t /*now*/) {
  if (leftHeld == 0 && rightHeld == 0 && carryReady != 0) p.SetAnimation(PlayerStandCarrying);
}

void LandCarrying(GameObject& p, uint32_t /*now*/) {
  if (p.airborne == 0 && p.carryIndex != 0 && carryReady != 0) p.SetAnimation(PlayerStandCarrying);
}

void EndThrow(GameObject& p, uint32_t /*now*/) {
  if (p.animEnded != 0) p.SetAnimation(PlayerStand);
}

void StandUp(GameObject& p, uint32_t /*now*/) {
  // The crouch ends when Down is released or a direction is pressed.
  if (downHeld == 0 || leftHeld != 0 || rightHeld != 0) p.SetAnimation(PlayerStand);
}

void LandFromFall(GameObject& p, uint32_t /*now*/) {
  // A fall lands in a crouch, except in the pit state.
  if (p.state != kStatePit && p.airborne == 0) p.SetAnimation(PlayerCrouch);
}

void EndShot(GameObject& p, uint32_t /*now*/) {
  if (p.animEnded != 0) FinishAction(p, PlayerStand);
}

void UpAttack(GameObject& p, uint32_t /*now*/) {
  // The up-shot event runs every frame of the action, and the action ends on landing.
  PlayerUpAttackEvent();
  if (p.airborne == 0) FinishAction(p, PlayerStand);
}

void WideAttack(GameObject& p, uint32_t /*now*/) { WideAttackEvent(p); }

void TakeOff(GameObject& p, uint32_t /*now*/) {
  // Flight begins when the take-off animation ends or its jump power is spent. The player is then
  // marked grounded and moved by PlayerFlightMove.
  if (p.animEnded != 0 || p.jumpPower <= 0) {
    p.SetAnimation(PlayerFlight);
    p.airborne = 0;
  }
}

void EndKnockBack(GameObject& p, uint32_t /*now*/) {
  if (p.animEnded != 0 || hurtFrames >= kHurtFramesMax) {
    p.jumpPower = 0;
    // A pit state outlives the knock-back, so the pit sequence keeps control.
    if (p.state != kStatePit) {
      p.state = kStateNormal;
      p.SetAnimation(PlayerStand);
    }
    hurtFrames = 0;
  }
}

void EndHurt(GameObject& p, uint32_t /*now*/) {
  if (p.animEnded != 0 || hurtFrames >= kHurtFramesMax) {
    p.state = kStateNormal;
    p.SetAnimation(PlayerStand);
    hurtFrames = 0;
  }
}

void EndDeath(GameObject& p, uint32_t /*now*/) {
  if (p.animEnded != 0) {
    p.active = 0;
    playerDead = 1;
  }
}

void EndPitFall(GameObject& p, uint32_t /*now*/) {
  // Removal needs both the ended animation and a position below kPitBottom.
  if (p.animEnded != 0 && p.y > kPitBottom) {
    p.active = 0;
    playerDead = 1;
    p.hp = 0;
  }
}

void FlightTrail(GameObject& p, uint32_t /*now*/) {
  if (PlayerShownSprite() == kSpriteFlightTrail) {
    // onceFlag clears on any other sprite, so the trail spawns again each time the loop reaches
    // the trail sprite.
    if (p.onceFlag == 0) {
      // The trail plays once; its end leaves the player's index at -1.
      SpawnOwnedEffect(p.linkedEffect, kEffectOnce, p.x, p.y - 20, kEffectFlightTrail, 0);
      p.onceFlag = 1;
    }
  } else {
    p.onceFlag = 0;
  }
  // The trail's facing follows the player while the index names a valid effect slot.
  if (EffectSlotValid(p.linkedEffect)) effectPool[p.linkedEffect].mirror = p.mirror;
}

void EndAirShot(GameObject& p, uint32_t /*now*/) {
  // A negative jump power means the player is descending, so the air shot ends in a fall;
  // otherwise it ends in a jump.
  if (p.animEnded != 0) FinishAction(p, p.jumpPower < 0 ? PlayerFall : PlayerJump);
}

// A charge released too early goes back to Stand, and the hum is stopped.
void Charge(GameObject& /*p*/, uint32_t /*now*/) { PlayerChargeEvent(PlayerStand, 1); }

void ReleaseCharge(GameObject& /*p*/, uint32_t /*now*/) { PlayerChargeReleaseEvent(); }

// The special attacks' poses stay until the attack replaces them.
void HoldPose(GameObject& /*p*/, uint32_t /*now*/) {}

// Standing, and every action with no transition of its own, frees the player.
void FreeAnyOther(GameObject& /*p*/, uint32_t /*now*/) { ClearActionLock(); }

// PlayerSpecialAPose (36) is the highest action id, giving 37 entries. Unused ids such as 8, 9 and
// 28 keep FreeAnyOther.
constexpr int32_t kPlayerActionCount = PlayerSpecialAPose + 1;

constexpr std::array<ActionTransition, kPlayerActionCount> SideViewTransitions() {
  std::array<ActionTransition, kPlayerActionCount> t{};
  // Every entry starts as FreeAnyOther, and the listed actions override it.
  for (ActionTransition& step : t) step = FreeAnyOther;
  t[PlayerIdleA] = EndIdleOnInput;
  t[PlayerIdleB] = LoopIdleB;
  t[PlayerIdleBLoop] = EndIdleOnInput;
  t[PlayerWalk] = StopWalking;
  t[PlayerJump] = LandFromJump;
  t[PlayerSwim] = KeepSwimming;
  t[PlayerStompBounce] = BounceOffEnemy;
  t[PlayerPickUp] = LiftEnemy;
  t[PlayerWalkCarrying] = StopWalkingCarrying;
  t[PlayerJumpCarrying] = LandCarrying;
  t[PlayerThrow] = EndThrow;
  t[PlayerCrouch] = StandUp;
  t[PlayerFall] = LandFromFall;
  t[PlayerShotA] = EndShot;
  t[PlayerShotB] = EndShot;
  t[PlayerCrouchShotA] = EndShot;
  t[PlayerCrouchShotB] = EndShot;
  t[PlayerUpAttack] = UpAttack;
  t[PlayerWideAttack] = WideAttack;
  t[PlayerFlightTakeOff] = TakeOff;
  t[PlayerSpecialBPose] = HoldPose;
  t[PlayerKnockBack] = EndKnockBack;
  t[PlayerHurt] = EndHurt;
  t[PlayerDeath] = EndDeath;
  t[PlayerPitFall] = EndPitFall;
  t[PlayerFlight] = FlightTrail;
  t[PlayerAirShot] = EndAirShot;
  t[PlayerCharging] = Charge;
  t[PlayerChargeRelease] = ReleaseCharge;
  t[PlayerSpecialAPose] = HoldPose;
  return t;
}

// Built at compile time from SideViewTransitions.
constexpr std::array<ActionTransition, kPlayerActionCount> kSideViewTransitions = SideViewTransitions();

}  // namespace

void ClearActionLock() {
  Player().busy = 0;
  actionLock = 0;
}

void FinishAction(GameObject& p, int32_t next) {
  p.SetAnimation(next);
  p.busy = 0;
  actionLock = 0;
}

void ForgetReleasedDirections() {
  if (lastDirAction != 0 && IsActionHeld(lastDirAction) == 0) lastDirAction = 0;
  if (lastVertAction != 0 && IsActionHeld(lastVertAction) == 0) lastVertAction = 0;
}

void PlayerActionTransitionsSideView() {
  GameObject& p = Player();
  const uint32_t now = plat::NowMs();
  const int32_t action = p.animation;
  // Animation ids outside the table fall back to FreeAnyOther instead of indexing past its end.
  const bool listed = action >= 0 && action < kPlayerActionCount;
  const ActionTransition step = listed ? kSideViewTransitions[action] : FreeAnyOther;
  step(p, now);
}

int PlayerFlightMove() {
  GameObject& p = Player();
  const int32_t tw = stageMap.GetTileWidth();
  const int32_t th = stageMap.GetTileHeight();
  const int32_t fw = p.GetFrameWidth();
  const int32_t fh = p.GetFrameHeight();
  const int32_t hx = p.GetHotSpotX();
  // All four probes are read before moving. The head probe is at the frame's top, the feet at y,
  // and the sides at mid-height, offset by the hot spot.
  const bool headBlocked = stageMap.GetTileAttr(p.x / tw, (p.y - fh) / th) != 0;
  const bool feetBlocked = stageMap.GetTileAttr(p.x / tw, p.y / th) != 0;
  const bool leftBlocked = stageMap.GetTileAttr((p.x - hx) / tw, (p.y - fh / 2) / th) != 0;
  const bool rightBlocked = stageMap.GetTileAttr((p.x + fw - hx) / tw, (p.y - fh / 2) / th) != 0;
  // Each step moves 4 horizontally, toward the facing or the held direction, and 6 vertically
  // while Up or Down is held.
  if (leftHeld != 0 || p.mirror != 0) {
    if (!leftBlocked) p.x -= 4;
  }
  if (rightHeld != 0 || p.mirror == 0) {
    if (!rightBlocked) p.x += 4;
  }
  if (upHeld != 0 && !headBlocked) p.y -= 6;
  if (downHeld != 0 && !feetBlocked) p.y += 6;
  // Keeps the player from flying above the map's top row.
  if (p.y < 1) p.y = 0;
  return 1;
}

int IsGroundBelowPlayer() {
  const GameObject& p = Player();
  const int32_t column = p.x / stageMap.GetTileWidth();
  const int32_t row = p.y / stageMap.GetTileHeight();
  // For example, feet in row 10 probe rows 12 to 24. A cell counts if it is TileGround or has
  // every TileSolidBlock bit.
  for (int32_t k = 2; k <= 14; ++k) {
    const uint16_t cell = stageMap.GetTileAttr(column, row + k);
    if (cell == TileGround || (cell & TileSolidBlock) == TileSolidBlock) return 1;
  }
  return 0;
}

void SetVelocityToward4(GameObject* object) {
  if (object == nullptr) return;
  // For example, x = 100 and walkInX = 40 give velX -4, and equal values give 0. Each axis is set
  // on its own.
  const auto toward = [](int32_t from, int32_t to) { return to > from ? 4 : (to < from ? -4 : 0); };
  object->velX = toward(object->x, object->walkInX);
  object->velY = toward(object->y, object->walkInY);
}
