#include "core/tracked_memory.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "platform/files.h"

namespace {

int32_t liveAllocations = 0;
int32_t totalAllocations = 0;

std::unordered_set<void*>& LiveBlocks() {
  static std::unordered_set<void*> blocks;
  return blocks;
}

}  // namespace

void* TrackedAlloc(size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) return nullptr;
  LiveBlocks().insert(block);
  ++liveAllocations;
  ++totalAllocations;
  WriteMemoryReport(kMemoryReportPath, 1);
  return block;
}

int TrackedFree(void* block) {
  if (block == nullptr) return 0;
  auto& blocks = LiveBlocks();
  auto it = blocks.find(block);
  if (it == blocks.end()) return 0;
  blocks.erase(it);
  std::free(block);
  --liveAllocations;
  WriteMemoryReport(kMemoryReportPath, 1);
  return 1;
}

int WriteMemoryReport(std::string_view path, int overwrite) {
  std::FILE* file = plat::OpenFile(path, overwrite != 0 ? "w" : "a");
  if (file == nullptr) return 0;
  std::fprintf(file, "the memory report\n");
  std::fprintf(file, "=======================================================================\n\n");
  std::fprintf(file, "Count of Malloc  :       %10d\nTotal Count of Malloc  : %10d\n",
               static_cast<int>(liveAllocations), static_cast<int>(totalAllocations));
  std::fclose(file);
  return 1;
}

int32_t TrackedLiveCount() { return liveAllocations; }
int32_t TrackedTotalCount() { return totalAllocations; }
