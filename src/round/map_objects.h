// Map objects: the stage gimmicks of a round, up to 20 GameObjects in
// mapObjectPool placed by the round's "mapobj%d" entries. Lifts, shuttles,
// crumbling and falling platforms, an updraft, a wind fan, grabbers, a
// snapping trap, a jaw trap, moving hazards, a dropper and wall cannons.
//
// paramX, paramY hold the two values of "mapobjpos%d": the travel limits of
// the moving kinds, the start point of the falling platform. A map object's
// active field is rewritten every frame as its on-screen flag.
#pragma once
#include <cstdint>

// Kinds of map objects.
constexpr int32_t kMapObjLift = 0;
constexpr int32_t kMapObjShuttleX = 1;
constexpr int32_t kMapObjCrumbling = 2;
constexpr int32_t kMapObjUpdraft = 3;
constexpr int32_t kMapObjWindFan = 4;
constexpr int32_t kMapObjGrabber = 5;
constexpr int32_t kMapObjShuttleY = 6;
constexpr int32_t kMapObjFalling = 7;
constexpr int32_t kMapObjSelfCrumbling = 8;
constexpr int32_t kMapObjHazardY = 9;
constexpr int32_t kMapObjHazardX = 10;
constexpr int32_t kMapObjSnapTrap = 11;
constexpr int32_t kMapObjJawTrap = 12;
constexpr int32_t kMapObjDropper = 13;
constexpr int32_t kMapObjCannonRight = 14;
constexpr int32_t kMapObjCannonLeft = 15;

// Codes the player's terrain field takes while it stands in or on a map
// object (any non-zero value is support for the player's physics).
constexpr int32_t kTerrainLift = 1;
constexpr int32_t kTerrainShuttleX = 2;
constexpr int32_t kTerrainCrumbling = 3;
constexpr int32_t kTerrainUpdraft = 4;
constexpr int32_t kTerrainWind = 5;
constexpr int32_t kTerrainUpdraftTop = 6;
constexpr int32_t kTerrainFalling = 8;
constexpr int32_t kTerrainShuttleY = 9;
constexpr int32_t kTerrainSelfCrumbling = 10;

// One frame of every used map object: motion, timers, animation, screen
// rectangle and the wind sound. Nothing while the item menu is open.
void UpdatePlatformGimmicks();
// The map objects acting on the player: carrying it, hurting it, pushing it,
// catching it (and catching thrown enemies). Called at the end of the
// projectile collisions.
void UpdateMapObjectCollisions();
