/*
 * Implements the movie service over one MovieShared record that the stream, its media, video and
 * sample objects all hold through shared_ptr, so any of them may outlive the others. Each stream
 * step sets flags in that record, and later steps check them, answering kMovieWrongState when
 * called out of order. OpenFile builds the decoder and, when audio was added and the file has a
 * sound track, turns that track into a mixer sound. SetState starts the clock and the sound, and
 * Update paces decoding against the clock while writing each picture into the sample's surface.
 * Every step first takes any one-shot failure a test has queued for it.
 */
#include "platform/movie.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"

namespace plat {

namespace {

// One fault slot for each MovieStep, counted up to Update, the enum's last member.
constexpr size_t kStepCount = static_cast<size_t>(headless::MovieStep::Update) + 1;
std::mutex faultMutex;
std::array<MovieResult, kStepCount> faults{};

// A one-shot failure set by a test, or 0.
MovieResult TakeFault(headless::MovieStep step) {
  std::lock_guard lock(faultMutex);
  // Reading and clearing the slot under one lock makes a queued fault fire exactly once, on the
  // next call of its step.
  MovieResult& slot = faults[static_cast<size_t>(step)];
  const MovieResult code = slot;
  slot = kMovieOk;
  return code;
}

}  // namespace

// State shared by one stream and every object made from it; it lives until the last of them is
// dropped.
struct MovieShared {
  bool initialized = false;
  bool videoAdded = false;
  bool audioAdded = false;
  bool opened = false;
  bool running = false;
  bool ended = false;
  DisplayDevice* device = nullptr;
  MovieModuleRef module;  // held from Create: a stream that exists can open its file
  std::string name;
  std::unique_ptr<MovieDecoder> decoder;
  // Mixer sound made from the movie's track, or 0 when there is none; this record stops and
  // destroys it.
  SoundHandle sound = 0;
  bool soundStarted = false;
  uint32_t startMs = 0;     // the clock's reading at the movie's time 0
  uint32_t shownMs = 0;     // movie time of the last picture shown

  // Runs when the last holder lets go, so dropping the objects in any order still ends the movie's
  // audio.
  ~MovieShared() {
    if (sound != 0) {
      StopSound(sound);
      DestroySound(sound);
    }
  }

  // Waits until the movie time is reached on the clock.
  void WaitFor(uint32_t movieMs) const {
    // Unsigned subtraction read as signed gives a due time already passed a value of 0 or below,
    // even across a wrap of the millisecond counter. Example: startMs 1000, movieMs 66 and NowMs
    // 1050 give left 16, so it sleeps 16 ms and checks again.
    const uint32_t due = startMs + movieMs;
    for (;;) {
      const auto left = static_cast<int32_t>(due - NowMs());
      if (left <= 0) return;
      SleepMs(static_cast<uint32_t>(left));
    }
  }
};

// ---- stream ---------------------------------------------------------------

MovieStream::MovieStream() = default;
MovieStream::~MovieStream() = default;

MovieResult MovieStream::Create(std::shared_ptr<MovieStream>& out) {
  out.reset();
  if (MovieResult r = TakeFault(headless::MovieStep::Create); r != kMovieOk) return r;
  try {
    // Uses plain new because the constructor is private and make_shared cannot reach it.
    std::shared_ptr<MovieStream> stream(new MovieStream());
    stream->shared_ = std::make_shared<MovieShared>();
    // The module is taken here, so any stream that is handed out can open its file; without the
    // module the caller gets kMovieNotInstalled and an empty pointer.
    stream->shared_->module = AcquireMovieModule();
    if (stream->shared_->module == nullptr) return kMovieNotInstalled;
    out = std::move(stream);
  } catch (const std::bad_alloc&) {
    return kMovieOutOfMemory;
  }
  return kMovieOk;
}

MovieResult MovieStream::Initialize() {
  if (MovieResult r = TakeFault(headless::MovieStep::Initialize); r != kMovieOk) return r;
  // Initialize succeeds at most once per stream.
  if (shared_->initialized) return kMovieWrongState;
  shared_->initialized = true;
  return kMovieOk;
}

MovieResult MovieStream::AddMediaStream(DisplayDevice* device, MovieMediaId id, uint32_t /*flags*/) {
  MovieShared& s = *shared_;
  // Any id other than PrimaryVideo is handled as the audio stream, and the flags are ignored.
  const bool video = id == MovieMediaId::PrimaryVideo;
  if (MovieResult r = TakeFault(video ? headless::MovieStep::AddVideo : headless::MovieStep::AddAudio);
      r != kMovieOk) {
    return r;
  }
  // Streams can be added only after Initialize and before OpenFile, each of them once.
  if (!s.initialized || s.opened) return kMovieWrongState;
  if (video) {
    if (device == nullptr) return kMovieInvalidArgs;
    if (s.videoAdded) return kMovieWrongState;
    s.device = device;
    s.videoAdded = true;
  } else {
    if (s.audioAdded) return kMovieWrongState;
    s.audioAdded = true;
  }
  return kMovieOk;
}

MovieResult MovieStream::OpenFile(std::string_view gamePath) {
  MovieShared& s = *shared_;
  if (MovieResult r = TakeFault(headless::MovieStep::OpenFile); r != kMovieOk) return r;
  if (!s.initialized || s.opened || !s.videoAdded) return kMovieWrongState;
  std::unique_ptr<MovieDecoder> decoder;
  try {
    // The decoder goes into a local and is moved into the record only on success, so a failed open
    // leaves the stream unopened.
    if (MovieResult r = MovieDecoder::Open(gamePath, s.audioAdded, decoder); r != kMovieOk) return r;
  } catch (const std::bad_alloc&) {
    return kMovieOutOfMemory;
  }
  s.name = std::string(gamePath);
  // The sound is made only when audio was added, the file has a track and the audio output opens;
  // otherwise sound stays 0 and the movie plays silent.
  if (s.audioAdded && decoder->HasSound() && OpenAudio()) {
    const std::vector<int16_t>& track = decoder->Sound();
    // The track is stereo 16-bit at 44100 Hz: 2 channels of 2 bytes give blockAlign 4 and 176400
    // bytes a second.
    WaveFormat format;
    format.formatTag = kWaveFormatPcm;
    format.channels = 2;
    format.samplesPerSec = 44100;
    format.blockAlign = 4;
    format.avgBytesPerSec = 44100 * 4;
    format.bitsPerSample = 16;
    // Writes each sample low byte first, so the bytes are little-endian whatever the host's byte
    // order. Example: -2 is 0xFFFE and is stored as FE, then FF.
    std::vector<uint8_t> bytes(track.size() * 2);
    for (size_t i = 0; i < track.size(); ++i) {
      const auto v = static_cast<uint16_t>(track[i]);
      bytes[i * 2] = static_cast<uint8_t>(v & 0xFF);
      bytes[i * 2 + 1] = static_cast<uint8_t>(v >> 8);
    }
    s.sound = CreateSound(format, bytes, s.name);  // 0: the movie plays silent
  }
  // Stored before opened is set, so every check of opened also guarantees a decoder for
  // GetPictureSize, CreateSample and Update.
  s.decoder = std::move(decoder);
  s.opened = true;
  return kMovieOk;
}

MovieResult MovieStream::GetMediaStream(MovieMediaId id, std::shared_ptr<MovieMedia>& out) {
  out.reset();
  if (MovieResult r = TakeFault(headless::MovieStep::GetMediaStream); r != kMovieOk) return r;
  // A handle is given only for a stream added earlier; it may be asked for before OpenFile.
  const bool added = id == MovieMediaId::PrimaryVideo ? shared_->videoAdded : shared_->audioAdded;
  if (!added) return kMovieInvalidArgs;
  out = std::make_shared<MovieMedia>(shared_, id);
  return kMovieOk;
}

MovieResult MovieStream::SetState(MovieRunState state) {
  MovieShared& s = *shared_;
  if (MovieResult r = TakeFault(headless::MovieStep::SetState); r != kMovieOk) return r;
  if (state == MovieRunState::Running) {
    if (!s.opened) return kMovieWrongState;
    // Running twice is harmless and does not reset the clock.
    if (s.running) return kMovieOk;
    s.running = true;
    // The clock goes on from the picture last shown.
    s.startMs = NowMs() - s.shownMs;
    // The sound plays from its start only on the first run and never after the end, so a resume
    // after Stopped leaves it silent.
    if (s.sound != 0 && !s.soundStarted && !s.ended) {
      s.soundStarted = true;
      PlaySound(s.sound, false);
    }
    return kMovieOk;
  }
  // Any state other than Running stops the movie; stopping an already stopped stream still returns
  // kMovieOk.
  if (s.running && s.sound != 0) StopSound(s.sound);
  s.running = false;
  return kMovieOk;
}

// ---- media, video, sample -------------------------------------------------

MovieMedia::MovieMedia(std::shared_ptr<MovieShared> shared, MovieMediaId id)
    : shared_(std::move(shared)), id_(id) {}

MovieResult MovieMedia::QueryVideo(std::shared_ptr<MovieVideo>& out) {
  out.reset();
  if (MovieResult r = TakeFault(headless::MovieStep::QueryVideo); r != kMovieOk) return r;
  if (id_ != MovieMediaId::PrimaryVideo) return kMovieNoInterface;
  out = std::make_shared<MovieVideo>(shared_);
  return kMovieOk;
}

MovieVideo::MovieVideo(std::shared_ptr<MovieShared> shared) : shared_(std::move(shared)) {}

MovieResult MovieVideo::GetPictureSize(int32_t& width, int32_t& height) {
  if (!shared_->opened) return kMovieWrongState;
  width = shared_->decoder->Width();
  height = shared_->decoder->Height();
  return kMovieOk;
}

MovieResult MovieVideo::CreateSample(std::shared_ptr<MovieSample>& out) {
  out.reset();
  if (MovieResult r = TakeFault(headless::MovieStep::CreateSample); r != kMovieOk) return r;
  MovieShared& s = *shared_;
  // OpenFile requires the video stream, which sets device, so this check fails only before the
  // file is opened.
  if (!s.opened || s.device == nullptr) return kMovieWrongState;
  SurfaceDesc desc;
  // An offscreen system-memory surface the picture's size, which Update locks and fills.
  desc.caps = kCapsOffscreenPlain | kCapsSystemMemory;
  desc.width = s.decoder->Width();
  desc.height = s.decoder->Height();
  SurfaceRef surface;
  // A display failure code is passed back as the movie result unchanged.
  if (DisplayResult r = s.device->CreateSurface(desc, surface); r != kDisplayOk) return r;
  out = std::make_shared<MovieSample>(shared_, std::move(surface));
  return kMovieOk;
}

MovieSample::MovieSample(std::shared_ptr<MovieShared> shared, SurfaceRef surface)
    : shared_(std::move(shared)), surface_(std::move(surface)) {}

MovieResult MovieSample::GetSurface(SurfaceRef& out, Rect& pictureRect) {
  out.reset();
  if (MovieResult r = TakeFault(headless::MovieStep::GetSurface); r != kMovieOk) return r;
  out = surface_;
  pictureRect = Rect{0, 0, surface_->Width(), surface_->Height()};
  return kMovieOk;
}

MovieResult MovieSample::Update() {
  if (MovieResult r = TakeFault(headless::MovieStep::Update); r != kMovieOk) return r;
  MovieShared& s = *shared_;
  // A stopped stream decodes nothing; after the end, every call returns kMovieEndOfStream without
  // reaching the decoder.
  if (!s.running) return kMovieNotRunning;
  if (s.ended) return kMovieEndOfStream;
  uint32_t timeMs = 0;
  const MovieResult decoded = s.decoder->DecodeNext(timeMs);
  if (decoded == kMovieEndOfStream) {
    // The last picture stays up for its own time before the movie ends.
    s.WaitFor(s.shownMs + s.decoder->FrameDurationMs());
    s.ended = true;
    return kMovieEndOfStream;
  }
  if (decoded != kMovieOk) return decoded;
  // The picture replaces the previous one no earlier than its time; shownMs lets SetState resume
  // the clock from it.
  s.WaitFor(timeMs);
  s.shownMs = timeMs;
  uint16_t* pixels = nullptr;
  int32_t pitch = 0;
  if (DisplayResult r = surface_->Lock(pixels, pitch); r != kDisplayOk) return r;
  // The decoder writes straight into the locked surface, using its pitch and the display's 16-bit
  // layout.
  s.decoder->ConvertPicture(pixels, pitch, DisplayPixelLayout());
  surface_->Unlock();
  return kMovieOk;
}

namespace headless {

// Arms a one-shot failure: the next call of that step returns code instead of running, and the
// slot is cleared.
void FailMovieStep(MovieStep step, MovieResult code) {
  std::lock_guard lock(faultMutex);
  faults[static_cast<size_t>(step)] = code;
}

// Disarms every step at once.
void ClearMovieFaults() {
  std::lock_guard lock(faultMutex);
  faults.fill(kMovieOk);
}

}  // namespace headless

}  // namespace plat
