// The SDL backend's sound output: the device's callback drives the mixer. On
// a machine without a sound card the output falls back to SDL's dummy driver,
// which still consumes sound in real time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/platform.h"

namespace {

TEST(SdlSoundOutput, CallbackPlaysSoundsToTheirEnd) {
  // The audio device needs no display; keep SDL away from one.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  if (!plat::SelectBackend(plat::Backend::Sdl)) GTEST_SKIP() << "another test chose the headless backend";
  ASSERT_TRUE(plat::OpenAudio());

  plat::WaveFormat format;
  format.formatTag = plat::kWaveFormatPcm;
  format.channels = 1;
  format.samplesPerSec = 22050;
  format.bitsPerSample = 16;
  format.blockAlign = 2;
  format.avgBytesPerSec = 44100;
  // 50 ms of silence: nothing is heard on a machine that has speakers.
  const plat::SoundHandle sound = plat::CreateSound(format, std::vector<uint8_t>(2205, 0), "quiet");
  ASSERT_NE(sound, 0u);
  ASSERT_TRUE(plat::PlaySound(sound, false));
  EXPECT_TRUE(plat::IsSoundPlaying(sound));
  // Wait for the callback, with a generous limit for a loaded machine.
  for (int i = 0; i < 500 && plat::IsSoundPlaying(sound); ++i) plat::SleepMs(10);
  EXPECT_FALSE(plat::IsSoundPlaying(sound));
  EXPECT_TRUE(plat::headless::AudioLog().empty());  // the log is the headless backend's
  plat::DestroySound(sound);
}

}  // namespace
