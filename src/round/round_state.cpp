#include "round/round_state.h"

#include "enemies/bombers.h"
#include "enemies/boss_frame.h"
#include "enemies/bosses_1_4.h"
#include "enemies/bosses_5_8.h"
#include "enemies/brawlers.h"
#include "enemies/lane_boss.h"
#include "player/lanes.h"
#include "player/player_attacks.h"
#include "player/player_control.h"
#include "player/player_physics.h"
#include "player/player_water.h"
#include "player/walk_in.h"
#include "round/ambient.h"
#include "round/bubbles.h"
#include "round/combat.h"
#include "round/effects.h"
#include "round/map_effects.h"
#include "round/pools.h"
#include "round/projectiles.h"
#include "round/run_state.h"
#include "round/save_files.h"
#include "round/shadows.h"
#include "round/stage_renderers.h"
#include "round/status_bar.h"

namespace {

// Owners of effect slots whose effects a death restart or a round start
// empties with the pool: their indexes go with them.
void ReleaseHeldEffects() {
  ReleaseEffect(shieldEffect);
  ReleaseEffect(paperTriggerEffect);
  ReleaseEffect(bossRunScript.introEffect);
  // A lamp on screen lights a glow of its own again on its next frame.
  for (GameObject& lamp : lampPool) ReleaseEffect(lamp.linkedEffect);
}

}  // namespace

void ResetLifeState() {
  ReleaseHeldEffects();

  // The player's module state.
  playerHidden = 0;
  frozen = 0;
  powerUpTime = 0;
  powerUpStart = 0;
  hurtFrames = 0;
  hurtTime = 0;
  flightFrames = 0;
  dropRequested = 0;
  dropRow = 0;
  idleCounter = 1;
  idleVariantA = 0;
  idleVariantB = 0;
  idleTime = 0;
  lastDirAction = 0;
  lastVertAction = 0;
  carryReady = 0;
  carriedIndex = 0;
  throwTime = 0;
  throwFacing = 1;
  hitSide = 1;
  pitHangTime = 0;
  standOnIndex = 0;
  buoyancyCounter = 0;
  doubleTap = 0;
  chargeReady = 0;
  shotAlternate = 1;
  playerLane = 1;
  laneChangeFrames = 0;
  laneUpLatched = 0;
  laneDownLatched = 0;
  jumpStartY = 0;

  // The round's clock and the death that ended the last life.
  playerDead = 0;
  frameCounter = 0;
  timeLeft = 0;

  // Requests and locks of the round loop.
  controlEnabled = 1;
  itemUseRequested = 0;
  actionLock = 0;

  // What the last life left running: the beam's one hit, a hold, a boss's
  // attack lock and volleys, a death sequence cut short.
  beamHitDone = 0;
  grabShakeCount = 0;
  grabLastFacing = 0;
  bossAttackLock = 0;
  boss1VolleyCount = 0;
  boss1PassCount = 0;
  volleyRepeat = 0;

  // The boss scripts start their fight again; the shots they watched and
  // boss 5's hook and chain went with the death.
  boss2Script = Boss2Script{};
  boss3Script = Boss3Script{};
  boss4Script = Boss4Script{};
  boss5Script = Boss5Script{};
  boss6Script = Boss6Script{};
  boss7Script = Boss7Script{};
  boss8Script = Boss8Script{};
  laneBossScript = LaneBossScript{};
  hookReturning = 0;
  chainLinkCount = 0;
}

void ResetRoundState() {
  ResetLifeState();

  // The round's kind (the load sets it from the map's type), its end and its boss.
  laneRound = 0;
  underwaterRound = 0;
  overheadRound = 0;
  noSaveRound = 0;
  roundCleared = 0;
  roundEnding = 0;
  bossBeaten = 0;
  bossFellTime = 0;
  bossIndex = 0;
  bossHp = 0;
  saveRequested = 0;
  bonusGameRequested = 0;
  specialAttackA = 0;
  specialAttackB = 0;
  // A boss beaten in this round stays beaten through a death.
  for (int32_t& n : explosionCount) n = 0;

  // Gimmicks and ambient objects.
  hiddenCoverPair = -1;
  turretShotFired = 0;
  liftRestoreSaved = 0;
  liftRestoreX = 0;
  liftRestoreY = 0;
  bomberDropTime = 0;
  batTurnCounter = 0;
  bugTurnCounter = 0;
  paperTimer = 0;
  fishFromLeft = 0;
  ClearBubbleEmitters();

  // What the screen shows.
  for (ScorePopup& popup : scorePopups) popup = ScorePopup{};
  shadowCount = 0;
  ResetStatusBarState();
  ResetStageRendererState();
}

void ResetRunBelongings() {
  runValues.carriedHp = 0;
  runValues.carriedWeaponLevel = 0;
  runState.keyA = 0;
  runState.keyB = 0;
  runState.keyC = 0;
  runState.doorKeys = 0;
  for (int32_t& stock : runState.itemStock) stock = 0;
  runState.itemTotal = 0;
  runState.score = 0;
  runState.coins = 0;
  runState.maxHp = 300;
}

namespace {

// A run's state outside the progress record, a round's included.
void ResetRunValues() {
  ResetRoundState();
  runValues = RunValues{};
  bossRunScript = BossRunScript{};
}

}  // namespace

void StartLoadedGame() {
  const bool played = bossRunScript.introStarted == kBossRunIntroDone && bossRunScript.returnPending == 0;
  if (played) return;
  runValues.bossRun = 0;
  runValues.skipIntros = 0;
  runValues.bossRunStage = 1;
  bossRunScript = BossRunScript{};
}

void ResetRunState() {
  ResetRunValues();
  ResetRunBelongings();
  runState.stage = 1;
  runState.round = 1;
  runState.lives = 3;
  runState.stageClearValue = 0;
}

void ResetProgramState() {
  ResetRunValues();
  // No round loaded: no objects, no renderer.
  ResetAllRoundPools();
  roundObjectCount = 0;
  mapObjectCount = 0;
  stageRenderer = nullptr;
  ResetContinueRecord();
  runState = RunState{};
  debugMode = 0;
  lifeGained = 0;
  loadPending = 0;
  loadedAutoSave = 0;
  autoSaveArmed = 1;
  playing = 1;
}
