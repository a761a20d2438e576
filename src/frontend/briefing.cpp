/*
 * Shows the stage briefing before a round. A skippable intro first blinks a sign over a backdrop.
 * Then comes the stage's picture and caption, with a marker stepping across three spots on the
 * picture and a blinking prompt, until confirm or cancel. Both screens draw from one sprite file
 * and run through the tick-paced screen loop. Input is read in update and the decision to leave is
 * made in afterFrame, so the frame of the pass that saw the press is still shown.
 */
#include "frontend/briefing.h"

#include <memory>
#include <optional>

#include "audio/sound_player.h"
#include "core/app_state.h"
#include "core/load_error.h"
#include "frontend/menu_common.h"
#include "graphics/graphics_globals.h"
#include "graphics/present.h"
#include "input/game_actions.h"
#include "platform/clock.h"
#include "round/run_state.h"
#include "shell/message_pump.h"
#include "shell/scene_codes.h"
#include "shell/screen_loop.h"
#include "shell/sound_ids.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kStageCount = 7;

struct Spot {
  int32_t x, y;
};
// Where the marker stops on each stage's picture (its top-left corner).
constexpr Spot kMarkerSpots[kStageCount][3] = {
    {{92, 131}, {216, 131}, {455, 131}},  {{91, 162}, {250, 153}, {483, 157}},
    {{91, 143}, {245, 143}, {479, 143}},  {{91, 184}, {218, 184}, {463, 184}},
    {{84, 120}, {260, 120}, {497, 120}},  {{56, 148}, {275, 148}, {486, 148}},
    {{111, 101}, {294, 101}, {513, 101}},
};

// The intro reads only the keyboard: its passes run without the joystick poll.
PumpResult PumpWithoutJoystick() {
  // joystickMode is zeroed only around the pump call and then restored, so the setting the rest of
  // the game sees is unchanged.
  const int32_t mode = joystickMode;
  joystickMode = 0;
  const PumpResult pump = PumpScreenMessages();
  joystickMode = mode;
  return pump;
}

}  // namespace

int32_t RunBriefingIntro(const SpriteSet& sprites) {
  ClearAllPresses();
  PlaySoundEffect(kSoundReward, 0);
  bool signShown = true;
  int32_t counter = 0;
  int32_t hidings = 0;
  // A skip or the end takes effect after the pass's frame.
  bool skipped = false;
  bool ended = false;
  auto update = [&]() -> std::optional<int32_t> {
    skipped = WasActionPressed(ActionConfirm) != 0 || WasActionPressed(ActionCancel) != 0;
    return std::nullopt;
  };
  auto draw = [&] {
    // The sign flips every 31 draws, and each reappearance plays the notice sound. The fourth
    // disappearance ends the intro: without a skip the hides fall on draws 31, 93, 155 and 217.
    if (++counter > 30) {
      counter = 0;
      signShown = !signShown;
      if (!signShown) {
        if (++hidings > 3) ended = true;
      } else {
        PlaySoundEffect(kSoundNotice, 0);
      }
    }
    uint16_t* pixels = renderTarget->Lock();
    if (pixels == nullptr) return false;
    const int32_t pitch = renderTarget->GetPitch();
    sprites.DrawOpaque(pixels, 0, 0, 0, kWidth, kHeight, pitch);
    if (signShown) sprites.DrawOpaque(pixels, 1, 210, 120, kWidth, kHeight, pitch);
    renderTarget->Unlock();
    PresentFrame();
    return true;
  };
  auto afterFrame = [&]() -> std::optional<int32_t> {
    // A skip wins over the end when both land in the same pass.
    if (skipped) return SceneCancelled;
    if (ended) return SceneDone;
    return std::nullopt;
  };
  return RunTickPacedLoop({.update = update, .draw = draw, .afterFrame = afterFrame, .pump = PumpWithoutJoystick});
}

int32_t BriefingScene() {
  // The briefing file holds pictures of stages 1 to 7 only; any other stage has none.
  const int32_t stage = runState.stage;
  if (stage < 1 || stage > kStageCount) return SceneDone;
  auto sprites = std::make_unique<SpriteSet>();
  // The 555 layout is used only when a render target exists and reports it is not 565; otherwise
  // 565 is used.
  const PixelLayout layout = renderTarget != nullptr && renderTarget->Is565() == 0 ? kLayout555 : kLayout565;
  if (sprites->LoadFile("Data//Menu//Briefing.spr", layout) == 0) {
    ShowLoadFailure("Load briefing data failed !!!");
    return SceneLoadFailed;
  }

  const int32_t intro = RunBriefingIntro(*sprites);
  // Skipping the intro skips the whole briefing; any intro result other than cancel or quit goes
  // on to the stage screen.
  if (intro == SceneCancelled) return SceneDone;
  if (intro == SceneQuit) return SceneQuit;

  ClearAllPresses();
  const uint32_t start = plat::NowMs();
  BlinkingPrompt prompt(4);
  bool markerActive = false;
  int32_t markerFrame = 2;
  int32_t markerTick = 0;
  int32_t spot = 0;
  // Confirm or cancel leaves after the pass's frame.
  bool last = false;
  auto update = [&]() -> std::optional<int32_t> {
    last = WasActionPressed(ActionConfirm) != 0 || WasActionPressed(ActionCancel) != 0;
    // The marker appears 1500 ms after the stage screen starts, at its first spot and frame.
    if (!markerActive && plat::NowMs() - start > 1500) {
      markerActive = true;
      spot = 0;
      markerFrame = 2;
      markerTick = 0;
    }
    return std::nullopt;
  };
  auto draw = [&] {
    prompt.Step();
    // The marker alternates frames 2 and 3 every 31 draws. Each time it returns to frame 2 it
    // moves to the next of the three spots, wrapping, so it stays 62 draws on each spot.
    if (++markerTick > 30) {
      markerTick = 0;
      if (markerFrame == 2) {
        markerFrame = 3;
      } else {
        markerFrame = 2;
        spot = (spot + 1) % 3;
        PlaySoundEffect(kSoundMenuMove, 0);
      }
    }
    uint16_t* pixels = renderTarget->Lock();
    if (pixels == nullptr) return false;
    const int32_t pitch = renderTarget->GetPitch();
    // Stage n uses frame n + 6 for its picture and frame n + 13, drawn at y 320, for its caption:
    // stage 1 uses frames 7 and 14, stage 7 frames 13 and 20.
    sprites->DrawOpaque(pixels, stage + 6, 0, 0, kWidth, kHeight, pitch);
    sprites->DrawOpaque(pixels, stage + 13, 0, 320, kWidth, kHeight, pitch);
    if (markerActive) {
      const Spot& at = kMarkerSpots[stage - 1][spot];
      sprites->Draw(pixels, markerFrame, at.x, at.y, kWidth, kHeight, pitch, 0);
    }
    if (prompt.shown) sprites->Draw(pixels, prompt.frame, 578, 288, kWidth, kHeight, pitch, 0);
    renderTarget->Unlock();
    PresentFrame();
    return true;
  };
  auto afterFrame = [&]() -> std::optional<int32_t> {
    if (last) return SceneDone;
    return std::nullopt;
  };
  return RunTickPacedLoop({.update = update, .draw = draw, .afterFrame = afterFrame});
}
