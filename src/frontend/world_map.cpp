/*
 * Draws the map between stages from one animated sprite container. Sprite 0 is the background,
 * 1..7 are the stage pictures, 8..14 their marks, then pairs of marker frames, 22 the choice panel
 * and 23 and 24 its highlighted buttons. WorldMapScene loads the container and, from stage 2 on,
 * first runs RunWorldMapChoice, which may step runState.stage back. It then reads the stage and
 * shows the map with a walking figure and a two-phase marker until confirm or three seconds pass.
 * Both screens run in RunTickPacedLoop, with update and draw lambdas that share the local state by
 * reference.
 */
#include "frontend/world_map.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "audio/sound_player.h"
#include "core/load_error.h"
#include "frontend/menu_common.h"
#include "graphics/graphics_globals.h"
#include "graphics/present.h"
#include "input/game_actions.h"
#include "input/mouse_state.h"
#include "platform/clock.h"
#include "round/run_state.h"
#include "shell/scene_codes.h"
#include "shell/screen_loop.h"
#include "sprites/sprite_object.h"

namespace {

constexpr int32_t kStageCount = 7;

// Screen positions for one stage, indexed by stage - 1: the picture and mark drawn once the stage
// is reached, the blinking marker, and the walking figure's start.
struct StagePlaces {
  int32_t pictureX, pictureY;
  int32_t markX, markY;
  int32_t markerFrame;  // first of the two marker frames, -1 none
  int32_t markerX, markerY;
  int32_t figureX, figureY;
};
// Stage 1 has no marker (markerFrame -1); DrawMarker never reaches it because it refuses stages
// below 2.
constexpr StagePlaces kPlaces[kStageCount] = {
    {10, 212, 20, 320, -1, 0, 0, 71, 293},
    {0, 360, 120, 440, 29, 128, 328, 198, 425},
    {380, 363, 432, 440, 27, 314, 406, 443, 417},
    {494, 242, 532, 320, 31, 488, 344, 563, 289},
    {373, 77, 432, 182, 33, 528, 208, 448, 152},
    {107, 77, 120, 182, 25, 314, 127, 193, 146},
    {217, 168, 277, 320, 29, 240, 200, 318, 309},
};

constexpr int32_t kPanelSprite = 22;
constexpr int32_t kChoiceCount = 2;

// A missing render target or a 565 one gives 565; only a render target that reports not-565 gives
// 555.
PixelLayout DisplayLayout() {
  return renderTarget != nullptr && renderTarget->Is565() == 0 ? kLayout555 : kLayout565;
}

// The background and the pictures and marks of stages 1 .. stage.
void DrawStages(const SpriteSet& sprites, uint16_t* pixels, int32_t pitch, int32_t stage) {
  sprites.DrawOpaque(pixels, 0, 0, 0, kScreenWidth, kScreenHeight, pitch);
  // Stages above 7 still draw all seven, and a stage of 0 or less draws only the background; e.g.
  // stage 3 draws pictures 1..3 and marks 8..10.
  for (int32_t t = 1; t <= std::min(stage, kStageCount); ++t) {
    const StagePlaces& p = kPlaces[t - 1];
    sprites.Draw(pixels, t, p.pictureX, p.pictureY, kScreenWidth, kScreenHeight, pitch, 0);
    sprites.Draw(pixels, t + 7, p.markX, p.markY, kScreenWidth, kScreenHeight, pitch, 0);
  }
}

void DrawMarker(const SpriteSet& sprites, uint16_t* pixels, int32_t pitch, int32_t stage, int32_t phase) {
  if (stage < 2 || stage > kStageCount) return;
  const StagePlaces& p = kPlaces[stage - 1];
  // Phase 0 or 1 picks the first or second frame of the stage's pair; e.g. stage 4 draws frame 31
  // or 32.
  sprites.Draw(pixels, p.markerFrame + phase, p.markerX, p.markerY, kScreenWidth, kScreenHeight, pitch, 0);
}

}  // namespace

int32_t RunWorldMapChoice(const AniSprite& container) {
  const SpriteSet* sprites = container.GetSpriteSet();
  // A container without sprites ends the panel as if the player chose to go on.
  if (sprites == nullptr) return SceneDone;
  MenuButton buttons[kChoiceCount] = {
      {-1, 23, -1, -1, 219, 268, 427, 307, 1},
      {-1, 24, -1, -1, 211, 321, 420, 360, 1},
  };
  int32_t selection = 0;
  ClearAllPresses();
  auto update = [&]() -> std::optional<int32_t> {
    if (mouseMoved != 0 || IsLeftDownInClient() != 0) {
      mouseMoved = 0;
      for (int32_t i = 0; i < kChoiceCount; ++i) {
        // The first button under the cursor wins: a disabled one leaves the selection unchanged,
        // but the search still stops there.
        if (!PointInButton(buttons[i], cursorClientPos)) continue;
        if (buttons[i].enabled != 0) selection = i;
        break;
      }
    }
    if (WasActionPressed(ActionDown) != 0) {
      PlaySoundEffect(kSoundMenuMove, 0);
      selection = StepEnabledButton(buttons, kChoiceCount, selection, 1);
    }
    if (WasActionPressed(ActionUp) != 0) {
      PlaySoundEffect(kSoundMenuMove, 0);
      selection = StepEnabledButton(buttons, kChoiceCount, selection, -1);
    }
    // Only a click on the selected button counts; the hover step above runs first in the same
    // tick, so clicking an enabled button selects it before this test.
    if (WasActionPressed(ActionConfirm) != 0 || ConsumeClickOn(buttons[selection])) {
      // Replay moves the run back one stage and restarts it at round 1; e.g. stage 4 becomes stage
      // 3, round 1, and the map that follows shows stage 3.
      if (selection == 1) {
        runState.stage -= 1;
        runState.round = 1;
      }
      PlaySoundEffect(kSoundMenuChoose, 0);
      return SceneDone;
    }
    // Cancel leaves like going on: the run state is left untouched.
    if (WasActionPressed(ActionCancel) != 0 || ConsumeRightClick() != 0) return SceneDone;
    return std::nullopt;
  };
  auto draw = [&] {
    uint16_t* pixels = renderTarget->Lock();
    if (pixels == nullptr) return false;
    const int32_t pitch = renderTarget->GetPitch();
    const int32_t stage = runState.stage;
    DrawStages(*sprites, pixels, pitch, stage);
    // While the panel is open, the marker is held in its second frame.
    DrawMarker(*sprites, pixels, pitch, stage, 1);
    sprites->Draw(pixels, kPanelSprite, 183, 199, kScreenWidth, kScreenHeight, pitch, 0);
    const MenuButton& b = buttons[selection];
    sprites->Draw(pixels, b.frame, b.left, b.top, kScreenWidth, kScreenHeight, pitch, 0);
    DrawMenuCursor(pixels, pitch);
    renderTarget->Unlock();
    PresentFrame();
    return true;
  };
  return RunTickPacedLoop({.update = update, .draw = draw});
}

int32_t WorldMapScene() {
  auto container = std::make_unique<AniSprite>();
  if (container->LoadFile("Data//Menu//WorldMap.swa", DisplayLayout()) != kAniSpriteOk ||
      container->GetSpriteSet() == nullptr) {
    ShowLoadFailure("Load mini game base failed !!!");
    return SceneLoadFailed;
  }
  if (runState.stage > 1) {
    const int32_t choice = RunWorldMapChoice(*container);
    // Any result but SceneDone, such as the quit code, ends the scene without showing the map.
    if (choice != SceneDone) return choice;
  }
  // Read after the panel so that a replay is shown; the clamp keeps a stage outside 1..7 from
  // indexing past kPlaces, while the drawing helpers handle such stages themselves.
  const int32_t stage = runState.stage;
  const StagePlaces& places = kPlaces[std::clamp(stage, 1, kStageCount) - 1];
  const SpriteSet& sprites = *container->GetSpriteSet();

  SpriteObject figure;
  PlacementRecord record;
  record.spriteSet = container->GetSpriteSet();
  record.animationSet = container->GetAnimationSet();
  record.animation = 0;
  record.x = places.figureX;
  record.y = places.figureY;
  figure.Init(record);
  // Called again after each Animate below; this first call covers the frames drawn before the
  // first 80 ms step.
  figure.UpdateScreenRect(0, 0);

  int32_t markerPhase = 0;
  BlinkingPrompt prompt(35);
  const uint32_t start = plat::NowMs();
  uint32_t markerTime = start;
  uint32_t walkTime = start;
  ClearAllPresses();
  // Confirm, or three seconds, leaves after the pass's frame.
  bool last = false;
  auto update = [&]() -> std::optional<int32_t> {
    const uint32_t now = plat::NowMs();
    last = WasActionPressed(ActionConfirm) != 0 || now - start > 3000;
    // Phase 0 lasts over 500 ms and phase 1 over 1200 ms, so the marker spends most of the time in
    // its second frame.
    if (now - markerTime > (markerPhase == 0 ? 500u : 1200u)) {
      markerTime = now;
      markerPhase = 1 - markerPhase;
    }
    // The figure advances one animation step about every 80 ms, independent of how often the loop
    // draws.
    if (now - walkTime > 80) {
      walkTime = now;
      figure.Animate();
      figure.UpdateScreenRect(0, 0);
    }
    return std::nullopt;
  };
  auto draw = [&] {
    prompt.Step();
    uint16_t* pixels = renderTarget->Lock();
    if (pixels == nullptr) return false;
    const int32_t pitch = renderTarget->GetPitch();
    DrawStages(sprites, pixels, pitch, stage);
    // Drawn after the map and before the marker and prompt, which therefore appear on top of the
    // figure.
    figure.Draw(pixels, kScreenWidth, kScreenHeight, pitch);
    DrawMarker(sprites, pixels, pitch, stage, markerPhase);
    if (prompt.shown) sprites.Draw(pixels, prompt.frame, 590, 390, kScreenWidth, kScreenHeight, pitch, 0);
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
