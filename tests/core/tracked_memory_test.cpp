/*
 * Tests the tracked allocator through the report it keeps. Each TrackedAlloc and each successful
 * TrackedFree rewrites "Memory.log" with the live and total counts, while a free that matches no
 * live block changes neither the counts nor the file. The counts are shared by the whole process,
 * so each test reads them first and expects offsets from them. ReadText and Report rebuild the
 * file's text and the expected text, and the fixture holds a ScopedTempDir for each test's
 * lifetime.
 */
#include "core/tracked_memory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "scoped_temp_dir.h"

namespace {

std::string ReadText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Pads on the left to a width of 10: 3 becomes nine spaces then "3", and a number of 10 or more
// digits gets no padding.
std::string RightAligned(int value) {
  std::string digits = std::to_string(value);
  return std::string(digits.size() < 10 ? 10 - digits.size() : 0, ' ') + digits;
}

// Both labels are 25 characters wide, so the two right-aligned counts end in the same column; the
// rule is 71 '=' followed by an empty line.
std::string Report(int live, int total) {
  return "the memory report\n" + std::string(71, '=') + "\n\n" + "Count of Malloc  :       " + RightAligned(live) +
         "\nTotal Count of Malloc  : " + RightAligned(total) + "\n";
}

class TrackedMemoryTest : public ::testing::Test {
 protected:
  ScopedTempDir dir;
};

TEST_F(TrackedMemoryTest, ReportAfterThreeAllocationsAndOneFree) {
  const int live = TrackedLiveCount();
  const int total = TrackedTotalCount();
  void* a = TrackedAlloc(16);
  void* b = TrackedAlloc(100000);
  void* c = TrackedAlloc(1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(c, nullptr);
  // The report is already rewritten by each allocation, so no explicit write is needed before
  // reading it.
  EXPECT_EQ(ReadText("Memory.log"), Report(live + 3, total + 3));
  EXPECT_EQ(TrackedFree(b), 1);
  EXPECT_EQ(TrackedLiveCount(), live + 2);
  EXPECT_EQ(TrackedTotalCount(), total + 3);
  EXPECT_EQ(ReadText("Memory.log"), Report(live + 2, total + 3));
  EXPECT_EQ(TrackedFree(a), 1);
  EXPECT_EQ(TrackedFree(c), 1);
}

TEST_F(TrackedMemoryTest, ExactLinesFromAFreshProcess) {
  // Each test runs in its own process under CTest; when run together with
  // others the counts are not known, so only this exact form is skipped.
  if (TrackedTotalCount() != 0) GTEST_SKIP() << "allocations made earlier in this process";
  void* block = TrackedAlloc(8);
  // The same text as Report(1, 1), written out so that a mistake in the helper cannot hide a
  // mistake in the format.
  EXPECT_EQ(ReadText("Memory.log"),
            "the memory report\n"
            "=======================================================================\n"
            "\n"
            "Count of Malloc  :                1\n"
            "Total Count of Malloc  :          1\n");
  TrackedFree(block);
}

TEST_F(TrackedMemoryTest, FreeOfABlockThatIsNotLiveChangesNothing) {
  const int live = TrackedLiveCount();
  const int total = TrackedTotalCount();
  void* block = TrackedAlloc(32);
  ASSERT_EQ(TrackedFree(block), 1);
  // With the file gone, its absence at the end shows that none of the failed frees below wrote a
  // report.
  std::filesystem::remove("Memory.log");

  int local = 0;
  EXPECT_EQ(TrackedFree(nullptr), 0);
  EXPECT_EQ(TrackedFree(block), 0);   // freed already
  EXPECT_EQ(TrackedFree(&local), 0);  // never allocated here
  EXPECT_EQ(TrackedLiveCount(), live);
  // The total counts every allocation ever made, so the earlier successful free does not lower it.
  EXPECT_EQ(TrackedTotalCount(), total + 1);
  EXPECT_FALSE(std::filesystem::exists("Memory.log"));  // the report was not rewritten
}

// Even size 0 must give a distinct non-null pointer that counts as live and can be freed.
TEST_F(TrackedMemoryTest, ZeroSizeGivesAFreeableBlock) {
  const int live = TrackedLiveCount();
  void* a = TrackedAlloc(0);
  void* b = TrackedAlloc(0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(TrackedLiveCount(), live + 2);
  EXPECT_EQ(TrackedFree(a), 1);
  EXPECT_EQ(TrackedFree(b), 1);
  EXPECT_EQ(TrackedLiveCount(), live);
}

TEST_F(TrackedMemoryTest, AllocationWorksWhenTheReportCannotBeWritten) {
  // A directory with the report's name makes writing the file fail, which must not fail the
  // allocation; the direct write then returns 0.
  std::filesystem::create_directory("Memory.log");  // a folder where the file would go
  const int live = TrackedLiveCount();
  void* block = TrackedAlloc(64);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(TrackedLiveCount(), live + 1);
  EXPECT_EQ(TrackedFree(block), 1);
  EXPECT_EQ(TrackedLiveCount(), live);
  EXPECT_EQ(WriteMemoryReport("Memory.log", 1), 0);
}

TEST_F(TrackedMemoryTest, ReportCanBeAppended) {
  // A second argument of 1 replaces the file and 0 appends, so two writes give the report twice
  // and a third replacing write gives it once.
  ASSERT_EQ(WriteMemoryReport("other.log", 1), 1);
  ASSERT_EQ(WriteMemoryReport("other.log", 0), 1);
  const std::string one = Report(TrackedLiveCount(), TrackedTotalCount());
  EXPECT_EQ(ReadText("other.log"), one + one);
  ASSERT_EQ(WriteMemoryReport("other.log", 1), 1);
  EXPECT_EQ(ReadText("other.log"), one);
}

TEST_F(TrackedMemoryTest, ReportKeptInMemoryLeavesTheFileAlone) {
  KeepMemoryReportInMemory(true);
  const int live = TrackedLiveCount();
  const int total = TrackedTotalCount();
  void* a = TrackedAlloc(24);
  void* b = TrackedAlloc(48);
  EXPECT_EQ(MemoryReportInMemory(), Report(live + 2, total + 2));
  EXPECT_EQ(TrackedFree(a), 1);
  EXPECT_EQ(MemoryReportInMemory(), Report(live + 1, total + 2));
  EXPECT_FALSE(std::filesystem::exists("Memory.log"));

  // The in-memory text stays as last kept, while the file is written again from the next count
  // change.
  KeepMemoryReportInMemory(false);  // back to the file with the next change
  EXPECT_EQ(TrackedFree(b), 1);
  EXPECT_EQ(ReadText("Memory.log"), Report(live, total + 2));
  EXPECT_EQ(MemoryReportInMemory(), Report(live + 1, total + 2));  // the last one kept
}

}  // namespace
