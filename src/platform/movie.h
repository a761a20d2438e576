// The movie service: an AVI file (with its sound, when asked) played onto a
// display surface, one picture at a time, on the platform clock.
//
// The steps follow one another as a media-stream player expects them:
//
//   MovieStream::Create          the stream object
//   MovieStream::Initialize      for reading
//   MovieStream::AddMediaStream  the primary video stream (on a display device),
//                                then optionally the primary audio stream
//   MovieStream::OpenFile        the file (kMovieFileNotFound when missing)
//   MovieStream::GetMediaStream  the primary video stream
//   MovieMedia::QueryVideo       its picture interface
//   MovieVideo::CreateSample     one sample: a surface of the picture's size
//   MovieSample::GetSurface      that surface and the rectangle of the picture
//   MovieStream::SetState        running: the clock starts and the sound plays
//   MovieSample::Update          waits until the next picture is due (NowMs;
//                                the headless clock is virtual, so this is
//                                fast and repeatable), decodes it into the
//                                surface in the display's layout and returns 0;
//                                kMovieEndOfStream once the last picture's time
//                                is over, or a failure
//
// Every step returns 0 or a failure code from movie_decoder.h. Objects are
// shared: any of them may be dropped in any order. A file without a sound
// track plays silent; the sound goes through the mixer as one sound voice,
// stopped when the stream stops or is dropped.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/movie_decoder.h"

namespace plat {

enum class MovieMediaId { PrimaryVideo, PrimaryAudio };
enum class MovieRunState { Stopped, Running };

// AddMediaStream flag: the audio stream plays through the default output.
constexpr uint32_t kMovieAddDefaultRenderer = 0x1;

class MovieMedia;
class MovieVideo;
class MovieSample;
struct MovieShared;

class MovieStream {
 public:
  static MovieResult Create(std::shared_ptr<MovieStream>& out);
  ~MovieStream();
  MovieStream(const MovieStream&) = delete;
  MovieStream& operator=(const MovieStream&) = delete;

  MovieResult Initialize();
  // Video: device is the display device the sample surfaces are made on.
  // Audio: device is unused; flags may hold kMovieAddDefaultRenderer.
  MovieResult AddMediaStream(DisplayDevice* device, MovieMediaId id, uint32_t flags);
  MovieResult OpenFile(std::string_view gamePath);
  MovieResult GetMediaStream(MovieMediaId id, std::shared_ptr<MovieMedia>& out);
  MovieResult SetState(MovieRunState state);

 private:
  MovieStream();
  std::shared_ptr<MovieShared> shared_;
};

class MovieMedia {
 public:
  explicit MovieMedia(std::shared_ptr<MovieShared> shared, MovieMediaId id);
  MovieMediaId Id() const { return id_; }
  // The picture interface: kMovieNoInterface for the audio stream.
  MovieResult QueryVideo(std::shared_ptr<MovieVideo>& out);

 private:
  std::shared_ptr<MovieShared> shared_;
  MovieMediaId id_;
};

class MovieVideo {
 public:
  explicit MovieVideo(std::shared_ptr<MovieShared> shared);
  // A sample with a surface of the picture's size made by the stream.
  MovieResult CreateSample(std::shared_ptr<MovieSample>& out);
  MovieResult GetPictureSize(int32_t& width, int32_t& height);

 private:
  std::shared_ptr<MovieShared> shared_;
};

class MovieSample {
 public:
  MovieSample(std::shared_ptr<MovieShared> shared, SurfaceRef surface);
  MovieResult GetSurface(SurfaceRef& out, Rect& pictureRect);
  MovieResult Update();

 private:
  std::shared_ptr<MovieShared> shared_;
  SurfaceRef surface_;
};

namespace headless {

// The steps a test can make fail (with the given code), each once.
enum class MovieStep {
  Create,
  Initialize,
  AddVideo,
  AddAudio,
  OpenFile,
  GetMediaStream,
  QueryVideo,
  CreateSample,
  GetSurface,
  SetState,
  Update,
};
void FailMovieStep(MovieStep step, MovieResult code);
void ClearMovieFaults();

}  // namespace headless

}  // namespace plat
