#include "platform/mp3_decoder.h"

#include <mpg123.h>
#include <syn123.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/files.h"

// Music is decoded with libmpg123 and, when a track is not at the mixer's
// rate, resampled with libsyn123. Both are small and have no dependencies of
// their own: the music plays during every round, and decoding it with the
// movie libraries kept some 26 MB of shared libraries resident all game long.

namespace plat {
namespace {

constexpr size_t kChunkFrames = 4096;  // decoded per refill, at the track's own rate

// Samples in [-1, 1] to 16 bits, rounded and clipped.
void ToInt16(const float* in, size_t samples, std::vector<int16_t>& out) {
  const size_t base = out.size();
  out.resize(base + samples);
  for (size_t i = 0; i < samples; ++i) {
    const float scaled = std::nearbyint(in[i] * 32768.0f);
    out[base + i] = static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
  }
}

}  // namespace

struct Mp3Decoder::State {
  mpg123_handle* mpeg = nullptr;
  syn123_handle* resampler = nullptr;  // only while the track is not at kMixRate
  long rate = 0;
  bool finished = false;
  std::vector<float> decoded;    // one chunk, interleaved stereo at the track's rate
  std::vector<float> resampled;  // the same at kMixRate
  std::vector<int16_t> pending;  // converted frames not yet handed out
  size_t pendingPos = 0;         // in samples

  ~State() {
    syn123_del(resampler);
    if (mpeg != nullptr) {
      mpg123_close(mpeg);
      mpg123_delete(mpeg);
    }
  }

  // Reads the output format mpg123 chose and prepares the resampler for it.
  bool TakeFormat() {
    long newRate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(mpeg, &newRate, &channels, &encoding) != MPG123_OK) return false;
    if (channels != kMixChannels || encoding != MPG123_ENC_FLOAT_32 || newRate <= 0) return false;
    rate = newRate;
    syn123_del(resampler);
    resampler = nullptr;
    if (rate == kMixRate) return true;
    if (rate > syn123_resample_maxrate()) return false;
    resampler = syn123_new(kMixRate, kMixChannels, MPG123_ENC_FLOAT_32, 0, nullptr);
    if (resampler == nullptr) return false;
    return syn123_setup_resample(resampler, rate, kMixRate, kMixChannels, 0, 0) == SYN123_OK;
  }

  // Hands `frames` decoded frames on to pending, at kMixRate.
  void Convert(size_t frames) {
    if (resampler == nullptr) {
      ToInt16(decoded.data(), frames * kMixChannels, pending);
      return;
    }
    const size_t room = syn123_resample_count(rate, kMixRate, frames);
    if (room == 0) return;
    resampled.resize(room * kMixChannels);
    const size_t made = syn123_resample(resampler, resampled.data(), decoded.data(), frames);
    ToInt16(resampled.data(), std::min(made, room) * kMixChannels, pending);
  }

  // Decodes until some frames are pending or the track is over.
  void Refill() {
    if (pendingPos >= pending.size()) {
      pending.clear();
      pendingPos = 0;
    }
    decoded.resize(kChunkFrames * kMixChannels);
    while (pending.size() == pendingPos && !finished) {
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

std::unique_ptr<Mp3Decoder> Mp3Decoder::Open(std::string_view gamePath, std::string* error) {
  auto fail = [error](const char* why) -> std::unique_ptr<Mp3Decoder> {
    if (error != nullptr) *error = why;
    return nullptr;
  };
  std::FILE* probe = OpenFile(gamePath, "rb");
  if (probe == nullptr) return fail("cannot open the file");
  std::fclose(probe);
  auto state = std::make_unique<State>();
  state->mpeg = mpg123_new(nullptr, nullptr);
  if (state->mpeg == nullptr) return fail("out of memory");
  mpg123_handle* mpeg = state->mpeg;
  // Stereo floats at the track's own rate: mono is spread to both channels at
  // its own level, and the rate is changed by the resampler above, not by
  // mpg123's sample dropping.
  mpg123_param(mpeg, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
  mpg123_param(mpeg, MPG123_REMOVE_FLAGS, MPG123_AUTO_RESAMPLE, 0);
  mpg123_format_none(mpeg);
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i) mpg123_format(mpeg, rates[i], MPG123_STEREO, MPG123_ENC_FLOAT_32);
  const std::string path = ResolvePath(gamePath);
  if (mpg123_open(mpeg, path.c_str()) != MPG123_OK) return fail("cannot open the file");
  if (!state->TakeFormat()) return fail("no audio stream");
  return std::unique_ptr<Mp3Decoder>(new Mp3Decoder(std::move(state)));
}

size_t Mp3Decoder::Read(int16_t* out, size_t frames) {
  State& s = *state_;
  size_t done = 0;
  while (done < frames) {
    s.Refill();
    const size_t available = (s.pending.size() - s.pendingPos) / kMixChannels;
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
  // A new resampler: the old one's filter history belongs to the end of the track.
  if (!s.TakeFormat()) return false;
  s.pending.clear();
  s.pendingPos = 0;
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
