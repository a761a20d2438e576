#include "round/effects.h"

#include "round/collision.h"
#include "round/pools.h"
#include "round/run_state.h"
#include "shell/common_resources.h"

namespace {

// The owner's index of each slot's effect, for effects spawned by
// SpawnOwnedEffect; null for the others.
int32_t* effectOwner[kEffectPoolSize] = {};

}  // namespace

int SpawnEffect(int kind, int x, int y, int effectType, int param) {
  const int slot = FindFreePoolSlot(kPoolEffects);
  if (slot < 0) return -1;
  effectOwner[slot] = nullptr;
  PlacementRecord record;
  record.kind = kind;
  // A type outside the list shows nothing but still lives its life.
  if (effectType >= 0 && effectType < kEffectTypeCapacity) {
    record.spriteSet = &effectSpriteSets[effectType].sprites;
    record.animationSet = &effectSpriteSets[effectType].animations;
  }
  record.active = 1;
  record.layer = 0;
  record.x = x;
  record.y = y;
  record.mirror = 0;
  GameObject& effect = effectPool[slot];
  effect.Init(record);
  effect.SetAnimation(0);
  effect.animCounter = 3;
  effect.effectParam = param;
  switch (effectType) {
    case 10:  // faces the player's way
      if (roundPool[0].mirror != 0) effect.mirror = 1;
      break;
    case 7:
      effect.spawnCount = 1;
      break;
    case 21:
    case 22:
      effect.mirror = 1;
      break;
    default:
      break;
  }
  // An effect spawned after this frame's effect update is drawn this frame
  // with its own rectangle, never with the one the slot's last effect left.
  effect.UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
  effect.visible = IsRectOnScreen(effect.rect);
  return slot;
}

int SpawnOwnedEffect(int32_t& owner, int kind, int x, int y, int effectType, int param) {
  owner = SpawnEffect(kind, x, y, effectType, param);
  if (owner >= 0) effectOwner[owner] = &owner;
  return owner;
}

void FreeEffect(int slot) {
  if (slot < 0 || slot >= kEffectPoolSize) return;
  effectPool[slot].active = 0;
  int32_t* owner = effectOwner[slot];
  effectOwner[slot] = nullptr;
  // An owner that has moved on to another slot keeps it.
  if (owner != nullptr && *owner == slot) *owner = -1;
}

void ReleaseEffect(int32_t& slot) {
  FreeEffect(slot);
  slot = -1;
}

void UpdateEffects() {
  const int32_t scrollX = stageMap.GetScrollX();
  const int32_t scrollY = stageMap.GetScrollY();
  for (int i = 0; i < kEffectPoolSize; ++i) {
    GameObject& effect = effectPool[i];
    if (effect.active == 0) continue;

    if (effect.kind == kEffectDriftLeft) effect.x -= 4;

    if (effect.kind == kEffectBubble) {
      const plat::Rect band{scrollX, 0, scrollX + 640, stageMap.GetMainLayerHeight()};
      if (PointInRect(band, effect.x, effect.y)) {
        effect.y -= 2;
        if (effect.driftX == 1) {
          effect.x -= 1;
          if (effect.x < effect.rangeMin) {
            effect.x = effect.rangeMin;
            effect.driftX = 0;
          }
        } else {
          effect.x += 1;
          if (effect.x > effect.walkInX) {
            effect.x = effect.walkInX;
            effect.driftX = 1;
          }
        }
      } else {
        FreeEffect(i);
      }
    }

    bool wrappedNow = false;
    effect.animCounter += 1;
    if (effect.animCounter > animationStep) {
      effect.animEnded = effect.Animate();
      effect.animCounter = 0;
      wrappedNow = effect.animEnded != 0;
    }

    effect.UpdateScreenRect(scrollX, scrollY);
    effect.visible = IsRectOnScreen(effect.rect);

    if (effect.animEnded != 0) {
      if (effect.kind == kEffectOnce || effect.kind == kEffectDriftLeft) {
        FreeEffect(i);
      } else if (effect.kind == kEffectBubble) {
        // One size per loop: animEnded stays set until the next step, so only
        // the frame whose step wrapped the animation grows the bubble.
        if (wrappedNow && effect.animation < effect.itemType) effect.SetAnimation(effect.animation + 1);
      } else {
        effect.SetAnimation(0);
      }
    }
  }
}

int ItemKindToEffect(int itemType) {
  switch (itemType) {
    case 3:  // the three box keys
    case 9:
    case 12:
      return kEffectGlowKey;
    case 4:
      return kEffectGlowScore200;
    case 5:
      return kEffectGlowScore100;
    case 6:
      return kEffectGlowCoin;
    case 7:
      return kEffectGlowFiveCoins;
    case 11:
      return kEffectGlowThreeCoins;
    default:
      return -1;
  }
}
