/*
 * Plays the two special-attack cut-scenes as a screen loop of their own. RunCutscene copies the
 * player into cutsceneObject and centres it in the view. Each frame it pumps messages, calls a
 * step function, updates the effect pool, draws and presents, then waits on the frame timer. A
 * step function drives the hero's action through AnimateHero and fires sprite-keyed events that
 * spawn effects into the two cutsceneEffect slots, each guarded by its own latch. When the
 * action's animation ends, the step function clears that state and strikes every enemy inside the
 * view rectangle.
 */
#include "player/special_attack.h"

#include "audio/sound_player.h"
#include "core/frame_timer.h"
#include "graphics/graphics_globals.h"
#include "graphics/present.h"
#include "platform/window.h"
#include "round/collision.h"
#include "round/effects.h"
#include "round/pools.h"
#include "round/run_state.h"
#include "round/stage_renderers.h"
#include "round/status_bar.h"
#include "shell/common_resources.h"
#include "shell/message_pump.h"
#include "shell/sound_ids.h"

// Copied from roundPool[0] when each run starts and reset when it ends, so the real player is
// never moved by the cut-scene.
GameObject cutsceneObject;
// DrawCutsceneView skips any slot outside the effect pool, so -1 draws nothing.
int32_t cutsceneEffect[2] = {-1, -1};
int32_t cutsceneOnceB = 0;

namespace {

// Returned by a step function on its last frame and by RunCutscene; kStepRunning means another
// frame follows.
constexpr int32_t kStepDone = 9;
constexpr int32_t kStepRunning = -1;
constexpr int32_t kViewWidth = 640;
constexpr int32_t kViewHeight = 400;
constexpr int32_t kEffectRise = 30;

// An event fires on the first frame whose current hero sprite equals sprite while *fired is 0; the
// latch stops a sprite that is held for several frames from firing twice.
struct CutsceneEvent {
  int32_t sprite;
  int32_t effectType;
  int32_t slot;        // which cutsceneEffect takes the effect
  int32_t* fired;      // the latch of the event
  bool startAtOnce;    // the effect's first frame steps at once
};

// With scroll (100, 50) this gives {100, 50, 740, 450}, the area that AreaAttackEnemies strikes.
plat::Rect ViewRect() {
  const int32_t sx = stageMap.GetScrollX();
  const int32_t sy = stageMap.GetScrollY();
  return plat::Rect{sx, sy, sx + kViewWidth, sy + kViewHeight};
}

// Starts the hero's action the first time, then steps its animation.
void AnimateHero(int32_t action, int32_t sound) {
  GameObject& o = cutsceneObject;
  o.UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
  // On the first call the animation differs; the counter is set to animationStep so the increment
  // below passes it and the first frame advances at once. The sound plays only on this call.
  if (o.GetAnimation() != action) {
    o.SetAnimation(action);
    o.animCounter = animationStep;
    PlaySoundEffect(sound, 0);
  }
  o.animCounter += 1;
  if (o.animCounter > animationStep) {
    o.animEnded = o.Animate();
    o.animCounter = 0;
  }
}

void FireEvent(const CutsceneEvent& e) {
  GameObject& o = cutsceneObject;
  if (o.GetCurrentSprite() != e.sprite || *e.fired != 0) return;
  *e.fired = 1;
  // The effect appears kEffectRise (30) pixels above the hero's position.
  const int slot = SpawnOwnedEffect(cutsceneEffect[e.slot], kEffectOnce, o.x, o.y - kEffectRise, e.effectType, 0);
  // Presetting the counter makes the effect's first frame step on its next update.
  if (e.startAtOnce && slot >= 0 && slot < kEffectPoolSize) effectPool[slot].animCounter = animationStep;
}

// Clearing the latches and the effect slots lets the next run fire its events afresh, and stops
// the view from drawing effects.
void EndCutscene() {
  cutsceneObject.onceFlag = 0;
  cutsceneOnceB = 0;
  cutsceneEffect[0] = -1;
  cutsceneEffect[1] = -1;
}

// The cut-scene runs as a screen loop of its own: the window's messages are
// pumped and the frames paced by the frame timer, as in the round. A quit
// ends it and is handed on to the round loop.
template <typename Step>
int32_t RunCutscene(Step step) {
  cutsceneObject = roundPool[0];
  // The copy's events start unfired, whatever the player was doing.
  cutsceneObject.onceFlag = 0;
  cutsceneOnceB = 0;
  // The hero copy is centred in the 640 x 400 view: scroll + 320, scroll + 200.
  cutsceneObject.x = stageMap.GetScrollX() + kViewWidth / 2;
  cutsceneObject.y = stageMap.GetScrollY() + kViewHeight / 2;
  for (;;) {
    const PumpResult pump = PumpScreenMessages();
    if (pump == PumpResult::Quit) {
      // The quit is posted again so the round loop also sees it and ends.
      plat::PostQuitMessage(0);
      EndCutscene();
      break;
    }
    // While the window is inactive, nothing steps, draws or waits; the loop only pumps messages.
    if (pump == PumpResult::Inactive) continue;
    // The last frame breaks out before drawing, so the frame in which the blow is dealt is not
    // shown.
    if (step() == kStepDone) break;
    UpdateEffects();
    DrawSpecialAttackFrame();
    PresentFrame();
    frameTimer.WaitFrame();
  }
  cutsceneObject.Reset();
  return kStepDone;
}

}  // namespace

int32_t StepSpecialAttackA() {
  AnimateHero(kSpecialAttackAAction, kSoundSpecialAttackA);
  if (cutsceneObject.animEnded != 0) {
    EndCutscene();
    playing = 1;
    AreaAttackEnemies(ViewRect(), 0);
    return kStepDone;
  }
  FireEvent(CutsceneEvent{64, kEffectSpecialAttackA1, 0, &cutsceneObject.onceFlag, true});
  FireEvent(CutsceneEvent{72, kEffectSpecialAttackA2, 1, &cutsceneOnceB, true});
  return kStepRunning;
}

int32_t StepSpecialAttackB() {
  AnimateHero(kSpecialAttackBAction, kSoundSpecialAttackB);
  if (cutsceneObject.animEnded != 0) {
    // Attack B also clears the player's selection and turns control back on; A sets only playing.
    roundPool[0].selection = -1;
    EndCutscene();
    AreaAttackEnemies(ViewRect(), 1);
    controlEnabled = 1;
    playing = 1;
    return kStepDone;
  }
  // This event leaves startAtOnce false, so the effect's counter is not preset.
  FireEvent(CutsceneEvent{65, kEffectSpecialAttackB, 0, &cutsceneObject.onceFlag, false});
  return kStepRunning;
}

int32_t RunSpecialAttackA() { return RunCutscene(StepSpecialAttackA); }
int32_t RunSpecialAttackB() { return RunCutscene(StepSpecialAttackB); }

void DrawSpecialAttackFrame() {
  if (renderTarget == nullptr) return;
  uint16_t* pixels = renderTarget->Lock();
  // A failed lock returns without calling Unlock.
  if (pixels == nullptr) return;
  DrawCutsceneView(pixels, &cutsceneObject);
  DrawHud(pixels);
  renderTarget->Unlock();
}

void DrawCutsceneView(uint16_t* pixels, GameObject* object) {
  if (pixels == nullptr || renderTarget == nullptr) return;
  const int32_t width = renderTarget->GetWidth();
  const int32_t pitch = renderTarget->GetPitch();
  itemAttackMap.DrawLayer(0, pixels, pitch);
  // The object and the effects are clipped to kPlayViewHeight, using width for clipping and pitch
  // as the row stride.
  if (object != nullptr) object->Draw(pixels, width, kPlayViewHeight, pitch);
  for (const int32_t slot : cutsceneEffect) {
    if (slot < 0 || slot >= kEffectPoolSize) continue;
    const GameObject& e = effectPool[slot];
    if (e.active == 0 || e.visible == 0) continue;
    e.DrawBlend(pixels, width, kPlayViewHeight, pitch, kScreenBlendMode, kScreenBlendLevel);
  }
}
