// The player's physics in side-view rounds.
#include "player/player_physics.h"

#include "app/startup.h"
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
    SpawnEffect(kEffectOnce, it.x, it.y - 20, 12, 1);
    it.active = 0;
    ReleaseEffect(it.linkedEffect);
    ApplyItemPickup(it.dropItem);
    PlaySoundEffect(22, 0);
    return;
  }
  // A locked box.
  int32_t* key = KeyCounter(it.itemType);
  const bool hasKey = key != nullptr && *key >= 1;
  if (hasKey && hintKeyShown == 0) {
    hintKey = 1;
    hintKeyShown = 1;
    hintTime = plat::NowMs();
  }
  if (upHeld == 0 || it.invulnerable != 0) return;
  if (!hasKey) {
    PlaySoundEffect(23, 0);
    return;
  }
  const int spawned = SpawnItem(kItemKey, player.x, player.y - 81, KeyItemType(it.itemType), 0);
  // With the item pool full the box stays shut and the key is kept.
  if (spawned < 0 || spawned >= kItemPoolSize) return;
  *key -= 1;
  PlaySoundEffect(20, 0);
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
    PlaySoundEffect(15, 0);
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

void UpdatePlayerSideView(int32_t index) {
  if (index < 0 || index >= kRoundPoolSize) return;
  GameObject& p = roundPool[index];
  const uint32_t now = plat::NowMs();

  // 1. Timers.
  if (hurtFrames != 0) hurtFrames += 1;
  if (flightFrames != 0) {
    flightFrames += 1;
    PlaySoundEffect(10, 0);
    if (flightFrames >= kFlightFrames) {
      flightFrames = 0;
      controlEnabled = 1;
      p.SetAnimation(PlayerJump);
      p.airborne = 1;
      p.jumpPower = 60;
      p.selection = -1;
    }
  }
  CountHiddenFrames(p);

  // 2. Low-HP alarm.
  LowHpAlarm(p);

  // 3. Active, and in the draw list.
  p.active = 1;
  const int32_t entry = AddToDrawList(index);

  // 4. Held by a grabbing map object.
  if (p.state == kStateGrabbedByMap) {
    if (p.animation != PlayerHurt) p.SetAnimation(PlayerHurt);
    Animate(p, animationStep - 1);
    p.UpdateWorldRect();
    return;
  }
  // 5. The item menu is open.
  if (playing == 0) {
    p.UpdateWorldRect();
    return;
  }

  const int32_t tw = TileW();
  const int32_t th = TileH();

  // 6. The round exit.
  if (runState.round == 2 && p.terrain != 7 && p.mirror == 0 &&
      (Attr(p.x / tw, p.y / th + 1) & TileExitFloor) == TileExitFloor) {
    p.terrain = 7;
    p.animCounter = 3;
    PlaySoundEffect(46, 0);
  }
  if (p.terrain == 7) {
    ReleaseEffect(shieldEffect);
    p.x += 4;
    Animate(p, animationStep);
    p.UpdateWorldRect();
    if (p.rect.right >= 640) {
      roundCleared = 1;
      carriedHp = p.hp;
    }
    if (p.animEnded != 0) p.SetAnimation(PlayerWalk);
    return;
  }

  // 7. Falling into a pit.
  if (p.state == kStatePit) {
    PlaceShield(p, p.x, p.y - p.GetFrameHeight() / 2);
    if (p.animation != PlayerPitFall) {
      p.SetAnimation(PlayerFall);
      VerticalMotionStep(&p.y, &p.jumpPower);
    } else {
      if (p.jumpPower < 0 && pitHangTime == 0) pitHangTime = now;
      if (pitHangTime == 0 || now - pitHangTime >= kPitHangMs) {
        VerticalMotionStep(&p.y, &p.jumpPower);
        PlaySoundEffect(16, 0);
      }
    }
    p.UpdateWorldRect();
    return;
  }

  // 8. A normal frame.
  PlaceShield(p, p.x, p.y - p.GetFrameHeight() / 2);
  EndInvulnerability(p, now);
  const int32_t oldX = p.x;
  const int32_t oldY = p.y;
  p.x += p.velX;

  bool slopeStep = false;
  int32_t column = p.x / tw;
  int32_t row = p.y / th;
  uint16_t feet = 0;

  if (p.airborne != 0) {
    // 9. Vertical motion.
    VerticalMotionStep(&p.y, &p.jumpPower);
    if (p.jumpPower == 0 && (p.selection == 1 || p.selection == 2)) p.airborne = 0;
    column = p.x / tw;
    row = p.y / th;
    if (p.jumpPower >= 0) {
      // 10. Rising: the head stops under a solid block.
      const int32_t headY = p.y - (p.carryIndex != 0 ? 120 : 80);
      if ((Attr(column, headY / th) & TileSolidBlock) == TileSolidBlock) p.jumpPower = 0;
      feet = Attr(column, row);
    } else {
      // 11. Falling.
      const int32_t a = p.animation;
      if (a != PlayerPickUp && a != PlayerUpAttack && a != PlayerAirShot && a != PlayerWideAttack &&
          p.carryIndex == 0 && p.state == kStateNormal && p.busy == 0) {
        if (a == PlayerJumpCarrying) {
          p.SetAnimation(PlayerJumpCarrying);
        } else if (a != PlayerThrow && p.terrain == 0) {
          p.SetAnimation(PlayerFall);
        }
      }
      feet = Attr(column, row);
      if (dropRequested == 0) {
        if ((feet & TileGround) != 0 && p.jumpPower <= kLandingPower) {
          p.airborne = 0;
          p.y = row * th - 1;
          PlaySoundEffect(3, 0);
          SpawnEffect(kEffectOnce, p.x, p.y, 13, 1);
        }
        if ((feet & TileSlopeMask) != 0) p.airborne = 0;
        if ((feet & TilePit) != 0) {
          StartPitFall(p, false);
          return;
        }
      } else if (row != dropRow && (feet & (TileGround | TileSlopeMask)) != 0) {
        p.SetAnimation(p.carryIndex != 0 && carryReady != 0 ? PlayerStandCarrying : PlayerCrouch);
        p.jumpPower = 0;
        p.y = row * th - 1;
        jumpHeld = 0;
        p.airborne = 0;
        p.busy = 0;
        dropRow = 0;
        dropRequested = 0;
        PlaySoundEffect(3, 0);
        SpawnEffect(kEffectOnce, p.x, p.y, 13, 1);
      }
      if (p.invulnerable != 0) {
        if ((feet & (TileSpikes | TilePit)) != 0) {
          p.airborne = 0;
          p.y = row * th - 1;
        }
      } else if ((feet & TileSpikes) != 0) {
        SpikeHit(p, true);
      }
      if ((feet & TilePit) != 0 && p.state != kStatePit) {
        StartPitFall(p, false);
        return;
      }
    }
  } else {
    // 12. On the ground: a slope under the old position.
    const uint16_t oldCell = Attr(oldX / tw, oldY / th);
    if ((oldCell & TileSlopeMask) != 0) {
      p.y += SlopeDeltaY(p.velX, oldCell & TileSlopeMask);
      slopeStep = true;
    }
    // 13. The feet cell at the new position, and the wall ahead.
    column = p.x / tw;
    row = p.y / th;
    feet = Attr(column, row);
    if (p.terrain != 11) {
      int32_t direction;
      if ((feet & TileDriftMask) == TileDriftLeft) {
        direction = rightHeld != 0 ? 1 : -1;
      } else {
        direction = leftHeld != 0 ? -1 : 1;
      }
      PushOutOfWall(index, direction, slopeStep ? 1 : 0);
    }
    // 14. Conveyors.
    const auto conveyor = [&](uint16_t cell) {
      const int32_t drift = Drift(cell);
      if (drift == 0) return;
      p.x += drift;
      column = p.x / tw;
      row = p.y / th;
      feet = Attr(column, row);
      slopeStep = true;
    };
    if (p.animation != PlayerStompBounce) conveyor(feet);
    // 15. Hazards.
    if (p.terrain == 0) {
      const uint16_t below = Attr(column, row + 1);
      if ((below & TileSpikes) != 0 && p.invulnerable == 0) SpikeHit(p, false);
      if (((below & TilePit) != 0 || (Attr(column, row - 1) & TilePit) != 0) && p.state != kStatePit) {
        StartPitFall(p, true);
        return;
      }
    }
    // 16. Nothing under the feet.
    if (feet == 0) {
      uint16_t below = Attr(column, row + 1);
      if (p.animation != PlayerStompBounce && p.terrain != 12 && Drift(below) != 0) {
        conveyor(below);
        below = Attr(column, row + 1);
      }
      const bool flying = p.selection == 1 && p.animation == PlayerFlight;
      bool supported;
      bool byBelow = false;
      if (p.animation == PlayerPitFall) {
        supported = false;
      } else if (flying || p.animation == PlayerStompBounce || p.terrain != 0) {
        supported = true;
      } else {
        supported = below != 0;
        byBelow = true;
      }
      if (!supported && p.airborne == 0 && p.state != kStateHurt && p.hp > 0) {
        p.SetAnimation(p.carryIndex != 0 ? PlayerJumpCarrying : PlayerFall);
        p.airborne = 1;
        p.jumpPower = 0;
      }
      if (byBelow && (below & TileSlopeMask) != 0) SnapToSlope(index, column, row + 1, below & TileSlopeMask);
    }
  }

  // 17. After a slope step or a conveyor move the feet sit on the cell's top;
  // otherwise the wall ahead by velocity.
  if (slopeStep) {
    if ((feet & (TileGround | TileWall)) != 0) {
      p.y = row * th - 1;
      row = p.y / th;
      feet = Attr(column, row);
    }
  } else if (p.velX > 0) {
    PushOutOfWall(index, 1, 0);
  } else if (p.velX < 0) {
    PushOutOfWall(index, -1, 0);
  }
  // 18. Slopes under the feet.
  if ((feet & TileSlopeMask) != 0 && (p.airborne == 0 || p.jumpPower <= 0)) {
    SnapToSlope(index, column, row, feet & TileSlopeMask);
  }
  // 19.
  p.UpdateWorldRect();
  // 20. Items and locked boxes.
  if (p.selection != 2) TouchItems(p);
  // 21. Pool timers.
  CountPoolTimers();
  // 22. Riding an enemy.
  if (p.animation == PlayerStompBounce) StandOnEnemy(p);
  // 23. Visibility.
  if (entry >= 0 && entry < kDrawListSize) {
    SpriteObject view = p;
    view.UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
    drawList[entry].drawn = IsRectOnScreen(view.rect);
  }
}
