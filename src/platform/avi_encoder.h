// AVI encoding for the demo movie and test fixtures: pictures in one of three
// video codecs, with an optional 16-bit PCM sound track, muxed into an AVI
// image in memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

enum class AviVideoCodec {
  Raw,       // uncompressed 24-bit pictures (exact, large)
  Lossless,  // FFV1 (exact, small for flat pictures)
  Jpeg,      // Motion JPEG (lossy)
};

struct AviEncodeInput {
  int32_t width = 0;   // 1..2048; Jpeg needs even sizes
  int32_t height = 0;
  int32_t framesPerSecond = 15;  // 1..120
  AviVideoCodec codec = AviVideoCodec::Lossless;
  // Each picture is width x height pixels of 3 bytes red, green, blue, rows top down.
  std::vector<std::vector<uint8_t>> pictures;
  // Optional sound: interleaved 16-bit samples; empty for a movie without a track.
  std::vector<int16_t> samples;
  int32_t channels = 1;       // 1 or 2
  int32_t sampleRate = 22050;  // 8000..96000
};

// Encodes the movie. False, with the reason in *error, when the input is not
// valid or an encoder is missing.
bool EncodeAvi(const AviEncodeInput& input, std::vector<uint8_t>& out, std::string* error = nullptr);

}  // namespace plat
