// The player in underwater and overhead rounds: no gravity, free movement in
// four directions. Underwater the player swims with momentum and drifts slowly
// upward; overhead it walks at a constant speed. Everything not named here
// behaves as in the side view (player_control.h, player_physics.h).
#pragma once
#include <cstdint>

// Frames toward the next 1-pixel rise of a player at rest underwater.
extern int32_t buoyancyCounter;

// Player-control functions (the control hook of these layouts).
void PlayerControlUnderwater();
void PlayerControlOverhead();
// Handlers of object kind 0 in these layouts.
void UpdatePlayerUnderwater(int32_t index);
void UpdatePlayerOverhead(int32_t index);
// The overhead action transitions: the side-view table with action 15 (the
// overhead walk) as the resting action.
void PlayerActionTransitionsOverhead();

// One decay tick of the player's momentum: once driftX (driftY) is 1 or more,
// every 11th call takes 1 off it.
void DecayMomentumX();
void DecayMomentumY();

// Slope helpers of the free-moving layouts (slope types of player_physics.h).
// Lifts roundPool[index] onto the slope surface of cell (column, row); never
// pulls it down.
void SnapToSlopeFloor(int32_t index, int32_t column, int32_t row, int32_t slopeType);
// Pushes the head of roundPool[index] (the point x - xOffset, y - yOffset)
// below the slope surface of cell (column, row).
void SnapToSlopeWithOffset(int32_t index, int32_t column, int32_t row, int32_t xOffset, int32_t yOffset,
                           int32_t slopeType);
// Vertical step of the feet along a slope for a horizontal step dx.
int32_t SlopeDeltaYClamped(int32_t dx, int32_t slopeType);
// Vertical step of the head along a slope for a horizontal step dx.
int32_t SlopeDeltaYPositive(int32_t dx, int32_t slopeType);
