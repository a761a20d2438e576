// The fuzz input as the read-only stream the loaders take.
#pragma once
#include <cstddef>
#include <cstdio>

// fmemopen over bytes (which it needs writable). The stream reads through one
// buffer kept for the whole run: the buffer the C library would otherwise
// allocate for every stream, filled and quarantined by the address sanitizer,
// cost the map target a tenth of its time. One stream at a time.
inline std::FILE* OpenInputStream(void* bytes, size_t size) {
  static char buffer[BUFSIZ];
  std::FILE* stream = fmemopen(bytes, size, "rb");
  if (stream != nullptr) std::setvbuf(stream, buffer, _IOFBF, sizeof buffer);
  return stream;
}
