// The round loop: one round played frame by frame, with the requests the last
// frame raised (save menu, pause menu, tutorial, cut-scenes, bonus games),
// deaths, the end of a boss round, enemy respawn and the debug keys.
#pragma once
#include <cstdint>

// 20 round won, 12 game over, 6 new game, 8 a save was chosen to load,
// 9 quit, 26 load failure, or the tutorial viewer's code when not 28.
int32_t PlayRoundScene();
// Writes "Save/Data00.sav" when armed, then arms it again.
void AutoSaveToSlot0();
// Brings back round objects that stayed inactive out of view for 1800 frames.
void RespawnOffscreenEnemies();
void RandomizeEnemyDrop(int32_t index);
// Restores the round from its initial copies after a death with lives left.
void RestartAfterDeath();

// Frames an inactive object must stay out of view before it comes back.
constexpr int32_t kRespawnFrames = 1800;
