// Writer of RIFF/WAVE files: plain PCM files for the demo data, and files
// built chunk by chunk (odd chunks, extra chunks, wrong sizes) for tests.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct WavChunk {
  WavChunk(std::string chunkId, std::vector<uint8_t> chunkBody,
           std::optional<uint32_t> sizeInHeader = std::nullopt, bool padOdd = true)
      : id(std::move(chunkId)), body(std::move(chunkBody)), declaredSize(sizeInHeader), pad(padOdd) {}

  std::string id;                        // four characters
  std::vector<uint8_t> body;
  std::optional<uint32_t> declaredSize;  // the size written in the header, when not body.size()
  bool pad = true;                       // a pad byte after an odd body
};

// The body of a PCM "fmt " chunk: 16 bytes, or 18 with a zero extra-size field.
std::vector<uint8_t> WavFmtBody(uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample,
                                size_t size = 18, uint16_t formatTag = 1);

// "RIFF" size "WAVE" then the chunks. riffSize replaces the computed size when given.
std::vector<uint8_t> BuildRiffWave(const std::vector<WavChunk>& chunks,
                                   std::optional<uint32_t> riffSize = std::nullopt);

// A plain PCM file: "fmt " (18 bytes) and "data".
std::vector<uint8_t> BuildWav(uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample,
                              const std::vector<uint8_t>& samples);
// 16-bit samples, interleaved when there are two channels.
std::vector<uint8_t> BuildWav16(uint16_t channels, uint32_t sampleRate, const std::vector<int16_t>& samples);

bool WriteWavFile(std::string_view gamePath, const std::vector<uint8_t>& image);
bool WriteWav16(std::string_view gamePath, uint16_t channels, uint32_t sampleRate,
                const std::vector<int16_t>& samples);

// A mono tone with short fades at both ends; `frequency2` other than 0 glides to it.
std::vector<int16_t> MakeTone(double frequency, double frequency2, uint32_t frames, uint32_t sampleRate,
                              int16_t amplitude);
