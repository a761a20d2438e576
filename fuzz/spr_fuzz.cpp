// Fuzzes the sprite-file loader: the input is read as a "Game Sprite File" in
// both pixel layouts, every loaded picture is drawn clipped, mirrored, blended
// and opaque at positions around the edges of a small surface, and after Free
// every tracked block must be back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "input_stream.h"
#include "core/tracked_memory.h"
#include "graphics/blend.h"
#include "sprites/sprite_set.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void DrawEverything(const SpriteSet& set) {
  constexpr int32_t kWidth = 37, kHeight = 23, kRowPixels = 41;
  static std::vector<uint16_t> surface(kRowPixels * (kHeight + 2));
  const int32_t positions[][2] = {{0, 0}, {-5, -3}, {30, 20}, {-40, 10}, {10, -30}};
  for (int32_t i = -1; i <= set.GetCount(); ++i) {
    for (const auto& p : positions) {
      set.Draw(surface.data(), i, p[0], p[1], kWidth, kHeight, kRowPixels * 2, 0);
      set.Draw(surface.data(), i, p[0], p[1], kWidth, kHeight, kRowPixels * 2, 1);
      set.DrawBlend(surface.data(), i, p[0], p[1], kWidth, kHeight, kRowPixels * 2, i & 1, 1, 8);
      set.DrawBlend(surface.data(), i, p[0], p[1], kWidth, kHeight, kRowPixels * 2, 0, 2, 0);
      set.DrawOpaque(surface.data(), i, p[0], p[1], kWidth, kHeight, kRowPixels * 2);
    }
    (void)set.GetHitMask(i);
    (void)set.GetSpriteWidth(i);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  KeepMemoryReportInMemory(true);
  InstallBlendFunctions(kLayout565);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int32_t liveAtStart = TrackedLiveCount();
  std::vector<uint8_t> copy(data, data + size);
  for (PixelLayout layout : {kLayout565, kLayout555}) {
    std::FILE* stream = OpenInputStream(copy.data(), copy.size());
    if (stream == nullptr) return 0;
    static SpriteSet set;  // reused, as the game reuses its global sets
    const int result = set.ReadFile(stream, layout);
    std::fclose(stream);
    Check(result == 0 || result == 2 || result == 3 || result == 5);
    Check(set.GetCount() >= 0 && set.GetCount() <= SpriteSet::kMaxSprites);
    DrawEverything(set);
    set.Free();
    Check(TrackedLiveCount() == liveAtStart);
  }
  return 0;
}
