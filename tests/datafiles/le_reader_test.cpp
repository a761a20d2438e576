/*
 * Tests LeReader, which reads little-endian integers, raw bytes and fixed-width strings while
 * moving a cursor through a buffer. A read that needs more bytes than remain fails, sets the
 * ShortRead flag, leaves its output and the cursor unchanged, and does not stop smaller reads
 * afterwards. Empty and null buffers count as size 0.
 */
#include "datafiles/le_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// The five reads in the first test take 1 + 2 + 4 + 1 + 2 = 10 of these 13 bytes, leaving 3.
const uint8_t kBytes[] = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF};

TEST(LeReaderTest, ReadsLittleEndianValues) {
  LeReader r(kBytes, sizeof kBytes);
  uint8_t u8 = 0;
  uint16_t u16 = 0;
  uint32_t u32 = 0;
  int8_t i8 = 0;
  int16_t i16 = 0;
  int32_t i32 = 0;
  ASSERT_TRUE(r.ReadU8(u8));
  ASSERT_TRUE(r.ReadU16(u16));
  ASSERT_TRUE(r.ReadU32(u32));
  ASSERT_TRUE(r.ReadI8(i8));
  ASSERT_TRUE(r.ReadI16(i16));
  EXPECT_EQ(u8, 0x01);
  EXPECT_EQ(u16, 0x1234);
  EXPECT_EQ(u32, 0x12345678u);
  EXPECT_EQ(i8, -1);
  EXPECT_EQ(i16, -2);
  EXPECT_EQ(r.Offset(), 10u);
  EXPECT_EQ(r.Remaining(), 3u);
  EXPECT_FALSE(r.ShortRead());
  // Seeking back to 9 lets the four-byte read end exactly at byte 13, so the reader is at its end.
  EXPECT_TRUE(r.Seek(9));
  ASSERT_TRUE(r.ReadI32(i32));
  EXPECT_EQ(i32, -1);
  EXPECT_TRUE(r.AtEnd());
}

// Every read that needs more than what remains fails without reading,
// writing its output or moving; smaller reads after it still work.
TEST(LeReaderTest, ShortReadsFailWithoutMoving) {
  // Three bytes are too few for any of the steps below, since each needs four or more.
  const uint8_t three[] = {0xAA, 0xBB, 0xCC};
  struct Step {
    const char* name;
    bool (*read)(LeReader&);
  };
  // Each step returns true if the read succeeded or changed its output, so a single EXPECT_FALSE
  // checks both. The size_t-max cases check that the bounds test fails instead of wrapping around.
  const Step steps[] = {
      {"U32", [](LeReader& r) { uint32_t v = 7; return r.ReadU32(v) || v != 7; }},
      {"I32", [](LeReader& r) { int32_t v = 7; return r.ReadI32(v) || v != 7; }},
      {"bytes", [](LeReader& r) { char b[4] = {'k', 'k', 'k', 'k'}; return r.ReadBytes(b, 4) || b[0] != 'k'; }},
      {"huge bytes", [](LeReader& r) { char b = 'k'; return r.ReadBytes(&b, std::numeric_limits<size_t>::max()); }},
      {"fixed string", [](LeReader& r) { std::string s = "keep"; return r.ReadFixedString(4, s) || s != "keep"; }},
      {"skip", [](LeReader& r) { return r.Skip(4); }},
      {"huge skip", [](LeReader& r) { return r.Skip(std::numeric_limits<size_t>::max()); }},
      {"seek", [](LeReader& r) { return r.Seek(4); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    LeReader r(three, sizeof three);
    EXPECT_FALSE(step.read(r));
    EXPECT_TRUE(r.ShortRead());
    EXPECT_EQ(r.Offset(), 0u);
    EXPECT_EQ(r.Remaining(), 3u);
    uint16_t v = 0;
    // The first two bytes combine low byte first: 0xAA then 0xBB give 0xBBAA.
    EXPECT_TRUE(r.ReadU16(v));
    EXPECT_EQ(v, 0xBBAA);
    EXPECT_FALSE(r.ReadU16(v));  // one byte left
    EXPECT_EQ(v, 0xBBAA);
    EXPECT_EQ(r.Offset(), 2u);
  }
}

TEST(LeReaderTest, EmptyAndNullBuffers) {
  LeReader empty("", 0);
  LeReader null(nullptr, 100);  // no data: nothing to read whatever the size says
  // Both readers report size 0, accept a zero-length read into null, and return nullptr from Peek.
  for (LeReader* r : {&empty, &null}) {
    uint8_t v = 9;
    EXPECT_EQ(r->Size(), 0u);
    EXPECT_FALSE(r->ReadU8(v));
    EXPECT_EQ(v, 9);
    EXPECT_TRUE(r->ReadBytes(nullptr, 0));
    EXPECT_EQ(r->Peek(1), nullptr);
  }
}

TEST(LeReaderTest, FixedStringsStopAtTheFirstNul) {
  const char field[] = "Game Map File\0\0\0tail";
  // Subtracting 1 drops the literal's closing NUL, so the buffer is 20 bytes: 13 of text, 3 NULs
  // and 4 of tail.
  LeReader r(field, sizeof field - 1);
  std::string text;
  ASSERT_TRUE(r.ReadFixedString(16, text));
  EXPECT_EQ(text, "Game Map File");
  EXPECT_EQ(r.Offset(), 16u);
  ASSERT_TRUE(r.ReadFixedString(4, text));  // no NUL: the whole field
  EXPECT_EQ(text, "tail");
}

}  // namespace
