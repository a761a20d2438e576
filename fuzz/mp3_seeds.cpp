// Writes the seed corpus of the MP3 fuzz target into the folder given: short
// tones at the rates and layouts music comes in, and one file joined from two
// rates.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "datafiles/mp3_writer.h"
#include "datafiles/wav_writer.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds_mp3 <folder>\n");
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return 1;

  struct Seed {
    const char* name;
    int rate;
    int channels;
  };
  std::string joined;
  for (const Seed& seed : {Seed{"mono44100.mp3", 44100, 1}, Seed{"stereo22050.mp3", 22050, 2},
                           Seed{"mono11025.mp3", 11025, 1}, Seed{"stereo48000.mp3", 48000, 2}}) {
    const std::vector<int16_t> tone = MakeTone(440, 880, static_cast<uint32_t>(seed.rate / 20), seed.rate, 12000);
    std::vector<int16_t> samples;
    for (int16_t v : tone) {
      for (int c = 0; c < seed.channels; ++c) samples.push_back(v);
    }
    const std::string path = (folder / seed.name).string();
    if (!WriteMp3(path, samples, seed.channels, seed.rate, 32000)) return 1;
    std::string bytes;
    if (!plat::ReadWholeFile(path, bytes)) return 1;
    if (seed.rate == 44100 || seed.rate == 11025) joined += bytes;
  }
  return plat::WriteFileAtomically((folder / "joined.mp3").string(), joined.data(), joined.size()) ? 0 : 1;
}
