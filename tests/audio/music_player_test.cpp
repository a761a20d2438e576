#include "audio/music_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "datafiles/mp3_writer.h"
#include "datafiles/wav_writer.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/mp3_decoder.h"
#include "platform/window.h"
#include "scoped_temp_dir.h"

namespace {

constexpr int kTrackMs = 500;

int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

size_t Count(const char* what) {
  size_t n = 0;
  for (const auto& e : plat::headless::AudioLog()) n += e.what == what ? 1 : 0;
  return n;
}

class Music : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::MakeFolder("SOUND"));
    const uint32_t frames = kTrackMs * 44100 / 1000;
    ASSERT_TRUE(WriteMp3("SOUND/One.mp3", MakeTone(440, 0, frames, 44100, 16000), 1, 44100, 64000));
    ASSERT_TRUE(WriteMp3("SOUND/Two.mp3", MakeTone(660, 0, frames / 2, 44100, 16000), 1, 44100, 64000));
    std::vector<int16_t> decoded;
    ASSERT_TRUE(plat::DecodeMp3File("SOUND//One.mp3", decoded));
    trackFrames = decoded.size() / 2;
    plat::headless::ClearAudioLog();
    plat::headless::ClearMessageBoxes();
  }
  void TearDown() override {
    musicPlayer.ReleaseGraph();
    musicPlayer.Mute(0);
    musicPlayer.SetVolume(10000);
  }

  static std::vector<int16_t> MixFrames(size_t frames) { return plat::headless::MixAudio(frames); }

  ScopedTempDir folder;
  size_t trackFrames = 0;
};

TEST_F(Music, GeneratedTrackDecodesToItsLength) {
  // The encoder adds its delay and pads the last MP3 frame (1152 samples).
  EXPECT_GE(trackFrames, 22050u);
  EXPECT_LE(trackFrames, 22050u + 3 * 1152u);
  std::vector<int16_t> decoded;
  ASSERT_TRUE(plat::DecodeMp3File("SOUND//One.mp3", decoded));
  EXPECT_NEAR(Peak(decoded), 16000, 1600);
  std::string error;
  EXPECT_FALSE(plat::DecodeMp3File("SOUND//None.mp3", decoded, &error));
  EXPECT_FALSE(error.empty());
}

// Zero crossings of one channel going up, over a stretch in the middle of a
// decoded track: a tone's frequency times the stretch's length.
size_t RisingCrossings(const std::vector<int16_t>& stereo, int channel, size_t from, size_t frames) {
  size_t crossings = 0;
  for (size_t i = from + 1; i < from + frames && i * 2 + 1 < stereo.size(); ++i) {
    crossings += stereo[(i - 1) * 2 + channel] < 0 && stereo[i * 2 + channel] >= 0 ? 1 : 0;
  }
  return crossings;
}

TEST_F(Music, TracksOfAnyRateAndLayoutPlayAtTheirOwnLengthAndPitch) {
  struct Case {
    int rate;
    int channels;
  };
  // Half a second of 441 Hz (mono, or left only with the right channel silent).
  for (const Case c : {Case{44100, 1}, Case{22050, 1}, Case{32000, 2}, Case{48000, 2}, Case{11025, 1}}) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channel(s)");
    const uint32_t frames = static_cast<uint32_t>(c.rate / 2);
    const std::vector<int16_t> tone = MakeTone(441, 0, frames, c.rate, 16000);
    std::vector<int16_t> samples;
    for (int16_t v : tone) {
      samples.push_back(v);
      if (c.channels == 2) samples.push_back(0);
    }
    ASSERT_TRUE(WriteMp3("SOUND/Rate.mp3", samples, c.channels, c.rate, 64000));
    std::vector<int16_t> decoded;
    ASSERT_TRUE(plat::DecodeMp3File("SOUND//Rate.mp3", decoded));
    const size_t decodedFrames = decoded.size() / 2;
    EXPECT_GE(decodedFrames, 22050u - 64);
    // The encoder's delay and padding: up to three MP3 frames of the track's own rate.
    EXPECT_LE(decodedFrames, 22050u + 3u * 1152u * 44100u / static_cast<uint32_t>(c.rate));
    // A tenth of a second from the middle holds 44 cycles of the tone.
    EXPECT_NEAR(static_cast<double>(RisingCrossings(decoded, 0, 11025, 4410)), 44.0, 1.0);
    std::vector<int16_t> left, right;
    for (size_t i = 0; i < decodedFrames; ++i) {
      left.push_back(decoded[i * 2]);
      right.push_back(decoded[i * 2 + 1]);
    }
    EXPECT_NEAR(Peak(left), 16000, 1600);
    if (c.channels == 1) {
      EXPECT_EQ(left, right);  // mono goes to both channels at its own level
    } else {
      EXPECT_LT(Peak(right), 800);
    }
  }
}

// A file joined from two tracks of different rates changes its rate half way;
// both halves keep their length and pitch.
TEST_F(Music, ATrackWhoseRateChangesHalfWayKeepsItsPitch) {
  ASSERT_TRUE(WriteMp3("SOUND/High.mp3", MakeTone(441, 0, 22050, 44100, 16000), 1, 44100, 64000));
  ASSERT_TRUE(WriteMp3("SOUND/Low.mp3", MakeTone(441, 0, 11025, 22050, 16000), 1, 22050, 64000));
  std::string joined;
  for (const char* part : {"SOUND/High.mp3", "SOUND/Low.mp3"}) {
    std::string bytes;
    ASSERT_TRUE(plat::ReadWholeFile(part, bytes));
    joined += bytes;
  }
  ASSERT_TRUE(plat::WriteFileAtomically("SOUND/Joined.mp3", joined.data(), joined.size()));
  std::vector<int16_t> decoded;
  ASSERT_TRUE(plat::DecodeMp3File("SOUND//Joined.mp3", decoded));
  const size_t frames = decoded.size() / 2;
  EXPECT_GE(frames, 44100u);
  EXPECT_LE(frames, 44100u + 6u * 1152u);
  EXPECT_NEAR(static_cast<double>(RisingCrossings(decoded, 0, 11025, 4410)), 44.0, 1.0);
  EXPECT_NEAR(static_cast<double>(RisingCrossings(decoded, 0, frames - 11025, 4410)), 44.0, 1.0);
}

TEST_F(Music, ResampledTrackStartsOverTheSameAfterItsEnd) {
  ASSERT_TRUE(WriteMp3("SOUND/Low.mp3", MakeTone(441, 0, 11025, 22050, 16000), 1, 22050, 64000));
  ASSERT_EQ(musicPlayer.Play("SOUND//Low.mp3"), 1);
  const std::vector<int16_t> first = MixFrames(22050);
  MixFrames(22050 + 4 * 1152);  // past the end
  ASSERT_TRUE(plat::GetMusicState().ended);
  ASSERT_EQ(musicPlayer.PumpEvents(), 1);
  ASSERT_EQ(Count("music-rewind"), 1u);
  // The decoder's rounding after a seek may differ in the last bit.
  const std::vector<int16_t> again = MixFrames(22050);
  ASSERT_EQ(again.size(), first.size());
  int worst = 0;
  for (size_t i = 0; i < first.size(); ++i) worst = std::max(worst, std::abs(first[i] - again[i]));
  EXPECT_LE(worst, 2);
  EXPECT_GT(Peak(again), 10000);
}

TEST_F(Music, TrackEndsAndThePumpStartsItAgain) {
  ASSERT_EQ(musicPlayer.Play("SOUND//One.mp3"), 1);
  EXPECT_EQ(musicPlayer.State(), MusicPlayer::kStateRunning);
  EXPECT_EQ(musicPlayer.IsReady(), 1);
  EXPECT_GT(Peak(MixFrames(4410)), 10000);
  MixFrames(trackFrames);  // past the end
  plat::MusicState state = plat::GetMusicState();
  EXPECT_TRUE(state.ended);
  EXPECT_TRUE(state.running);
  EXPECT_EQ(state.framesPlayed, trackFrames);
  EXPECT_EQ(Peak(MixFrames(4410)), 0);

  ASSERT_EQ(musicPlayer.PumpEvents(), 1);
  state = plat::GetMusicState();
  EXPECT_FALSE(state.ended);
  EXPECT_EQ(state.framesPlayed, 0u);
  EXPECT_EQ(Count("music-rewind"), 1u);
  EXPECT_GT(Peak(MixFrames(4410)), 10000);
  EXPECT_EQ(musicPlayer.PumpEvents(), 1);  // nothing queued: nothing happens
  EXPECT_EQ(Count("music-rewind"), 1u);
}

TEST_F(Music, WithoutAPumpTheTrackStaysEnded) {
  ASSERT_EQ(musicPlayer.Play("SOUND//One.mp3"), 1);
  for (int i = 0; i < 4; ++i) MixFrames(trackFrames);
  EXPECT_TRUE(plat::GetMusicState().ended);
  EXPECT_EQ(plat::GetMusicState().framesPlayed, trackFrames);
  EXPECT_EQ(Count("music-rewind"), 0u);
  EXPECT_EQ(musicPlayer.State(), MusicPlayer::kStateRunning);
  // One end, one rewind, however late the pump comes.
  musicPlayer.PumpEvents();
  musicPlayer.PumpEvents();
  EXPECT_EQ(Count("music-rewind"), 1u);
}

TEST_F(Music, LoopsAsFramesArePresentedWhileTheScreenPumps) {
  ASSERT_EQ(musicPlayer.Play("SOUND//Two.mp3"), 1);
  for (int frame = 0; frame < 60; ++frame) {  // one second of screen, four times the track
    plat::EndOfFrame();
    musicPlayer.PumpEvents();
  }
  EXPECT_GE(Count("music-rewind"), 3u);
  EXPECT_FALSE(plat::GetMusicState().ended);
}

TEST_F(Music, PlayingAgainRestartsAndStopReleases) {
  ASSERT_EQ(musicPlayer.Play("SOUND//One.mp3"), 1);
  MixFrames(10000);
  ASSERT_EQ(musicPlayer.Play("SOUND//One.mp3"), 1);
  EXPECT_EQ(plat::GetMusicState().framesPlayed, 0u);
  EXPECT_EQ(musicPlayer.State(), MusicPlayer::kStateRunning);
  EXPECT_EQ(musicPlayer.Stop(), 1);
  EXPECT_EQ(musicPlayer.State(), MusicPlayer::kStateIdle);
  EXPECT_FALSE(plat::GetMusicState().loaded);
  EXPECT_EQ(Peak(MixFrames(1000)), 0);
  const size_t stops = Count("music-stop");
  EXPECT_EQ(musicPlayer.Stop(), 1);  // idle: nothing
  EXPECT_EQ(Count("music-stop"), stops);
  EXPECT_EQ(musicPlayer.PumpEvents(), 1);  // no track: nothing
}

TEST_F(Music, VolumeAndMuteAreKeptAcrossTracks) {
  EXPECT_EQ(musicPlayer.SetVolume(8000), 1);  // before any track
  ASSERT_EQ(musicPlayer.Play("SOUND//One.mp3"), 1);
  EXPECT_EQ(plat::GetMusicState().volume, -2000);
  const int quiet = Peak(MixFrames(4410));
  EXPECT_NEAR(quiet, 1600, 300);  // a tenth of the tone
  ASSERT_EQ(musicPlayer.Play("SOUND//Two.mp3"), 1);
  EXPECT_EQ(plat::GetMusicState().volume, -2000);

  EXPECT_EQ(musicPlayer.Mute(1), 1);
  EXPECT_EQ(plat::GetMusicState().volume, -10000);
  EXPECT_EQ(Peak(MixFrames(4410)), 0);
  EXPECT_EQ(musicPlayer.SetVolume(6000), 1);  // kept, not heard
  EXPECT_EQ(plat::GetMusicState().volume, -10000);

  // Muted: the next track is rendered but does not run.
  ASSERT_EQ(musicPlayer.Play("SOUND//One.mp3"), 1);
  EXPECT_EQ(musicPlayer.State(), MusicPlayer::kStateIdle);
  EXPECT_FALSE(plat::GetMusicState().running);
  // Heard again: the rendered track runs, at the kept volume, not full.
  EXPECT_EQ(musicPlayer.Mute(0), 1);
  EXPECT_EQ(musicPlayer.State(), MusicPlayer::kStateRunning);
  EXPECT_EQ(plat::GetMusicState().volume, -4000);
  EXPECT_NEAR(Peak(MixFrames(4410)), 160, 60);  // a hundredth of the tone
  ASSERT_EQ(musicPlayer.Play("SOUND//Two.mp3"), 1);
  EXPECT_EQ(musicPlayer.State(), MusicPlayer::kStateRunning);
  EXPECT_EQ(plat::GetMusicState().volume, -4000);
}

TEST_F(Music, MuteBeforeAnyTrackIsKept) {
  EXPECT_EQ(musicPlayer.Mute(1), 1);
  EXPECT_EQ(musicPlayer.IsMuted(), 1);
  ASSERT_EQ(musicPlayer.Play("SOUND//One.mp3"), 1);
  EXPECT_EQ(musicPlayer.State(), MusicPlayer::kStateIdle);
  EXPECT_EQ(Peak(MixFrames(4410)), 0);
}

TEST_F(Music, VolumeIsClamped) {
  ASSERT_EQ(musicPlayer.Play("SOUND//One.mp3"), 1);
  musicPlayer.SetVolume(12000);
  EXPECT_EQ(plat::GetMusicState().volume, 0);
  EXPECT_EQ(musicPlayer.Volume(), 10000);
  musicPlayer.SetVolume(-5);
  EXPECT_EQ(plat::GetMusicState().volume, -10000);
  EXPECT_EQ(musicPlayer.Volume(), 0);
}

TEST_F(Music, AFileThatCannotBePlayedShowsABoxNamingItAndLaterTracksStillPlay) {
  ASSERT_EQ(musicPlayer.Play("SOUND//One.mp3"), 1);
  EXPECT_EQ(musicPlayer.Play("SOUND//Missing.mp3"), 0);
  // The sound output works: the box is about the file, not the sound card.
  ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(plat::headless::MessageBoxes()[0].text, "Cannot play the music \"SOUND//Missing.mp3\": cannot be opened");
  EXPECT_EQ(plat::headless::MessageBoxes()[0].caption, "ERROR");
  EXPECT_EQ(musicPlayer.IsGraphBuilt(), 0);
  EXPECT_EQ(musicPlayer.IsReady(), 1);  // the music system still works
  EXPECT_FALSE(plat::GetMusicState().loaded);  // the old track was stopped
  EXPECT_EQ(Peak(MixFrames(4410)), 0);

  // A file that is not audio fails the same way.
  ASSERT_TRUE(plat::WriteFileAtomically("SOUND/Text.mp3", "not music", 9));
  EXPECT_EQ(musicPlayer.Play("SOUND//Text.mp3"), 0);
  ASSERT_EQ(plat::headless::MessageBoxes().size(), 2u);
  EXPECT_EQ(plat::headless::MessageBoxes()[1].text.rfind("Cannot play the music \"SOUND//Text.mp3\": ", 0), 0u);

  ASSERT_EQ(musicPlayer.Play("SOUND//Two.mp3"), 1);
  EXPECT_EQ(musicPlayer.State(), MusicPlayer::kStateRunning);
  EXPECT_GT(Peak(MixFrames(4410)), 10000);
}

}  // namespace
