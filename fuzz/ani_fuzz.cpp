// Fuzzes the animation-file loader, then steps a sprite object through every
// animation it loaded, once round or for 60 ticks, whichever ends first, and
// queries every frame it passes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "input_stream.h"
#include "sprites/animation_set.h"
#include "sprites/sprite_object.h"

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> copy(data, data + size);
  std::FILE* stream = OpenInputStream(copy.data(), copy.size());
  if (stream == nullptr) return 0;
  static AnimationSet set;  // reused, as the game reuses its global sets
  set.Free();
  const int result = set.ReadBody(stream);
  std::fclose(stream);
  Check(result == 0 || result == 3 || result == 5);
  Check(set.GetCount() >= 0 && set.GetCount() <= AnimationSet::kMaxAnimations);
  static SpriteSet noSprites;  // empty; built once, not per input
  SpriteObject object;
  object.SetAnimationSet(&set);
  object.SetSpriteSet(&noSprites);
  for (int32_t a = -1; a <= set.GetCount(); ++a) {
    object.SetAnimation(a);
    Check(set.GetFrameCount(a) >= 0 && set.GetFrameCount(a) <= Animation::kMaxFrames);
    for (int step = 0; step < 60; ++step) {
      const bool wrapped = object.Animate() != 0;
      object.x = set.GetHotSpotX(a, object.GetFrame());
      object.UpdateScreenRect(-2147483647, 2147483647);
      object.mirror = step & 1;
      object.UpdateWorldRect();
      if (wrapped) break;
    }
  }
  return 0;
}
