// Sound output: the voices of the sound slots and the one music voice.
//
// One mixer (mixer.h) serves the process. The SDL backend plays it from the
// audio device's callback; the headless backend mixes only when asked (a test
// calls MixAudio) or, once frames are presented, one frame's worth of sound per
// presented frame, and keeps a log of every play and stop.
//
// Volumes are in hundredths of a decibel: 0 full, -10000 silent.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wav_reader.h"

namespace plat {

constexpr int32_t kSilentVolume = -10000;  // hundredths of a decibel
constexpr int kMixRate = 44100;            // output frames a second
constexpr int kMixChannels = 2;

// Opens the sound output once per process; later calls report the same result.
// SDL: the default device, or SDL's dummy driver when no device opens.
// Headless: always succeeds.
bool OpenAudio();
bool IsAudioOpen();

using SoundHandle = uint32_t;  // 0 = none

// A voice for these samples, at full volume and stopped. 0 when the sound
// output is not open or the format cannot be played. `name` is for the log.
SoundHandle CreateSound(const WaveFormat& format, const std::vector<uint8_t>& samples,
                        std::string_view name);
void DestroySound(SoundHandle sound);
// Plays from the first frame, once or looped; "playing" is true at once.
bool PlaySound(SoundHandle sound, bool loop);
// Stops where it is. The log records the stop of a sound that was playing.
bool StopSound(SoundHandle sound);
bool IsSoundPlaying(SoundHandle sound);
bool SetSoundVolume(SoundHandle sound, int32_t hundredthsOfDb);
int32_t SoundVolume(SoundHandle sound);

// The music voice: one MP3 track at a time.
// Opens the track (stopped, at its start). False, with a reason, when the sound
// output is not open or the file cannot be opened or decoded.
bool OpenMusic(std::string_view gamePath, std::string* error = nullptr);
void CloseMusic();
bool RunMusic();
bool StopMusic();
bool RewindMusic();
void SetMusicVolume(int32_t hundredthsOfDb);
// The track's end, queued until the game takes it. False when none waits.
bool TakeMusicCompletion();

struct MusicState {
  bool loaded = false;
  bool running = false;
  bool ended = false;
  uint64_t framesPlayed = 0;  // at 44100 a second, since the start or the last rewind
  int32_t volume = 0;
};
MusicState GetMusicState();

namespace headless {

// Mixes this many frames (44100 a second) and returns them, interleaved stereo.
std::vector<int16_t> MixAudio(size_t frames);
std::vector<int16_t> MixAudioMs(uint32_t ms);

struct AudioEvent {
  std::string what;  // "play", "stop", "music-open", "music-run", "music-stop", "music-rewind", "music-close"
  std::string name;  // the sound's or track's name
  bool loop = false;
};
// The events since the last ClearAudioLog; a long run keeps the latest 32,768
// to 65,536 of them.
std::vector<AudioEvent> AudioLog();
void ClearAudioLog();

}  // namespace headless

}  // namespace plat
