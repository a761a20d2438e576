// Fuzzes the sprite-with-animation container loader: a container that already
// holds a set reads the input; on failure it must still hold its old sets, and
// nothing tracked may be left behind once it is released.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "input_stream.h"
#include "core/tracked_memory.h"
#include "graphics/blend.h"
#include "sprites/ani_sprite.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  KeepMemoryReportInMemory(true);
  InstallBlendFunctions(kLayout555);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int32_t liveAtStart = TrackedLiveCount();
  std::vector<uint8_t> copy(data, data + size);
  {
    AniSprite container;
    auto* held = new SpriteSet;
    container.Init(held, nullptr, 1);
    std::FILE* stream = OpenInputStream(copy.data(), copy.size());
    if (stream == nullptr) return 0;
    const int result = container.Read(stream, size % 2 == 0 ? kLayout565 : kLayout555);
    std::fclose(stream);
    Check(result >= 0 && result <= 5 && result != 1);
    if (result != 0) {
      Check(container.GetSpriteSet() == held);
    } else {
      const SpriteSet* sprites = container.GetSpriteSet();
      Check(sprites != nullptr);
      static std::vector<uint16_t> surface(64 * 48);
      for (int32_t i = 0; i < sprites->GetCount(); ++i) {
        sprites->Draw(surface.data(), i, -3, -3, 60, 48, 128, i & 1);
        sprites->DrawBlend(surface.data(), i, 20, 30, 60, 48, 128, 0, 1, 8);
      }
    }
  }
  Check(TrackedLiveCount() == liveAtStart);
  return 0;
}
