// Item pick-ups and the four-slot item menu.
#include "player/item_menu.h"

#include "audio/sound_player.h"
#include "core/app_state.h"
#include "input/game_actions.h"
#include "input/mouse_state.h"
#include "platform/clock.h"
#include "player/player_control.h"
#include "player/player_physics.h"
#include "round/collision.h"
#include "round/effects.h"
#include "round/pools.h"
#include "round/run_state.h"
#include "shell/settings.h"
#include "shell/sound_ids.h"

const plat::Rect itemMenuSlotRect[kItemMenuSlotCount] = {
    {229, 313, 271, 357},
    {275, 313, 317, 357},
    {321, 313, 363, 357},
    {367, 313, 409, 357},
};
const plat::Rect itemMenuCursorBox{223, 310, 415, 380};
const int32_t itemMenuSlotUse[kItemMenuSlotCount] = {0, 1, 2, 3};

namespace {

constexpr int32_t kHealSmall = 100;
constexpr int32_t kHeartStep = 100;
constexpr int32_t kLifeScore = 5000;
constexpr int32_t kMaxWeaponLevel = 2;
constexpr int32_t kHiddenBlendLevel = 6;
constexpr int32_t kSaveSlot = 3;
constexpr int32_t kLaneUsableSlot = 2;

GameObject& Player() { return roundPool[0]; }

void RaiseCapped(int32_t& counter, int32_t cap) {
  if (counter < cap) counter += 1;
}

// One more stock in an item-menu slot, unless it is full.
void AddStock(int32_t slot) {
  if (runState.itemStock[slot] >= kMaxStock) return;
  runState.itemStock[slot] += 1;
  runState.itemTotal += 1;
}

// An extra life, or points once the lives are full. withSound: the life
// sound plays (an extra-life item; coins give theirs silently).
void GainLife(bool withSound) {
  if (runState.lives < kMaxLives) {
    runState.lives += 1;
    lifeGained = 1;
    if (withSound) PlaySoundEffect(kSoundChime, 0);
  } else {
    runState.score += kLifeScore;
  }
}

// Coins are counted unsigned: n more while below 100, then every 100 become a
// life.
void AddCoins(uint32_t n) {
  auto coins = static_cast<uint32_t>(runState.coins);
  if (coins < static_cast<uint32_t>(kMaxCoins)) coins += n;
  if (coins >= static_cast<uint32_t>(kMaxCoins)) {
    coins -= static_cast<uint32_t>(kMaxCoins);
    GainLife(false);
  }
  runState.coins = static_cast<int32_t>(coins);
}

bool MouseMode() { return gameSettings.controlMode == kControlMouse; }

void CloseMenu() {
  SetActionMergeMode(0);
  playing = 1;
}

}  // namespace

void ApplyItemPickup(int32_t itemType) {
  GameObject& p = Player();
  switch (itemType) {
    case 0:  // small heal
      if (p.hp >= runState.maxHp - kHealSmall) {
        p.hp = runState.maxHp;
      } else {
        StopSoundEffect(kSoundLowHpAlarm);
        p.hp += kHealSmall;
      }
      break;
    case 1:  // heart: more maximum HP
      if (runState.maxHp < kMaxHpCap) runState.maxHp += kHeartStep;
      break;
    case 2:  // full heal
      StopSoundEffect(kSoundLowHpAlarm);
      p.hp = runState.maxHp;
      break;
    case 3: RaiseCapped(runState.keyA, kMaxKeys); break;
    case 4: runState.score += 200; break;
    case 5: runState.score += 100; break;
    case 6: AddCoins(1); break;
    case 7: AddCoins(5); break;
    case 8: RaiseCapped(runState.doorKeys, kMaxKeys); break;
    case 9: RaiseCapped(runState.keyC, kMaxKeys); break;
    case 10:  // power-up: higher jumps for a while
      powerUpTime = 1;
      powerUpStart = plat::NowMs();
      break;
    case 11: AddCoins(3); break;
    case 12: RaiseCapped(runState.keyB, kMaxKeys); break;
    case 16:  // companion shield
      // A second shield replaces the picture of the first rather than leaving
      // it behind where it was.
      ReleaseEffect(shieldEffect);
      p.shield = 1;
      shieldEffect = SpawnEffect(kEffectLoop, p.x, p.y - 40, kEffectShield, 0);
      PlaySoundEffect(kSoundShield, 0);
      break;
    case 17:  // stock of slot 0; the first one of a run shows the hint
      if (runValues.hintStockShown == 0) {
        runValues.hintStock = 1;
        runValues.hintStockShown = 1;
        hintTime = plat::NowMs();
      }
      AddStock(0);
      break;
    case 18:  // weapon level
      if (p.weaponLevel < kMaxWeaponLevel) p.weaponLevel += 1;
      runValues.carriedWeaponLevel = p.weaponLevel;
      break;
    case 19: GainLife(true); break;
    case 20: specialAttackA = 1; break;
    case 21: AddStock(2); break;
    case 22:  // hidden for a while
      playerHidden += 1;
      p.specialTimer = kHiddenBlendLevel;
      break;
    case 23: AddStock(1); break;
    case 24: AddStock(3); break;
    case 25: bonusGameRequested = 1; break;
    default: break;  // 13 to 15 and 26 on give nothing
  }
}

void UpdateItemMenu() {
  GameObject& p = Player();

  // 1. Moving the selection.
  if (WasActionPressed(ActionRight) != 0) {
    if (p.selection != kSaveSlot) p.selection += 1;
    PlaySoundEffect(kSoundMenuMove, 0);
  }
  if (WasActionPressed(ActionLeft) != 0) {
    if (p.selection != 0) p.selection -= 1;
    PlaySoundEffect(kSoundMenuMove, 0);
  }

  // 2. The mouse: the cursor stays on the menu; a click selects a slot. The
  // click is taken before the cursor is put back, which clears the buttons.
  const bool mouse = MouseMode();
  if (mouse) {
    const int clicked = ConsumeLeftClick();
    MousePoint c = GetCursorClientPos();
    if (c.x < itemMenuCursorBox.left) c.x = itemMenuCursorBox.left;
    if (c.x > itemMenuCursorBox.right) c.x = itemMenuCursorBox.right;
    if (c.y < itemMenuCursorBox.top) c.y = itemMenuCursorBox.top;
    if (c.y > itemMenuCursorBox.bottom) c.y = itemMenuCursorBox.bottom;
    ResetMouseAndWarp(mainWindow, c.x, c.y);
    if (clicked != 0) {
      for (int32_t slot = 0; slot < kItemMenuSlotCount; ++slot) {
        if (PointInRect(itemMenuSlotRect[slot], c.x, c.y) == 0) continue;
        if (p.selection != slot) PlaySoundEffect(kSoundMenuMove, 0);
        p.selection = slot;
        break;
      }
    }
  }

  // 3. Cancel closes the menu; the frame goes on.
  if (WasActionPressed(ActionCancel) != 0) CloseMenu();

  // 4. Confirm, or attack (with the mouse: only over the selected slot).
  const int32_t slot = p.selection;
  const bool slotValid = slot >= 0 && slot < kItemMenuSlotCount;
  bool confirm = WasActionPressed(ActionConfirm) != 0;
  if (!confirm && WasActionPressed(ActionAttack) != 0) {
    if (!mouse) {
      confirm = true;
    } else if (slotValid) {
      const MousePoint c = GetCursorClientPos();
      confirm = PointInRect(itemMenuSlotRect[slot], c.x, c.y) != 0;
    }
  }
  if (!confirm || !slotValid) return;

  // 5. An empty slot ignores it.
  if (runState.itemStock[slot] < 1) return;

  if (slot != kSaveSlot) {
    // Lane rounds know only the cut-scene of slot 2: the wide attack and the
    // flight are not spent there, or they would wait for good with control off.
    if (laneRound != 0 && slot != kLaneUsableSlot) return;
    // 6. The item's action starts on the next frame.
    runState.itemStock[slot] -= 1;
    runState.itemTotal -= 1;
    p.selection = itemMenuSlotUse[slot];
    controlEnabled = 0;
    itemUseRequested = 1;
    CloseMenu();
    return;
  }
  // 7. The save slot: the round loop opens the save menu; the stock is taken
  // only when a save is written.
  if (noSaveRound != 0) return;
  p.selection = itemMenuSlotUse[slot];
  saveRequested = 1;
  CloseMenu();
}
