// The slot machine: three reels of five symbols, stopped one after another.
#pragma once
#include <cstdint>

// 28 after its result, 9 on quit, 26 on a load failure, or the pause menu's
// 6, 8, 9 or 26.
int32_t SlotMachineScene();
