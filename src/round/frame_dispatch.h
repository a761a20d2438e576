// One frame of a round: the handler of every round object chosen by its kind,
// the player's control step with the item-menu toggle, keeping the player
// inside the map, the camera, and the world systems in their fixed order.
//
// The round loop calls, each frame: PlayerControlStep, the player's shadow,
// DispatchObjectHandlers, ScrollCameraToPlayer, UpdateWorldSystems.
#pragma once
#include <cstdint>

#include "platform/window.h"

// Per-frame handler of a round object; takes its roundPool index.
using ObjectHandler = void (*)(int32_t index);
// The player-control function of the round's layout; called once a frame
// while the item menu is closed.
using PlayerControlFunc = void (*)();

// Handlers by object kind: 0 the player, 1 to 8 bosses, 9 to 32 enemies.
constexpr int32_t kObjectHandlerCount = 33;
extern ObjectHandler ObjectHandlerTable[kObjectHandlerCount];

extern PlayerControlFunc playerControlHook;
// Screen rectangle of the 640 x 400 view inside which the player moves
// without scrolling (left, top, right, bottom).
extern plat::Rect cameraDeadZone;
// The round-start walk-in runs (the item menu cannot be opened).
extern int32_t walkInRunning;
// Set for side-view rounds; consumed by the walk-in.
extern int32_t walkInArmed;
// The play view {0, 0, 640, 400}.
extern const plat::Rect playArea;

// A handler that does nothing (boss 7's slot before its walk-in).
void NullObjectHandler(int32_t index);

// Fills the handler table and the control hook from the round's layout flags.
// Called at round load and after every death.
void InstallObjectHandlers();

void PlayerControlStep();
void ClampPlayerToBounds();
void ScrollCameraToPlayer();
void DispatchObjectHandlers();
void UpdateWorldSystems();

// The world systems in their fixed order; each runs while its condition holds
// (a null condition means every frame). Tests may replace the run pointers.
struct WorldSystemStep {
  const char* name;
  int32_t (*enabled)();
  void (*run)();
};
constexpr int32_t kWorldSystemStepCount = 21;
extern WorldSystemStep worldSystemSteps[kWorldSystemStepCount];
