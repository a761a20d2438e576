// Riser shooters (kinds 29, 30), which rise and sink in place and shoot at a
// player nearby, and Droppers (kinds 31, 32), slow fliers that home in above
// the player and drop a projectile onto the floor beneath it.
#pragma once
#include <cstdint>

void UpdateRiserShooter29(int32_t index);
void UpdateRiserShooter30(int32_t index);
void UpdateDropper31(int32_t index);
void UpdateDropper32(int32_t index);
