/*
 * Runs the screens that follow a cleared round, a cleared stage and a lost game, each returning a
 * scene code to its caller. RoundClearedScene resets the round's initial pools and decides between
 * the next round and StageClearedScene, which may run the bonus tally before moving to the next
 * stage or the ending. StageBonusScene and GameOverScene share endScreenMap and endScreenSprites:
 * each loads both at its start and frees both on every exit after the loads. Both scenes loop on
 * the message pump, read input on every pass and draw with the render target locked.
 */
#include "round/round_end.h"

#include "audio/music_player.h"
#include "audio/sound_player.h"
#include "core/app_state.h"
#include "core/frame_timer.h"
#include "core/load_error.h"
#include "graphics/graphics_device.h"
#include "graphics/graphics_globals.h"
#include "graphics/present.h"
#include "graphics/surface.h"
#include "input/game_actions.h"
#include "input/key_latches.h"
#include "maps/digits.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "round/game_scene.h"
#include "round/pools.h"
#include "round/run_state.h"
#include "shell/message_pump.h"
#include "shell/scene_codes.h"
#include "shell/sound_ids.h"

// Loaded and freed by each scene that uses them, so they hold data only while one of those scenes
// runs.
GameMap endScreenMap;
SpriteSet endScreenSprites;

namespace {

constexpr int32_t kBonusLines = 4;
// Screen y of the four bonus lines, in the order of the values array in StageBonusScene.
constexpr int32_t kBonusRows[kBonusLines] = {148, 188, 228, 268};
constexpr int32_t kTotalRow = 322;
constexpr int32_t kNumberRight = 473;
constexpr int32_t kDigitStep = 23;

// The marker's phase and frame count stay from one bonus screen to the next.
int32_t selectorPhase = 0;
int32_t selectorCounter = 0;

// Prefers the primary surface's pixel format, then the device's, and falls back to 565 when
// neither exists.
PixelLayout DisplayLayout() {
  if (primarySurface != nullptr) return primarySurface->Is565() != 0 ? kLayout565 : kLayout555;
  if (graphicsDevice != nullptr) return graphicsDevice->Is565() != 0 ? kLayout565 : kLayout555;
  return kLayout565;
}

void FreeEndScreen() {
  endScreenSprites.Free();
  endScreenMap.Free();
}

// SceneDone when no still is defined for this kind at the current stage and round; otherwise
// whatever the still's scene returns.
int32_t ShowStill(int32_t kind) {
  const int32_t still = roundScenes.storyStillIndexFor(kind, runState.stage, runState.round);
  if (still == -1) return SceneDone;
  return roundScenes.storyStillScene(still);
}

void DrawNumber(uint16_t* pixels, int32_t y, int32_t value, int32_t base) {
  OutputSpriteNumbersEx(kAlignRight, pixels, kNumberRight, y, "%d", value, kDigitStep, base, &endScreenSprites);
}

}  // namespace

// Cycles through four marker sprites (21 to 24), each with its own position; the counter still
// advances when there is no render target.
void DrawStageBonusSelector(uint16_t* pixels, int32_t pitch) {
  static constexpr int32_t kX[4] = {559, 559, 548, 549};
  static constexpr int32_t kY[4] = {363, 364, 361, 360};
  if (renderTarget != nullptr) {
    endScreenSprites.Draw(pixels, 21 + selectorPhase, kX[selectorPhase], kY[selectorPhase],
                          renderTarget->GetWidth(), renderTarget->GetHeight(), pitch, 0);
  }
  // The counter reaches 11 before the phase moves on, so each phase lasts 11 calls.
  if (++selectorCounter > 10) {
    selectorPhase = (selectorPhase + 1) % 4;
    selectorCounter = 0;
  }
}

// Clamps the object counts to the pool sizes, so a count above the pool resets only the pool.
int32_t RoundClearedScene() {
  const int32_t used = roundObjectCount < kRoundPoolSize ? roundObjectCount : kRoundPoolSize;
  for (int32_t i = 0; i < used; ++i) roundPoolInitial[i].Reset();
  const int32_t usedMapObjects = mapObjectCount < kMapObjectPoolSize ? mapObjectCount : kMapObjectPoolSize;
  for (int32_t i = 0; i < usedMapObjects; ++i) mapObjectPoolInitial[i].Reset();
  ResetPool(itemPoolInitial, kItemPoolSize);
  roundCleared = 0;
  StopSoundEffect(kSoundWind);
  // The time left joins the stage's clear value, which the bonus screen multiplies by 100.
  runState.stageClearValue += timeLeft;
  timeLeft = 0;
  musicPlayer.Stop();
  musicPlayer.SetHwnd(mainWindow);
  if (runState.round > runState.maxRound) runState.maxRound = runState.round;
  // The round advances only after the still returns SceneDone; any other result is returned first.
  if (runValues.skipIntros == 0) {
    const int32_t r = ShowStill(3);
    if (r != SceneDone) return r;
  }
  ++runState.round;
  // For example, with roundCount 3, clearing round 3 makes round 4, which wraps to 1 and leads to
  // SceneStageCleared.
  if (runState.round <= runState.roundCount) return SceneLoadRound;
  runState.round = 1;
  runState.maxRound = 0;
  return SceneStageCleared;
}

// A stage with no rounds skips the bonus tally.
int32_t StageClearedScene() {
  if (runState.roundCount > 0) {
    const int32_t r = roundScenes.stageBonusScene();
    if (r != SceneDone) return r;
  }
  noSaveRound = 0;
  bossFellTime = 0;
  bossBeaten = 0;
  if (runState.stage > runState.maxStage) runState.maxStage = runState.stage;
  const int32_t r = ShowStill(1);
  if (r != SceneDone) return r;
  ++runState.stage;
  return runState.stage > runState.stageCount ? SceneEnding : SceneWorldMap;
}

int32_t StageBonusScene() {
  if (endScreenMap.Load("Data//stage_clear.map", graphicsDevice) != kMapOk) {
    ShowLoadFailure("stage_clear bg failed !!!");
    return SceneLoadFailed;
  }
  endScreenMap.SetView(640, 480, 16);
  endScreenMap.UpdateScrollLimits();
  endScreenMap.SetScroll(0, 0);
  if (endScreenSprites.LoadFile("Data//stage_clear.spr", DisplayLayout()) == 0) {
    ShowLoadFailure("stage_clear Button failed !!!");
    FreeEndScreen();
    return SceneLoadFailed;
  }

  const int32_t startScore = runState.score;
  // For example, a stageClearValue of 5 and a roundEndHp of 30 give 500 and 300.
  const int32_t values[kBonusLines] = {
      runState.stageClearValue * 100,
      runState.roundEndHp * 10,
      runState.keyA * 50 + runState.keyB * 100 + runState.keyC * 200,
      runState.killBonus,
  };
  // Sum of the lines before `line`, used to book an exact score whatever the counting has added.
  const auto sumBefore = [&values](int32_t line) {
    int32_t sum = 0;
    for (int32_t i = 0; i < line && i < kBonusLines; ++i) sum += values[i];
    return sum;
  };
  int32_t line = 0;  // the line counting now; kBonusLines when all are done
  int32_t counter = 0;
  uint32_t doneTime = 0;

  ClearAllPresses();
  for (;;) {
    const PumpResult pump = PumpScreenMessages();
    if (pump == PumpResult::Quit) {
      StopSoundEffect(kSoundBeep);
      FreeEndScreen();
      return SceneQuit;
    }
    // An inactive window neither reads input nor advances the tally.
    if (pump == PumpResult::Inactive) continue;
    const uint32_t now = plat::NowMs();
    // Three seconds after the last line is done, the screen closes on its own.
    if (line >= kBonusLines && now - doneTime > 3000) break;
    // A first confirm finishes every line at once; a second one leaves.
    if (WasActionPressed(ActionConfirm) != 0) {
      if (line >= kBonusLines) break;
      runState.score = startScore + sumBefore(kBonusLines);
      line = kBonusLines;
      doneTime = now;
    }
    // Space completes only the line now counting.
    if (ConsumeKeyPress(kScanSpace) != 0 && line < kBonusLines) {
      ++line;
      counter = 0;
      runState.score = startScore + sumBefore(line);
      if (line == kBonusLines) doneTime = now;
    }
    // Input is read on every pass, but counting and drawing happen only on timer ticks; a failed
    // lock also skips the counting.
    if (frameTimer.Tick() == 0) continue;
    uint16_t* pixels = renderTarget != nullptr ? renderTarget->Lock() : nullptr;
    if (pixels == nullptr) continue;
    const int32_t pitch = renderTarget->GetPitch();
    endScreenMap.DrawLayer(0, pixels, pitch);
    DrawStageBonusSelector(pixels, pitch);
    endScreenSprites.Draw(pixels, 0, 83, 110, renderTarget->GetWidth(), renderTarget->GetHeight(), pitch, 0);
    for (int32_t i = 0; i < kBonusLines; ++i) {
      const int32_t shown = i < line ? values[i] : (i == line ? counter : 0);
      DrawNumber(pixels, kBonusRows[i], shown, 1);
    }
    if (line < kBonusLines) {
      counter += 10;
      runState.score += 10;
      // For example, a value of 25 counts 10, 20, 30; at 30 the line ends and the score is reset
      // to the start plus 25. A value of 0 ends on its first frame.
      if (counter > values[line]) {
        // The count steps by tens; the line done books its exact value, as a skipped line does.
        ++line;
        counter = 0;
        runState.score = startScore + sumBefore(line);
        if (line == kBonusLines) doneTime = plat::NowMs();
      }
    }
    // The tally ticks while a line is still counting.
    if (line < kBonusLines) {
      PlaySoundEffect(kSoundBeep, 0);
    } else {
      StopSoundEffect(kSoundBeep);
    }
    DrawNumber(pixels, kTotalRow, runState.score, 11);
    renderTarget->Unlock();
    PresentFrame();
  }
  StopSoundEffect(kSoundBeep);
  FreeEndScreen();
  return SceneDone;
}

// A failed map load also destroys the main window.
int32_t GameOverScene() {
  if (endScreenMap.Load("Data//gameover.map", graphicsDevice) != kMapOk) {
    ShowLoadFailure("Load Menu 01 failed !!!");
    plat::DestroyMainWindow();
    return SceneQuit;
  }
  endScreenMap.SetView(640, 480, 16);
  endScreenMap.UpdateScrollLimits();
  endScreenMap.SetScroll(0, 0);
  if (endScreenSprites.LoadFile("Data//gameover.spr", DisplayLayout()) == 0) {
    FreeEndScreen();
    return SceneQuit;
  }
  // Index of the countdown sprite, from 1 up to 10.
  int32_t k = 1;
  uint32_t start = plat::NowMs();
  ClearAllPresses();
  PlaySoundEffect(kSoundGameOver, 0);
  int32_t result = -1;
  while (result < 0) {
    const PumpResult pump = PumpScreenMessages();
    if (pump == PumpResult::Quit) {
      FreeEndScreen();
      return SceneQuit;
    }
    if (pump == PumpResult::Inactive) continue;
    uint16_t* pixels = renderTarget != nullptr ? renderTarget->Lock() : nullptr;
    if (pixels != nullptr) {
      const int32_t pitch = renderTarget->GetPitch();
      const int32_t w = renderTarget->GetWidth();
      const int32_t h = renderTarget->GetHeight();
      endScreenMap.DrawLayer(0, pixels, pitch);
      endScreenSprites.Draw(pixels, 0, 139, 320, w, h, pitch, 0);
      endScreenSprites.Draw(pixels, k, 461, 320, w, h, pitch, 0);
    }
    const bool cancel = IsActionHeld(ActionCancel) != 0;
    const bool confirm = WasActionPressed(ActionConfirm) != 0;
    // Confirm wins over a held cancel in the same frame.
    if (confirm) {
      StopSoundEffect(kSoundGameOver);
      result = SceneContinue;
    } else if (cancel) {
      StopSoundEffect(kSoundGameOver);
      result = SceneMainMenu;
    } else if (plat::NowMs() - start > 1000) {
      if (k < 10) {
        ++k;
        start = plat::NowMs();
        PlaySoundEffect(kSoundChime, 0);
      } else {
        result = SceneMainMenu;
      }
    }
    if (pixels != nullptr) renderTarget->Unlock();
    PresentFrame();
  }
  FreeEndScreen();
  return result;
}
