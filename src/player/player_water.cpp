// The player in underwater and overhead rounds.
#include "player/player_water.h"

#include "audio/music_player.h"
#include "audio/sound_player.h"
#include "input/game_actions.h"
#include "platform/clock.h"
#include "player/item_menu.h"
#include "player/player_attacks.h"
#include "player/player_control.h"
#include "player/player_physics.h"
#include "round/bubbles.h"
#include "round/collision.h"
#include "round/effects.h"
#include "round/items.h"
#include "round/pools.h"
#include "round/run_state.h"

int32_t buoyancyCounter = 0;

namespace {

constexpr int32_t kFlightFrames = 300;
constexpr int32_t kSpikeDamage = 50;
constexpr int32_t kMomentumDecayFrames = 11;
constexpr int32_t kBuoyancyFrames = 3;
constexpr int32_t kBubbleInterval = 5;
constexpr int32_t kBubblePause = 120;
constexpr int32_t kExitSound = 46;

enum class Layout { Underwater, Overhead };

GameObject& Player() { return roundPool[0]; }

uint16_t Attr(int32_t column, int32_t row) { return stageMap.GetTileAttr(column, row); }
int32_t SlopeOf(uint16_t cell) { return cell & TileSlopeMask; }
bool EffectSlotValid(int32_t slot) { return slot >= 0 && slot < kEffectPoolSize; }

int32_t Sign(int32_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

// The slope surface of cell (c, r) at world x (the pixel above it with
// edge -1, the pixel under it with edge +1); false for a cell with no slope.
bool SlopeSurface(int32_t x, int32_t c, int32_t r, int32_t type, int32_t edge, int32_t* surface) {
  const int32_t tw = stageMap.GetTileWidth();
  const int32_t th = stageMap.GetTileHeight();
  switch (type) {
    case 2: *surface = r * th + (x - c * tw) + edge; return true;
    case 4: *surface = (r + 1) * th + (c * tw - x) + edge; return true;
    case 6: *surface = (r + 1) * th + ((x - (c + 1) * tw) >> 1) + edge; return true;
    case 8: *surface = r * th + ((x - c * tw) >> 1) + edge; return true;
    case 10: *surface = (r + 1) * th - ((x - c * tw) >> 1) + edge; return true;
    case 12: *surface = (r + 1) * th - ((x - (c - 1) * tw) >> 1) + edge; return true;
    default: return false;
  }
}

// ---- control ------------------------------------------------------------

// The opening steps both control functions share. Returns false when the
// frame ends here (death, or the pit fall's animation alone).
bool ControlPrologue(GameObject& p, uint32_t now) {
  PlayerControlOpening(p, now);
  if (p.hp <= 0) {
    PlayerDeathStep(p);
    return false;
  }
  PlayerEnterHurtState(p, now, false);
  if (p.state == kStatePit) {
    PlayerAnimationStep();
    PlayerActionTransitionsSideView();
    return false;
  }
  PlayerUseItem(p);
  return true;
}

// Attack timing, the shots and the animation step.
void AttackAndAnimate(uint32_t now) {
  PlayerAttackStep(now);
  PlayerAnimationStep();
}

// A hurt player drifts away from the side it was hit from. Underwater a
// barrier always pushes to the left.
void HurtPush(GameObject& p, bool barrierRule) {
  if (barrierRule && p.terrain == 12) hitSide = (underwaterRound != 0 || runState.round == 2) ? 1 : 0;
  const int32_t push = p.airborne != 0 ? 2 : 1;
  p.velX = hitSide == 1 ? -push : push;
}

// The velocity of a hurt player (the drift away from the hit) or of one
// locked in an action (none). False when neither applies.
bool HurtOrLockedVelocity(GameObject& p, bool barrierRule) {
  if (p.state != kStateNormal && p.state != kStatePit) {
    HurtPush(p, barrierRule);
    return true;
  }
  if (actionLock != 0) {
    p.velX = 0;
    p.velY = 0;
    p.driftXCount = 0;
    p.driftYCount = 0;
    return true;
  }
  return false;
}

void SwimDirections(GameObject& p) {
  const int32_t ws = p.walkSpeed;
  const int32_t half = ws >> 1;
  if (upHeld != 0) {
    if (p.animation == PlayerStand) {
      p.SetAnimation(PlayerSwim);
      p.driftY = half;
      p.driftYCount = 0;
    } else if (p.animation == PlayerSwim && p.facingY == 1) {
      p.driftY = half + p.velY;
      p.driftYCount = 0;
    }
    p.facingY = 0;
    lastVertAction = ActionUp;
  }
  if (downHeld != 0) {
    const int32_t tw = stageMap.GetTileWidth();
    const int32_t th = stageMap.GetTileHeight();
    if (Attr(p.x / tw, p.y / th + 1) == 0) {
      if (p.animation == PlayerStand) {
        p.SetAnimation(PlayerSwim);
        p.driftY = half;
        p.driftYCount = 0;
      } else if (p.animation == PlayerSwim && p.facingY != 1) {
        p.driftY = half - p.velY;
        p.driftYCount = 0;
      }
    }
    p.facingY = 1;
    lastVertAction = ActionDown;
  }
  if (leftHeld != 0) {
    if (p.animation == PlayerStand) {
      p.SetAnimation(PlayerSwim);
      p.driftX = ws;
      p.driftXCount = 0;
      lastDirAction = ActionLeft;
    } else if (p.animation == PlayerSwim) {
      if (p.mirror == 0) {
        p.driftX = ws + p.velX;
        p.driftXCount = 0;
      }
      lastDirAction = ActionLeft;
    } else if (p.animation == PlayerCrouch) {
      lastDirAction = 0;
    }
    p.mirror = 1;
  }
  if (rightHeld != 0) {
    if (p.animation == PlayerStand) {
      p.SetAnimation(PlayerSwim);
      p.driftX = ws;
      p.driftXCount = 0;
      lastDirAction = ActionRight;
    } else if (p.animation == PlayerSwim) {
      if (p.mirror == 1) {
        p.driftX = ws - p.velX;
        p.driftXCount = 0;
      }
      lastDirAction = ActionRight;
    } else if (p.animation == PlayerCrouch) {
      lastDirAction = 0;
    }
    p.mirror = 0;
  }
}

void SwimVelocity(GameObject& p) {
  if (HurtOrLockedVelocity(p, true)) return;
  const int32_t ws = p.walkSpeed;
  const int32_t half = ws >> 1;
  // Horizontally: coasting, held, or just released (coasting from next frame).
  if (lastDirAction == 0) {
    p.velX = Sign(p.velX) * p.driftX;
    DecayMomentumX();
  } else if (IsActionHeld(lastDirAction) != 0) {
    p.velX = p.mirror != 0 ? p.driftX - ws : ws - p.driftX;
    DecayMomentumX();
  } else {
    p.driftX = Abs(p.velX);
    lastDirAction = 0;
  }
  // Vertically the same at half the speed.
  if (lastVertAction == 0) {
    p.velY = Sign(p.velY) * p.driftY;
    DecayMomentumY();
  } else if (IsActionHeld(lastVertAction) != 0) {
    p.velY = p.facingY == 1 ? half - p.driftY : p.driftY - half;
    DecayMomentumY();
  } else {
    p.driftY = Abs(p.velY);
    lastVertAction = 0;
  }
}

void WalkDirections(GameObject& p) {
  if (upHeld != 0 || downHeld != 0) {
    if (p.animation == PlayerStand) p.SetAnimation(PlayerFall);
    // Down wins when both are held, as the later of the two.
    p.facingY = downHeld != 0 ? 1 : 0;
    lastVertAction = downHeld != 0 ? ActionDown : ActionUp;
  }
  if (leftHeld != 0) {
    if (p.animation == PlayerStand) p.SetAnimation(PlayerFall);
    if (p.animation == PlayerFall) lastDirAction = ActionLeft;
    p.mirror = 1;
  }
  if (rightHeld != 0) {
    if (p.animation == PlayerStand) p.SetAnimation(PlayerFall);
    if (p.animation == PlayerFall) lastDirAction = ActionRight;
    p.mirror = 0;
  }
}

void WalkVelocity(GameObject& p) {
  if (HurtOrLockedVelocity(p, false)) return;
  const int32_t ws = p.walkSpeed;
  if (lastDirAction == 0) {
    p.velX = 0;
  } else if (IsActionHeld(lastDirAction) != 0) {
    p.velX = p.mirror != 0 ? -ws : ws;
  }
  if (lastVertAction == 0) {
    p.velY = 0;
  } else if (IsActionHeld(lastVertAction) != 0) {
    p.velY = p.facingY == 1 ? ws : -ws;
  } else {
    p.driftY = Abs(p.velY);
    lastVertAction = 0;
  }
}

// ---- physics ------------------------------------------------------------

void Timers(GameObject& p, Layout layout) {
  if (hurtFrames != 0) hurtFrames += 1;
  if (flightFrames != 0) {
    flightFrames += 1;
    PlaySoundEffect(10, 0);
    if (flightFrames >= kFlightFrames) {
      // The flight ends where the player is: no hop in these layouts.
      flightFrames = 0;
      controlEnabled = 1;
      p.SetAnimation(layout == Layout::Underwater ? PlayerSwim : PlayerFall);
      p.selection = -1;
    }
  }
  CountHiddenFrames(p);
}

void PlaceShield(const GameObject& p) {
  if (p.shield == 0 || !EffectSlotValid(shieldEffect)) return;
  effectPool[shieldEffect].x = p.x;
  effectPool[shieldEffect].y = p.y - p.GetFrameHeight() / 2;
}

void UpdateFreeMove(int32_t index, Layout layout) {
  if (index < 0 || index >= kRoundPoolSize) return;
  GameObject& p = roundPool[index];
  const uint32_t now = plat::NowMs();
  const bool underwater = layout == Layout::Underwater;

  Timers(p, layout);
  LowHpAlarm(p);
  p.active = 1;
  AddToDrawList(index);
  if (playing == 0) {
    p.UpdateWorldRect();
    return;
  }

  const int32_t tw = stageMap.GetTileWidth();
  const int32_t th = stageMap.GetTileHeight();
  if (tw <= 0 || th <= 0) return;

  // The round exit: the exit floor underwater; doors in both layouts.
  if (underwater && runState.round == 2 && p.terrain != 7 && p.mirror == 0 &&
      (Attr(p.x / tw, p.y / th + 1) & TileExitFloor) == TileExitFloor) {
    p.terrain = 7;
    p.animCounter = 3;
    PlaySoundEffect(kExitSound, 0);
  }
  if (p.terrain == 7) {
    ReleaseEffect(shieldEffect);
    p.x += 4;
    PlayerAnimationStep();
    p.UpdateWorldRect();
    if (p.rect.right >= 640) {
      roundCleared = 1;
      carriedHp = p.hp;
    }
    if (p.animEnded != 0) p.SetAnimation(PlayerSwim);
    return;
  }

  EndInvulnerability(p, now);
  const int32_t oldX = p.x;
  const int32_t oldY = p.y;
  p.x += p.velX;

  const int32_t fw = p.GetFrameWidth();
  const int32_t fh = p.GetFrameHeight();
  const int32_t hotX = p.GetHotSpotX();
  const int32_t hx = p.mirror != 0 ? fw - hotX : hotX;
  const int32_t hy = p.GetHotSpotY();
  const int32_t left = p.x - hx;
  const int32_t oldLeft = oldX - hx;
  const int32_t oldTop = oldY - hy;
  bool slopeStep = false;

  // 1. The leading top corner: a slope moves the head along it; otherwise the
  // vertical speed, and underwater a player at rest rises slowly.
  const int32_t cornerX = p.velX > 0 ? oldLeft + fw : oldLeft;
  const uint16_t corner = Attr(cornerX / tw, oldTop / th);
  if (SlopeOf(corner) != 0) {
    p.y += SlopeDeltaYPositive(p.velX, SlopeOf(corner));
    slopeStep = true;
  } else {
    p.y += p.velY;
    if (underwater && actionLock == 0 && p.velX == 0 && p.velY == 0) {
      buoyancyCounter += 1;
      if (buoyancyCounter > kBuoyancyFrames) {
        p.y -= 1;
        buoyancyCounter = 0;
      }
    }
  }
  // 2. The head row: ceilings and slopes above stop the head.
  {
    const int32_t top = p.y - hy;
    const int32_t row = top / th;
    const uint16_t head = Attr(left / tw, row);
    if (SlopeOf(head) != 0) SnapToSlopeWithOffset(index, left / tw, row, hx, hy, SlopeOf(head));
    for (int32_t c = left / tw; c <= (left + fw) / tw; ++c) {
      const uint16_t cell = Attr(c, row);
      if ((cell & TileBlockSight) != 0 || (SlopeOf(cell) != 0 && (cell & TileExit) == 0)) {
        p.y = (row + 1) * th + 1 + hy;
        break;
      }
      if ((cell & TileWall) != 0) {
        if (Attr(c, row + 1) == 0) p.y = row * th + 1 + hy;
        break;
      }
    }
  }
  // 3. The feet: a slope under the old position, or the vertical speed again.
  const uint16_t oldFeet = Attr(oldX / tw, oldY / th);
  if (SlopeOf(oldFeet) != 0) {
    p.y += SlopeDeltaYClamped(p.velX, SlopeOf(oldFeet));
    slopeStep = true;
  } else if (!slopeStep) {
    p.y += p.velY;
  }
  // 4. Floors stop the feet on the top of their cell.
  int32_t column = p.x / tw;
  int32_t row = p.y / th;
  uint16_t feet = Attr(column, row);
  if ((feet & (TileGround | TileWall)) != 0 ||
      (SlopeOf(feet) != 0 && (feet & (TileExit | TileBlockSight)) != 0)) {
    p.y = row * th - 1;
    row = p.y / th;
    feet = Attr(column, row);
    if (SlopeOf(feet) != 0) SnapToSlopeFloor(index, column, row, SlopeOf(feet));
  }
  // 5. Spikes at the feet, the head or either side.
  {
    const int32_t midRow = (p.y - fh / 2) / th;
    const bool spikes = (feet & TileSpikes) != 0 || (Attr(p.x / tw, (p.y - fh) / th) & TileSpikes) != 0 ||
                        (Attr((p.x - hotX) / tw, midRow) & TileSpikes) != 0 ||
                        (Attr((p.x + fw - hotX) / tw, midRow) & TileSpikes) != 0;
    if (spikes) {
      const bool guarded = p.shield != 0 || p.invulnerable != 0;
      if (underwater) {
        if (!guarded) {
          // The shield is off already, so its old effect slot is left alone.
          p.state = kStateHurt;
          p.hp -= kSpikeDamage;
          hurtTime = now;
          p.invulnerable = 1;
          p.shield = 0;
        }
      } else if (guarded) {
        SpendShield(p);
      } else {
        p.state = kStateHurt;
        p.hp -= kSpikeDamage;
      }
    }
  }
  // 6. Nothing under the feet: a slope below holds them; nobody falls here.
  if (feet == 0) {
    const uint16_t below = Attr(column, row + 1);
    const bool flying = p.selection == 1 && p.animation == PlayerFlight;
    const bool byBelow = p.animation != PlayerPitFall && !flying && p.animation != PlayerStompBounce && p.terrain == 0;
    if (byBelow && SlopeOf(below) != 0) SnapToSlopeFloor(index, column, row + 1, SlopeOf(below));
  }
  // 7. Walls ahead, over every row the body covers.
  if (!slopeStep && p.velX != 0) {
    const bool rightward = p.velX >= 1;
    const int32_t offset = rightward ? (p.mirror != 0 ? hotX : fw - hotX) : (p.mirror != 0 ? fw - hotX : hotX);
    const int32_t edgeColumn = rightward ? (p.x + offset) / tw : (p.x - offset) / tw;
    for (int32_t r = (p.y - hy) / th; r <= p.y / th; ++r) {
      const uint16_t cell = Attr(edgeColumn, r);
      if ((cell & TileWall) == 0 && ((cell & TileGround) == 0 || p.airborne != 0)) continue;
      p.x = rightward ? edgeColumn * tw - 1 - offset : (edgeColumn + 1) * tw + 1 + offset;
      break;
    }
  }
  // 8.
  p.UpdateWorldRect();
  PlaceShield(p);
  if (p.selection != 2) TouchItems(p);
  CountPoolTimers();
}

}  // namespace

// ---- public -------------------------------------------------------------

void DecayMomentumX() {
  GameObject& p = Player();
  if (p.driftX < 1) return;
  p.driftXCount += 1;
  if (p.driftXCount >= kMomentumDecayFrames) {
    p.driftX -= 1;
    p.driftXCount = 0;
  }
}

void DecayMomentumY() {
  GameObject& p = Player();
  if (p.driftY < 1) return;
  p.driftYCount += 1;
  if (p.driftYCount >= kMomentumDecayFrames) {
    p.driftY -= 1;
    p.driftYCount = 0;
  }
}

void SnapToSlopeFloor(int32_t index, int32_t column, int32_t row, int32_t slopeType) {
  if (index < 0 || index >= kRoundPoolSize) return;
  GameObject& o = roundPool[index];
  int32_t surface = 0;
  if (!SlopeSurface(o.x, column, row, slopeType, -1, &surface)) return;
  if (o.y > surface) o.y = surface;
}

void SnapToSlopeWithOffset(int32_t index, int32_t column, int32_t row, int32_t xOffset, int32_t yOffset,
                           int32_t slopeType) {
  if (index < 0 || index >= kRoundPoolSize) return;
  GameObject& o = roundPool[index];
  int32_t surface = 0;
  if (!SlopeSurface(o.x - xOffset, column, row, slopeType, 1, &surface)) return;
  if (o.y - yOffset < surface) o.y = surface + yOffset;
}

int32_t SlopeDeltaYClamped(int32_t dx, int32_t slopeType) {
  switch (slopeType) {
    case 2: return dx >= 0 ? dx : 0;
    case 4: return dx <= 0 ? -dx : 0;
    case 6:
    case 8: return dx >= 0 ? dx >> 1 : 0;
    case 10:
    case 12: return dx >= 0 ? -(dx >> 1) : 0;
    default: return 0;
  }
}

int32_t SlopeDeltaYPositive(int32_t dx, int32_t slopeType) {
  switch (slopeType) {
    case 2: return dx >= 0 ? dx : 0;
    case 4: return dx <= 0 ? dx : 0;
    case 6:
    case 8:
    case 10:
    case 12: return dx >= 0 ? dx >> 1 : 0;
    default: return 0;
  }
}

void PlayerControlUnderwater() {
  GameObject& p = Player();
  const uint32_t now = plat::NowMs();
  if (p.animation == PlayerStand) p.SetAnimation(PlayerSwim);
  if (p.state == kStateGrabbedByMap) return;
  if (!ControlPrologue(p, now)) return;
  // Breath bubbles.
  p.bubbleTimer -= 1;
  if (p.bubbleTimer < 0 && BubbleBurstFromObject(&p, kBubbleInterval) >= 0) p.bubbleTimer = kBubblePause;
  SwimDirections(p);
  AttackAndAnimate(now);
  SwimVelocity(p);
  PlayerActionTransitionsSideView();
}

void PlayerControlOverhead() {
  GameObject& p = Player();
  const uint32_t now = plat::NowMs();
  if (p.state == kStateGrabbedByMap) return;
  if (!ControlPrologue(p, now)) return;
  WalkDirections(p);
  AttackAndAnimate(now);
  WalkVelocity(p);
  PlayerActionTransitionsOverhead();
}

void UpdatePlayerUnderwater(int32_t index) { UpdateFreeMove(index, Layout::Underwater); }

void UpdatePlayerOverhead(int32_t index) { UpdateFreeMove(index, Layout::Overhead); }

void PlayerActionTransitionsOverhead() {
  GameObject& p = Player();
  switch (p.animation) {
    case PlayerStand:
      p.SetAnimation(PlayerFall);
      break;
    case PlayerJump:
      if (p.airborne == 0) p.SetAnimation(PlayerFall);
      break;
    case PlayerFall:
      if (lastDirAction != 0 && IsActionHeld(lastDirAction) == 0) lastDirAction = 0;
      if (lastVertAction != 0 && IsActionHeld(lastVertAction) == 0) lastVertAction = 0;
      break;
    case PlayerShotA:
    case PlayerShotB:
      if (p.animEnded != 0) {
        p.SetAnimation(PlayerFall);
        p.busy = 0;
        actionLock = 0;
      }
      break;
    case PlayerCharging:
      // A charge released too early keeps its hum running here.
      PlayerChargeEvent(PlayerFall, 0);
      break;
    case PlayerCrouch:
    case PlayerWideAttack:
    case PlayerFlightTakeOff:
    case PlayerFlight:
    case PlayerKnockBack:
    case PlayerHurt:
    case PlayerDeath:
    case PlayerPitFall:
    case PlayerChargeRelease:
      // The side-view rules, resting in the overhead walk instead of standing.
      PlayerActionTransitionsSideView();
      if (p.animation == PlayerStand) p.SetAnimation(PlayerFall);
      break;
    case PlayerSpecialBPose:
      break;
    default:
      // Everything else (the crouch shots, the up-attack, the air shot) stays
      // until another action replaces it.
      p.busy = 0;
      actionLock = 0;
      break;
  }
}
