// Bombers, kinds 21 to 24: catchable fliers that watch for the player below,
// fly over it and drop a projectile onto the floor beneath it.
#pragma once
#include <cstdint>

// Time (ms) at which a kind-21 Bomber began its attack animation; one value
// for every kind-21 Bomber, 0 when none waits.
extern uint32_t bomberDropTime;

void UpdateBomber21(int32_t index);
void UpdateBomber22(int32_t index);
void UpdateBomber23(int32_t index);
void UpdateBomber24(int32_t index);

// The point of the floor under the player that a kind's drop aims at, before
// the 40 px lift of kinds 22 to 24 (kind 21 searches with fewer stops).
struct FloorPoint {
  int32_t x = 0;
  int32_t y = 0;
};
FloorPoint FindFloorUnderPlayer(bool withSlopesAndBlocks);
