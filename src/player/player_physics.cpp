// The player's physics in side-view rounds.
#include "player/player_physics.h"

#include "audio/sound_player.h"
#include "input/game_actions.h"
#include "platform/clock.h"
#include "player/item_menu.h"
#include "player/player_control.h"
#include "round/collision.h"
#include "round/effects.h"
#include "round/items.h"
#include "round/pools.h"
#include "round/run_state.h"
#include "shell/settings.h"
#include "shell/sound_ids.h"

uint32_t pitHangTime = 0;
int32_t standOnIndex = 0;
int32_t shieldEffect = -1;

namespace {

constexpr int32_t kFlightFrames = 300;
constexpr int32_t kHiddenFrames = 600;
constexpr uint32_t kInvulnerableMs = 3000;
constexpr uint32_t kPitHangMs = 1000;
constexpr int32_t kLowHp = 50;
constexpr int32_t kSpikeDamage = 50;
constexpr int32_t kLandingPower = -40;  // a fall lands on a floor only this fast
constexpr int32_t kItemBoxFrames = 300;
constexpr int32_t kEffectCountFrames = 120;

uint16_t Attr(int32_t column, int32_t row) { return stageMap.GetTileAttr(column, row); }

int32_t TileW() { return stageMap.GetTileWidth(); }
int32_t TileH() { return stageMap.GetTileHeight(); }

bool EffectSlotValid(int32_t slot) { return slot >= 0 && slot < kEffectPoolSize; }

// The shield effect placed at (x, y) while the shield is on.
void PlaceShield(const GameObject& player, int32_t x, int32_t y) {
  if (player.shield == 0 || !EffectSlotValid(shieldEffect)) return;
  effectPool[shieldEffect].x = x;
  effectPool[shieldEffect].y = y;
}

// Spikes under a player that is not invulnerable.
void SpikeHit(GameObject& player, bool land) {
  if (player.shield != 0) {
    SpendShield(player);
    return;
  }
  player.state = kStateHurt;
  if (land) player.airborne = 0;
  player.hp -= kSpikeDamage;
}

// The player starts to fall into a pit.
void StartPitFall(GameObject& player, bool clearPower) {
  player.state = kStatePit;
  player.invulnerable = 1;
  if (clearPower) player.jumpPower = 0;
  player.busy = 0;
  player.UpdateWorldRect();
}

void Animate(GameObject& player, int32_t threshold) {
  player.animCounter += 1;
  if (player.animCounter > threshold) {
    player.animEnded = player.Animate();
    player.animCounter = 0;
  }
}

// Conveyor value of a cell: -1 left, +1 right, 0 none.
int32_t Drift(uint16_t cell) {
  const uint16_t drift = cell & TileDriftMask;
  if (drift == TileDriftLeft) return -1;
  if (drift == TileDriftRight) return 1;
  return 0;
}

// A key of the box's lock (1 keyA, 2 keyB, 3 keyC): its counter, or null.
int32_t* KeyCounter(int32_t lock) {
  switch (lock) {
    case 1: return &runState.keyA;
    case 2: return &runState.keyB;
    case 3: return &runState.keyC;
    default: return nullptr;
  }
}

// The item type of the key object that opens a box of the lock.
int32_t KeyItemType(int32_t lock) {
  switch (lock) {
    case 1: return 3;
    case 2: return 12;
    default: return 9;
  }
}

// The player rides the enemy it landed on.
void StandOnEnemy(GameObject& player) {
  if (standOnIndex < 1 || standOnIndex >= kRoundPoolSize) return;
  const GameObject& enemy = roundPool[standOnIndex];
  player.y = enemy.y - 20;
  int32_t h = 0;
  if (enemy.GetSpriteSet() != nullptr) h = enemy.GetSpriteSet()->GetHitMask(enemy.GetCurrentSprite()).hitRect.top;
  const int32_t sy = stageMap.GetScrollY();
  // The world rectangle moves so that its bottom (on screen) meets the top of
  // the enemy's hit box; its height stays.
  const int32_t delta = (enemy.rect.top + h) - (player.rect.bottom - sy);
  player.rect.top += delta;
  player.rect.bottom += delta;
  PlaceShield(player, player.x, enemy.y - enemy.GetHotSpotY() - 40);
}

}  // namespace

void EndInvulnerability(GameObject& player, uint32_t now) {
  if (hurtTime != 0 && now - hurtTime >= kInvulnerableMs) {
    player.invulnerable = 0;
    player.visible = 1;
    hurtTime = 0;
  }
}

void DropShield(GameObject& player) {
  player.shield = 0;
  ReleaseEffect(shieldEffect);
}

void SpendShield(GameObject& player) {
  hurtTime = plat::NowMs();
  player.invulnerable = 1;
  DropShield(player);
}

void CountHiddenFrames(GameObject& player) {
  if (playerHidden != 0) {
    playerHidden += 1;
    if (playerHidden >= kHiddenFrames) {
      player.specialTimer = 0;
      playerHidden = 0;
    }
  }
}

void TouchItems(GameObject& player) {
  const int item = FindItemInRect(PlayerScreenRect());
  if (item < 0 || item >= kItemPoolSize) return;
  GameObject& it = itemPool[item];
  if (it.kind != kItemBox) {
    SpawnEffect(kEffectOnce, it.x, it.y - 20, kEffectPickUp, 1);
    it.active = 0;
    ReleaseEffect(it.linkedEffect);
    ApplyItemPickup(it.dropItem);
    PlaySoundEffect(kSoundReward, 0);
    return;
  }
  // A locked box.
  int32_t* key = KeyCounter(it.itemType);
  const bool hasKey = key != nullptr && *key >= 1;
  if (hasKey && runValues.hintKeyShown == 0) {
    runValues.hintKey = 1;
    runValues.hintKeyShown = 1;
    hintTime = plat::NowMs();
  }
  if (upHeld == 0 || it.invulnerable != 0) return;
  if (!hasKey) {
    PlaySoundEffect(kSoundDenied, 0);
    return;
  }
  const int spawned = SpawnItem(kItemKey, player.x, player.y - 81, KeyItemType(it.itemType), 0);
  // With the item pool full the box stays shut and the key is kept.
  if (spawned < 0 || spawned >= kItemPoolSize) return;
  *key -= 1;
  PlaySoundEffect(kSoundUnlock, 0);
  it.invulnerable = 1;
  itemPool[spawned].selection = item;
}

void CountPoolTimers() {
  for (GameObject& it : itemPool) {
    if (it.spawnCount == 0) continue;
    it.spawnCount += 1;
    if (it.spawnCount >= kItemBoxFrames) {
      it.active = 0;
      ReleaseEffect(it.linkedEffect);
      it.spawnCount = 0;
    }
  }
  for (int slot = 0; slot < kEffectPoolSize; ++slot) {
    GameObject& fx = effectPool[slot];
    if (fx.spawnCount == 0) continue;
    fx.spawnCount += 1;
    if (fx.spawnCount >= kEffectCountFrames) {
      FreeEffect(slot);
      fx.spawnCount = 0;
    }
  }
}

void LowHpAlarm(GameObject& player) {
  if (player.hp > kLowHp) {
    if (player.warned != 0) {
      RestoreChosenMusicVolume();
      player.warned = 0;
    }
  } else if (player.animation != PlayerDeath && player.animation != PlayerPitFall) {
    PlaySoundEffect(kSoundLowHpAlarm, 0);
    if (player.warned == 0) {
      LowerMusicForAlarm();
      player.warned = 1;
    }
  }
}

void VerticalMotionStep(int32_t* y, int32_t* power) {
  *y -= *power / 5 + 1;
  *power -= 3;
}

int32_t SlopeDeltaY(int32_t dx, int32_t slopeType) {
  switch (slopeType) {
    case 2: return dx;
    case 4: return -dx;
    case 6:
    case 8: return dx >> 1;
    case 10:
    case 12: return -(dx >> 1);
    default: return 0;
  }
}

void SnapToSlope(int32_t index, int32_t column, int32_t row, int32_t slopeType) {
  if (index < 0 || index >= kRoundPoolSize) return;
  GameObject& o = roundPool[index];
  const int32_t tw = TileW();
  const int32_t th = TileH();
  const int32_t x = o.x;
  switch (slopeType) {
    case 2: o.y = row * th + (x - column * tw) - 1; break;
    case 4: o.y = (row + 1) * th + (column * tw - x) - 1; break;
    case 6: o.y = (row + 1) * th + ((x - (column + 1) * tw) >> 1) - 1; break;
    case 8: o.y = row * th + ((x - column * tw) >> 1) - 1; break;
    case 10: o.y = (row + 1) * th - ((x - column * tw) >> 1) - 1; break;
    case 12: o.y = (row + 1) * th - ((x - (column - 1) * tw) >> 1) - 1; break;
    default: break;
  }
}

int PushOutOfWall(int32_t index, int32_t direction, int32_t skip) {
  if (skip != 0 || direction == 0 || index < 0 || index >= kRoundPoolSize) return 0;
  GameObject& o = roundPool[index];
  const int32_t tw = TileW();
  const int32_t th = TileH();
  const int32_t fw = o.GetFrameWidth();
  const int32_t hx = o.GetHotSpotX();
  const int32_t row = o.y / th;
  const auto blocks = [&o](uint16_t cell) {
    return (cell & TileWall) != 0 || ((cell & TileGround) != 0 && o.airborne == 0);
  };
  if (direction >= 1) {
    const int32_t offset = o.mirror != 0 ? hx : fw - hx;
    const int32_t column = (o.x + offset) / tw;
    if (!blocks(Attr(column, row))) return 0;
    o.x = column * tw - 1 - offset;
    return 1;
  }
  const int32_t offset = o.mirror != 0 ? fw - hx : hx;
  const int32_t column = (o.x - offset) / tw;
  if (!blocks(Attr(column, row))) return 0;
  o.x = (column + 1) * tw + 1 + offset;
  return 1;
}

void CountPlayerTimers(GameObject& p, int32_t flightEndAction, bool hop) {
  if (hurtFrames != 0) hurtFrames += 1;
  if (flightFrames != 0) {
    flightFrames += 1;
    PlaySoundEffect(kSoundHum, 0);
    if (flightFrames >= kFlightFrames) {
      flightFrames = 0;
      controlEnabled = 1;
      p.SetAnimation(flightEndAction);
      if (hop) {
        p.airborne = 1;
        p.jumpPower = 60;
      }
      p.selection = -1;
    }
  }
  CountHiddenFrames(p);
}

bool WalkOutThroughExit(GameObject& p, bool exitFloor, int32_t walkAction, void (*animate)(GameObject&)) {
  if (exitFloor && runState.round == 2 && p.terrain != 7 && p.mirror == 0 &&
      (Attr(p.x / TileW(), p.y / TileH() + 1) & TileExitFloor) == TileExitFloor) {
    p.terrain = 7;
    p.animCounter = 3;
    PlaySoundEffect(kSoundExit, 0);
  }
  if (p.terrain != 7) return false;
  ReleaseEffect(shieldEffect);
  p.x += 4;
  animate(p);
  p.UpdateWorldRect();
  if (p.rect.right >= 640) {
    roundCleared = 1;
    runValues.carriedHp = p.hp;
  }
  if (p.animEnded != 0) p.SetAnimation(walkAction);
  return true;
}

void PlaceShieldOverPlayer(const GameObject& p) { PlaceShield(p, p.x, p.y - p.GetFrameHeight() / 2); }

bool FeetHeldByCellBelow(const GameObject& p) {
  const bool flying = p.selection == 1 && p.animation == PlayerFlight;
  return p.animation != PlayerPitFall && !flying && p.animation != PlayerStompBounce && p.terrain == 0;
}

namespace {

// Where the player's feet are this frame: the cell (column, row) and its
// attributes; slopeStep once a slope or a conveyor has moved the player.
struct Footing {
  int32_t column = 0;
  int32_t row = 0;
  uint16_t feet = 0;
  bool slopeStep = false;
};

// The feet cell of the player where it stands now.
void ReadFeet(const GameObject& p, Footing& f) {
  f.column = p.x / TileW();
  f.row = p.y / TileH();
  f.feet = Attr(f.column, f.row);
}

// The dust and the thud of a landing.
void LandingDust(const GameObject& p) {
  PlaySoundEffect(kSoundTakeOffLanding, 0);
  SpawnEffect(kEffectOnce, p.x, p.y, kEffectLandingDust, 1);
}

// Held by a grabbing map object: the hurt action plays, nothing moves it.
void HeldByMapObject(GameObject& p) {
  if (p.animation != PlayerHurt) p.SetAnimation(PlayerHurt);
  Animate(p, animationStep - 1);
  p.UpdateWorldRect();
}

// Falling into a pit: the fall action until the pit-fall action shows; that
// one hangs for a second once the player starts to sink, then sinks on.
void SinkIntoPit(GameObject& p, uint32_t now) {
  PlaceShieldOverPlayer(p);
  if (p.animation != PlayerPitFall) {
    p.SetAnimation(PlayerFall);
    VerticalMotionStep(&p.y, &p.jumpPower);
  } else {
    if (p.jumpPower < 0 && pitHangTime == 0) pitHangTime = now;
    if (pitHangTime == 0 || now - pitHangTime >= kPitHangMs) {
      VerticalMotionStep(&p.y, &p.jumpPower);
      PlaySoundEffect(kSoundHurt, 0);
    }
  }
  p.UpdateWorldRect();
}

// Rising: the head stops under a solid block.
void StopHeadUnderBlock(GameObject& p, int32_t column) {
  const int32_t headY = p.y - (p.carryIndex != 0 ? 120 : 80);
  if ((Attr(column, headY / TileH()) & TileSolidBlock) == TileSolidBlock) p.jumpPower = 0;
}

// Falling: a free player shows the fall (or the carrying jump) unless an
// attack, a throw or a special terrain holds its action.
void ShowFallAction(GameObject& p) {
  const int32_t a = p.animation;
  if (a != PlayerPickUp && a != PlayerUpAttack && a != PlayerAirShot && a != PlayerWideAttack && p.carryIndex == 0 &&
      p.state == kStateNormal && p.busy == 0) {
    if (a == PlayerJumpCarrying) {
      p.SetAnimation(PlayerJumpCarrying);
    } else if (a != PlayerThrow && p.terrain == 0) {
      p.SetAnimation(PlayerFall);
    }
  }
}

// A fall meets the floor: ground stops a fast enough fall, any slope holds the
// feet. False when a pit below begins the pit fall.
bool LandOnFloor(GameObject& p, const Footing& f) {
  if ((f.feet & TileGround) != 0 && p.jumpPower <= kLandingPower) {
    p.airborne = 0;
    p.y = f.row * TileH() - 1;
    LandingDust(p);
  }
  if ((f.feet & TileSlopeMask) != 0) p.airborne = 0;
  if ((f.feet & TilePit) != 0) {
    StartPitFall(p, false);
    return false;
  }
  return true;
}

// A drop through a thin floor lands on the first floor or slope below the
// floor it left.
void LandAfterDrop(GameObject& p, const Footing& f) {
  if (f.row == dropRow || (f.feet & (TileGround | TileSlopeMask)) == 0) return;
  p.SetAnimation(p.carryIndex != 0 && carryReady != 0 ? PlayerStandCarrying : PlayerCrouch);
  p.jumpPower = 0;
  p.y = f.row * TileH() - 1;
  jumpHeld = 0;
  p.airborne = 0;
  p.busy = 0;
  dropRow = 0;
  dropRequested = 0;
  LandingDust(p);
}

// Spikes and pits under a falling player: an invulnerable one stands on
// them, spikes hurt any other. False when a pit begins the pit fall.
bool FallOntoHazards(GameObject& p, const Footing& f) {
  if (p.invulnerable != 0) {
    if ((f.feet & (TileSpikes | TilePit)) != 0) {
      p.airborne = 0;
      p.y = f.row * TileH() - 1;
    }
  } else if ((f.feet & TileSpikes) != 0) {
    SpikeHit(p, true);
  }
  if ((f.feet & TilePit) != 0 && p.state != kStatePit) {
    StartPitFall(p, false);
    return false;
  }
  return true;
}

// In the air: the vertical motion, then the head while rising or the landing
// while falling. False when the player began to fall into a pit.
bool MoveInAir(GameObject& p, Footing& f) {
  VerticalMotionStep(&p.y, &p.jumpPower);
  if (p.jumpPower == 0 && (p.selection == 1 || p.selection == 2)) p.airborne = 0;
  f.column = p.x / TileW();
  f.row = p.y / TileH();
  if (p.jumpPower >= 0) {
    StopHeadUnderBlock(p, f.column);
    f.feet = Attr(f.column, f.row);
    return true;
  }
  ShowFallAction(p);
  f.feet = Attr(f.column, f.row);
  if (dropRequested == 0) {
    if (!LandOnFloor(p, f)) return false;
  } else {
    LandAfterDrop(p, f);
  }
  return FallOntoHazards(p, f);
}

// The side the wall check looks at: the way the player walks; on a leftward
// conveyor the way it drifts unless Right is held.
int32_t WallCheckDirection(uint16_t feet) {
  if ((feet & TileDriftMask) == TileDriftLeft) return rightHeld != 0 ? 1 : -1;
  return leftHeld != 0 ? -1 : 1;
}

// A conveyor in the cell moves the player a pixel its way.
void RideConveyor(GameObject& p, uint16_t cell, Footing& f) {
  const int32_t drift = Drift(cell);
  if (drift == 0) return;
  p.x += drift;
  ReadFeet(p, f);
  f.slopeStep = true;
}

// Spikes below hurt a player on plain ground; a pit below or above begins the
// pit fall (false).
bool GroundHazards(GameObject& p, const Footing& f) {
  if (p.terrain != 0) return true;
  const uint16_t below = Attr(f.column, f.row + 1);
  if ((below & TileSpikes) != 0 && p.invulnerable == 0) SpikeHit(p, false);
  if (((below & TilePit) != 0 || (Attr(f.column, f.row - 1) & TilePit) != 0) && p.state != kStatePit) {
    StartPitFall(p, true);
    return false;
  }
  return true;
}

// Nothing under the feet: a conveyor below carries the player, a slope below
// holds it, and with nothing below to stand on it starts to fall.
void StepOffEdge(int32_t index, GameObject& p, Footing& f) {
  uint16_t below = Attr(f.column, f.row + 1);
  if (p.animation != PlayerStompBounce && p.terrain != 12 && Drift(below) != 0) {
    RideConveyor(p, below, f);
    below = Attr(f.column, f.row + 1);
  }
  const bool byBelow = FeetHeldByCellBelow(p);
  const bool supported = byBelow ? below != 0 : p.animation != PlayerPitFall;
  if (!supported && p.airborne == 0 && p.state != kStateHurt && p.hp > 0) {
    p.SetAnimation(p.carryIndex != 0 ? PlayerJumpCarrying : PlayerFall);
    p.airborne = 1;
    p.jumpPower = 0;
  }
  if (byBelow && (below & TileSlopeMask) != 0) SnapToSlope(index, f.column, f.row + 1, below & TileSlopeMask);
}

// On the ground: a slope under the old position moves the player along it;
// the wall ahead, conveyors, hazards, and the edge of the floor. False when
// the player began to fall into a pit.
bool MoveOnGround(int32_t index, GameObject& p, int32_t oldX, int32_t oldY, Footing& f) {
  const uint16_t oldCell = Attr(oldX / TileW(), oldY / TileH());
  if ((oldCell & TileSlopeMask) != 0) {
    p.y += SlopeDeltaY(p.velX, oldCell & TileSlopeMask);
    f.slopeStep = true;
  }
  ReadFeet(p, f);
  if (p.terrain != 11) PushOutOfWall(index, WallCheckDirection(f.feet), f.slopeStep ? 1 : 0);
  if (p.animation != PlayerStompBounce) RideConveyor(p, f.feet, f);
  if (!GroundHazards(p, f)) return false;
  if (f.feet == 0) StepOffEdge(index, p, f);
  return true;
}

// After a slope step or a conveyor move the feet sit on their cell's top;
// otherwise the wall ahead by velocity stops the player. Then a slope under
// the feet holds them unless the player is still rising.
void SettleFeet(int32_t index, GameObject& p, Footing& f) {
  if (f.slopeStep) {
    if ((f.feet & (TileGround | TileWall)) != 0) {
      p.y = f.row * TileH() - 1;
      f.row = p.y / TileH();
      f.feet = Attr(f.column, f.row);
    }
  } else if (p.velX > 0) {
    PushOutOfWall(index, 1, 0);
  } else if (p.velX < 0) {
    PushOutOfWall(index, -1, 0);
  }
  if ((f.feet & TileSlopeMask) != 0 && (p.airborne == 0 || p.jumpPower <= 0)) {
    SnapToSlope(index, f.column, f.row, f.feet & TileSlopeMask);
  }
}

// The draw-list entry is drawn while the player's screen rectangle is on the
// screen.
void MarkDrawn(const GameObject& p, int32_t entry) {
  if (entry < 0 || entry >= kDrawListSize) return;
  SpriteObject view = p;
  view.UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
  drawList[entry].drawn = IsRectOnScreen(view.rect);
}

void AnimateSideView(GameObject& p) { Animate(p, animationStep); }

}  // namespace

void UpdatePlayerSideView(int32_t index) {
  if (index < 0 || index >= kRoundPoolSize) return;
  GameObject& p = roundPool[index];
  const uint32_t now = plat::NowMs();

  CountPlayerTimers(p, PlayerJump, true);
  LowHpAlarm(p);
  p.active = 1;
  const int32_t entry = AddToDrawList(index);
  if (p.state == kStateGrabbedByMap) {
    HeldByMapObject(p);
    return;
  }
  // The item menu is open.
  if (playing == 0) {
    p.UpdateWorldRect();
    return;
  }
  if (WalkOutThroughExit(p, true, PlayerWalk, AnimateSideView)) return;
  if (p.state == kStatePit) {
    SinkIntoPit(p, now);
    return;
  }

  PlaceShieldOverPlayer(p);
  EndInvulnerability(p, now);
  const int32_t oldX = p.x;
  const int32_t oldY = p.y;
  p.x += p.velX;
  Footing f;
  const bool moved = p.airborne != 0 ? MoveInAir(p, f) : MoveOnGround(index, p, oldX, oldY, f);
  if (!moved) return;
  SettleFeet(index, p, f);

  p.UpdateWorldRect();
  if (p.selection != 2) TouchItems(p);
  CountPoolTimers();
  if (p.animation == PlayerStompBounce) StandOnEnemy(p);
  MarkDrawn(p, entry);
}
