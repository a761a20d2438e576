#include "platform/mp3_decoder.h"

#include <mpg123.h>
#include <syn123.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files.h"

// Music is decoded with libmpg123 and turned into 16 bits with libsyn123.
// Both are small and have no dependencies of their own: the music plays during
// every round, and decoding it with the movie libraries kept some 26 MB of
// shared libraries resident all game long. A track that is not at the mixer's
// rate is brought to it by linear interpolation: the music is mixed on the
// game's own thread in headless runs, and the filter resampler of libsyn123
// took a fifth of a crowded round frame there.

namespace plat {
namespace {

constexpr size_t kChunkFrames = 1152;  // decoded per refill (one MPEG-1 frame), at the track's own rate

// Where a track is read from: a buffered file (mpg123's own file reader makes
// a read call for every few bytes of frame headers and side information), or
// bytes in memory. mpg123 owns it once opened and deletes it with CloseStream.
struct Stream {
  std::FILE* file = nullptr;
  const uint8_t* bytes = nullptr;
  size_t size = 0;
  size_t position = 0;
};

mpg123_ssize_t ReadStream(void* handle, void* buffer, size_t count) {
  auto* in = static_cast<Stream*>(handle);
  if (in->file != nullptr) {
    const size_t got = std::fread(buffer, 1, count, in->file);
    return got == 0 && std::ferror(in->file) ? -1 : static_cast<mpg123_ssize_t>(got);
  }
  const size_t take = std::min(count, in->size - in->position);
  if (take > 0) std::memcpy(buffer, in->bytes + in->position, take);
  in->position += take;
  return static_cast<mpg123_ssize_t>(take);
}

off_t SeekStream(void* handle, off_t offset, int whence) {
  auto* in = static_cast<Stream*>(handle);
  if (in->file != nullptr) return fseeko(in->file, offset, whence) == 0 ? ftello(in->file) : -1;
  const auto size = static_cast<off_t>(in->size);
  const off_t base = whence == SEEK_SET ? 0 : (whence == SEEK_CUR ? static_cast<off_t>(in->position) : size);
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
  if (offset < -base || offset > size - base) return -1;
  in->position = static_cast<size_t>(base + offset);
  return base + offset;
}

void CloseStream(void* handle) {
  auto* in = static_cast<Stream*>(handle);
  if (in->file != nullptr) std::fclose(in->file);
  delete in;
}

// Linear interpolation of stereo float frames from a track's rate to kMixRate,
// carried from one chunk to the next: `last` is the final frame of the chunk
// before, and `position` the place of the next output frame in input frames
// (32.32 fixed point), counted from `last` (0) through the chunk's frames
// (1 to n). Whole numbers keep the count of frames a chunk gives exact.
struct RateChanger {
  static constexpr int kFractionBits = 32;
  static constexpr uint64_t kOne = uint64_t{1} << kFractionBits;
  uint64_t step = kOne;  // input frames per output frame
  uint64_t position = kOne;
  float last[kMixChannels] = {};
  bool started = false;

  void Reset(long rate) {
    step = (static_cast<uint64_t>(rate) << kFractionBits) / kMixRate;
    position = kOne;
    started = false;
  }

  // The most output frames a chunk of `frames` input frames can give.
  size_t MostFrom(size_t frames) const { return static_cast<size_t>((uint64_t{frames} << kFractionBits) / step) + 2; }

  // Interpolates `frames` input frames into `out` (room for `room` frames);
  // returns the frames made. The frames after the first input frame are
  // counted before they are made, so that their loop tests one counter.
  size_t Run(const float* in, size_t frames, float* out, size_t room) {
    static_assert(kMixChannels == 2, "frames are stereo");
    constexpr float kFraction = 1.0f / static_cast<float>(kOne);
    if (frames == 0) return 0;
    if (!started) {
      std::memcpy(last, in, sizeof last);  // the track starts on its first frame
      started = true;
    }
    size_t made = 0;
    for (; position < kOne && made < room; ++made, position += step) {
      const float t = static_cast<float>(position) * kFraction;
      out[made * 2] = last[0] + (in[0] - last[0]) * t;
      out[made * 2 + 1] = last[1] + (in[1] - last[1]) * t;
    }
    const uint64_t end = uint64_t{frames} << kFractionBits;
    const uint64_t count = std::min<uint64_t>(position < end ? (end - position - 1) / step + 1 : 0, room - made);
    float* to = out + made * 2;
    uint64_t at = position;
    for (uint64_t k = 0; k < count; ++k, to += 2, at += step) {
      const float* a = in + ((at >> kFractionBits) - 1) * 2;  // frames 1 .. n - 1
      const float t = static_cast<float>(at & (kOne - 1)) * kFraction;
      to[0] = a[0] + (a[2] - a[0]) * t;
      to[1] = a[1] + (a[3] - a[1]) * t;
    }
    made += count;
    position = at - end;
    std::memcpy(last, in + (frames - 1) * 2, sizeof last);
    return made;
  }
};

}  // namespace

struct Mp3Decoder::State {
  mpg123_handle* mpeg = nullptr;
  RateChanger changer;  // used while the track is not at kMixRate
  long rate = 0;
  bool finished = false;
  // One chunk on its way: decoded at the track's rate, brought to kMixRate,
  // and in 16 bits, of which [pendingPos, pendingEnd) is not handed out yet.
  // Sized for the track's rate when its format is taken.
  std::vector<float> decoded;
  std::vector<float> resampled;
  std::vector<int16_t> pending;
  size_t pendingPos = 0;  // in samples
  size_t pendingEnd = 0;

  ~State() {
    if (mpeg != nullptr) {
      mpg123_close(mpeg);
      mpg123_delete(mpeg);
    }
  }

  // Reads the output format mpg123 chose and prepares the rate change and the
  // buffers for it.
  bool TakeFormat() {
    long newRate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(mpeg, &newRate, &channels, &encoding) != MPG123_OK) return false;
    if (channels != kMixChannels || encoding != MPG123_ENC_FLOAT_32 || newRate <= 0) return false;
    rate = newRate;
    changer.Reset(rate);
    size_t outFrames = kChunkFrames;
    if (rate != kMixRate) {
      outFrames = changer.MostFrom(kChunkFrames);
      resampled.resize(outFrames * kMixChannels);
    }
    decoded.resize(kChunkFrames * kMixChannels);
    pending.resize(std::max(pending.size(), outFrames * kMixChannels));
    return true;
  }

  // Makes `frames` decoded frames the pending ones, at kMixRate in 16 bits
  // (rounded and clipped).
  void Convert(size_t frames) {
    const float* from = decoded.data();
    size_t count = frames;
    if (rate != kMixRate) {
      count = changer.Run(decoded.data(), frames, resampled.data(), resampled.size() / kMixChannels);
      from = resampled.data();
    }
    size_t bytes = 0;
    if (syn123_conv(pending.data(), MPG123_ENC_SIGNED_16, pending.size() * sizeof(int16_t),
                    const_cast<float*>(from), MPG123_ENC_FLOAT_32, count * kMixChannels * sizeof(float), &bytes,
                    nullptr, nullptr) != SYN123_OK) {
      bytes = 0;
    }
    pendingPos = 0;
    pendingEnd = bytes / sizeof(int16_t);
  }

  // Decodes until some frames are pending or the track is over.
  void Refill() {
    while (pendingPos == pendingEnd && !finished) {
      size_t bytes = 0;
      const int result = mpg123_read(mpeg, decoded.data(), decoded.size() * sizeof(float), &bytes);
      const size_t frames = bytes / (sizeof(float) * kMixChannels);
      if (frames > 0) Convert(frames);
      if (result == MPG123_NEW_FORMAT) {
        if (!TakeFormat()) finished = true;
      } else if (result != MPG123_OK) {
        finished = true;  // the end, or a stream too broken to go on
      }
    }
  }
};

Mp3Decoder::Mp3Decoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
Mp3Decoder::~Mp3Decoder() = default;

std::unique_ptr<Mp3Decoder> Mp3Decoder::OpenStream(void* stream, std::string* error) {
  auto fail = [error](const char* why) -> std::unique_ptr<Mp3Decoder> {
    if (error != nullptr) *error = why;
    return nullptr;
  };
  auto* in = static_cast<Stream*>(stream);
  auto state = std::make_unique<State>();
  state->mpeg = mpg123_new(nullptr, nullptr);
  mpg123_handle* mpeg = state->mpeg;
  if (mpeg == nullptr || mpg123_replace_reader_handle(mpeg, ReadStream, SeekStream, CloseStream) != MPG123_OK) {
    CloseStream(in);
    return fail("out of memory");
  }
  // Stereo floats at the track's own rate: mono is spread to both channels at
  // its own level, and the rate is changed by the interpolation above, not by
  // mpg123's sample dropping.
  mpg123_param(mpeg, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
  mpg123_param(mpeg, MPG123_REMOVE_FLAGS, MPG123_AUTO_RESAMPLE, 0);
  mpg123_format_none(mpeg);
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i) mpg123_format(mpeg, rates[i], MPG123_STEREO, MPG123_ENC_FLOAT_32);
  // From here mpg123 owns the stream and closes it with CloseStream.
  if (mpg123_open_handle(mpeg, in) != MPG123_OK) return fail("cannot open the file");
  if (!state->TakeFormat()) return fail("no audio stream");
  return std::unique_ptr<Mp3Decoder>(new Mp3Decoder(std::move(state)));
}

std::unique_ptr<Mp3Decoder> Mp3Decoder::Open(std::string_view gamePath, std::string* error) {
  FileFault fault = FileFault::kNone;
  std::FILE* file = OpenFile(gamePath, "rb", &fault);
  if (file == nullptr) {
    if (error != nullptr) *error = DescribeFileFault(fault);
    return nullptr;
  }
  auto* stream = new Stream;
  stream->file = file;
  return OpenStream(stream, error);
}

std::unique_ptr<Mp3Decoder> Mp3Decoder::OpenImage(const uint8_t* bytes, size_t size, std::string* error) {
  auto* stream = new Stream;
  stream->bytes = bytes;
  stream->size = bytes != nullptr ? size : 0;
  return OpenStream(stream, error);
}

size_t Mp3Decoder::Read(int16_t* out, size_t frames) {
  State& s = *state_;
  size_t done = 0;
  while (done < frames) {
    s.Refill();
    const size_t available = (s.pendingEnd - s.pendingPos) / kMixChannels;
    if (available == 0) break;
    const size_t take = std::min(available, frames - done);
    std::memcpy(out + done * kMixChannels, s.pending.data() + s.pendingPos,
                take * kMixChannels * sizeof(int16_t));
    s.pendingPos += take * kMixChannels;
    done += take;
  }
  return done;
}

bool Mp3Decoder::Rewind() {
  State& s = *state_;
  if (mpg123_seek(s.mpeg, 0, SEEK_SET) < 0) return false;
  // The interpolation starts afresh: its last frame belongs to the end of the track.
  if (!s.TakeFormat()) return false;
  s.pendingPos = s.pendingEnd = 0;
  s.finished = false;
  return true;
}

bool DecodeMp3File(std::string_view gamePath, std::vector<int16_t>& stereo, std::string* error) {
  stereo.clear();
  auto decoder = Mp3Decoder::Open(gamePath, error);
  if (!decoder) return false;
  int16_t buffer[4096 * kMixChannels];
  for (;;) {
    const size_t got = decoder->Read(buffer, 4096);
    if (got == 0) break;
    stereo.insert(stereo.end(), buffer, buffer + got * kMixChannels);
  }
  return true;
}

}  // namespace plat
