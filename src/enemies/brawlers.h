// Brawlers, kinds 9 to 16: catchable melee enemies that notice the player in
// a box ahead of them, charge past the player, give up, and (by kind) hop,
// grab and hold the player, explode while holding, or cast a beam.
#pragma once
#include <cstdint>

// Changes of the player's facing counted during a hold, and the player's
// facing as last seen; shared by every grabbing Brawler.
extern int32_t grabShakeCount;
extern int32_t grabLastFacing;

// A grabbing Brawler has just caught the player: the hold counts its own
// changes of facing from here.
void StartGrabHold();

void UpdateBrawler09(int32_t index);
void UpdateBrawler10(int32_t index);
void UpdateBrawler11(int32_t index);
void UpdateBrawler12(int32_t index);
void UpdateBrawler13(int32_t index);
void UpdateBrawler14(int32_t index);
void UpdateBrawler15(int32_t index);
void UpdateBrawler16(int32_t index);
