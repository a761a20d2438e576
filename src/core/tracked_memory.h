// Tracked heap blocks for file data (sprite pixels, map layers, INI copies, ...).
//
// Every successful TrackedAlloc and TrackedFree rewrites "Memory.log" in the
// working directory with the live and total allocation counts, so the file
// always shows the counts of the moment (unless the report is kept in memory,
// see KeepMemoryReportInMemory). Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// Returns a block of at least `size` bytes (not cleared), or null when the heap
// refuses. A size of 0 still gives a valid, freeable block.
void* TrackedAlloc(size_t size);

// Frees a block from TrackedAlloc: 1 on success. A pointer that is not a live
// block (null, unknown, already freed) gives 0 and changes nothing.
int TrackedFree(void* block);

// Writes the report to `path` (through the file resolver), replacing the file
// when `overwrite` is nonzero, appending otherwise. 1 on success, 0 when the
// file cannot be opened.
int WriteMemoryReport(std::string_view path, int overwrite);

// Live blocks (allocated and not yet freed) and all blocks ever allocated.
int32_t TrackedLiveCount();
int32_t TrackedTotalCount();

// Keeps the report that every allocation and free rewrites in memory instead of
// writing kMemoryReportPath (true), or goes back to the file (false). For
// programs that allocate at a high rate and have no use for the file, such as
// the fuzz targets, where rewriting the file (open, write, truncate, close)
// cost more than the loading it reported on.
void KeepMemoryReportInMemory(bool inMemory);

// The report as the last allocation or free wrote it while it was kept in
// memory; empty before the first one.
std::string_view MemoryReportInMemory();

// The report file every allocation and free rewrites.
inline constexpr const char* kMemoryReportPath = "Memory.log";
