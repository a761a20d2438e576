// Map effects (mapEffectPool, "mapeffect%d"): blinking lights, covers that
// hide while the player is behind or in them, the exit light, the exit door
// and the barrier that each take a door key, and the exit gate of the boss
// run. Traps (trapPool) and decorations (decorPool): the placed objects of the
// stage map's object layer: flames, crushers, lifts, roaming turrets, cranes
// with their chains, a timed fixture; decorations only animate.
#pragma once
#include <cstdint>

// Kinds of map effects.
constexpr int32_t kMapEffectBlink = 1;
constexpr int32_t kMapEffectExitLight = 2;
constexpr int32_t kMapEffectFrontCover = 3;
constexpr int32_t kMapEffectExitDoor = 4;
constexpr int32_t kMapEffectBackCover = 5;
constexpr int32_t kMapEffectBarrier = 6;
constexpr int32_t kMapEffectCoverPair = 7;
constexpr int32_t kMapEffectExitGate = 9;
constexpr int32_t kMapEffectGateBlocker = 10;

// Kinds of traps.
constexpr int32_t kTrapFlame = 1;
constexpr int32_t kTrapChainFirst = 2;
constexpr int32_t kTrapChainLast = 10;
constexpr int32_t kTrapCrusherFirst = 32;
constexpr int32_t kTrapCrusherLast = 34;
constexpr int32_t kTrapHookFirst = 35;
constexpr int32_t kTrapHookLast = 38;
constexpr int32_t kTrapExitLift = 39;
constexpr int32_t kTrapLift = 40;
constexpr int32_t kTrapRailFirst = 45;
constexpr int32_t kTrapRailLast = 48;
constexpr int32_t kTrapTurretRight = 51;
constexpr int32_t kTrapTurretLeft = 52;
constexpr int32_t kTrapTimed = 61;

// Player terrain codes written here.
constexpr int32_t kTerrainExitWalk = 7;
constexpr int32_t kTerrainTrapLift = 11;
constexpr int32_t kTerrainBarrier = 12;

// Module state (process-wide).
extern int32_t hiddenCoverPair;   // the kind-7 cover hidden with its partner, -1 none
extern int32_t turretShotFired;   // one turret shot per attack, shared by every turret
extern int32_t liftRestoreX;      // where the first kind-40 lift goes back at a death
extern int32_t liftRestoreY;
extern int32_t liftRestoreSaved;

// One frame of every active map effect.
void UpdateDoorGimmicks();
// One frame of every used trap, then of every decoration.
void UpdateTrapGimmicks();
// First map-effect index 0..19 other than self whose kind is `kind` (active
// or not), else -1.
int FindDoorOfKind(int kind, int self);
// First used trap whose kind is id + 30, else -1.
int FindTrapByLink(int id);
