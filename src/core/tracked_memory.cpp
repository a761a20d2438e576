#include "core/tracked_memory.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "platform/files.h"

namespace {

int32_t liveAllocations = 0;
int32_t totalAllocations = 0;

constexpr size_t kReportCapacity = 256;
bool reportInMemory = false;
char reportText[kReportCapacity];
size_t reportLength = 0;

// The report of the current counts; 0 when it does not fit (it always does).
size_t FormatReport(char (&report)[kReportCapacity]) {
  const int length = std::snprintf(
      report, sizeof report,
      "the memory report\n"
      "=======================================================================\n\n"
      "Count of Malloc  :       %10d\nTotal Count of Malloc  : %10d\n",
      static_cast<int>(liveAllocations), static_cast<int>(totalAllocations));
  if (length < 0 || static_cast<size_t>(length) >= sizeof report) return 0;
  return static_cast<size_t>(length);
}

// What every allocation and free does once the counters have changed.
void ReportCounts() {
  if (reportInMemory) {
    reportLength = FormatReport(reportText);
  } else {
    WriteMemoryReport(kMemoryReportPath, 1);
  }
}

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
  ReportCounts();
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
  ReportCounts();
  return 1;
}

int WriteMemoryReport(std::string_view path, int overwrite) {
  char report[kReportCapacity];
  const size_t length = FormatReport(report);
  if (length == 0) return 0;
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
  bool ok = std::fwrite(report, 1, length, file) == length;
  if (overwrite != 0) {
    ok = std::fflush(file) == 0 && ok;
    ok = ::ftruncate(::fileno(file), static_cast<off_t>(length)) == 0 && ok;
  }
  ok = std::fclose(file) == 0 && ok;
  return ok ? 1 : 0;
}

void KeepMemoryReportInMemory(bool inMemory) { reportInMemory = inMemory; }

std::string_view MemoryReportInMemory() { return {reportText, reportLength}; }

int32_t TrackedLiveCount() { return liveAllocations; }
int32_t TrackedTotalCount() { return totalAllocations; }
