// Same-image pairs: twenty cards, ten images twice each, turned two at a time.
#pragma once
#include <cstdint>

class SpriteSet;

struct PairCard {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
  int32_t image;      // 0..9
  int32_t face;       // 0 face up, 1 face down, 2 removed, 5 fading out
  int32_t selection;  // 0 none, 1 first card of a pair, 2 one of two open cards
  int32_t matched;
  int32_t unused;
  int32_t timer;      // frames
  int32_t fadeLevel;
};

constexpr int32_t kPairCardCount = 20;

// Deals the images (each on exactly two cards) and places the cards face down.
void ShuffleCards(PairCard* cards);
// The instruction screen: 28 when the player goes on, 9 on quit.
int32_t RunSameImageIntro(PairCard* cards, SpriteSet* sprites);
// All cards face up for 3000 ms: 28, or 9 on quit.
int32_t RunMemorizePhase(PairCard* cards, SpriteSet* sprites);

// The game: 28 done or cancelled, 9 on quit, 26 on a load failure.
int32_t SameImageScene();
