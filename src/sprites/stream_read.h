// Little-endian reads from a binary stream, shared by the sprite, animation and
// container loaders. Every read either fills its value completely or reports a
// short read; nothing is read past what the caller asks for.
#pragma once
#include <bit>
#include <cstdint>
#include <cstdio>

static_assert(std::endian::native == std::endian::little,
              "pixel and record data are kept in the host's byte order, which must be little-endian");

namespace sprites_io {

inline bool ReadBytes(std::FILE* stream, void* out, size_t count) {
  if (count == 0) return true;
  return std::fread(out, 1, count, stream) == count;
}

inline bool ReadI32(std::FILE* stream, int32_t& out) {
  uint8_t b[4];
  if (!ReadBytes(stream, b, 4)) return false;
  out = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                             (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
  return true;
}

// Bytes between the read position and the end of the stream, or -1 when the
// stream cannot tell (not seekable). Used to refuse sizes the file cannot hold
// before anything is allocated.
inline int64_t BytesLeft(std::FILE* stream) {
  long pos = std::ftell(stream);
  if (pos < 0) return -1;
  if (std::fseek(stream, 0, SEEK_END) != 0) return -1;
  long end = std::ftell(stream);
  if (std::fseek(stream, pos, SEEK_SET) != 0) return -1;
  if (end < pos) return -1;
  return static_cast<int64_t>(end - pos);
}

// True when size bytes can still come from the stream (or the stream cannot tell).
inline bool CanHold(std::FILE* stream, int64_t size) {
  if (size < 0) return false;
  int64_t left = BytesLeft(stream);
  return left < 0 || size <= left;
}

// Skips count bytes by reading them (works on any stream).
inline bool SkipBytes(std::FILE* stream, int64_t count) {
  uint8_t buffer[256];
  while (count > 0) {
    size_t n = count > static_cast<int64_t>(sizeof buffer) ? sizeof buffer : static_cast<size_t>(count);
    if (!ReadBytes(stream, buffer, n)) return false;
    count -= static_cast<int64_t>(n);
  }
  return true;
}

}  // namespace sprites_io
