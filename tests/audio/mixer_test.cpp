/*
 * Drives plat::Mixer directly. Sounds are added from PCM bytes with a wave format and return an id
 * (0 means refused). They are played once or looped and summed into an interleaved buffer at
 * kMixRate, and results are read back sample by sample. Volumes are in hundredths of a decibel. A
 * music source is attached stopped, is run, and when it ends stays ended with one completion
 * queued until it is rewound. FakeTrack stands for a music source with a known length, so end,
 * rewind and completion can be checked at exact frames.
 */
#include "platform/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

plat::WaveFormat Format(uint16_t channels, uint32_t rate, uint16_t bits) {
  plat::WaveFormat f;
  f.formatTag = plat::kWaveFormatPcm;
  f.channels = channels;
  f.samplesPerSec = rate;
  f.bitsPerSample = bits;
  // For 16-bit stereo this gives 2 * 16 / 8 = 4 bytes per frame, and 24-bit mono gives 3.
  f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
  f.avgBytesPerSec = rate * f.blockAlign;
  return f;
}

// A constant 16-bit mono signal of `frames` frames.
std::vector<uint8_t> Constant16(int16_t value, size_t frames) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < frames; ++i) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    // The low byte comes first; through uint16_t, -2000 becomes 0xF830, stored as 30 F8.
    out.push_back(static_cast<uint8_t>((static_cast<uint16_t>(value) >> 8) & 0xFF));
  }
  return out;
}

std::vector<int16_t> Mix(plat::Mixer& mixer, size_t frames) {
  // The tests index frame i's left sample as out[i * 2], since each mixed frame holds kMixChannels
  // samples.
  std::vector<int16_t> out(frames * plat::kMixChannels);
  mixer.Mix(out.data(), frames);
  return out;
}

int Peak(const std::vector<int16_t>& samples, size_t from = 0) {
  int peak = 0;
  // The cast to int comes before abs, so -32768 gives 32768 without overflow.
  for (size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  return peak;
}

// Music source of a known number of constant frames.
class FakeTrack : public plat::MusicSource {
 public:
  explicit FakeTrack(size_t frames, int16_t value = 1000) : total(frames), value(value) {}
  size_t Read(int16_t* out, size_t frames) override {
    // Once position reaches total, this returns 0 frames, which is how the mixer sees the track
    // end. position never passes total.
    const size_t n = std::min(frames, total - position);
    std::fill(out, out + n * plat::kMixChannels, value);
    position += n;
    return n;
  }
  // The call is counted and position reset even when canRewind is false. The return value only
  // tells the mixer whether the rewind worked.
  bool Rewind() override {
    ++rewinds;
    position = 0;
    return canRewind;
  }
  size_t total;
  size_t position = 0;
  int16_t value;
  int rewinds = 0;
  bool canRewind = true;
};

TEST(Mixer, GainInHundredthsOfADecibel) {
  EXPECT_FLOAT_EQ(plat::GainFromVolume(0), 1.0f);
  // The values fit 10^(volume / 2000): -2000 gives 0.1 and -600 gives 10^-0.3 ≈ 0.501. From -10000
  // down the gain is exactly 0, and positive volumes are capped at 1.
  EXPECT_NEAR(plat::GainFromVolume(-2000), 0.1f, 1e-6);
  EXPECT_NEAR(plat::GainFromVolume(-600), 0.501f, 1e-3);
  EXPECT_FLOAT_EQ(plat::GainFromVolume(-10000), 0.0f);
  EXPECT_FLOAT_EQ(plat::GainFromVolume(-20000), 0.0f);
  EXPECT_FLOAT_EQ(plat::GainFromVolume(500), 1.0f);
}

TEST(Mixer, SoundPlaysOnceFromItsStartAndEnds) {
  plat::Mixer mixer;
  const auto id = mixer.AddSound(Format(1, plat::kMixRate, 16), Constant16(8000, 100));
  ASSERT_NE(id, 0u);
  EXPECT_FALSE(mixer.IsPlaying(id));
  ASSERT_TRUE(mixer.Play(id, false));
  EXPECT_TRUE(mixer.IsPlaying(id));  // at once, before any mixing
  std::vector<int16_t> out = Mix(mixer, 150);
  EXPECT_EQ(out[0], 8000);
  EXPECT_EQ(out[1], 8000);                       // mono goes to both channels
  EXPECT_EQ(out[99 * 2], 8000);
  // The sound is 100 frames long, so frame 100 is the first silent one.
  EXPECT_EQ(out[100 * 2], 0);                    // ended after 100 frames
  EXPECT_FALSE(mixer.IsPlaying(id));
}

TEST(Mixer, LoopedSoundWrapsUntilStopped) {
  plat::Mixer mixer;
  const auto id = mixer.AddSound(Format(1, plat::kMixRate, 16), Constant16(5000, 64));
  mixer.Play(id, true);
  std::vector<int16_t> out = Mix(mixer, 1000);
  EXPECT_TRUE(mixer.IsPlaying(id));
  // 1000 frames is 15 whole passes of the 64-frame sound plus 40 frames. A minimum of 5000 shows
  // there is no silent gap at the wrap.
  EXPECT_EQ(*std::min_element(out.begin(), out.end()), 5000);
  mixer.Stop(id);
  EXPECT_FALSE(mixer.IsPlaying(id));
  EXPECT_EQ(Peak(Mix(mixer, 100)), 0);
}

TEST(Mixer, EightBitAndStereoAndResampling) {
  plat::Mixer mixer;
  // 8-bit unsigned: 0x80 is silence, 0xC0 is +0x4000.
  const auto eight = mixer.AddSound(Format(1, plat::kMixRate, 8), std::vector<uint8_t>(10, 0xC0));
  mixer.Play(eight, false);
  std::vector<int16_t> out = Mix(mixer, 10);
  // (0xC0 - 0x80) shifted left by 8 gives 0x4000.
  EXPECT_EQ(out[0], 0x4000);
  // Removing the sound keeps its voice out of the sums checked next.
  mixer.RemoveSound(eight);

  // Stereo keeps its channels apart.
  std::vector<uint8_t> stereo;
  for (int i = 0; i < 10; ++i) {
    // Each input frame is one left sample followed by one right sample.
    const auto l = Constant16(1000, 1), r = Constant16(-2000, 1);
    stereo.insert(stereo.end(), l.begin(), l.end());
    stereo.insert(stereo.end(), r.begin(), r.end());
  }
  const auto two = mixer.AddSound(Format(2, plat::kMixRate, 16), stereo);
  mixer.Play(two, false);
  out = Mix(mixer, 4);
  EXPECT_EQ(out[0], 1000);
  EXPECT_EQ(out[1], -2000);
  mixer.RemoveSound(two);

  // A 22050 Hz sound lasts twice as many output frames.
  const auto half = mixer.AddSound(Format(1, 22050, 16), Constant16(3000, 100));
  mixer.Play(half, false);
  // At twice the rate, the 100 input frames fill about 200 output frames, so the sound is still
  // playing at 190 and has ended by 210.
  Mix(mixer, 190);
  EXPECT_TRUE(mixer.IsPlaying(half));
  Mix(mixer, 20);
  EXPECT_FALSE(mixer.IsPlaying(half));
}

TEST(Mixer, VolumeScalesAndVoicesAdd) {
  plat::Mixer mixer;
  const auto a = mixer.AddSound(Format(1, plat::kMixRate, 16), Constant16(10000, 50));
  const auto b = mixer.AddSound(Format(1, plat::kMixRate, 16), Constant16(30000, 50));
  mixer.SetVolume(a, -2000);
  EXPECT_EQ(mixer.Volume(a), -2000);
  mixer.Play(a, false);
  // 10000 times a gain of 0.1 is 1000; the tolerance of 2 covers rounding.
  EXPECT_NEAR(Mix(mixer, 10)[0], 1000, 2);
  mixer.SetVolume(a, -10000);
  mixer.Play(a, false);
  EXPECT_EQ(Mix(mixer, 10)[0], 0);
  mixer.SetVolume(a, 0);
  mixer.Play(a, false);
  mixer.Play(b, false);
  // 10000 + 30000 = 40000, which is held at 32767.
  EXPECT_EQ(Mix(mixer, 10)[0], 32767);  // the sum is clipped
  // Unknown ids are refused rather than ignored.
  EXPECT_FALSE(mixer.SetVolume(999, 0));
  EXPECT_FALSE(mixer.Play(999, false));
}

TEST(Mixer, UnplayableFormatIsRefused) {
  plat::Mixer mixer;
  EXPECT_EQ(mixer.AddSound(Format(1, plat::kMixRate, 24), std::vector<uint8_t>(9, 0)), 0u);
  // A refused sound is not stored.
  EXPECT_EQ(mixer.SoundCount(), 0u);
}

TEST(Mixer, MusicEndsQueuesOneCompletionAndWaitsForARewind) {
  plat::Mixer mixer;
  auto owned = std::make_unique<FakeTrack>(1000);
  // The raw pointer lets the test read the track's rewind count after ownership has moved to the
  // mixer, and SetMusic hands it back at the end.
  FakeTrack* track = owned.get();
  mixer.SetMusic(std::move(owned));
  EXPECT_EQ(Peak(Mix(mixer, 100)), 0);  // attached stopped
  ASSERT_TRUE(mixer.RunMusic());
  std::vector<int16_t> out = Mix(mixer, 1500);
  EXPECT_EQ(out[999 * 2], 1000);
  // The track has 1000 frames, so frame 1000 is silent even though the music is still marked
  // running.
  EXPECT_EQ(out[1000 * 2], 0);
  plat::MusicStatus status = mixer.Music();
  EXPECT_TRUE(status.running);
  EXPECT_TRUE(status.ended);
  // framesPlayed stops at the track length and stays there.
  EXPECT_EQ(status.framesPlayed, 1000u);
  Mix(mixer, 3000);  // stays ended; no second completion
  EXPECT_TRUE(mixer.TakeMusicCompletion());
  // The extra 3000 frames added no second completion, so the queue holds exactly one.
  EXPECT_FALSE(mixer.TakeMusicCompletion());
  // Rewinding calls the source's Rewind once and clears ended, so mixing resumes from frame 0.
  ASSERT_TRUE(mixer.RewindMusic());
  EXPECT_EQ(track->rewinds, 1);
  EXPECT_FALSE(mixer.Music().ended);
  EXPECT_EQ(Mix(mixer, 10)[0], 1000);

  mixer.SetMusicVolume(-2000);
  // 1000 at a gain of 0.1 gives about 100.
  EXPECT_NEAR(Mix(mixer, 10)[0], 100, 1);
  mixer.StopMusic();
  EXPECT_EQ(Peak(Mix(mixer, 10)), 0);

  // A new track starts with an empty queue.
  Mix(mixer, 0);
  mixer.RunMusic();
  // 2000 frames is more than the 1000-frame track, so the end is reached again.
  Mix(mixer, 2000);
  auto previous = mixer.SetMusic(std::make_unique<FakeTrack>(10));
  EXPECT_EQ(previous.get(), track);
  // The end reached during that run is not reported once the new source is attached.
  EXPECT_FALSE(mixer.TakeMusicCompletion());
}

}  // namespace
