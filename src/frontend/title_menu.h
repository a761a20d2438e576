// The title screen and the main menu. The main menu has four pages (top,
// start, options, quit) and opens the load menu; called with inGame 1 it is
// also the pause menu of a round and of the slot machine, where its top page
// offers "resume".
#pragma once
#include <cstdint>

#include "maps/tile_map.h"
#include "sprites/sprite_set.h"

// One button of a menu page. Rectangles are screen coordinates with the right
// and bottom edges excluded.
struct MenuButton {
  int32_t row = -1;        // the options page's row of the button, else -1
  int32_t frame = -1;      // sprite drawn while selected or hovered (-1 none)
  int32_t greyFrame = -1;  // sprite drawn while disabled (-1 none)
  int32_t spare = -1;
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t enabled = 1;
};

// Pages of the main menu's page machine.
constexpr int32_t kMenuPageTop = 0;
constexpr int32_t kMenuPageStart = 1;
constexpr int32_t kMenuPageOptions = 2;
constexpr int32_t kMenuPageQuit = 3;
constexpr int32_t kMenuPageLoad = 4;

// Volumes are edited in steps 0..41: volume = step * 61 + 7499.
constexpr int32_t kVolumeStepCount = 41;
int32_t VolumeToStep(int32_t volume);
int32_t StepToVolume(int32_t step);

// The background map and button sprites of the screen that runs.
extern GameMap menuMap;
extern SpriteSet menuSprites;
// 1 while the menu runs as the pause menu.
extern int32_t menuInGame;

// 28 after confirm or a click; 9 on the quit message or a load failure.
int32_t TitleScene();
// 6 new game, 8 a save was chosen to load, 9 quit, 10 resume (in the game
// only), 26 the load menu could not load its files.
int32_t MainMenuScene(int32_t inGame);

// Each returns the next page (0..4) or a final scene code; 9 on the quit message.
int32_t RunMenuTopPage();
int32_t RunMenuStartPage();
int32_t RunMenuQuitPage();
// Returns 0 (back to the top page), or 9 on the quit message.
int32_t RunOptionsPage();
