#include "round/round_loop.h"

#include "audio/music_player.h"
#include "audio/sound_player.h"
#include "core/frame_timer.h"
#include "core/random.h"
#include "enemies/boss_frame.h"
#include "graphics/present.h"
#include "input/game_actions.h"
#include "input/key_latches.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "round/effects.h"
#include "round/frame_dispatch.h"
#include "round/game_scene.h"
#include "round/pools.h"
#include "round/projectiles.h"
#include "round/round_load.h"
#include "round/round_state.h"
#include "round/run_state.h"
#include "round/save_files.h"
#include "round/shadows.h"
#include "shell/message_pump.h"
#include "shell/scene_codes.h"
#include "shell/settings.h"
#include "shell/sound_ids.h"

#include <algorithm>
#include <string>

namespace {

constexpr int32_t kViewWidth = 640;
constexpr int32_t kViewHeight = 400;
constexpr int32_t kLastBossRunStage = 7;
constexpr int32_t kDebugStock = 5;  // what the stocks debug key puts in every item-menu slot

void RestartRoundMusic() {
  if (musicPlayer.IsReady() != 0) musicPlayer.Play(std::string("SOUND//") + roundMusicName);
}

void StopAllSounds() {
  for (int32_t i = 0; i < kSoundSlotCount; ++i) StopSoundEffect(i);
}

void FreeProjectilesAndTheirEffects() {
  for (GameObject& shot : projectilePool) EndProjectile(shot);
}

// Codes of the menus that end the round; 8 also asks for the chosen save.
bool EndsRound(int32_t r) { return r == SceneNewGame || r == SceneQuit || r == SceneLoadFailed; }

// The debug keys; true when the pass ends here.
bool RunDebugKeys() {
  GameObject& player = roundPool[0];
  if (IsKeyHeld(kDebugKeyStocks) != 0) {
    // The total stays the sum of the stocks, as every save check expects.
    runState.itemTotal = 0;
    for (int32_t& stock : runState.itemStock) {
      stock = kDebugStock;
      runState.itemTotal += stock;
    }
  }
  if (ConsumeKeyPress(kDebugKeyWeaponUp) != 0 && player.weaponLevel < 2) {
    ++player.weaponLevel;
    ++runValues.carriedWeaponLevel;
  }
  if (ConsumeKeyPress(kDebugKeyWeaponDown) != 0 && player.weaponLevel > 1) {
    --player.weaponLevel;
    --runValues.carriedWeaponLevel;
  }
  if (ConsumeKeyPress(kDebugKeyHeal) != 0 && player.hp < runState.maxHp) player.hp += 50;
  if (IsKeyHeld(kDebugKeyKeys) != 0) {
    runState.keyA = runState.keyB = runState.keyC = 5;
    runState.doorKeys = 1;
  }
  if (ConsumeKeyPress(kDebugKeyLifeUp) != 0 && runState.lives < 5) {
    ++runState.lives;
    lifeGained = 1;
  }
  if (ConsumeKeyPress(kDebugKeyLifeDown) != 0 && runState.lives > 0) {
    --runState.lives;
    lifeGained = -1;
  }
  if (ConsumeKeyPress(kDebugKeyNextStage) != 0 && runState.stage < 7) {
    roundCleared = 1;
    ++runState.stage;
    runState.round = 0;
  }
  if (ConsumeKeyPress(kDebugKeyWinRound) != 0) roundCleared = 1;
  if (ConsumeKeyPress(kDebugKeySaveMenu) != 0) {
    if (noSaveRound == 0) saveRequested = 1;
    return true;
  }
  if (ConsumeKeyPress(kDebugKeyBonusGame) != 0 && playing != 0) bonusGameRequested = 1;
  if (ConsumeKeyPress(kDebugKeyCoins) != 0) runState.coins = 98;
  return false;
}

void BossRoundEnd() {
  const uint32_t now = plat::NowMs();
  const uint32_t fell = static_cast<uint32_t>(bossFellTime);
  if (roundEnding == 0 && bossFellTime != 0 && now - fell > 1000) {
    if (itemPool[0].active == 0 || now - fell > 3000) {
      roundEnding = 1;
      bossFellTime = static_cast<int32_t>(now);
      PlaySoundEffect(kSoundRoundClear, 0);
    }
  }
  if (roundEnding != 0 && bossFellTime != 0 && now - static_cast<uint32_t>(bossFellTime) > 3000) {
    runState.roundEndHp = roundPool[0].hp;
    roundEnding = 0;
    roundCleared = 1;
    if (runValues.bossRun != 0) {
      ++runValues.bossRunStage;
      bossBeaten = 0;
      bossFellTime = 0;
    }
  }
}

}  // namespace

RoundFrameSteps DefaultRoundFrameSteps() {
  return RoundFrameSteps{PlayerControlStep, PlacePlayerShadow, DispatchObjectHandlers, ScrollCameraToPlayer,
                         UpdateWorldSystems};
}
RoundFrameSteps roundFrameSteps = DefaultRoundFrameSteps();

void AutoSaveToSlot0() {
  if (autoSaveArmed == 1) WriteSaveFile(kAutoSavePath, 1);
  autoSaveArmed = 1;
}

void PlacePlayerShadow() {
  if (shadowCount < 0 || shadowCount >= kMaxShadowsPerFrame) return;
  PlaceShadow(&roundPool[0]);
}

void RandomizeEnemyDrop(int32_t index) {
  if (index < 0 || index >= kRoundPoolSize) return;
  GameObject& object = roundPool[index];
  if ((object.kind >= kKindBrawlerFirst && object.kind <= kKindBrawlerLast) || object.kind == kKindDiver25 ||
      object.kind == kKindDiver26) {
    object.dropItem = GameRand() % 2 == 1 ? 5 : 4;
  } else {
    object.dropItem = GameRand() % 2 != 0 ? 6 : 11;
  }
}

void RespawnOffscreenEnemies() {
  const int32_t left = stageMap.GetScrollX();
  const int32_t top = stageMap.GetScrollY();
  const int32_t used = roundObjectCount < kRoundPoolSize ? roundObjectCount : kRoundPoolSize;
  for (int32_t i = 0; i < used; ++i) {
    GameObject& object = roundPool[i];
    const bool inView =
        object.x >= left && object.x < left + kViewWidth && object.y >= top && object.y < top + kViewHeight;
    if (inView || object.active != 0) continue;
    ++object.deadFrames;
    if (object.deadFrames >= kRespawnFrames) {
      object = roundPoolInitial[i];
      RandomizeEnemyDrop(i);
      object.deadFrames = 0;
    }
  }
}

void RestartAfterDeath() {
  GameObject& player = roundPool[0];
  // The death takes one of the weapon levels the player had (none below 0).
  const int32_t weaponLevel = std::max(player.weaponLevel - 1, 0);
  // The round's objects start again as loaded, but for a boss that was
  // beaten: it goes on dying, or stays gone. Its explosion went with the
  // effects.
  const int32_t used = std::min(roundObjectCount, kRoundPoolSize);
  for (int32_t i = 0; i < used; ++i) {
    if (StaysBeatenThroughDeath(roundPool[i])) {
      ReleaseEffect(roundPool[i].linkedEffect);
    } else {
      roundPool[i] = roundPoolInitial[i];
    }
  }
  CopyPool(mapObjectPool, mapObjectPoolInitial, mapObjectCount, kMapObjectPoolSize);
  CopyPool(itemPool, itemPoolInitial, kItemPoolSize, kItemPoolSize);
  ResetPool(effectPool, kEffectPoolSize);
  FreeProjectilesAndTheirEffects();
  ResetLifeState();
  player.weaponLevel = weaponLevel;
  runValues.carriedWeaponLevel = weaponLevel;
  runState.maxHp = 300;
  player.hp = 300;
  --runState.lives;
  lifeGained = -1;
  runState.doorKeys = 0;
}

namespace {

// Menus and screens opened from the round; each takes the rest of its pass.

// The save menu the last frame asked for (a save point or the debug key).
void RunSaveMenu(int32_t& result) {
  saveRequested = 0;
  StopSoundEffect(kSoundWind);
  SetActionMergeMode(1);
  const int32_t r = roundScenes.fileMenuScene(0);
  if (r == SceneSaveChosen) {
    // Only a save that was written costs a stock of slot 3; a menu opened
    // without one (the debug key) leaves the stocks at 0.
    if (WriteSaveFile(savePath, 0) == 0) {
      plat::MessageBox("Save game failed !!!", "Error");
    } else if (runState.itemStock[3] > 0) {
      --runState.itemStock[3];
      --runState.itemTotal;
    }
  } else if (r == SceneQuit || r == SceneLoadFailed) {
    result = r;
    leaveRound = 1;
  } else if (r == SceneCancelled) {
    RestartRoundMusic();
  }
  SetActionMergeMode(0);
}

// A game chosen in a menu over the round replaces the round.
void LeaveForLoadedGame(int32_t& result) {
  loadPending = 1;
  autoSaveArmed = 0;
  result = SceneGameLoaded;
  leaveRound = 1;
}

// The main menu over the round: on cancel, or when a load is pending.
void RunMainMenu(int32_t& result) {
  StopAllSounds();
  SetActionMergeMode(1);
  const int32_t r = roundScenes.mainMenuScene(1);
  if (EndsRound(r)) {
    result = r;
    leaveRound = 1;
    return;
  }
  if (r == SceneGameLoaded) {
    LeaveForLoadedGame(result);
    return;
  }
  if (r == SceneResume) RestartRoundMusic();
  SetActionMergeMode(0);
}

// The tutorial stills, on F1.
void RunStillViewer(int32_t& result) {
  StopSoundEffect(kSoundWind);
  SetActionMergeMode(1);
  const int32_t r = roundScenes.viewStillScene(0);
  if (r != SceneDone) {
    result = r;
    leaveRound = 1;
    return;
  }
  RestartRoundMusic();
  SetActionMergeMode(0);
}

// The special attacks' cut-scenes; no shot outlives them.
void RunRequestedSpecialAttacks() {
  if (specialAttackA != 0) {
    FreeProjectilesAndTheirEffects();
    roundScenes.runSpecialAttackA();
    specialAttackA = 0;
  }
  if (specialAttackB != 0) {
    FreeProjectilesAndTheirEffects();
    roundScenes.runSpecialAttackB();
    specialAttackB = 0;
  }
}

// The stage's bonus game.
void RunBonusGame(int32_t& result) {
  bonusGameRequested = 0;
  StopAllSounds();
  const int32_t game = ((runState.stage % 3) + 3) % 3;
  const int32_t r = roundScenes.bonusGames[game]();
  if (EndsRound(r)) {
    result = r;
    leaveRound = 1;
  } else if (r == SceneGameLoaded) {
    LeaveForLoadedGame(result);
  } else if (r == SceneResume || r == SceneDone) {
    RestartRoundMusic();
  }
}

}  // namespace

bool RestartOrEndAfterDeath(int32_t& result) {
  InstallObjectHandlers();
  roundPool[0].warned = 0;
  RestoreChosenMusicVolume();
  StopAllSounds();
  if (runState.lives > 0) {
    RestartAfterDeath();
    PlaySoundEffect(kSoundChime, 0);
    return true;
  }
  playerDead = 0;
  ResetRunBelongings();
  result = SceneGameOver;
  leaveRound = 1;
  return false;
}

namespace {

// A won round; a boss run goes on with its next stage's boss round.
void LeaveClearedRound(int32_t& result) {
  if (runValues.bossRun != 0) {
    runState.stage = runValues.bossRunStage;
    if (runValues.bossRunStage == kLastBossRunStage) runValues.bossRun = 0;
    runState.round = 2;
    noSaveRound = 1;
  }
  result = SceneRoundCleared;
  leaveRound = 1;
}

// One frame of play, drawn and paced; a save point reached in the player's
// step opens the save menu before the rest of the frame.
void PlayFrame() {
  roundFrameSteps.playerControl();
  if (saveRequested != 0) return;
  roundFrameSteps.playerShadow();
  roundFrameSteps.dispatchHandlers();
  roundFrameSteps.scrollCamera();
  roundFrameSteps.worldSystems();

  ++frameCounter;
  if (musicPlayer.IsReady() != 0) musicPlayer.PumpEvents();
  if (stageRenderer != nullptr) stageRenderer();
  PresentFrame();
  frameTimer.WaitFrame();
}

// One pass of the round loop: a menu or screen that was asked for, or a frame
// of play. True when the round ends at once, without another message pump.
bool RunRoundPass(int32_t& result) {
  shadowCount = 0;
  if (saveRequested != 0) {
    RunSaveMenu(result);
    return false;
  }
  if (noSaveRound == 0) RespawnOffscreenEnemies();
  if (playing == 1 && (WasActionPressed(ActionCancel) != 0 || loadPending != 0)) {
    RunMainMenu(result);
    return false;
  }
  if (ConsumeKeyPress(kScanF1) != 0) {
    RunStillViewer(result);
    return false;
  }
  RunRequestedSpecialAttacks();
  if (bonusGameRequested != 0) {
    RunBonusGame(result);
    return false;
  }
  if (debugMode != 0 && RunDebugKeys()) return false;
  if (playerDead != 0 && !RestartOrEndAfterDeath(result)) return true;
  BossRoundEnd();
  if (roundCleared != 0) {
    LeaveClearedRound(result);
    return true;
  }
  PlayFrame();
  return false;
}

void BeginRoundScene() {
  if (runValues.skipIntros == 0) AutoSaveToSlot0();
  leaveRound = 0;
  frameTimer.SetFps(60);
  ClearAllPresses();
  SetActionMergeMode(0);
  controlEnabled = 1;
  actionLock = 0;
  playing = 1;
  bonusGameRequested = 0;
}

void EndRoundScene() {
  playing = 0;
  SetActionMergeMode(1);
  frameTimer.Reset();
  UnloadRound();
  stageMap.Free();
  frameCounter = 0;
}

}  // namespace

int32_t PlayRoundScene() {
  int32_t result = SceneQuit;
  BeginRoundScene();
  for (;;) {
    const PumpResult pump = PumpScreenMessages();
    if (pump == PumpResult::Quit) {
      result = SceneQuit;
      leaveRound = 1;
    }
    if (leaveRound != 0) break;
    if (pump == PumpResult::Inactive) continue;
    if (RunRoundPass(result)) break;
  }
  EndRoundScene();
  return result;
}
