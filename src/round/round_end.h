// The scenes that close a round, a stage or the game: round cleared, stage
// cleared with its bonus tally, and the game-over offer to continue.
#pragma once
#include <cstdint>

#include "maps/tile_map.h"
#include "sprites/sprite_set.h"

// Background map and sprites of the stage bonus and game-over screens; held
// only while one of them runs.
extern GameMap endScreenMap;
extern SpriteSet endScreenSprites;

// 17 next round, 19 the stage's last round was won, or a story still's code.
int32_t RoundClearedScene();
// 18 next stage (world map), 21 after the last stage, or a non-28 code of
// the bonus tally or the story still.
int32_t StageClearedScene();
// 28, 9 on the quit message, 26 on a load failure.
int32_t StageBonusScene();
// 13 continue, 0 main menu, 9 quit.
int32_t GameOverScene();
// The animated marker of the bonus screen, drawn into the locked target.
void DrawStageBonusSelector(uint16_t* pixels, int32_t pitch);
