/*
 * Appends little-endian values to a byte vector in call order. Fields already written can be
 * overwritten in place once later data is known, and the buffer is saved to a game path
 * atomically.
 */
#include "datafiles/le_writer.h"

#include "platform/files.h"

void LeWriter::WriteU8(uint8_t value) { buffer.push_back(value); }

void LeWriter::WriteU16(uint16_t value) {
  buffer.push_back(static_cast<uint8_t>(value));
  buffer.push_back(static_cast<uint8_t>(value >> 8));
}

void LeWriter::WriteU32(uint32_t value) {
  // Shifts of 0, 8, 16 and 24 put the low byte first: 0x12345678 becomes 78 56 34 12.
  for (int shift = 0; shift < 32; shift += 8) buffer.push_back(static_cast<uint8_t>(value >> shift));
}

void LeWriter::WriteBytes(const void* bytes, size_t count) {
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  if (count != 0) buffer.insert(buffer.end(), p, p + count);
}

void LeWriter::WriteFixedString(std::string_view text, size_t width) {
  size_t used = text.size() < width ? text.size() : width;
  WriteBytes(text.data(), used);
  // When the text is at least width long, used equals width and no padding follows.
  WriteZeros(width - used);
}

void LeWriter::WriteZeros(size_t count) { buffer.insert(buffer.end(), count, 0); }

bool LeWriter::PatchU16(size_t offset, uint16_t value) {
  // The two checks keep offset + 2 from wrapping. An offset at the end of the buffer, or one byte
  // before it, is refused.
  if (offset > buffer.size() || buffer.size() - offset < 2) return false;
  buffer[offset] = static_cast<uint8_t>(value);
  buffer[offset + 1] = static_cast<uint8_t>(value >> 8);
  return true;
}

bool LeWriter::PatchU32(size_t offset, uint32_t value) {
  if (offset > buffer.size() || buffer.size() - offset < 4) return false;
  for (int i = 0; i < 4; ++i) buffer[offset + i] = static_cast<uint8_t>(value >> (8 * i));
  return true;
}

bool LeWriter::SaveToFile(std::string_view gamePath) const {
  return plat::WriteFileAtomically(gamePath, buffer.data(), buffer.size());
}
