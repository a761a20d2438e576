// The world map between stages: the pictures and marks of the stages reached,
// a blinking marker on the current stage and a walking figure; from stage 2 on
// a panel first offers to go on or to replay the previous stage. Closes by
// itself after three seconds or on confirm.
#pragma once
#include <cstdint>

#include "sprites/ani_sprite.h"

// 28 done, 9 on the quit message, 26 when "Data//Menu//WorldMap.swa" cannot be loaded.
int32_t WorldMapScene();

// The go-on / replay panel drawn over the map of the container's pictures.
// 28 after a choice or a cancel (replay sets the run's stage to stage - 1 and
// round 1), 9 on the quit message.
int32_t RunWorldMapChoice(const AniSprite& container);
