// Fuzzes the movie decoder: opening an AVI image (with its sound track when the
// size is odd, so both paths are covered at half the cost), then decoding and
// converting its first pictures in both 16-bit layouts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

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
  // Each row is followed by a guard that must come back untouched, so a write
  // past any row's end shows, not only one past the last row. The picture
  // itself is never read, so it is not cleared.
  constexpr int32_t kGuard = 3;
  constexpr uint16_t kGuardValue = 0xA5C3;
  const int32_t row = width + kGuard;
  const auto pixels = std::make_unique_for_overwrite<uint16_t[]>(static_cast<size_t>(row) * height);
  for (int32_t y = 0; y < height; ++y) std::fill_n(&pixels[static_cast<size_t>(y) * row + width], kGuard, kGuardValue);
  uint32_t previous = 0;
  for (int i = 0; i < 6; ++i) {
    uint32_t time = 0;
    if (decoder->DecodeNext(time) != plat::kMovieOk) break;
    if (time < previous) __builtin_trap();  // times never go back
    previous = time;
    decoder->ConvertPicture(pixels.get(), row * 2, i & 1);
    for (int32_t y = 0; y < height; ++y) {
      const uint16_t* guard = &pixels[static_cast<size_t>(y) * row + width];
      if (std::count(guard, guard + kGuard, kGuardValue) != kGuard) __builtin_trap();
    }
  }
  return 0;
}
