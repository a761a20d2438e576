// MP3 decoding for the music voice: one file, decoded as it plays and
// converted to the mixer's 44100 Hz 16-bit stereo.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/mixer.h"

namespace plat {

class Mp3Decoder : public MusicSource {
 public:
  // Opens a file through the path resolver. Null, with the reason in *error,
  // when it is missing or holds no decodable audio stream.
  static std::unique_ptr<Mp3Decoder> Open(std::string_view gamePath, std::string* error = nullptr);
  // The same for an MP3 image in memory; the bytes must outlive the decoder.
  static std::unique_ptr<Mp3Decoder> OpenImage(const uint8_t* bytes, size_t size, std::string* error = nullptr);

  ~Mp3Decoder() override;
  size_t Read(int16_t* out, size_t frames) override;
  bool Rewind() override;

  struct State;

 private:
  explicit Mp3Decoder(std::unique_ptr<State> state);
  // Takes a stream of mp3_decoder.cpp, closed on failure too.
  static std::unique_ptr<Mp3Decoder> OpenStream(void* stream, std::string* error);
  std::unique_ptr<State> state_;
};

// Decodes a whole file at once (tests and tools). False when it cannot be opened.
bool DecodeMp3File(std::string_view gamePath, std::vector<int16_t>& stereo, std::string* error = nullptr);

}  // namespace plat
