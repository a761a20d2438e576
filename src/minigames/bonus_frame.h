// What the three bonus games share: the time limit of the two puzzle games,
// the prize scheme with its count-ups, the result panel, the load-failure
// message and the common pieces of each game's frame loop.
#pragma once
#include <cstdint>

#include "sprites/sprite_object.h"
#include "sprites/sprite_set.h"

// Which game a shared step serves (the steps differ a little between them).
enum class BonusGameKind : int32_t { SpotDifference = 0, SameImage = 1, SlotMachine = 2 };

// Reads the time limit of a puzzle game in ms: 1000 x the integer key of
// section "MINIGAME" of "Data//Ini//Pelumia.ini" ("ditime" or "sitime"),
// clamped to 1..999 seconds; 30000 when the file or the key is missing.
int32_t ReadBonusTimeLimit(const char* key);

// The attack action as a pick of the puzzle games. In the mouse mode the
// attack is the left button itself: its press comes a frame or more before
// the click (the release), and the click alone picks, under the mouse. There
// the press is read and dropped, so that one click picks once.
bool WasPickActionPressed();

// The keys a puzzle game reads first on each pass: true when cancel or the
// debug end key leaves the game; the debug time key runs its time out.
bool PuzzleGameLeft(int32_t& remainingMs);

// The prize state of one game run, with the result r and the prize shown r'.
struct BonusReward {
  BonusGameKind game = BonusGameKind::SpotDifference;
  int32_t result = -1;      // r: unfound count (puzzles), or symbol 0..4 (slot), -1 no prize
  int32_t shown = -1;       // r': the prize drawn, -1 for none
  int32_t subState = 0;     // 0 set up, 1 running, 2 done
  int32_t base = 0;         // the value taken at set-up
  int32_t counted = 0;      // amount counted so far
  int32_t amountShown = 0;  // the amount drawn on the panel
  int32_t mergeOn = 0;      // a count-up switched the action merge mode on
  int32_t lifeAsScore = 0;  // a life prize at the most lives pays points instead
  int32_t hasSprite = 0;    // the prize sprite is set
  SpriteObject sprite;      // the prize sprite
  int32_t frameCount = 0;   // frames the game counts; the prize sprite moves from the 4th on
  int32_t leaving = 0;
  uint32_t leaveTime = 0;
  int32_t ended = 0;        // the game ends on this frame
};

// Prepares the reward state for a game that has just ended with result r
// (for the slot machine: the symbol, or -1 for no prize).
void StartBonusReward(BonusReward& reward, BonusGameKind game, int32_t r);
// One reward step (once per frame after the game is over): pays the prize,
// counts up and sets reward.ended when the game should end.
void RunBonusRewardStep(BonusReward& reward);
// When the game ends in the middle of a count-up (cancel), switches the
// action merge mode off again, as the finished count-up would have.
void EndBonusReward(BonusReward& reward);
// Draws the result panel over the game's picture; found < 0 skips the found count.
void DrawBonusResultPanel(void* pixels, int32_t pitch, const SpriteSet& resultSprites,
                          const BonusReward& reward, int32_t found);
// The countdown of the puzzle games: the clock sprite and the whole seconds left.
void DrawBonusCountdown(void* pixels, int32_t pitch, int32_t remainingMs);
// The time left goes down by the time since frameStart (ms), never below 0.
void CountDownBonusTime(int32_t& remainingMs, uint32_t frameStart);
// The found count, sprite 30 and the total of 10 (puzzle games).
void DrawBonusFoundCount(void* pixels, int32_t pitch, const SpriteSet& resultSprites, int32_t found);
// Debug-mode keys (scan codes): end the game at once, set a puzzle game's
// remaining time to 0; the slot machine's keys 1..5 put all three reels on
// symbol 0..4.
constexpr int kBonusDebugKeyEnd = 0x12;   // E
constexpr int kBonusDebugKeyTime = 0x14;  // T
constexpr int kBonusDebugKeyReels = 0x02; // 1; keys 1..5 are 0x02..0x06

