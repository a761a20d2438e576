// Writes the seed corpus of the AVI fuzz target into the folder given: small
// movies in each video codec, with and without a sound track.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "datafiles/avi_writer.h"

namespace {

// Pictures are width × height RGB triples at 10 a second; sound is soundFrames frames of 8000 Hz
// in the given number of channels.
AviMovie Movie(int width, int height, int pictures, AviVideoCodec codec, int soundFrames, int channels) {
  AviMovie movie;
  movie.width = width;
  movie.height = height;
  movie.framesPerSecond = 10;
  movie.codec = codec;
  for (int i = 0; i < pictures; ++i) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    // Each byte is (p × 29 + i × 71) & 0xFF, so pictures differ: byte 1 of picture 1 is 29 + 71 =
    // 100.
    for (size_t p = 0; p < rgb.size(); ++p) rgb[p] = static_cast<uint8_t>((p * 29 + i * 71) & 0xFF);
    movie.pictures.push_back(std::move(rgb));
  }
  movie.channels = channels;
  movie.sampleRate = 8000;
  // The samples are interleaved, soundFrames × channels in all: the stereo seed's 300 frames give
  // 600 values.
  for (int i = 0; i < soundFrames * channels; ++i) movie.samples.push_back(static_cast<int16_t>(i * 997));
  return movie;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds_avi <folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  // With the error_code form, a folder that cannot be made returns 1 rather than throwing.
  std::filesystem::create_directories(folder, error);
  if (error) return 1;

  // Seeds without sound pass 0 frames, which leaves their samples empty.
  const std::vector<std::pair<const char*, AviMovie>> seeds = {
      {"raw.avi", Movie(8, 6, 3, AviVideoCodec::Raw, 0, 1)},
      {"raw_sound.avi", Movie(6, 5, 2, AviVideoCodec::Raw, 400, 1)},
      {"lossless.avi", Movie(12, 8, 3, AviVideoCodec::Lossless, 0, 1)},
      {"lossless_stereo.avi", Movie(8, 8, 2, AviVideoCodec::Lossless, 300, 2)},
      {"jpeg.avi", Movie(16, 16, 2, AviVideoCodec::Jpeg, 200, 1)},
  };
  for (const auto& [name, movie] : seeds) {
    std::vector<uint8_t> bytes;
    if (!EncodeAviMovie(movie, bytes)) return 1;
    std::FILE* file = std::fopen((folder / name).c_str(), "wb");
    if (file == nullptr) return 1;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed before checking, and a short write or a failed close both return 1.
    if (std::fclose(file) != 0 || !ok) return 1;
  }
  return 0;
}
