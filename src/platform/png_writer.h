// PNG files of RGB pictures (frame dumps).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Encodes width x height pixels of 3 bytes (red, green, blue), rows packed.
bool EncodePngRgb(const uint8_t* rgb, int32_t width, int32_t height, std::vector<uint8_t>& out);

// Encodes and writes to path (a plain file-system path), through a temporary
// file renamed into place. False when encoding or writing failed.
bool WritePngRgb(const std::string& path, const uint8_t* rgb, int32_t width, int32_t height);

}  // namespace plat
