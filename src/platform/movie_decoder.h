// Decoding of AVI movies: pictures converted to the display's 16-bit layout,
// and the sound track (when wanted) decoded whole into the mixer's 44100 Hz
// 16-bit stereo at open.
//
// The file is outside data: only the AVI container is accepted, the picture
// must be 1..2048 pixels on each side, and a sound track is cut at
// kMaxMovieSoundFrames. A picture whose size changes in the stream is clipped
// to the size reported at open; nothing outside the caller's buffer is written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace plat {

// 0 is success, 1 the end of the stream, negative values are failures (shown
// as eight hexadecimal digits in the game's error boxes).
using MovieResult = int32_t;
constexpr MovieResult kMovieOk = 0;
constexpr MovieResult kMovieEndOfStream = 1;
constexpr MovieResult kMovieFileNotFound = static_cast<int32_t>(0x80070002u);
constexpr MovieResult kMovieOutOfMemory = static_cast<int32_t>(0x8007000Eu);
constexpr MovieResult kMovieInvalidArgs = static_cast<int32_t>(0x80070057u);
constexpr MovieResult kMovieNoInterface = static_cast<int32_t>(0x80004002u);
constexpr MovieResult kMovieWrongState = static_cast<int32_t>(0x8004F001u);
constexpr MovieResult kMovieNotRunning = static_cast<int32_t>(0x8004F002u);
constexpr MovieResult kMovieBadFile = static_cast<int32_t>(0x8004F010u);      // not a readable AVI
constexpr MovieResult kMovieNoVideo = static_cast<int32_t>(0x8004F011u);      // no picture stream
constexpr MovieResult kMovieUnsupported = static_cast<int32_t>(0x8004F012u);  // codec, pixels or size
constexpr MovieResult kMovieDecodeFailed = static_cast<int32_t>(0x8004F013u);
constexpr MovieResult kMovieNotInstalled = static_cast<int32_t>(0x80040154u);  // no movie module

constexpr int32_t kMaxMoviePictureSide = 2048;
constexpr size_t kMaxMovieSoundFrames = 44100u * 60u * 5u;  // five minutes

// The movie module (see movie_codec.h), opened beside the program on the first
// call and closed when the last reference is dropped: every decoder and every
// movie stream holds one. Null, with the reason on stderr, when it cannot be
// opened; movies then fail with kMovieNotInstalled and the game goes on.
struct MovieModule;
using MovieModuleRef = std::shared_ptr<const MovieModule>;
MovieModuleRef AcquireMovieModule();

struct MovieSource;

class MovieDecoder {
 public:
  // Opens a file through the path resolver: kMovieFileNotFound when it cannot
  // be opened, kMovieBadFile, kMovieNoVideo or kMovieUnsupported when it holds
  // no picture stream this decoder can show. withSound decodes the sound track
  // too (a file without one, or with one that cannot be decoded, plays silent).
  static MovieResult Open(std::string_view gamePath, bool withSound, std::unique_ptr<MovieDecoder>& out);
  // The same for an AVI image in memory; the bytes must outlive the decoder.
  static MovieResult OpenImage(const uint8_t* bytes, size_t size, bool withSound,
                               std::unique_ptr<MovieDecoder>& out);

  ~MovieDecoder();
  MovieDecoder(const MovieDecoder&) = delete;
  MovieDecoder& operator=(const MovieDecoder&) = delete;

  int32_t Width() const;
  int32_t Height() const;
  // How long a picture stays up when the stream gives no later time, in ms.
  uint32_t FrameDurationMs() const;

  // Decodes the next picture and gives the time it is due, in milliseconds
  // from the start (never earlier than the picture before it). kMovieOk,
  // kMovieEndOfStream after the last picture, or a failure.
  MovieResult DecodeNext(uint32_t& timeMs);
  // Writes the last decoded picture as 16-bit pixels (is565: 1 = 5-6-5,
  // 0 = 5-5-5) into a buffer of Width() x Height() with the row step in bytes.
  void ConvertPicture(uint16_t* pixels, int32_t pitchBytes, int32_t is565) const;

  bool HasSound() const;
  // The sound track, 44100 frames a second, interleaved stereo.
  const std::vector<int16_t>& Sound() const;

  struct State;

 private:
  explicit MovieDecoder(std::unique_ptr<State> state);
  static MovieResult OpenSource(const MovieSource& source, bool withSound, std::unique_ptr<MovieDecoder>& out);
  std::unique_ptr<State> state_;
};

}  // namespace plat
