// Bounded little-endian reader over a byte buffer.
//
// Every read returns false when fewer bytes remain than it needs (a short
// read); it then reads nothing, leaves its output untouched, does not move and
// remembers the failure (ShortRead()). It never reads past the end. The buffer
// is not copied: it must outlive the reader.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class LeReader {
 public:
  LeReader(const void* data, size_t size);
  explicit LeReader(std::string_view bytes) : LeReader(bytes.data(), bytes.size()) {}

  bool ReadU8(uint8_t& out);
  bool ReadU16(uint16_t& out);
  bool ReadU32(uint32_t& out);
  bool ReadI8(int8_t& out);
  bool ReadI16(int16_t& out);
  bool ReadI32(int32_t& out);
  // Copies `count` raw bytes.
  bool ReadBytes(void* out, size_t count);
  // Reads a fixed-size field of `count` bytes as text, up to its first NUL.
  bool ReadFixedString(size_t count, std::string& out);

  // Moves forward `count` bytes; false (and no move) when fewer remain.
  bool Skip(size_t count);
  // Moves to an absolute offset; false (and no move) beyond the end.
  bool Seek(size_t offset);

  size_t Offset() const { return offset; }
  size_t Size() const { return size; }
  size_t Remaining() const { return size - offset; }
  bool AtEnd() const { return offset == size; }
  // A view of the next `count` bytes without moving; null when fewer remain.
  const uint8_t* Peek(size_t count) const { return count <= Remaining() ? data + offset : nullptr; }
  // True once any read, skip or seek has failed.
  bool ShortRead() const { return failed; }

 private:
  bool Take(size_t count, const uint8_t*& at);

  const uint8_t* data;
  size_t size;
  size_t offset = 0;
  bool failed = false;
};
