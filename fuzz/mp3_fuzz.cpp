// Fuzzes the music decoder: the input is played as a track (its first 8192
// frames, a few MP3 frames: enough to reach a change of rate), rewound, and
// read again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/mixer.h"
#include "platform/mp3_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<plat::Mp3Decoder> decoder = plat::Mp3Decoder::OpenImage(data, size);
  if (decoder == nullptr) return 0;
  constexpr size_t kAsk = 1000;
  std::vector<int16_t> out(kAsk * plat::kMixChannels);
  for (size_t total = 0; total < 8192;) {
    const size_t got = decoder->Read(out.data(), kAsk);
    if (got > kAsk) __builtin_trap();
    if (got == 0) break;
    total += got;
  }
  if (decoder->Rewind() && decoder->Read(out.data(), kAsk) > kAsk) __builtin_trap();
  return 0;
}
