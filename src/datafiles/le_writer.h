// Little-endian writer into a growable byte buffer, for the data formats the
// game reads (and that tests and the demo-data tool write).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class LeWriter {
 public:
  void WriteU8(uint8_t value);
  void WriteU16(uint16_t value);
  void WriteU32(uint32_t value);
  void WriteI8(int8_t value) { WriteU8(static_cast<uint8_t>(value)); }
  void WriteI16(int16_t value) { WriteU16(static_cast<uint16_t>(value)); }
  void WriteI32(int32_t value) { WriteU32(static_cast<uint32_t>(value)); }
  void WriteBytes(const void* bytes, size_t count);
  // Writes `text` into a field of exactly `width` bytes: cut when longer,
  // padded with NUL bytes when shorter.
  void WriteFixedString(std::string_view text, size_t width);
  void WriteZeros(size_t count);

  // Overwrites bytes already written (e.g. a count known only at the end).
  // False when the range is not inside the buffer.
  bool PatchU16(size_t offset, uint16_t value);
  bool PatchU32(size_t offset, uint32_t value);

  size_t Size() const { return buffer.size(); }
  const uint8_t* Data() const { return buffer.data(); }
  const std::vector<uint8_t>& Bytes() const { return buffer; }
  void Clear() { buffer.clear(); }

  // Writes the buffer to a game path (through the file resolver), to a
  // temporary file first and renamed into place.
  bool SaveToFile(std::string_view gamePath) const;

 private:
  std::vector<uint8_t> buffer;
};
