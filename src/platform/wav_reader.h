// RIFF/WAVE reading for the sound slots.
//
// Only plain PCM is accepted: 8-bit unsigned or 16-bit signed samples, one or
// two channels, 100 to 200000 frames a second. The file is treated as hostile:
// every chunk is checked against the bytes that remain before it is read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The format record of a "fmt " chunk (the 16 bytes every PCM file has, plus
// the extra-size field of the 18-byte form, 0 when absent).
struct WaveFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  uint16_t extraSize = 0;
};

constexpr uint16_t kWaveFormatPcm = 1;

struct WavData {
  WaveFormat format;
  std::vector<uint8_t> samples;  // the "data" chunk, a whole number of blocks
};

// Largest "data" chunk accepted, in bytes; a larger one is cut to this size.
constexpr size_t kMaxWavDataBytes = 64u * 1024u * 1024u;

// True when the format is one the mixer can play.
bool IsPlayableFormat(const WaveFormat& format);

// Reads a RIFF/WAVE image from memory. The "fmt " chunk is found first, then
// the "data" chunk after it; other chunks (LIST, fact, ...) are skipped, odd
// sizes padded to even. A "data" chunk that claims more bytes than the file
// holds is cut to what is there, and a last partial block is filled with
// silence. On failure returns false and says why in *error (when given).
bool ReadWav(const uint8_t* bytes, size_t size, WavData& out, std::string* error = nullptr);

// Reads a WAV file through the path resolver.
bool ReadWavFile(std::string_view gamePath, WavData& out, std::string* error = nullptr);

}  // namespace plat
