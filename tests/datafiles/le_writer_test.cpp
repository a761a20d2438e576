/*
 * Tests LeWriter, which appends little-endian integers, fixed-width strings and zero bytes to a
 * byte buffer. It can overwrite values already written, and saves the buffer through the
 * platform's path handling. Its output is checked byte by byte and by reading it back with
 * LeReader.
 */
#include "datafiles/le_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scoped_temp_dir.h"
#include "datafiles/le_reader.h"
#include "platform/files.h"

namespace {

TEST(LeWriterTest, WritesLittleEndianAndReadsBack) {
  LeWriter w;
  w.WriteU8(0x01);
  w.WriteU16(0x1234);
  w.WriteU32(0x12345678u);
  w.WriteI16(-2);
  w.WriteI32(-100000);
  // The 16-character text is padded to 20 bytes, and the reader stops at the padding, so the
  // padding must begin with a NUL.
  w.WriteFixedString("Game Sprite File", 20);
  // A text longer than the field is cut to the field's 9 bytes.
  w.WriteFixedString("truncated here", 9);
  w.WriteZeros(3);
  const std::vector<uint8_t> head(w.Bytes().begin(), w.Bytes().begin() + 7);
  EXPECT_EQ(head, (std::vector<uint8_t>{0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12}));
  // 1 + 2 + 4 + 2 + 4 + 20 + 9 + 3 = 45 bytes, with nothing added between the fields.
  EXPECT_EQ(w.Size(), 1u + 2 + 4 + 2 + 4 + 20 + 9 + 3);

  LeReader r(w.Data(), w.Size());
  uint8_t u8;
  uint16_t u16;
  uint32_t u32;
  int16_t i16;
  int32_t i32;
  std::string text;
  ASSERT_TRUE(r.ReadU8(u8) && r.ReadU16(u16) && r.ReadU32(u32) && r.ReadI16(i16) && r.ReadI32(i32));
  EXPECT_EQ(i16, -2);
  EXPECT_EQ(i32, -100000);
  ASSERT_TRUE(r.ReadFixedString(20, text));
  EXPECT_EQ(text, "Game Sprite File");
  ASSERT_TRUE(r.ReadFixedString(9, text));
  EXPECT_EQ(text, "truncated");
  EXPECT_TRUE(r.Skip(3));
  EXPECT_TRUE(r.AtEnd());
}

TEST(LeWriterTest, PatchesOnlyInsideTheBuffer) {
  LeWriter w;
  w.WriteU32(0);
  w.WriteU8(0);
  // Offset 1 plus 4 bytes ends exactly at the buffer's size of 5, while offset 2 would need a
  // sixth byte.
  EXPECT_TRUE(w.PatchU32(1, 0xA1B2C3D4u));
  EXPECT_EQ(w.Bytes(), (std::vector<uint8_t>{0, 0xD4, 0xC3, 0xB2, 0xA1}));
  EXPECT_FALSE(w.PatchU32(2, 1));
  EXPECT_FALSE(w.PatchU16(4, 1));
  // An offset of size_t max must be refused instead of wrapping around to a small index.
  EXPECT_FALSE(w.PatchU16(static_cast<size_t>(-1), 1));
  EXPECT_TRUE(w.PatchU16(3, 0x0102));
  EXPECT_EQ(w.Bytes(), (std::vector<uint8_t>{0, 0xD4, 0xC3, 0x02, 0x01}));
}

TEST(LeWriterTest, SavesThroughTheResolver) {
  ScopedTempDir dir;
  ASSERT_TRUE(plat::MakeFolder("Save"));
  LeWriter w;
  w.WriteU32(10000);
  w.WriteU32(0);
  // The folder's name differs in case and has a doubled separator, yet the file is read back from
  // "Save/game.cfg".
  ASSERT_TRUE(w.SaveToFile("SAVE//game.cfg"));  // lands in the existing "Save" folder
  std::string bytes;
  ASSERT_TRUE(plat::ReadWholeFile("Save/game.cfg", bytes));
  // 10000 is 0x2710, so its low byte 0x10 comes first. The explicit length of 8 keeps the embedded
  // NULs in the string.
  EXPECT_EQ(bytes, std::string("\x10\x27\0\0\0\0\0\0", 8));
  // Saving into a folder that does not exist fails, because the folder is not created.
  EXPECT_FALSE(w.SaveToFile("no-folder//x.bin"));
}

}  // namespace
