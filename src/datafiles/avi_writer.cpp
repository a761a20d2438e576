/*
 * Encodes a movie through the platform AVI encoder into a byte buffer; WriteAvi then writes that
 * buffer to a game path in one atomic write.
 */
#include "datafiles/avi_writer.h"

#include <cstdio>
#include <string>

#include "platform/files.h"

bool EncodeAviMovie(const AviMovie& movie, std::vector<uint8_t>& out) {
  std::string error;
  if (!plat::EncodeAvi(movie, out, &error)) {
    std::fprintf(stderr, "EncodeAviMovie: %s\n", error.c_str());
    return false;
  }
  return true;
}

bool WriteAvi(std::string_view gamePath, const AviMovie& movie) {
  std::vector<uint8_t> image;
  if (!EncodeAviMovie(movie, image)) return false;
  return plat::WriteFileAtomically(gamePath, image.data(), image.size());
}
