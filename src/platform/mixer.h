// The software mixer behind the sound slots and the music voice.
//
// Output is 44100 frames a second, two channels of signed 16-bit samples. Each
// sound is one voice that plays from its start, once or looped; the music voice
// pulls frames from a MusicSource (the MP3 decoder) and, when the source runs
// dry, falls silent and queues a completion event for the game to act on.
// Volumes are in hundredths of a decibel: 0 full, -10000 (or below) silent.
//
// Every method locks the mixer, so the game thread and the audio device's
// callback thread can use it at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"
#include "platform/wav_reader.h"

namespace plat {


// Linear gain of a volume in hundredths of a decibel: 10^(v/2000), 0 at -10000.
float GainFromVolume(int32_t hundredthsOfDb);

// Where the music voice gets its frames: stereo 16-bit at kMixRate.
class MusicSource {
 public:
  virtual ~MusicSource() = default;
  // Writes up to `frames` frames; returns how many, 0 once the track has ended.
  virtual size_t Read(int16_t* out, size_t frames) = 0;
  // Goes back to the first frame. False when the source cannot.
  virtual bool Rewind() = 0;
};

struct MusicStatus {
  bool loaded = false;      // a source is attached
  bool running = false;     // it is being played (or has ended while running)
  bool ended = false;       // the source ran dry; silent until rewound
  uint64_t framesPlayed = 0;  // since the start or the last rewind
  int32_t volume = 0;
};

class Mixer {
 public:
  using SoundId = uint32_t;  // 0 is never a sound

  // Takes a sound's samples (a playable format, see IsPlayableFormat). 0 when
  // the format cannot be played.
  SoundId AddSound(const WaveFormat& format, const std::vector<uint8_t>& samples);
  bool RemoveSound(SoundId id);
  // Starts the sound from its first frame. "Playing" is true from this moment.
  bool Play(SoundId id, bool loop);
  // Stops the sound where it is.
  bool Stop(SoundId id);
  bool IsPlaying(SoundId id);
  bool SetVolume(SoundId id, int32_t hundredthsOfDb);
  int32_t Volume(SoundId id);
  size_t SoundCount();

  // The music voice. SetMusic attaches a source, stopped, with its completion
  // queue empty, and hands back the previous source (destroy it unlocked).
  std::unique_ptr<MusicSource> SetMusic(std::unique_ptr<MusicSource> source);
  bool RunMusic();
  bool StopMusic();
  bool RewindMusic();
  void SetMusicVolume(int32_t hundredthsOfDb);
  // Takes one completion event of the current source; false when none waits.
  bool TakeMusicCompletion();
  MusicStatus Music();

  // Mixes `frames` frames of output into out (2 * frames samples).
  void Mix(int16_t* out, size_t frames);

 private:
  struct Voice {
    std::vector<int16_t> samples;  // interleaved, format.channels per frame
    int channels = 1;
    uint64_t frames = 0;
    uint64_t step = 0;      // source frames per output frame, 16.16 fixed point
    uint64_t position = 0;  // 16.16 fixed point
    bool playing = false;
    bool loop = false;
    int32_t volume = 0;
  };

  void MixVoice(Voice& voice, int32_t* acc, size_t frames);
  void MixMusic(int32_t* acc, size_t frames);

  std::mutex mutex_;
  std::unordered_map<SoundId, Voice> voices_;
  SoundId nextId_ = 1;

  std::unique_ptr<MusicSource> music_;
  bool musicRunning_ = false;
  bool musicEnded_ = false;
  uint64_t musicFrames_ = 0;
  int32_t musicVolume_ = 0;
  uint32_t musicCompletions_ = 0;
  std::vector<int16_t> musicBuffer_;
  std::vector<int32_t> accumulator_;
};

}  // namespace plat
