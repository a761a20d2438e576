// Writes the seed corpus of the WAV fuzz target into the folder given.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "datafiles/wav_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds_wav <folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return 1;

  // One tone serves both 16-bit seeds. stereo16.wav reads the same samples as stereo at 22050, so
  // each frame pairs two successive samples.
  const std::vector<int16_t> tone = MakeTone(440, 880, 64, 8000, 12000);
  std::vector<uint8_t> eight(tone.size());
  // Takes the high byte and adds 128 to make it unsigned. For example, -12000 >> 8 = -47, and
  // adding 128 gives 81.
  for (size_t i = 0; i < tone.size(); ++i) eight[i] = static_cast<uint8_t>((tone[i] >> 8) + 128);
  // Three bytes, giving the LIST chunk and the short data chunk an odd-length body.
  const std::vector<uint8_t> odd = {1, 2, 3};

  // fmt16.wav passes an extra field to its format body, long_data.wav passes extra values with
  // only three data bytes, and no_data.wav has no data chunk at all.
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> seeds = {
      {"mono16.wav", BuildWav16(1, 8000, tone)},
      {"stereo16.wav", BuildWav16(2, 22050, tone)},
      {"mono8.wav", BuildWav(1, 11025, 8, eight)},
      {"fmt16.wav", BuildRiffWave({{"fmt ", WavFmtBody(1, 8000, 8, 16)}, {"data", eight}})},
      {"list.wav", BuildRiffWave({{"fmt ", WavFmtBody(2, 8000, 8)}, {"LIST", odd}, {"data", eight}})},
      {"long_data.wav", BuildRiffWave({{"fmt ", WavFmtBody(1, 8000, 16)}, {"data", odd, 100000u, false}})},
      {"no_data.wav", BuildRiffWave({{"fmt ", WavFmtBody(1, 8000, 16)}})},
  };
  for (const auto& [name, bytes] : seeds) {
    // Returns 1 when a file can't be opened, fully written or closed. The fclose still runs after
    // a short write.
    std::FILE* file = std::fopen((folder / name).c_str(), "wb");
    if (file == nullptr) return 1;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !ok) return 1;
  }
  return 0;
}
