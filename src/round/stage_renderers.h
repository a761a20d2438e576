// The stage renderers: once per frame of a round, after the world moved, the
// round loop calls stageRenderer, which draws the whole frame into
// renderTarget: the stage map's layers back to front and, on the round's
// object layer, every pool of objects in a fixed order, the draw list, the
// player's extras, the score pop-ups, then the time and the status bar. One
// renderer per stage plus one for the three-lane rounds of stage 1.
//
// The renderers also keep the blink of hurt objects and timeLeft.
#pragma once
#include <cstdint>

#include "sprites/game_object.h"

constexpr int32_t kDeferredEffectCapacity = 100;
constexpr int32_t kLaneProjectileQueueSize = 20;
// Objects are drawn clipped to the play view: the render target's width, 400 rows.
constexpr int32_t kPlayViewHeight = 400;
// The "screen" blend of glowing objects.
constexpr int32_t kScreenBlendMode = 4;
constexpr int32_t kScreenBlendLevel = 8;

// Copies of the effects drawn above the round objects (effectParam 0), filled
// and emptied within one frame.
extern GameObject deferredEffects[kDeferredEffectCapacity];
// Lane rounds: the projectiles drawn after the draw list, by slot index.
extern GameObject laneProjectileQueue[kLaneProjectileQueueSize];

// Each draws one complete frame into renderTarget and leaves it unlocked.
void DrawStage1Frame();
void DrawStage1LaneFrame();
void DrawStage2Frame();
void DrawStage3Frame();
void DrawStage4Frame();
void DrawStage5Frame();
void DrawStage6Frame();
void DrawStage7Frame();

// Steps of every frame, exposed for the bonus screens and tests.
// The blink of round objects 1 .. roundObjectCount - 1 (hurt ones shown 3
// frames, hidden 3) and of the player (hidden one frame in three while
// invulnerable). laneRules: the lane renderer's rules for the player.
void UpdateObjectBlink(int laneRules);
// timeLeft from timeLimit and frameCounter while playing; while the item menu
// is open frameCounter - 1 so the clock stands still.
void UpdateTimeLeft();

// The renderers' own counters (deferred effects, hint blink) back to 0.
void ResetStageRendererState();
