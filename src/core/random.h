// The game's pseudo-random generator.
//
// Our own linear congruential generator with the classic rand()/srand()
// contract, so that a run seeded the same way repeats on every C library:
//   GameRand()        returns the next value, 0..32767 (kGameRandMax);
//   GameSrand(seed)   restarts the sequence; before any call the seed is 1.
// One sequence for the whole program; main thread only.
#pragma once
#include <cstdint>

inline constexpr int kGameRandMax = 32767;

int GameRand();
void GameSrand(uint32_t seed);
