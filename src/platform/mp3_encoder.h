// MP3 encoding of 16-bit PCM, for the demo data and test fixtures.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Encodes interleaved 16-bit samples (channels 1 or 2) into a stream of MP3
// frames. False, with the reason, when no MP3 encoder is available or it fails.
bool EncodeMp3(const int16_t* samples, size_t frames, int channels, int sampleRate,
               int bitRate, std::vector<uint8_t>& out, std::string* error = nullptr);

}  // namespace plat
