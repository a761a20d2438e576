/*
 * Steps one shared 32-bit state per call, wrapping modulo 2^32, and returns bits 16 to 30.
 */
#include "core/random.h"

namespace {
uint32_t randState = 1;
}  // namespace

int GameRand() {
  randState = randState * 1103515245u + 12345u;
  return static_cast<int>((randState / 65536u) % 32768u);
}

void GameSrand(uint32_t seed) { randState = seed; }
