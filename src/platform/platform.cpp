/*
 * Keeps the backend choice in one atomic: -1 until fixed, then 0 for SDL or 1 for headless.
 * Whichever of CurrentBackend or SelectBackend first wins the compare-and-swap fixes the choice
 * for the whole process.
 */
#include "platform/platform.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {
std::atomic<int> chosen{-1};

int FromEnvironment() {
  const char* value = std::getenv("PELUMIA_BACKEND");
  return (value != nullptr && std::strcmp(value, "headless") == 0) ? 1 : 0;
}
}  // namespace

Backend CurrentBackend() {
  int value = chosen.load();
  if (value < 0) {
    int expected = -1;
    chosen.compare_exchange_strong(expected, FromEnvironment());
    value = chosen.load();
  }
  return value == 1 ? Backend::Headless : Backend::Sdl;
}

bool IsHeadless() { return CurrentBackend() == Backend::Headless; }

bool SelectBackend(Backend backend) {
  const int want = backend == Backend::Headless ? 1 : 0;
  int expected = -1;
  if (chosen.compare_exchange_strong(expected, want)) return true;
  // Asking again for the backend that is already chosen still succeeds.
  return expected == want;
}

}  // namespace plat
