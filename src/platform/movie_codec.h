// The boundary between the platform layer and the movie module: a shared
// object of ours (kMovieModuleFile, built beside the game's binary) that holds
// the movie decoder and links the media libraries it needs. Those libraries
// and what they pull in take some 26 MB once mapped and relocated, and the
// game plays one short movie at start, so the platform layer opens the module
// when a movie is opened and closes it once the last movie is gone.
//
// Both sides are built from this tree by the same compiler; kMovieModuleVersion
// changes whenever this header does.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/movie_decoder.h"

namespace plat {

constexpr uint32_t kMovieModuleVersion = 1;
constexpr const char kMovieModuleFile[] = "pelumia_movie.so";
constexpr const char kMovieModuleEntry[] = "PelumiaMovieModule";

// One opened movie inside the module; see MovieDecoder for what each call does.
class MovieCodec {
 public:
  virtual ~MovieCodec() = default;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  virtual uint32_t FrameDurationMs() const = 0;
  virtual MovieResult DecodeNext(uint32_t& timeMs) = 0;
  virtual void ConvertPicture(uint16_t* pixels, int32_t pitchBytes, int32_t is565) const = 0;
  virtual const std::vector<int16_t>& Sound() const = 0;
};

// Where a movie is read from: a host path already resolved, or (with a null
// path) an image in memory that outlives the movie.
struct MovieSource {
  const char* path = nullptr;
  const uint8_t* bytes = nullptr;
  size_t size = 0;
};

struct MovieModuleApi {
  uint32_t version;
  // kMovieOk with a new movie in *out (the caller deletes it before it closes
  // the module), or a failure code of movie_decoder.h with *out null.
  MovieResult (*open)(const MovieSource& source, bool withSound, MovieCodec** out);
};

}  // namespace plat

// The module's one exported symbol, named by kMovieModuleEntry.
extern "C" const plat::MovieModuleApi* PelumiaMovieModule();
