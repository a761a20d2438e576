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

constexpr int32_t kSpikeDamage = 50;
constexpr int32_t kMomentumDecayFrames = 11;
constexpr int32_t kBuoyancyFrames = 3;
constexpr int32_t kBubbleInterval = 5;
constexpr int32_t kBubblePause = 120;

enum class Layout { Underwater, Overhead };

GameObject& Player() { return roundPool[0]; }

uint16_t Attr(int32_t column, int32_t row) { return stageMap.GetTileAttr(column, row); }
int32_t SlopeOf(uint16_t cell) { return cell & TileSlopeMask; }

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

void AnimatePlayerSlot(GameObject& /*p*/) { PlayerAnimationStep(); }

// The player's frame and hot spot; hx is the hot spot's distance from the
// frame's left edge as the player faces.
struct Body {
  int32_t fw;
  int32_t fh;
  int32_t hotX;
  int32_t hx;
  int32_t hy;
};

Body BodyOf(const GameObject& p) {
  Body b{};
  b.fw = p.GetFrameWidth();
  b.fh = p.GetFrameHeight();
  b.hotX = p.GetHotSpotX();
  b.hx = p.mirror != 0 ? b.fw - b.hotX : b.hotX;
  b.hy = p.GetHotSpotY();
  return b;
}

// Underwater a player at rest rises a pixel every few frames.
void Buoyancy(GameObject& p) {
  if (actionLock != 0 || p.velX != 0 || p.velY != 0) return;
  buoyancyCounter += 1;
  if (buoyancyCounter > kBuoyancyFrames) {
    p.y -= 1;
    buoyancyCounter = 0;
  }
}

// The leading top corner of the old position: a slope there moves the head
// along it; otherwise the vertical speed. True after a slope step.
bool MoveByHeadCorner(GameObject& p, int32_t oldX, int32_t oldY, const Body& b, bool underwater) {
  const int32_t tw = stageMap.GetTileWidth();
  const int32_t th = stageMap.GetTileHeight();
  const int32_t oldLeft = oldX - b.hx;
  const int32_t cornerX = p.velX > 0 ? oldLeft + b.fw : oldLeft;
  const uint16_t corner = Attr(cornerX / tw, (oldY - b.hy) / th);
  if (SlopeOf(corner) != 0) {
    p.y += SlopeDeltaYPositive(p.velX, SlopeOf(corner));
    return true;
  }
  p.y += p.velY;
  if (underwater) Buoyancy(p);
  return false;
}

// The head row: a slope above holds the head under it; ceilings stop it.
void StopHeadAtCeiling(int32_t index, GameObject& p, const Body& b) {
  const int32_t tw = stageMap.GetTileWidth();
  const int32_t th = stageMap.GetTileHeight();
  const int32_t left = p.x - b.hx;
  const int32_t row = (p.y - b.hy) / th;
  const uint16_t head = Attr(left / tw, row);
  if (SlopeOf(head) != 0) SnapToSlopeWithOffset(index, left / tw, row, b.hx, b.hy, SlopeOf(head));
  for (int32_t c = left / tw; c <= (left + b.fw) / tw; ++c) {
    const uint16_t cell = Attr(c, row);
    if ((cell & TileBlockSight) != 0 || (SlopeOf(cell) != 0 && (cell & TileExit) == 0)) {
      p.y = (row + 1) * th + 1 + b.hy;
      return;
    }
    if ((cell & TileWall) != 0) {
      if (Attr(c, row + 1) == 0) p.y = row * th + 1 + b.hy;
      return;
    }
  }
}

// The feet: a slope under the old position moves them along it; without
// one, and when the head took no slope step, the vertical speed again. True
// after a slope step of either.
bool MoveByFeet(GameObject& p, int32_t oldX, int32_t oldY, bool slopeStep) {
  const uint16_t oldFeet = Attr(oldX / stageMap.GetTileWidth(), oldY / stageMap.GetTileHeight());
  if (SlopeOf(oldFeet) != 0) {
    p.y += SlopeDeltaYClamped(p.velX, SlopeOf(oldFeet));
    return true;
  }
  if (!slopeStep) p.y += p.velY;
  return slopeStep;
}

// Floors stop the feet on the top of their cell, where a slope may lift them.
// Sets the feet cell (column, row) and its attributes.
void StopFeetOnFloor(int32_t index, GameObject& p, int32_t* column, int32_t* row, uint16_t* feet) {
  const int32_t th = stageMap.GetTileHeight();
  *column = p.x / stageMap.GetTileWidth();
  *row = p.y / th;
  *feet = Attr(*column, *row);
  if ((*feet & (TileGround | TileWall)) != 0 ||
      (SlopeOf(*feet) != 0 && (*feet & (TileExit | TileBlockSight)) != 0)) {
    p.y = *row * th - 1;
    *row = p.y / th;
    *feet = Attr(*column, *row);
    if (SlopeOf(*feet) != 0) SnapToSlopeFloor(index, *column, *row, SlopeOf(*feet));
  }
}

// Spikes at the feet, the head or either side hurt an unguarded player;
// overhead a shield or the invulnerability takes the hit.
void TouchSpikes(GameObject& p, uint16_t feet, const Body& b, bool underwater, uint32_t now) {
  const int32_t tw = stageMap.GetTileWidth();
  const int32_t th = stageMap.GetTileHeight();
  const int32_t midRow = (p.y - b.fh / 2) / th;
  const bool spikes = (feet & TileSpikes) != 0 || (Attr(p.x / tw, (p.y - b.fh) / th) & TileSpikes) != 0 ||
                      (Attr((p.x - b.hotX) / tw, midRow) & TileSpikes) != 0 ||
                      (Attr((p.x + b.fw - b.hotX) / tw, midRow) & TileSpikes) != 0;
  if (!spikes) return;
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

// Walls ahead, over every row the body covers, stop the player at their side.
void StopAtWalls(GameObject& p, const Body& b) {
  const int32_t tw = stageMap.GetTileWidth();
  const int32_t th = stageMap.GetTileHeight();
  const bool rightward = p.velX >= 1;
  const int32_t offset =
      rightward ? (p.mirror != 0 ? b.hotX : b.fw - b.hotX) : (p.mirror != 0 ? b.fw - b.hotX : b.hotX);
  const int32_t edgeColumn = rightward ? (p.x + offset) / tw : (p.x - offset) / tw;
  for (int32_t r = (p.y - b.hy) / th; r <= p.y / th; ++r) {
    const uint16_t cell = Attr(edgeColumn, r);
    if ((cell & TileWall) == 0 && ((cell & TileGround) == 0 || p.airborne != 0)) continue;
    p.x = rightward ? edgeColumn * tw - 1 - offset : (edgeColumn + 1) * tw + 1 + offset;
    break;
  }
}

void UpdateFreeMove(int32_t index, Layout layout) {
  if (index < 0 || index >= kRoundPoolSize) return;
  GameObject& p = roundPool[index];
  const uint32_t now = plat::NowMs();
  const bool underwater = layout == Layout::Underwater;

  // The flight ends where the player is: no hop in these layouts.
  CountPlayerTimers(p, underwater ? PlayerSwim : PlayerFall, false);
  LowHpAlarm(p);
  p.active = 1;
  AddToDrawList(index);
  if (playing == 0) {
    p.UpdateWorldRect();
    return;
  }
  if (stageMap.GetTileWidth() <= 0 || stageMap.GetTileHeight() <= 0) return;
  // The exit floor is underwater only; doors lead out in both layouts.
  if (WalkOutThroughExit(p, underwater, PlayerSwim, AnimatePlayerSlot)) return;

  EndInvulnerability(p, now);
  const int32_t oldX = p.x;
  const int32_t oldY = p.y;
  p.x += p.velX;
  const Body body = BodyOf(p);
  bool slopeStep = MoveByHeadCorner(p, oldX, oldY, body, underwater);
  StopHeadAtCeiling(index, p, body);
  slopeStep = MoveByFeet(p, oldX, oldY, slopeStep);
  int32_t column = 0;
  int32_t row = 0;
  uint16_t feet = 0;
  StopFeetOnFloor(index, p, &column, &row, &feet);
  TouchSpikes(p, feet, body, underwater, now);
  // Nothing under the feet: a slope below holds them; nobody falls here.
  if (feet == 0) {
    const uint16_t below = Attr(column, row + 1);
    if (FeetHeldByCellBelow(p) && SlopeOf(below) != 0) SnapToSlopeFloor(index, column, row + 1, SlopeOf(below));
  }
  if (!slopeStep && p.velX != 0) StopAtWalls(p, body);

  p.UpdateWorldRect();
  PlaceShieldOverPlayer(p);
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
      ForgetReleasedDirections();
      break;
    case PlayerShotA:
    case PlayerShotB:
      if (p.animEnded != 0) FinishAction(p, PlayerFall);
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
      ClearActionLock();
      break;
  }
}
