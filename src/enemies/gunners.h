// Gunners, kinds 17 to 20: catchable enemies that see the player on their
// facing side and shoot at it at the end of their attack animation.
#pragma once
#include <cstdint>

void UpdateGunner17(int32_t index);
void UpdateGunner18(int32_t index);
void UpdateGunner19(int32_t index);
void UpdateGunner20(int32_t index);
