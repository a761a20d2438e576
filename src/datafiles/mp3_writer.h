// Writer of MP3 files (encoded by the platform layer), for the demo music and
// test fixtures.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

// Encodes interleaved 16-bit samples and writes the MP3 stream to a game path.
// False when no encoder is available or the file cannot be written.
bool WriteMp3(std::string_view gamePath, const std::vector<int16_t>& samples, int channels, int sampleRate,
              int bitRate);
