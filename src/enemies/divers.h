// Divers (kinds 25, 26), which bob and charge sideways to explode on the
// player, and Swoopers (kinds 27, 28), which drift and swoop at the point where
// they last saw the player. Neither can be stunned, carried or thrown.
#pragma once
#include <cstdint>

void UpdateDiver25(int32_t index);
void UpdateDiver26(int32_t index);
void UpdateSwooper27(int32_t index);
void UpdateSwooper28(int32_t index);
