// Test movies made with the AVI writer: each picture is split into a left and
// a right half of colours that depend on the picture's number, so a test can
// tell which picture landed where.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/avi_writer.h"

namespace movie_test {

struct Rgb {
  int r, g, b;
};

// Colours that survive 5-6-5 and 5-5-5 exactly (multiples of 8).
inline Rgb LeftColour(int picture) { return {8 * ((picture * 5 + 3) % 32), 8 * ((picture * 3 + 1) % 32), 200}; }
inline Rgb RightColour(int picture) { return {248, 8 * ((picture * 7 + 2) % 32), 8 * (picture % 32)}; }

inline uint16_t Pack565(Rgb c) { return static_cast<uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)); }
inline uint16_t Pack555(Rgb c) { return static_cast<uint16_t>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3)); }

inline AviMovie MakeMovie(int width, int height, int pictures, int fps, AviVideoCodec codec,
                          double soundSeconds) {
  AviMovie movie;
  movie.width = width;
  movie.height = height;
  movie.framesPerSecond = fps;
  movie.codec = codec;
  for (int i = 0; i < pictures; ++i) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Rgb c = x < width / 2 ? LeftColour(i) : RightColour(i);
        uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        p[0] = static_cast<uint8_t>(c.r);
        p[1] = static_cast<uint8_t>(c.g);
        p[2] = static_cast<uint8_t>(c.b);
      }
    }
    movie.pictures.push_back(std::move(rgb));
  }
  if (soundSeconds > 0) {
    movie.channels = 1;
    movie.sampleRate = 22050;
    const int count = static_cast<int>(soundSeconds * movie.sampleRate);
    for (int i = 0; i < count; ++i) {
      movie.samples.push_back(static_cast<int16_t>((i % 50) < 25 ? 8000 : -8000));  // a 441 Hz square
    }
  }
  return movie;
}

}  // namespace movie_test
