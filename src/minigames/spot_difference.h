// Spot the difference: two versions of one picture side by side, ten
// differences to find before the time runs out.
#pragma once
#include <cstdint>

#include "sprites/sprite_object.h"

// One difference between the two pictures.
struct DiffSpot {
  DiffSpot();
  ~DiffSpot();
  DiffSpot(const DiffSpot&) = delete;
  DiffSpot& operator=(const DiffSpot&) = delete;

  int32_t leftLeft = 0;  // rectangle in the left pane (screen coordinates)
  int32_t leftTop = 0;
  int32_t leftRight = 0;
  int32_t leftBottom = 0;
  int32_t rightLeft = 0;  // rectangle in the right pane
  int32_t rightTop = 0;
  int32_t rightRight = 0;
  int32_t rightBottom = 0;
  SpriteObject leftMarker;  // found markers of the left and the right pane
  SpriteObject rightMarker;
  int32_t sizeClass = 0;  // 0: both sides <= 20, 1: both <= 30, 2: larger
  int32_t found = 0;
};

constexpr int32_t kDiffSpotCount = 10;
constexpr int32_t kDiffPictureCount = 6;

// The built-in table: for picture p and spot i, x, y (from the pane's
// top-left corner), width and height.
struct DiffSpotEntry {
  int32_t x;
  int32_t y;
  int32_t w;
  int32_t h;
};
extern const DiffSpotEntry kDiffSpotTable[kDiffPictureCount][kDiffSpotCount];

// Fills the ten records of picture p (0..5) from the table.
void SetupDiffSpots(int32_t p, DiffSpot* spots);

// The game: 28 done or cancelled, 9 on quit, 26 on a load failure.
int32_t SpotDifferenceScene();
