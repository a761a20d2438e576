/*
 * Reads little-endian integers, raw bytes and fixed-size text fields from a borrowed buffer. Every
 * read goes through Take, which checks the remaining length, advances the offset, and sets the
 * sticky failure flag on a short read.
 */
#include "datafiles/le_reader.h"

#include <cstring>

LeReader::LeReader(const void* bytes, size_t byteCount)
    : data(static_cast<const uint8_t*>(bytes)), size(bytes == nullptr ? 0 : byteCount) {}

bool LeReader::Take(size_t count, const uint8_t*& at) {
  // Comparing with Remaining() rather than offset + count cannot overflow for huge counts, because
  // offset never exceeds size.
  if (count > Remaining()) {
    failed = true;
    return false;
  }
  at = data + offset;
  offset += count;
  return true;
}

bool LeReader::ReadU8(uint8_t& out) {
  const uint8_t* p = nullptr;
  if (!Take(1, p)) return false;
  out = p[0];
  return true;
}

bool LeReader::ReadU16(uint16_t& out) {
  const uint8_t* p = nullptr;
  if (!Take(2, p)) return false;
  // The low byte comes first: bytes 0x34, 0x12 give 0x1234.
  out = static_cast<uint16_t>(p[0] | (p[1] << 8));
  return true;
}

bool LeReader::ReadU32(uint32_t& out) {
  const uint8_t* p = nullptr;
  if (!Take(4, p)) return false;
  out = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
        (static_cast<uint32_t>(p[3]) << 24);
  return true;
}

bool LeReader::ReadI8(int8_t& out) {
  uint8_t v;
  if (!ReadU8(v)) return false;
  out = static_cast<int8_t>(v);
  return true;
}

bool LeReader::ReadI16(int16_t& out) {
  uint16_t v;
  if (!ReadU16(v)) return false;
  out = static_cast<int16_t>(v);
  return true;
}

bool LeReader::ReadI32(int32_t& out) {
  uint32_t v;
  if (!ReadU32(v)) return false;
  out = static_cast<int32_t>(v);
  return true;
}

bool LeReader::ReadBytes(void* out, size_t count) {
  const uint8_t* p = nullptr;
  if (!Take(count, p)) return false;
  // memcpy is skipped for zero bytes, so an empty read never passes the output pointer to it.
  if (count != 0) std::memcpy(out, p, count);
  return true;
}

bool LeReader::ReadFixedString(size_t count, std::string& out) {
  const uint8_t* p = nullptr;
  if (!Take(count, p)) return false;
  size_t textSize = 0;
  while (textSize < count && p[textSize] != 0) ++textSize;
  out.assign(reinterpret_cast<const char*>(p), textSize);
  return true;
}

bool LeReader::Skip(size_t count) {
  const uint8_t* ignored = nullptr;
  return Take(count, ignored);
}

bool LeReader::Seek(size_t target) {
  if (target > size) {
    failed = true;
    return false;
  }
  offset = target;
  return true;
}
