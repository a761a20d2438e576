// Fuzzes the map loader: the input is read as a map file; a failure must leave
// nothing behind, a success must scroll and draw inside the view, and every
// tracked block must be back once the map is freed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "input_stream.h"
#include "core/tracked_memory.h"
#include "maps/tile_map.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

constexpr int32_t kViewW = 48;
constexpr int32_t kViewH = 32;
constexpr int32_t kPad = 8;
constexpr uint16_t kGuard = 0xBEEF;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  KeepMemoryReportInMemory(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int32_t liveAtStart = TrackedLiveCount();
  std::vector<uint8_t> copy(data, data + size);
  if (copy.empty()) copy.push_back(0);
  {
    GameMap map;
    std::FILE* stream = OpenInputStream(copy.data(), size);
    if (stream == nullptr) return 0;
    int result = map.ReadHeader(stream);
    if (result == 0) result = map.ReadBody(stream, size % 2 == 0 ? kLayout565 : kLayout555);
    std::fclose(stream);
    Check(result == 0 || result == 3 || result == 4 || result == 5 || result == 6);
    if (result != 0) {
      map.Free();
      for (int32_t i = 0; i < TileMap::kMaxLayers; ++i) Check(map.GetLayer(i) == nullptr);
      Check(map.GetTileAttr(0, 0) == 0);
      Check(TrackedLiveCount() == liveAtStart);
    }
    // Scroll and draw every layer every way into a guarded view.
    map.SetView(kViewW, kViewH, 16);
    map.UpdateScrollLimits();
    map.SetScroll(static_cast<int32_t>(size % 97), static_cast<int32_t>(size % 31));
    // The view and its guard are filled and compared with whole-block copies:
    // a loop over every pixel here cost more than the drawing it guards.
    constexpr size_t kRow = kViewW + kPad;
    static const std::vector<uint16_t> guard(kRow * (kViewH + 2), kGuard);
    static std::vector<uint16_t> view(guard.size());
    for (int step = 0; step < 3; ++step) {
      map.ScrollByX(step == 1 ? -7 : 13);
      map.ScrollByY(step == 2 ? -5 : 3);
      std::memcpy(view.data(), guard.data(), view.size() * sizeof(uint16_t));
      const int32_t pitch = static_cast<int32_t>(kRow) * 2;
      for (int32_t i = 0; i < map.GetLayerCount(); ++i) {
        map.DrawLayer(i, view.data(), pitch);
        map.DrawLayerFilled(i, view.data(), pitch);
        map.DrawLayerTransparent(i, view.data(), pitch);
      }
      // Nothing drawn right of the view or below it.
      for (size_t y = 0; y < kViewH; ++y) {
        Check(std::memcmp(&view[y * kRow + kViewW], guard.data(), kPad * sizeof(uint16_t)) == 0);
      }
      Check(std::memcmp(&view[kViewH * kRow], guard.data(), 2 * kRow * sizeof(uint16_t)) == 0);
    }
    for (int32_t r = -1; r <= map.GetGridRows(); ++r) {
      for (int32_t c = -1; c <= map.GetGridColumns() && c < 64; ++c) (void)map.GetTileAttr(c, r);
      if (r > 64) break;
    }
  }
  Check(TrackedLiveCount() == liveAtStart);
  return 0;
}
