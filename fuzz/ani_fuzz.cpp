// Fuzzes the animation-file loader, then steps a sprite object through every
// animation it loaded and queries every frame.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "sprites/animation_set.h"
#include "sprites/sprite_object.h"

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> copy(data, data + size);
  std::FILE* stream = fmemopen(copy.data(), copy.size(), "rb");
  if (stream == nullptr) return 0;
  static AnimationSet set;  // reused, as the game reuses its global sets
  set.Free();
  const int result = set.ReadBody(stream);
  std::fclose(stream);
  Check(result == 0 || result == 3 || result == 5);
  Check(set.GetCount() >= 0 && set.GetCount() <= AnimationSet::kMaxAnimations);
  SpriteSet noSprites;
  SpriteObject object;
  object.SetAnimationSet(&set);
  object.SetSpriteSet(&noSprites);
  for (int32_t a = -1; a <= set.GetCount(); ++a) {
    object.SetAnimation(a);
    Check(set.GetFrameCount(a) >= 0 && set.GetFrameCount(a) <= Animation::kMaxFrames);
    for (int step = 0; step < 60; ++step) {
      object.Animate();
      object.x = set.GetHotSpotX(a, object.GetFrame());
      object.UpdateScreenRect(-2147483647, 2147483647);
      object.mirror = step & 1;
      object.UpdateWorldRect();
    }
  }
  return 0;
}
