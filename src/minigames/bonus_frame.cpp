/*
 * Implements the steps the bonus games share. A game hands its result to StartBonusReward, then
 * calls RunBonusRewardStep once per frame. That step maps the result to a prize and runs the
 * prize's small state machine (subState 0 set-up, 1 running, 2 done) until Leave stamps a time;
 * then ended is set on confirm, cancel or after 2000 ms. The prize helpers write straight into the
 * global runState (lives, coins, score, item stock) and lifeGained. The gem and score count-ups
 * switch the action merge mode on at set-up and off when done, and EndBonusReward switches it off
 * when a game stops mid-count.
 */
#include "minigames/bonus_frame.h"

#include <algorithm>

#include "audio/sound_player.h"
#include "core/ini_file.h"
#include "input/game_actions.h"
#include "input/key_latches.h"
#include "maps/digits.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "round/run_state.h"
#include "shell/common_resources.h"
#include "shell/sound_ids.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kDefaultLimitMs = 30000;
constexpr int32_t kMinLimitSeconds = 1;
constexpr int32_t kMaxLimitSeconds = 999;  // the countdown shows three digits
// Above this many lives, a life prize or 100 coins pay 5000 points instead.
constexpr int32_t kMaxLives = 5;
// Each item slot stops counting at this stock.
constexpr int32_t kMaxStock = 9;
// How long a finished prize waits before the game ends on its own.
constexpr uint32_t kLeaveDelayMs = 2000;
constexpr int32_t kGemsAmount = 50;
constexpr int32_t kScoreAmount = 5000;

// None covers every result outside a game's table, including -1.
enum class Prize { None, Life, ItemSlot2, ItemSlot1, Gems, Score };

bool IsPuzzle(BonusGameKind game) { return game != BonusGameKind::SlotMachine; }

// Puzzle results: 0 life, 1 item, 2 gems, 3 score. Slot symbols: 0 life,
// 1 gems, 2 and 3 items, 4 score.
Prize PrizeOf(BonusGameKind game, int32_t r) {
  if (IsPuzzle(game)) {
    switch (r) {
      case 0: return Prize::Life;
      case 1: return Prize::ItemSlot2;
      case 2: return Prize::Gems;
      case 3: return Prize::Score;
      default: return Prize::None;
    }
  }
  switch (r) {
    case 0: return Prize::Life;
    case 1: return Prize::Gems;
    case 2: return Prize::ItemSlot2;
    case 3: return Prize::ItemSlot1;
    case 4: return Prize::Score;
    default: return Prize::None;
  }
}

// The result that PrizeOf maps to Score for the game; RunLife writes it so the next step runs
// RunScore instead.
int32_t ScoreResult(BonusGameKind game) { return IsPuzzle(game) ? 3 : 4; }
// The score added per frame. At 125 the 5000 points take 40 frames; at 5 they take 1000 frames
// unless confirm pays the rest.
int32_t ScoreStep(BonusGameKind game) { return game == BonusGameKind::SpotDifference ? 125 : 5; }

// An itemType outside the table leaves the sprite without sets. The screen rect is taken at origin
// 0, 0, so x and y are panel coordinates.
void SetPrizeSprite(BonusReward& reward, int32_t itemType, int32_t x, int32_t y) {
  SpriteObject& s = reward.sprite;
  s.Clear();
  if (itemType >= 0 && itemType < kItemTypeCapacity) {
    s.SetSpriteSet(&itemSpriteSets[itemType].sprites);
    s.SetAnimationSet(&itemSpriteSets[itemType].animations);
  }
  s.SetAnimation(0);
  s.x = x;
  s.y = y;
  s.UpdateScreenRect(0, 0);
  reward.hasSprite = 1;
}

void Leave(BonusReward& reward) {
  reward.leaveTime = plat::NowMs();
  reward.leaving = 1;
}

// 100 coins make a life, or 5000 points at the most lives.
void ApplyHundredCoins() {
  // Converts at most one hundred per call; fewer than 100 coins are left untouched.
  if (runState.coins < 100) return;
  runState.coins -= 100;
  if (runState.lives < kMaxLives) {
    ++runState.lives;
    lifeGained = 1;
  } else {
    runState.score += kScoreAmount;
  }
}

// A full slot gains nothing, and itemTotal is then left alone too, so the two stay in step.
void RaiseStock(int slot) {
  if (runState.itemStock[slot] >= kMaxStock) return;
  ++runState.itemStock[slot];
  ++runState.itemTotal;
}

// At the most lives, the step swaps the result for the score result and leaves subState at 0. The
// next step then starts RunScore with lifeAsScore set, keeping the life sprite and amount 1.
// Otherwise it adds a life, waits for the reward sound to end, plays the chime, and leaves once
// lifeGained reads 0.
void RunLife(BonusReward& reward) {
  switch (reward.subState) {
    case 0:
      if (reward.hasSprite == 0) SetPrizeSprite(reward, 19, 309, 274);
      if (runState.lives < kMaxLives) {
        PlaySoundEffect(kSoundReward, 0);
        ++runState.lives;
        lifeGained = 1;
        reward.subState = 1;
      } else {
        // The life sprite and its amount stay; the points are paid instead.
        reward.result = ScoreResult(reward.game);
        reward.lifeAsScore = 1;
      }
      break;
    case 1:
      if (soundPlayer.IsPlaying(kSoundReward) == 0) {
        PlaySoundEffect(kSoundChime, 0);
        reward.subState = 2;
      }
      break;
    default:
      if (lifeGained == 0) Leave(reward);
      break;
  }
}

// The set-up frame pays one item to slot 2 (ItemSlot2) or slot 1; the next frame leaves.
void RunItem(BonusReward& reward, Prize prize) {
  if (reward.subState == 0) {
    SetPrizeSprite(reward, prize == Prize::ItemSlot2 ? 21 : 23, 316, 287);
    PlaySoundEffect(kSoundReward, 0);
    RaiseStock(prize == Prize::ItemSlot2 ? 2 : 1);
    reward.subState = 1;
  } else {
    Leave(reward);
  }
}

// Pays one coin per frame for 50 frames, converting every hundred at once, so a count-up that
// crosses 100 turns it into a life or points on that frame.
void RunGems(BonusReward& reward) {
  switch (reward.subState) {
    case 0:
      SetActionMergeMode(1);
      reward.mergeOn = 1;
      reward.amountShown = kGemsAmount;
      SetPrizeSprite(reward, reward.game == BonusGameKind::SlotMachine ? 7 : 11, 310, 280);
      reward.base = runState.coins;
      reward.subState = 1;
      break;
    case 1:
      ++runState.coins;
      ApplyHundredCoins();
      PlaySoundEffect(kSoundReward, 0);
      ++reward.counted;
      if (WasActionPressed(ActionConfirm) != 0) {
        // Pay the rest at once; coins never reach 100 between frames, so
        // the rest can pass 100 at most once.
        runState.coins += kGemsAmount - reward.counted;
        ApplyHundredCoins();
        reward.counted = kGemsAmount;
      }
      // Example: confirm on the 10th frame adds the other 40 coins, counted becomes 50, and the
      // next frame leaves.
      if (reward.counted >= kGemsAmount) reward.subState = 2;
      break;
    default:
      SetActionMergeMode(0);
      reward.mergeOn = 0;
      Leave(reward);
      break;
  }
}

// base is the score at set-up. On confirm the score becomes base + 5000, so the total paid is
// exactly 5000 whatever the steps had already added.
void RunScore(BonusReward& reward) {
  switch (reward.subState) {
    case 0:
      SetActionMergeMode(1);
      reward.mergeOn = 1;
      if (reward.lifeAsScore == 0) {
        reward.amountShown = kScoreAmount;
        SetPrizeSprite(reward, 4, 292, 285);
      }
      reward.base = runState.score;
      reward.subState = 1;
      break;
    case 1: {
      const int32_t step = ScoreStep(reward.game);
      runState.score += step;
      PlaySoundEffect(kSoundBeep, 0);
      reward.counted += step;
      if (WasActionPressed(ActionConfirm) != 0) {
        runState.score = reward.base + kScoreAmount;
        reward.counted = kScoreAmount;
      }
      if (reward.counted >= kScoreAmount) reward.subState = 2;
      break;
    }
    default:
      SetActionMergeMode(0);
      reward.mergeOn = 0;
      Leave(reward);
      break;
  }
}

}  // namespace

// A missing file or key gives 30000. Otherwise the seconds are clamped: 0 gives 1000 ms, 1500
// gives 999000 ms.
int32_t ReadBonusTimeLimit(const char* key) {
  IniFile ini;
  int seconds = 0;
  if (ini.Open("Data//Ini//Pelumia.ini") == 0 || ini.GetInt("MINIGAME", key, &seconds) == 0) {
    return kDefaultLimitMs;
  }
  return std::clamp(seconds, kMinLimitSeconds, kMaxLimitSeconds) * 1000;
}

bool WasPickActionPressed() {
  // The press is read before the mode test, so in the mouse mode it is still taken and cannot pick
  // on a later frame.
  const bool pressed = WasActionPressed(ActionAttack) != 0;
  return pressed && inputControlMode != kControlMouse;
}

// Cancel is checked first. The debug keys work only in debug mode; the time key zeroes the time
// but keeps the game running, so its own end test sees the run-out.
bool PuzzleGameLeft(int32_t& remainingMs) {
  if (WasActionPressed(ActionCancel) != 0) return true;
  if (debugMode != 0) {
    if (ConsumeKeyPress(kBonusDebugKeyEnd) != 0) return true;
    if (ConsumeKeyPress(kBonusDebugKeyTime) != 0) remainingMs = 0;
  }
  return false;
}

// frameCount is not touched here; the caller resets it. shown is -1 when the result has no prize,
// which makes the panel draw the no-prize title.
void StartBonusReward(BonusReward& reward, BonusGameKind game, int32_t r) {
  reward.game = game;
  reward.result = r;
  reward.shown = PrizeOf(game, r) == Prize::None ? -1 : r;
  reward.subState = 0;
  reward.base = 0;
  reward.counted = 0;
  reward.amountShown = 1;
  reward.mergeOn = 0;
  reward.lifeAsScore = 0;
  reward.hasSprite = 0;
  reward.sprite.Clear();
  reward.leaving = 0;
  reward.leaveTime = 0;
  reward.ended = 0;
}

void RunBonusRewardStep(BonusReward& reward) {
  // ended stays set, so later calls do nothing.
  if (reward.ended != 0) return;
  if (reward.leaving != 0) {
    const bool confirm = WasActionPressed(ActionConfirm) != 0;
    const bool cancel = WasActionPressed(ActionCancel) != 0;
    // The unsigned difference stays correct when the millisecond clock wraps.
    if (confirm || cancel || plat::NowMs() - reward.leaveTime > kLeaveDelayMs) reward.ended = 1;
  } else {
    const Prize prize = PrizeOf(reward.game, reward.result);
    switch (prize) {
      case Prize::None: Leave(reward); break;
      case Prize::Life: RunLife(reward); break;
      case Prize::ItemSlot2:
      case Prize::ItemSlot1: RunItem(reward, prize); break;
      case Prize::Gems: RunGems(reward); break;
      case Prize::Score: RunScore(reward); break;
    }
  }
  if (reward.hasSprite != 0) {
    // The prize sprite stands still for the first three counted frames.
    if (reward.frameCount >= 4) reward.sprite.Animate();
    reward.sprite.UpdateScreenRect(0, 0);
  }
}

void EndBonusReward(BonusReward& reward) {
  if (reward.mergeOn == 0) return;
  SetActionMergeMode(0);
  reward.mergeOn = 0;
}

void DrawBonusResultPanel(void* pixels, int32_t pitch, const SpriteSet& resultSprites,
                          const BonusReward& reward, int32_t found) {
  // Title: the slot machine always uses sprite 28, the puzzles 24 + shown (shown 2 gives 26), and
  // no prize uses 29.
  resultSprites.DrawBlend(pixels, 0, 0, 0, kWidth, kHeight, pitch, 0, 1, 3);
  resultSprites.Draw(pixels, 1, 172, 105, kWidth, kHeight, pitch, 0);
  resultSprites.Draw(pixels, 2, 193, 199, kWidth, kHeight, pitch, 0);
  if (found >= 0) OutputSpriteNumbers(pixels, 289, 197, "%d", found, 25, 3, &resultSprites);
  if (reward.shown >= 0) {
    const int32_t title = reward.game == BonusGameKind::SlotMachine ? 28 : 24 + reward.shown;
    resultSprites.Draw(pixels, title, 265, 134, kWidth, kHeight, pitch, 0);
    if (reward.hasSprite != 0) reward.sprite.Draw(pixels, kWidth, kHeight, pitch);
    resultSprites.Draw(pixels, 13, 355, 254, kWidth, kHeight, pitch, 0);
    OutputSpriteNumbers(pixels, 380, 254, "%d", reward.amountShown, 25, 14, &resultSprites);
  } else {
    resultSprites.Draw(pixels, 29, 265, 134, kWidth, kHeight, pitch, 0);
  }
}

void DrawBonusCountdown(void* pixels, int32_t pitch, int32_t remainingMs) {
  timeSprites.Draw(pixels, 0, 457, 13, kWidth, kHeight, pitch, 0);
  // Whole seconds with three digits: 29999 ms shows 029.
  OutputSpriteNumbers(pixels, 520, 14, "%03d", remainingMs / 1000, 38, 1, &timeSprites);
}

void DrawBonusFoundCount(void* pixels, int32_t pitch, const SpriteSet& resultSprites, int32_t found) {
  OutputSpriteNumbersEx(kAlignRight, pixels, 310, 23, "%2d", found, 32, 31, &resultSprites);
  resultSprites.Draw(pixels, 30, 310, 20, kWidth, kHeight, pitch, 0);
  OutputSpriteNumbersEx(kAlignLeft, pixels, 335, 23, "%2d", 10, 32, 41, &resultSprites);
}

// A frame longer than the time left stops at 0 rather than going negative.
void CountDownBonusTime(int32_t& remainingMs, uint32_t frameStart) {
  remainingMs -= static_cast<int32_t>(plat::NowMs() - frameStart);
  if (remainingMs < 0) remainingMs = 0;
}
