/*
 * Drives the global soundPlayer and the PlaySoundEffect, RestartSoundEffect and StopSoundEffect
 * calls against the headless audio backend. Each test checks slot state, the backend's event log
 * and the peaks of mixed samples. Each fixture writes WAV files and a sound list into a scoped
 * temporary folder and initialises the player with a null argument. TearDown releases every slot,
 * so the global player holds nothing from one test in the next. Time moves only through
 * plat::headless::MixAudioMs or plat::EndOfFrame, so whether a sound has ended depends on how many
 * milliseconds the test mixes.
 */
#include "audio/sound_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "datafiles/ini_writer.h"
#include "datafiles/wav_writer.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/window.h"
#include "scoped_temp_dir.h"

namespace {

// Every sample of the test sounds holds this value, so the peak of a mixed block shows whether a
// sound is heard and at what gain: at -20 dB the peak should be 2000, give or take 2.
constexpr int16_t kLevel = 20000;

// A 16-bit mono sound at the mixer's rate: constant level, `ms` long.
void WriteSound(const std::string& name, uint32_t ms) {
  // The sample count is ms times the rate, then divided by 1000 in integer arithmetic, so a 100 ms
  // sound holds a tenth of kMixRate samples.
  const std::vector<int16_t> samples(ms * plat::kMixRate / 1000, kLevel);
  // An ASSERT inside a void helper returns only from the helper, so the calling test goes on; the
  // player is later given these paths spelled SOUND//name.wav, and that spelling is what the log
  // records.
  ASSERT_TRUE(WriteWav16("SOUND/" + name + ".wav", 1, plat::kMixRate, samples));
}

// Returns the largest absolute sample value, which is 0 for an empty or silent block; the value is
// widened to int before abs.
int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

// Returns the names of the logged events of one kind, such as "play" or "stop", in log order.
std::vector<std::string> Log(const char* what) {
  std::vector<std::string> names;
  for (const auto& e : plat::headless::AudioLog()) {
    if (e.what == what) names.push_back(e.name);
  }
  return names;
}

// Six slots from a sound list: s0..s5 are 100 ms sounds except slot 3, whose
// file is missing, and slot 5, a 50 ms sound.
class SoundSlots : public ::testing::Test {
 protected:
  // Builds the STAGE001-ROUND001 list with total 6 and keys sound0..sound5 naming s0..s5, but
  // never writes s3.wav, so slot 3 fails to load. The log is cleared last, so a test sees only its
  // own events and none from Init or the loading.
  void SetUp() override {
    ASSERT_TRUE(plat::MakeFolder("SOUND"));
    ASSERT_TRUE(plat::MakeFolder("Data/Ini"));
    for (int i : {0, 1, 2, 4}) WriteSound("s" + std::to_string(i), 100);
    WriteSound("s5", 50);
    IniWriter ini;
    ini.Section("STAGE001-ROUND001");
    ini.Int("total", 6);
    for (int i = 0; i < 6; ++i) ini.String("sound" + std::to_string(i), "s" + std::to_string(i));
    ASSERT_TRUE(ini.SaveToFile("Data/Ini/SoundList.ini"));
    ASSERT_EQ(soundPlayer.Init(nullptr), 1);
    // Stage 1 and round 1 select the section written above, and the path with doubled slashes
    // reaches the file saved as Data/Ini/SoundList.ini.
    ASSERT_EQ(soundPlayer.LoadSoundList("Data//Ini//SoundList.ini", 1, 1), 1);
    plat::headless::ClearAudioLog();
  }
  // soundPlayer is global and outlives the fixture, so its slots are released after every test.
  void TearDown() override { soundPlayer.ReleaseAll(); }

  // Built before SetUp and destroyed after TearDown, so it spans every file the test writes.
  ScopedTempDir folder;
};

// A slot whose file is missing stays empty, yet the list load as a whole succeeds and the player
// reports ready.
TEST_F(SoundSlots, ListFillsSlotsAndLeavesFailuresEmpty) {
  EXPECT_EQ(soundPlayer.SlotCount(), 6);
  // i != 3 expects a sound in every slot except the one whose file was never written.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(soundPlayer.SlotHoldsSound(i), i != 3) << i;
  EXPECT_EQ(soundPlayer.IsReady(), 1);
}

// Timeline for the 100 ms s1: it starts at 0, a second Play at 40 ms is ignored while the sound is
// playing, at 110 ms the sound has ended, and a Play then starts it again, so two play events are
// logged.
TEST_F(SoundSlots, PlayTwiceStartsOnceThenAgainAfterTheEnd) {
  PlaySoundEffect(1, 0);
  EXPECT_EQ(soundPlayer.IsPlaying(1), 1);  // at once
  plat::headless::MixAudioMs(40);
  PlaySoundEffect(1, 0);                   // still playing: goes on undisturbed
  EXPECT_EQ(Log("play").size(), 1u);
  plat::headless::MixAudioMs(70);          // 110 ms in: ended
  EXPECT_EQ(soundPlayer.IsPlaying(1), 0);
  PlaySoundEffect(1, 0);
  EXPECT_EQ(soundPlayer.IsPlaying(1), 1);
  // The logged name is the path built from the list entry, with the SOUND// prefix and the .wav
  // suffix.
  EXPECT_EQ(Log("play"), (std::vector<std::string>{"SOUND//s1.wav", "SOUND//s1.wav"}));
}

// 40000 play/stop pairs log 80000 events, plus one final looped play of s2. The log must keep
// between 32768 and 65536 of them with the newest at the back, so s2's play comes last and s1's
// stop just before it.
TEST_F(SoundSlots, ALongRunKeepsTheLatestEventsOfTheLog) {
  for (int i = 0; i < 40000; ++i) {
    PlaySoundEffect(1, 0);
    StopSoundEffect(1);
  }
  PlaySoundEffect(2, 1);
  const std::vector<plat::headless::AudioEvent> log = plat::headless::AudioLog();
  EXPECT_GE(log.size(), 32768u);
  EXPECT_LE(log.size(), 65536u);
  // The size is asserted before log.size() - 2 is indexed, so a nearly empty log cannot be read
  // out of range.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log.back().what, "play");
  EXPECT_EQ(log.back().name, "SOUND//s2.wav");
  EXPECT_TRUE(log.back().loop);
  EXPECT_EQ(log[log.size() - 2].what, "stop");
  EXPECT_EQ(log[log.size() - 2].name, "SOUND//s1.wav");
}

// Without a rewind, the 100 ms sound started at 0 would end at 100 ms. Still playing at 120 ms and
// silent by 170 ms, which is 110 ms after the second call, shows that the restart began it again
// from the start. Each restart logs a play.
TEST_F(SoundSlots, RestartJumpsBackToTheBeginning) {
  RestartSoundEffect(2, 0);
  plat::headless::MixAudioMs(60);
  RestartSoundEffect(2, 0);
  plat::headless::MixAudioMs(60);  // 120 ms after the first start, 60 after the restart
  EXPECT_EQ(soundPlayer.IsPlaying(2), 1);
  plat::headless::MixAudioMs(50);
  EXPECT_EQ(soundPlayer.IsPlaying(2), 0);
  EXPECT_EQ(Log("play").size(), 2u);
}

// Play sets the started flag to 1 and Stop clears it; after Stop, a 20 ms mix has a peak of 0.
TEST_F(SoundSlots, StopEndsTheSoundAndClearsItsStart) {
  PlaySoundEffect(0, 0);
  EXPECT_EQ(soundPlayer.StartedFlag(0), 1u);
  StopSoundEffect(0);
  EXPECT_EQ(soundPlayer.IsPlaying(0), 0);
  EXPECT_EQ(soundPlayer.StartedFlag(0), 0u);
  EXPECT_EQ(Peak(plat::headless::MixAudioMs(20)), 0);
  EXPECT_EQ(Log("stop"), std::vector<std::string>{"SOUND//s0.wav"});
  StopSoundEffect(0);  // not playing: nothing more is logged
  EXPECT_EQ(Log("stop").size(), 1u);
}

// s5 is 50 ms long, but looped it is still playing at each of six 40 ms checkpoints, 240 ms in.
// The 10 ms mix after that is heard, and once the sound is stopped the next mix is silent.
TEST_F(SoundSlots, LoopedSoundPlaysUntilStopped) {
  PlaySoundEffect(5, 1);
  for (int i = 0; i < 6; ++i) {
    plat::headless::MixAudioMs(40);
    EXPECT_EQ(soundPlayer.IsPlaying(5), 1) << i;
  }
  EXPECT_GT(Peak(plat::headless::MixAudioMs(10)), 0);
  StopSoundEffect(5);
  EXPECT_EQ(soundPlayer.IsPlaying(5), 0);
  EXPECT_EQ(Peak(plat::headless::MixAudioMs(10)), 0);
}

// Muting stops both the looped and the one-shot sound. While muted, Play and Restart start
// nothing. Unmuting neither revives the looped slot 0 nor logs anything, and only a new Play
// afterwards starts a sound.
TEST_F(SoundSlots, MuteStopsEverythingAndUnmuteRestartsNothing) {
  PlaySoundEffect(0, 1);
  PlaySoundEffect(1, 0);
  soundPlayer.SetMute(1);
  EXPECT_EQ(soundPlayer.IsMuted(), 1);
  EXPECT_EQ(soundPlayer.IsPlaying(0), 0);
  EXPECT_EQ(soundPlayer.IsPlaying(1), 0);
  // The log is cleared after muting, so the empty check below covers only the calls made while
  // muted and the unmute.
  plat::headless::ClearAudioLog();
  PlaySoundEffect(2, 0);
  RestartSoundEffect(2, 0);
  EXPECT_EQ(soundPlayer.IsPlaying(2), 0);
  soundPlayer.SetMute(0);
  EXPECT_EQ(soundPlayer.IsPlaying(0), 0);
  EXPECT_TRUE(plat::headless::AudioLog().empty());
  PlaySoundEffect(2, 0);
  EXPECT_EQ(soundPlayer.IsPlaying(2), 1);
}

// Each call has an argument out of range: an id equal to the count of 6, a negative id, the empty
// slot 3, a loop flag of 2 or -1, and an id of 42. None of them logs an event or sets the empty
// slot's started flag.
TEST_F(SoundSlots, CallsThatDoNothing) {
  PlaySoundEffect(6, 0);    // id == count
  PlaySoundEffect(-1, 0);
  PlaySoundEffect(3, 0);    // empty slot
  PlaySoundEffect(0, 2);    // loop other than 0 or 1
  RestartSoundEffect(0, -1);
  RestartSoundEffect(3, 0);
  StopSoundEffect(42);
  soundPlayer.Play(6, 0);
  EXPECT_EQ(soundPlayer.IsPlaying(6), 0);
  EXPECT_EQ(soundPlayer.IsPlaying(3), 0);
  EXPECT_TRUE(plat::headless::AudioLog().empty());
  EXPECT_EQ(soundPlayer.StartedFlag(3), 0u);
}

// The slot volume equals the setting minus 10000 after clamping the setting to 0..10000. This fits
// all three pairs tested: 8000 gives -2000, 12000 clamps to 0 and gives 0, and -5 clamps to 0 and
// gives -10000.
TEST_F(SoundSlots, VolumeReachesEverySoundPastEmptySlotsAndLaterLoads) {
  ASSERT_EQ(soundPlayer.SetVolumeAll(8000), 1);
  for (int i : {0, 1, 2, 4, 5}) EXPECT_EQ(soundPlayer.SlotVolume(i), -2000) << i;
  // The gain is heard: -20 dB is a tenth of the level.
  RestartSoundEffect(4, 0);
  // kLevel / 10 is 2000; a tolerance of 2 sample units is allowed around it.
  EXPECT_NEAR(Peak(plat::headless::MixAudioMs(10)), kLevel / 10, 2);
  // A sound loaded afterwards plays at the same volume.
  WriteSound("late", 100);
  // The empty slot 3 loaded after the volume was set also gets -2000, so the player keeps the
  // volume setting and applies it to later loads too.
  ASSERT_EQ(soundPlayer.LoadWav(3, "SOUND//late.wav"), 1);
  EXPECT_EQ(soundPlayer.SlotVolume(3), -2000);
  // Out-of-range settings are clamped.
  soundPlayer.SetVolumeAll(12000);
  EXPECT_EQ(soundPlayer.SlotVolume(0), 0);
  soundPlayer.SetVolumeAll(-5);
  EXPECT_EQ(soundPlayer.SlotVolume(0), -10000);
}

// Loading over a looped sound stops it and clears its started flag; the new 50 ms sound then ends
// within a 60 ms mix.
TEST_F(SoundSlots, LoadingIntoAUsedSlotReplacesItsSound) {
  PlaySoundEffect(0, 1);
  ASSERT_EQ(soundPlayer.LoadWav(0, "SOUND//s5.wav"), 1);  // 50 ms
  EXPECT_EQ(soundPlayer.IsPlaying(0), 0);                 // the old sound is gone
  EXPECT_EQ(soundPlayer.StartedFlag(0), 0u);
  PlaySoundEffect(0, 0);
  plat::headless::MixAudioMs(60);
  EXPECT_EQ(soundPlayer.IsPlaying(0), 0);
  // A failed load leaves the slot empty.
  EXPECT_EQ(soundPlayer.LoadWav(1, "SOUND//missing.wav"), 0);
  EXPECT_FALSE(soundPlayer.SlotHoldsSound(1));
  EXPECT_EQ(soundPlayer.LoadWav(6, "SOUND//s0.wav"), 0);  // no such slot
}

// AllocSlots(0) is refused and leaves the six slots. FreeSlots succeeds once and returns 0 when
// nothing is left to free. Two fresh slots then take a loaded file, and reloading the list brings
// the count back to six.
TEST_F(SoundSlots, SlotsCanBeReplacedAndReleased) {
  // The prologue's way: free the list, load clips into new slots, then reload.
  EXPECT_EQ(soundPlayer.AllocSlots(0), 0);
  EXPECT_EQ(soundPlayer.SlotCount(), 6);  // nothing changed
  EXPECT_EQ(soundPlayer.FreeSlots(), 1);
  EXPECT_EQ(soundPlayer.FreeSlots(), 0);
  ASSERT_EQ(soundPlayer.AllocSlots(2), 1);
  EXPECT_EQ(soundPlayer.LoadWav(1, "SOUND//s4.wav"), 1);
  RestartSoundEffect(1, 0);
  EXPECT_EQ(soundPlayer.IsPlaying(1), 1);
  ASSERT_EQ(soundPlayer.LoadSoundList("Data//Ini//SoundList.ini", 1, 1), 1);
  EXPECT_EQ(soundPlayer.SlotCount(), 6);
  // A looped sound is left playing, so ReleaseAll has to stop it: its stop is the last one logged.
  // Afterwards the player is not ready and ignores Play, so the log still holds two plays.
  PlaySoundEffect(4, 1);
  soundPlayer.ReleaseAll();
  EXPECT_EQ(soundPlayer.IsReady(), 0);
  EXPECT_EQ(soundPlayer.SlotCount(), 0);
  EXPECT_EQ(Log("stop").back(), "SOUND//s4.wav");
  PlaySoundEffect(4, 1);
  EXPECT_EQ(Log("play").size(), 2u);
}

// Five frames count as 83 ms and seven as 117 ms, frames of about 16.7 ms each, so the 100 ms
// sound ends between the fifth and the seventh presented frame.
TEST_F(SoundSlots, SoundsEndAsFramesArePresented) {
  // Without a test mixing, one frame's worth of sound passes per presented frame.
  PlaySoundEffect(0, 0);
  for (int i = 0; i < 5; ++i) plat::EndOfFrame();
  EXPECT_EQ(soundPlayer.IsPlaying(0), 1);  // 83 ms
  for (int i = 0; i < 2; ++i) plat::EndOfFrame();
  EXPECT_EQ(soundPlayer.IsPlaying(0), 0);  // 117 ms
}

class SoundListFile : public ::testing::Test {
 protected:
  // Each test writes its own list. SetUp provides only a 20 ms sound named a, a playable
  // outside.wav beside the SOUND folder, and an initialised player.
  void SetUp() override {
    ASSERT_TRUE(plat::MakeFolder("SOUND"));
    ASSERT_TRUE(plat::MakeFolder("Data/Ini"));
    WriteSound("a", 20);
    // A playable file that only a name with ".." could reach from SOUND.
    ASSERT_TRUE(WriteWav16("outside.wav", 1, plat::kMixRate, std::vector<int16_t>(100, 1)));
    ASSERT_EQ(soundPlayer.Init(nullptr), 1);
  }
  void TearDown() override { soundPlayer.ReleaseAll(); }
  // Saves to the file that LoadSoundList reads as Data//Ini//SoundList.ini.
  bool Write(const IniWriter& ini) { return ini.SaveToFile("Data/Ini/SoundList.ini"); }
  ScopedTempDir folder;
};

// Without a list file, the load returns 0 and makes no slots. With a list, only the
// STAGE001-ROUND001 section counts, and its total of 4 sets the slot count even though keys are
// absent. A missing key or a name that reaches outside SOUND through .. leaves its slot empty
// while the others load. A stage and round with no section load successfully with zero slots.
TEST_F(SoundListFile, MissingFileSectionAndKeys) {
  EXPECT_EQ(soundPlayer.LoadSoundList("Data//Ini//SoundList.ini", 1, 1), 0);
  EXPECT_EQ(soundPlayer.SlotCount(), 0);

  IniWriter ini;
  ini.Section("STAGE001-ROUND002");
  ini.Int("total", 2);
  ini.String("sound0", "a");
  ini.Section("STAGE001-ROUND001");
  ini.Int("total", 4);
  ini.String("sound1", "a");        // sound0 missing
  ini.String("sound2", "../outside");  // not a data name
  ini.String("sound3", "a");
  ASSERT_TRUE(Write(ini));
  EXPECT_EQ(soundPlayer.LoadSoundList("Data//Ini//SoundList.ini", 1, 1), 1);
  EXPECT_EQ(soundPlayer.SlotCount(), 4);
  EXPECT_FALSE(soundPlayer.SlotHoldsSound(0));
  EXPECT_TRUE(soundPlayer.SlotHoldsSound(1));
  EXPECT_FALSE(soundPlayer.SlotHoldsSound(2));
  EXPECT_TRUE(soundPlayer.SlotHoldsSound(3));

  soundPlayer.FreeSlots();
  EXPECT_EQ(soundPlayer.LoadSoundList("Data//Ini//SoundList.ini", 7, 7), 1);  // no section: no slots
  EXPECT_EQ(soundPlayer.SlotCount(), 0);
}

// A total of two billion is refused: the load still returns 1, but no slots are made.
TEST_F(SoundListFile, HugeTotalIsRefused) {
  IniWriter ini;
  ini.Section("STAGE001-ROUND001");
  ini.Int("total", 2000000000);
  ASSERT_TRUE(Write(ini));
  EXPECT_EQ(soundPlayer.LoadSoundList("Data//Ini//SoundList.ini", 1, 1), 1);
  EXPECT_EQ(soundPlayer.SlotCount(), 0);
}

// A local SoundPlayer that never had Init is not ready. AllocSlots still succeeds, but loading
// fails and Play starts nothing. The log is cleared first, so the empty check covers only this
// test's calls.
TEST(SoundPlayerWithoutOutput, EveryCallIsIgnored) {
  ScopedTempDir folder;
  plat::headless::ClearAudioLog();
  ASSERT_TRUE(plat::MakeFolder("SOUND"));
  WriteSound("a", 20);
  SoundPlayer player;  // never initialised
  EXPECT_EQ(player.IsReady(), 0);
  ASSERT_EQ(player.AllocSlots(2), 1);
  EXPECT_EQ(player.LoadWav(0, "SOUND//a.wav"), 0);
  player.Play(0, 0);
  EXPECT_EQ(player.IsPlaying(0), 0);
  PlaySoundEffect(0, 0);  // the global player is not ready either
  EXPECT_TRUE(plat::headless::AudioLog().empty());
}

}  // namespace
