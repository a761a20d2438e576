/*
 * Draws one frame of a stage into the locked render target. Map layers are drawn from bottom to
 * top; at the object layer the pools are laid in a fixed order: map objects, shadows, items and
 * effects, the draw list, player extras, projectiles and deferred effects. Each stage adds its own
 * pools through switches on Frame::stage. Effects with effectParam 0 are copied into
 * deferredEffects and drawn later with blend mode 2. EndFrame draws the HUD, empties the draw list
 * and unlocks. DrawStage1LaneFrame is a reduced version for stage 1's lane view.
 */
#include "round/stage_renderers.h"

#include <algorithm>
#include <vector>

#include "graphics/graphics_globals.h"
#include "graphics/pixel.h"
#include "maps/digits.h"
#include "player/player_control.h"
#include "player/walk_in.h"
#include "round/pools.h"
#include "round/run_state.h"
#include "round/shadows.h"
#include "round/status_bar.h"
#include "shell/common_resources.h"

GameObject deferredEffects[kDeferredEffectCapacity];
GameObject laneProjectileQueue[kLaneProjectileQueueSize];

namespace {

// Renderer ids; the two stage-1 renderers share their deferred-effect count.
constexpr int kStageCount = 7;
// Indexed by the stage number passed to BeginFrame (1..7); index 0 is never used by these
// renderers.
int32_t deferredEffectCount[kStageCount + 1] = {};
int32_t hintBlink[kStageCount + 1] = {};

constexpr int32_t kAlphaMode = 1;
constexpr int32_t kDeferredBlendMode = 2;
constexpr int32_t kDeferredBlendLevel = 8;
constexpr int32_t kIdleExtraAnimation = 3;
constexpr int32_t kIdleExtraSpriteOffset = 83;
// blink runs 0..101 and then wraps to 0. Values 0..50 show the first hint sprite and 51..101 the
// second, 51 frames each.
constexpr int32_t kHintBlinkHalf = 50;
constexpr int32_t kHintBlinkWrap = 101;

struct Frame {
  uint16_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;  // the whole render target
  int32_t pitch = 0;
  int stage = 1;
};

inline bool Shown(const GameObject& o) { return o.active != 0 && o.visible != 0; }

// Objects are clipped to kPlayViewHeight rows rather than the render target's full height.
void Plain(const Frame& f, const GameObject& o) { o.Draw(f.pixels, f.width, kPlayViewHeight, f.pitch); }
void Blend(const Frame& f, const GameObject& o, int32_t mode, int32_t level) {
  o.DrawBlend(f.pixels, f.width, kPlayViewHeight, f.pitch, mode, level);
}
void Screen(const Frame& f, const GameObject& o) { Blend(f, o, kScreenBlendMode, kScreenBlendLevel); }

template <typename Fn>
void ForShown(GameObject* pool, int32_t count, Fn fn) {
  for (int32_t i = 0; i < count; ++i)
    if (Shown(pool[i])) fn(pool[i]);
}

void PlainPool(const Frame& f, GameObject* pool, int32_t count) {
  ForShown(pool, count, [&](GameObject& o) { Plain(f, o); });
}
void ScreenPool(const Frame& f, GameObject* pool, int32_t count) {
  ForShown(pool, count, [&](GameObject& o) { Screen(f, o); });
}
void TranslucentPool(const Frame& f, GameObject* pool, int32_t count) {
  // Translucent pools use specialTimer + 1 as the blend level, while draw-list objects use
  // specialTimer itself.
  ForShown(pool, count, [&](GameObject& o) { Blend(f, o, kAlphaMode, o.specialTimer + 1); });
}

// --- what each stage adds ---------------------------------------------------

void ExtrasAfterLayer(const Frame& f, int32_t layer) {
  switch (f.stage) {
    case 2:
    case 5:
      if (layer == 0 && ambientFish != 0) TranslucentPool(f, fishPool, kFishPoolSize);
      break;
    case 4:
      if (layer == objectLayer - 2 && ambientBug != 0) ScreenPool(f, bugPool, kBugPoolSize);
      break;
    default:
      break;
  }
}

void ExtrasFirst(const Frame& f) {
  if (f.stage == 7 && mapFileObjectCount != 0) {
    // On stage 7 the map-file objects beyond the decor count are traps. For example, 12 file
    // objects and 5 decor give 7 traps; the result is clamped to the trap pool.
    const int32_t traps = std::clamp(mapFileObjectCount - decorCount, 0, kTrapPoolSize);
    PlainPool(f, trapPool, traps);
  }
}

void ExtrasGroupA(const Frame& f) {
  switch (f.stage) {
    case 3:
      if (lineEffectOn != 0) TranslucentPool(f, linePool, kLinePoolSize);
      break;
    case 4:
      if (ambientLamp != 0) PlainPool(f, lampPool, kLampPoolSize);
      break;
    case 5:
      if (chainEffectOn != 0) TranslucentPool(f, chainPool, kChainPoolSize);
      break;
    default:
      break;
  }
}

void ExtrasBeforeDrawList(const Frame& f) {
  if (f.stage == 7 && runValues.bossRun != 0) {
    // The boss-run curtain is filled black between its two edges, clipped to columns 0..639. The
    // pixel format follows the primary surface: 555 when it reports not 565, otherwise 565.
    const int32_t left = std::max(bossRunScript.curtainLeft, 0);
    const int32_t right = std::min(bossRunScript.curtainRight, 639);
    if (left <= right) {
      const uint16_t black = PackColor(0, 0, 0, primarySurface != nullptr && primarySurface->Is565() == 0 ? kLayout555
                                                                                                        : kLayout565);
      FillRect16(f.pixels, left, 0, right, kPlayViewHeight, black, f.pitch, f.height);
    }
  }
}

void ExtrasGroupB(const Frame& f) {
  switch (f.stage) {
    case 1:
      if (ambientFlower != 0) ScreenPool(f, flowerPool, kFlowerPoolSize);
      if (ambientPaper != 0) PlainPool(f, paperPool, kPaperPoolSize);
      break;
    case 3:
    case 6:
      if (ambientSpore != 0) ScreenPool(f, sporePool, kSporePoolSize);
      if (ambientLeaf != 0) ScreenPool(f, leafPool, kLeafPoolSize);
      break;
    case 4:
      if (ambientBat != 0) PlainPool(f, batPool, kBatPoolSize);
      break;
    default:
      break;
  }
}

void ExtrasLastLayer(const Frame& f) {
  if (f.stage == 4) {
    PlainPool(f, waterDropPool, kWaterDropPoolSize);
  } else if (f.stage == 7 && decorCount != 0) {
    const int32_t decor = std::clamp(decorCount, 0, kDecorPoolSize);
    ForShown(decorPool, decor, [&](GameObject& o) {
      // Decor kinds above 20 are drawn with the screen blend, the rest plain.
      if (o.kind > 20)
        Screen(f, o);
      else
        Plain(f, o);
    });
  }
}

// Stages 6 and 7 draw some shots with the screen blend.
bool GlowingProjectile(int stage, const GameObject& o) {
  const int32_t a = o.GetAnimation();
  if (stage == 6) return a == 39 || a == 40;
  if (stage == 7) return a == 33 || a == 34;
  return false;
}

// --- shared steps -----------------------------------------------------------

int32_t& DeferredCount(int stage) { return deferredEffectCount[stage]; }

void DeferEffect(int stage, const GameObject& effect) {
  int32_t& count = DeferredCount(stage);
  // Once the buffer is full, further effects are dropped for this frame.
  if (count < 0 || count >= kDeferredEffectCapacity) return;
  deferredEffects[count] = effect;
  ++count;
}

void DrawDeferredEffects(const Frame& f) {
  int32_t& count = DeferredCount(f.stage);
  const int32_t n = std::clamp(count, 0, kDeferredEffectCapacity);
  for (int32_t i = 0; i < n; ++i) {
    Blend(f, deferredEffects[i], kDeferredBlendMode, kDeferredBlendLevel);
    // Each copy is reset after drawing and the count is zeroed, so no deferred effect carries into
    // the next frame.
    deferredEffects[i].Reset();
  }
  count = 0;
}

void DrawShadows(const Frame& f) {
  const int32_t n = std::clamp(shadowCount, 0, kShadowCount);
  for (int32_t i = 0; i < n; ++i) {
    shadows[i].Draw(f.pixels, f.width, kPlayViewHeight, f.pitch);
    shadows[i].Reset();
  }
}

void DrawItemsAndEffects(const Frame& f) {
  PlainPool(f, itemPool, kItemPoolSize);
  ForShown(effectPool, kEffectPoolSize, [&](GameObject& o) {
    if (o.effectParam != 0)
      Screen(f, o);
    else
      DeferEffect(f.stage, o);
  });
}

void DrawDrawList(const Frame& f, int32_t layer, bool markers) {
  // drawListCount is the index of the last entry (-1 for none), hence the <= bound.
  const int32_t last = std::min(drawListCount, kDrawListSize - 1);
  for (int32_t e = 0; e <= last; ++e) {
    DrawListEntry& entry = drawList[e];
    // Each entry is drawn only on its own layer. Clearing drawn afterwards means it is not drawn
    // again until it is queued anew.
    if (entry.layer != layer || entry.drawn == 0) continue;
    if (entry.index < 0 || entry.index >= kRoundPoolSize) continue;
    GameObject& o = roundPool[entry.index];
    if (o.visible == 0) continue;
    Blend(f, o, kAlphaMode, o.specialTimer);
    if (markers) {
      // An alerted object gets marker 1 and one that gave up gets marker 0; both can show at once.
      if (o.alerted != 0) DrawObjectMarker(f.pixels, entry.index, 1);
      if (o.gaveUp != 0) DrawObjectMarker(f.pixels, entry.index, 0);
    }
    entry.drawn = 0;
  }
}

void DrawPlayerExtras(const Frame& f) {
  const GameObject& player = roundPool[0];
  const SpriteSet* sprites = player.GetSpriteSet();
  if (sprites == nullptr) return;
  if (player.GetAnimation() == kIdleExtraAnimation && player.GetAnimationSet() != nullptr) {
    const int32_t shown = player.GetAnimationSet()->GetFrameSprite(player.GetAnimation(), player.GetFrame());
    if (shown >= 0) {
      // The idle-animation extra uses the current frame's sprite + 83. It sits 10 pixels left of
      // the player's rect when mirrored, 40 right otherwise, and 20 above it.
      const int32_t x = player.mirror != 0 ? player.rect.left - 10 : player.rect.left + 40;
      sprites->Draw(f.pixels, shown + kIdleExtraSpriteOffset, x, player.rect.top - 20, f.width, f.height, f.pitch,
                    player.mirror);
    }
  }
  if (runValues.hintStock != 0 || runValues.hintKey != 0 || hintDoorKey != 0) {
    int32_t& blink = hintBlink[f.stage];
    // Only one hint shows, chosen in priority order: stock (sprites 95/96), then key (97/98), then
    // door key (99/100).
    const int32_t first = runValues.hintStock != 0 ? 95 : (runValues.hintKey != 0 ? 97 : 99);
    const int32_t sprite = first + (blink > kHintBlinkHalf ? 1 : 0);
    sprites->Draw(f.pixels, sprite, player.rect.left + 50, player.rect.top - 20, f.width, kPlayViewHeight, f.pitch, 0);
    blink = blink >= kHintBlinkWrap ? 0 : blink + 1;
  }
}

void DrawTime(const Frame& f) {
  UpdateTimeLeft();
  timeSprites.Draw(f.pixels, 0, 457, 0, f.width, f.height, f.pitch, 0);
  OutputSpriteNumbers(f.pixels, 520, 1, "%03d", timeLeft, 38, 1, &timeSprites);
}

bool BeginFrame(Frame* f, int stage) {
  f->stage = stage;
  // When the target cannot be locked the draw list is still emptied, so queued entries do not pile
  // up into the next frame. Nothing is drawn.
  f->pixels = renderTarget != nullptr ? renderTarget->Lock() : nullptr;
  if (f->pixels == nullptr) {
    drawListCount = -1;
    return false;
  }
  f->width = renderTarget->GetWidth();
  f->height = renderTarget->GetHeight();
  f->pitch = renderTarget->GetPitch();
  // The player's rect is offset by the map scroll so that it lines up with the other objects'
  // screen rectangles.
  roundPool[0].OffsetRect(stageMap.GetScrollX(), stageMap.GetScrollY());
  return true;
}

void EndFrame(const Frame& f) {
  DrawHud(f.pixels);
  drawListCount = -1;
  renderTarget->Unlock();
}

void DrawMapLayer(const Frame& f, int32_t layer, const int32_t* hidden) {
  // Layer 0 is drawn opaque; every higher layer is drawn with transparency over it.
  if (layer == 0)
    stageMap.DrawLayer(layer, f.pixels, f.pitch, hidden);
  else
    stageMap.DrawLayerTransparent(layer, f.pixels, f.pitch, hidden);
}

// The columns of each view row that map layer L (below last) may leave out
// because a higher layer covers them: its spans start at the returned
// pointer + 2 x view height x L (null: none). Whatever is drawn between the
// layers, each pixel only ever goes over the one beneath, so a higher layer
// that covers a pixel decides it, whatever lay under it.
const int32_t* FindHiddenColumns(int32_t last) {
  static std::vector<int32_t> hidden;
  const int32_t viewHeight = stageMap.GetViewHeight();
  if (last < 1 || viewHeight <= 0) return nullptr;
  // The table holds two ints per view row for each layer below the last. For example, view height
  // 480 and last 3 need 2880 ints. The static vector is reused, so the pointer is only good until
  // the next call.
  hidden.resize(2 * static_cast<size_t>(viewHeight) * static_cast<size_t>(last));
  stageMap.FindHiddenColumns(last, hidden.data());
  return hidden.data();
}

void DrawCommonFrame(int stage) {
  UpdateObjectBlink(0);
  Frame f;
  if (!BeginFrame(&f, stage)) return;
  const int32_t layers = stageMap.GetLayerCount();
  const int32_t objLayer = objectLayer - 1;
  // Layers beyond TileMap::kMaxLayers, and the last table layer itself, are drawn without a
  // hidden-column table.
  const int32_t lastLayer = std::min(layers, TileMap::kMaxLayers) - 1;
  const int32_t* hidden = FindHiddenColumns(lastLayer);
  const size_t rowPairs = 2 * static_cast<size_t>(std::max(stageMap.GetViewHeight(), 0));
  for (int32_t layer = 0; layer < layers; ++layer) {
    DrawMapLayer(f, layer, hidden != nullptr && layer < lastLayer ? hidden + rowPairs * layer : nullptr);
    ExtrasAfterLayer(f, layer);
    // objectLayer counts from 1, while layer counts from 0.
    if (layer == objLayer) {
      ExtrasFirst(f);
      PlainPool(f, mapObjectPool, std::clamp(mapObjectCount, 0, kMapObjectPoolSize));
      DrawShadows(f);
      DrawItemsAndEffects(f);
      ForShown(mapEffectPool, kMapEffectPoolSize, [&](GameObject& o) {
        // Airborne map effects are drawn here with the objects. Grounded ones wait for the top map
        // layer, so they end up over all the tiles.
        if (o.airborne == 0) return;
        if (o.kind == 2)
          Plain(f, o);
        else
          Blend(f, o, kAlphaMode, o.specialTimer + 1);
      });
      ExtrasGroupA(f);
    }
    // This runs before the draw list at every layer, so the stage-7 curtain is refilled after each
    // layer's tiles.
    ExtrasBeforeDrawList(f);
    DrawDrawList(f, layer, true);
    if (layer == objLayer) {
      DrawPlayerExtras(f);
      ForShown(projectilePool, kProjectilePoolSize, [&](GameObject& o) {
        if (GlowingProjectile(stage, o))
          Screen(f, o);
        else
          Plain(f, o);
      });
      // Deferred effects are drawn after the projectiles, so they cover them.
      DrawDeferredEffects(f);
      ExtrasGroupB(f);
      DrawScorePopups(f.pixels, scorePopups);
    }
    if (layer == layers - 1) {
      ForShown(mapEffectPool, kMapEffectPoolSize, [&](GameObject& o) {
        if (o.airborne == 0) Blend(f, o, kAlphaMode, o.specialTimer);
      });
      ExtrasLastLayer(f);
      DrawTime(f);
    }
  }
  EndFrame(f);
}

}  // namespace

// Round objects 1 .. roundObjectCount - 1 that are not in the normal state flip visibility every
// third call. Stunned, carried and thrown ones stay visible. The invulnerable player blinks too,
// except while grabbed by the map under the common rules. The player is forced visible in the pit
// (lane rules) or while held by an enemy (common rules).
void UpdateObjectBlink(int laneRules) {
  const int32_t last = std::min(roundObjectCount, kRoundPoolSize);
  for (int32_t i = 1; i < last; ++i) {
    GameObject& o = roundPool[i];
    if (o.state != kStateNormal) {
      if (++o.auxA >= 3) {
        o.visible = o.visible != 0 ? 0 : 1;
        o.auxA = 0;
      }
    } else {
      o.visible = 1;
    }
    if (o.state == kStateStunned || o.state == kStateCarried || o.state == kStateThrown) o.visible = 1;
  }
  GameObject& player = roundPool[0];
  if (player.invulnerable != 0 && (laneRules != 0 || player.state != kStateGrabbedByMap)) {
    if (++player.auxA >= 3) {
      player.visible = player.visible != 0 ? 0 : 1;
      player.auxA = 0;
    } else {
      player.visible = 1;
    }
  }
  if (player.state == (laneRules != 0 ? kStatePit : kStateHeldByEnemy)) player.visible = 1;
}

void UpdateTimeLeft() {
  if (playing != 0) {
    // Time left is the limit minus whole seconds at 60 frames each. For example, limit 300 at
    // frame 1800 gives 270; anything below 1 or above the limit reads 0.
    int32_t left = timeLimit - frameCounter / 60;
    if (left < 1 || left > timeLimit) left = 0;
    timeLeft = left;
  } else {
    // While not playing, the frame counter is stepped back one per call.
    frameCounter -= 1;
  }
}

// Zeroes the deferred-effect counts and hint blink counters of every stage.
void ResetStageRendererState() {
  for (int i = 0; i <= kStageCount; ++i) {
    deferredEffectCount[i] = 0;
    hintBlink[i] = 0;
  }
}

void DrawStage1Frame() { DrawCommonFrame(1); }
void DrawStage2Frame() { DrawCommonFrame(2); }
void DrawStage3Frame() { DrawCommonFrame(3); }
void DrawStage4Frame() { DrawCommonFrame(4); }
void DrawStage5Frame() { DrawCommonFrame(5); }
void DrawStage6Frame() { DrawCommonFrame(6); }
void DrawStage7Frame() { DrawCommonFrame(7); }

// The lane view draws no hidden-column table, stage extras or map objects. Per layer, projectiles
// with effectParam are drawn at once, while the others are copied into laneProjectileQueue at
// their own index and drawn after the draw list.
void DrawStage1LaneFrame() {
  UpdateObjectBlink(1);
  Frame f;
  if (!BeginFrame(&f, 1)) return;
  const int32_t layers = stageMap.GetLayerCount();
  const int32_t objLayer = objectLayer - 1;
  for (int32_t layer = 0; layer < layers; ++layer) {
    DrawMapLayer(f, layer, nullptr);
    if (layer == objLayer) {
      DrawShadows(f);
      DrawItemsAndEffects(f);
    }
    for (int32_t i = 0; i < kProjectilePoolSize; ++i) {
      const GameObject& o = projectilePool[i];
      if (!Shown(o)) continue;
      if (o.effectParam != 0)
        Plain(f, o);
      else
        laneProjectileQueue[i] = o;
    }
    DrawDrawList(f, layer, false);
    for (GameObject& o : laneProjectileQueue) {
      if (!Shown(o)) continue;
      Plain(f, o);
      // Resetting the queued copy means it is drawn only once unless it is queued again.
      o.Reset();
    }
    if (layer == objLayer) DrawDeferredEffects(f);
  }
  // The lane view shows no pop-ups; they live their lives all the same, so
  // that a hit there never finds every slot taken.
  AgeScorePopups(scorePopups);
  DrawTime(f);
  EndFrame(f);
}
