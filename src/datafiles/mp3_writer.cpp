#include "datafiles/mp3_writer.h"

#include <cstdio>
#include <string>

#include "platform/files.h"
#include "platform/mp3_encoder.h"

bool WriteMp3(std::string_view gamePath, const std::vector<int16_t>& samples, int channels, int sampleRate,
              int bitRate) {
  if (channels != 1 && channels != 2) return false;
  std::vector<uint8_t> stream;
  std::string error;
  if (!plat::EncodeMp3(samples.data(), samples.size() / channels, channels, sampleRate, bitRate, stream,
                       &error)) {
    std::fprintf(stderr, "WriteMp3: %s\n", error.c_str());
    return false;
  }
  return plat::WriteFileAtomically(gamePath, stream.data(), stream.size());
}
