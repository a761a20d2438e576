// Fuzzes the WAV reader and, for every file it accepts, the mixer's use of
// the samples (conversion, resampling, looping).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/mixer.h"
#include "platform/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::WavData wav;
  if (!plat::ReadWav(data, size, wav)) return 0;
  if (wav.samples.size() % wav.format.blockAlign != 0) __builtin_trap();
  plat::Mixer mixer;
  const plat::Mixer::SoundId id = mixer.AddSound(wav.format, wav.samples);
  if (id == 0) __builtin_trap();  // the reader only accepts playable formats
  mixer.Play(id, size % 2 == 0);
  std::vector<int16_t> out(512 * plat::kMixChannels);
  mixer.Mix(out.data(), 512);
  return 0;
}
