// Writer of AVI movies (encoded by the platform layer), for the demo logo movie
// and test fixtures.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/avi_encoder.h"

using AviMovie = plat::AviEncodeInput;
using AviVideoCodec = plat::AviVideoCodec;

// The AVI image of a movie. False (after printing why) when it cannot be encoded.
bool EncodeAviMovie(const AviMovie& movie, std::vector<uint8_t>& out);
// Encodes the movie and writes it to a game path.
bool WriteAvi(std::string_view gamePath, const AviMovie& movie);
