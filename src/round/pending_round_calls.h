// Declarations of functions the round core calls whose owners' headers are
// not in the tree yet. Each block names the header that will hold it; the
// block goes away when that header lands.
#pragma once
#include <cstdint>

#include "enemies/bombers.h"
#include "enemies/boss_frame.h"
#include "enemies/bosses_1_4.h"
#include "enemies/bosses_5_8.h"
#include "enemies/brawlers.h"
#include "enemies/divers.h"
#include "enemies/gunners.h"
#include "enemies/lane_boss.h"
#include "enemies/risers.h"
#include "frontend/story_stills.h"
#include "frontend/title_stills.h"
#include "minigames/same_image.h"
#include "minigames/slot_machine.h"
#include "minigames/spot_difference.h"
#include "player/item_menu.h"
#include "player/lanes.h"
#include "player/player_physics.h"
#include "player/player_water.h"
#include "player/special_attack.h"
#include "player/walk_in.h"
#include "round/shadows.h"
#include "round/stage_renderers.h"

class GameObject;
class GameMap;
class SpriteSet;

// round/map_objects.h
void UpdatePlatformGimmicks();
// round/map_effects.h
void UpdateDoorGimmicks();
void UpdateTrapGimmicks();
// round/ambient.h
void UpdateFlowerPetals();
void UpdatePaperScraps();
void UpdateWaterDrops();
void UpdateBats();
void UpdateLamps();
void UpdateBugs();
void UpdateLeaves();
void UpdateSpores();
void UpdateLineSegments();
void UpdateChainLinks();
void UpdateFish();
// round/bubbles.h
struct BubbleSource {
  int32_t x;
  int32_t y;
  int32_t timer;
  int32_t active;
};
constexpr int32_t kBubbleSourceCount = 10;
extern BubbleSource bubbleSources[kBubbleSourceCount];
extern int32_t bubbleSourceCount;
void ClearBubbleEmitters();
void UpdateBubbleEmitters();
void UpdateBubbleSources();
