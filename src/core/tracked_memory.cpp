#include "core/tracked_memory.h"

#include <unistd.h>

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
  char report[256];
  const int length = std::snprintf(
      report, sizeof report,
      "the memory report\n"
      "=======================================================================\n\n"
      "Count of Malloc  :       %10d\nTotal Count of Malloc  : %10d\n",
      static_cast<int>(liveAllocations), static_cast<int>(totalAllocations));
  if (length < 0 || static_cast<size_t>(length) >= sizeof report) return 0;
  // The report is rewritten on every allocation. Writing over the old text
  // instead of truncating the file first keeps the file system from flushing
  // it to disk on every close, which made loading a large set take seconds.
  std::FILE* file = nullptr;
  if (overwrite != 0) {
    file = plat::OpenFile(path, "r+b");
    if (file == nullptr) file = plat::OpenFile(path, "wb");
  } else {
    file = plat::OpenFile(path, "ab");
  }
  if (file == nullptr) return 0;
  bool ok = std::fwrite(report, 1, static_cast<size_t>(length), file) ==
            static_cast<size_t>(length);
  if (overwrite != 0) {
    ok = std::fflush(file) == 0 && ok;
    ok = ::ftruncate(::fileno(file), length) == 0 && ok;
  }
  ok = std::fclose(file) == 0 && ok;
  return ok ? 1 : 0;
}

int32_t TrackedLiveCount() { return liveAllocations; }
int32_t TrackedTotalCount() { return totalAllocations; }
