// Fuzzes the movie decoder: opening an AVI image (with its sound track when the
// size is odd, so both paths are covered at half the cost), then decoding and
// converting its first pictures in both 16-bit layouts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/movie_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The movie module stays open across inputs: opening it again for each one
  // would cost more than decoding.
  static const plat::MovieModuleRef module = plat::AcquireMovieModule();
  if (module == nullptr) __builtin_trap();
  std::unique_ptr<plat::MovieDecoder> decoder;
  if (plat::MovieDecoder::OpenImage(data, size, (size & 1) != 0, decoder) != plat::kMovieOk) return 0;
  const int32_t width = decoder->Width(), height = decoder->Height();
  if (width < 1 || height < 1 || width > plat::kMaxMoviePictureSide || height > plat::kMaxMoviePictureSide) {
    __builtin_trap();
  }
  if (decoder->Sound().size() % 2 != 0 || decoder->Sound().size() > plat::kMaxMovieSoundFrames * 2) {
    __builtin_trap();
  }
  // A row step wider than the picture catches writes past a row's end.
  const int32_t row = width + 3;
  std::vector<uint16_t> pixels(static_cast<size_t>(row) * height);
  uint32_t previous = 0;
  for (int i = 0; i < 6; ++i) {
    uint32_t time = 0;
    if (decoder->DecodeNext(time) != plat::kMovieOk) break;
    if (time < previous) __builtin_trap();  // times never go back
    previous = time;
    decoder->ConvertPicture(pixels.data(), row * 2, i & 1);
  }
  return 0;
}
