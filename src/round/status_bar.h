// The status bar, the floating score numbers of beaten enemies and the small
// marker above an enemy that has just noticed the player or given up.
//
// Everything here draws into the locked render target (pixel (0, 0) at
// destination, the render target's pitch and size), transparent, not mirrored,
// clipped to the whole 640 x 480 target unless said otherwise.
#pragma once
#include <cstdint>

// A floating score number: the screen position of the beaten object's
// rectangle top-left, the score (0 = free slot) and the frames it was shown.
struct ScorePopup {
  int32_t x = 0;
  int32_t y = 0;
  int32_t value = 0;
  int32_t age = 0;
};
constexpr int32_t kScorePopupCount = 10;
// A pop-up rises 4 pixels a frame and is cleared when its age reaches this.
constexpr int32_t kScorePopupLife = 20;
constexpr int32_t kScorePopupRise = 4;

// The table of pop-ups; zero at start. Only DrawScorePopups and AgeScorePopups
// free a slot.
extern ScorePopup scorePopups[kScorePopupCount];

// The first slot whose value is 0 takes (x, y, value) with age 0. Returns the
// slot, or -1 when every slot is in use (the pop-up is dropped) or value is 0.
int32_t SpawnScorePopup(int32_t x, int32_t y, int32_t value);

// Status-bar timing: hudCycle (0..4) advances and hudBlink (0/1) flips once a
// second; hudClockTime is the time of the last change (0 = not started; the
// first DrawHud takes the time).
extern int32_t hudCycle;
extern int32_t hudBlink;
extern uint32_t hudClockTime;
// The lives-change display: phase 0 or 1, each shown for 8 frames.
extern int32_t lifeChangePhase;
extern int32_t lifeChangeCounter;
// The marker animation shared by every object: frame 0..2 and a call counter.
extern int32_t markerFrame;
extern int32_t markerCounter;

// Back to the start values (cycle 0, blink 1, clock not started, phases,
// counters and frames 0). The process starts with these values.
void ResetStatusBarState();

// Positions (x) indexed by how many hearts come before, and by the player's
// item-menu selection (0..4).
extern const int32_t kFullHeartX[5];
extern const int32_t kHalfHeartX[5];
extern const int32_t kMenuMarkerX[5];
extern const int32_t kMenuCursorX[5];
constexpr int32_t kFullHeartY = 429;
constexpr int32_t kHalfHeartY = 432;
constexpr int32_t kMenuMarkerY = 313;
constexpr int32_t kMenuCursorY = 357;

// Draws the status bar into the bottom 80 rows (lives, hearts, coins, score,
// keys, the item box, the item menu while it is open), the boss panel at the
// top in boss rounds, the menu cursor while play is paused and the round-end
// sign while the round ends.
void DrawHud(void* destination);

// Ages and draws every used pop-up of popups[0 .. 9], then clears those whose
// age reached 20.
void DrawScorePopups(void* destination, ScorePopup* popups);
// The same frame of their lives for renderers that do not show them.
void AgeScorePopups(ScorePopup* popups);

// The notice marker (kind 1, for alerted) or the give-up marker (kind 0, for
// gaveUp) centred above roundPool[objectIndex]. The last give-up frame stays
// 30 calls and clears the object's alerted and gaveUp when it ends.
void DrawObjectMarker(void* destination, int32_t objectIndex, int32_t kind);
