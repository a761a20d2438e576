// The sound output front: one mixer for the process, opened on the backend in
// use, and in the headless backend a log of plays and stops and a pace of one
// frame's worth of sound per presented frame.
#include "platform/audio.h"

#include <mutex>
#include <unordered_map>

#include "platform/audio_backend.h"
#include "platform/mixer.h"
#include "platform/mp3_decoder.h"
#include "platform/platform.h"
#include "platform/window.h"

namespace plat {
namespace {

struct AudioFront {
  std::mutex mutex;  // guards everything below (the mixer locks itself)
  bool tried = false;
  bool open = false;
  std::unordered_map<SoundHandle, std::string> names;
  std::string musicName;
  std::vector<headless::AudioEvent> log;
  uint32_t syncedFrame = 0;
};

// Never destroyed: the audio callback and the game's global players may still
// use it while static objects are torn down at exit.
AudioFront& Front() {
  static AudioFront* front = new AudioFront;
  return *front;
}

constexpr size_t kFramesPerPresentedFrame = kMixRate / 60;

// Headless: catch the mixer up with the presented frames since the last call.
void SyncHeadless() {
  if (!IsHeadless()) return;
  AudioFront& f = Front();
  const uint32_t now = FrameCount();
  uint32_t behind;
  {
    std::lock_guard lock(f.mutex);
    if (!f.open) return;
    behind = now >= f.syncedFrame ? now - f.syncedFrame : 0;
    f.syncedFrame = now;
  }
  if (behind == 0) return;
  if (behind > 600) behind = 600;  // never mix more than ten seconds at once
  std::vector<int16_t> scratch(kFramesPerPresentedFrame * kMixChannels);
  for (uint32_t i = 0; i < behind; ++i) TheMixer().Mix(scratch.data(), kFramesPerPresentedFrame);
}

void Log(const char* what, const std::string& name, bool loop = false) {
  if (!IsHeadless()) return;
  AudioFront& f = Front();
  std::lock_guard lock(f.mutex);
  f.log.push_back({what, name, loop});
}

std::string NameOf(SoundHandle sound) {
  AudioFront& f = Front();
  std::lock_guard lock(f.mutex);
  auto it = f.names.find(sound);
  return it == f.names.end() ? std::string() : it->second;
}

}  // namespace

Mixer& TheMixer() {
  static Mixer* mixer = new Mixer;
  return *mixer;
}

bool OpenAudio() {
  AudioFront& f = Front();
  std::lock_guard lock(f.mutex);
  if (!f.tried) {
    f.tried = true;
    if (IsHeadless()) {
      f.open = true;
      f.syncedFrame = FrameCount();
    } else {
      f.open = sdl::OpenAudioDevice(TheMixer());
    }
  }
  return f.open;
}

bool IsAudioOpen() {
  AudioFront& f = Front();
  std::lock_guard lock(f.mutex);
  return f.open;
}

SoundHandle CreateSound(const WaveFormat& format, const std::vector<uint8_t>& samples,
                        std::string_view name) {
  if (!IsAudioOpen()) return 0;
  const SoundHandle sound = TheMixer().AddSound(format, samples);
  if (sound != 0) {
    AudioFront& f = Front();
    std::lock_guard lock(f.mutex);
    f.names[sound] = std::string(name);
  }
  return sound;
}

void DestroySound(SoundHandle sound) {
  if (sound == 0) return;
  TheMixer().RemoveSound(sound);
  AudioFront& f = Front();
  std::lock_guard lock(f.mutex);
  f.names.erase(sound);
}

bool PlaySound(SoundHandle sound, bool loop) {
  SyncHeadless();
  if (!TheMixer().Play(sound, loop)) return false;
  Log("play", NameOf(sound), loop);
  return true;
}

bool StopSound(SoundHandle sound) {
  SyncHeadless();
  const bool wasPlaying = TheMixer().IsPlaying(sound);
  if (!TheMixer().Stop(sound)) return false;
  if (wasPlaying) Log("stop", NameOf(sound));
  return true;
}

bool IsSoundPlaying(SoundHandle sound) {
  SyncHeadless();
  return TheMixer().IsPlaying(sound);
}

bool SetSoundVolume(SoundHandle sound, int32_t v) { return TheMixer().SetVolume(sound, v); }
int32_t SoundVolume(SoundHandle sound) { return TheMixer().Volume(sound); }

bool OpenMusic(std::string_view gamePath, std::string* error) {
  if (!IsAudioOpen()) {
    if (error != nullptr) *error = "no sound output";
    return false;
  }
  std::unique_ptr<MusicSource> source = Mp3Decoder::Open(gamePath, error);
  if (!source) return false;
  SyncHeadless();
  // The old track is released here, outside the mixer's lock.
  std::unique_ptr<MusicSource> old = TheMixer().SetMusic(std::move(source));
  {
    AudioFront& f = Front();
    std::lock_guard lock(f.mutex);
    f.musicName = std::string(gamePath);
  }
  Log("music-open", std::string(gamePath));
  return true;
}

void CloseMusic() {
  SyncHeadless();
  std::unique_ptr<MusicSource> old = TheMixer().SetMusic(nullptr);
  if (!old) return;
  std::string name;
  {
    AudioFront& f = Front();
    std::lock_guard lock(f.mutex);
    name.swap(f.musicName);
  }
  Log("music-close", name);
}

namespace {
std::string MusicName() {
  AudioFront& f = Front();
  std::lock_guard lock(f.mutex);
  return f.musicName;
}
}  // namespace

bool RunMusic() {
  SyncHeadless();
  if (!TheMixer().RunMusic()) return false;
  Log("music-run", MusicName());
  return true;
}

bool StopMusic() {
  SyncHeadless();
  if (!TheMixer().StopMusic()) return false;
  Log("music-stop", MusicName());
  return true;
}

bool RewindMusic() {
  SyncHeadless();
  if (!TheMixer().RewindMusic()) return false;
  Log("music-rewind", MusicName());
  return true;
}

void SetMusicVolume(int32_t v) { TheMixer().SetMusicVolume(v); }

bool TakeMusicCompletion() {
  SyncHeadless();
  return TheMixer().TakeMusicCompletion();
}

MusicState GetMusicState() {
  SyncHeadless();
  const MusicStatus s = TheMixer().Music();
  MusicState state;
  state.loaded = s.loaded;
  state.running = s.running;
  state.ended = s.ended;
  state.framesPlayed = s.framesPlayed;
  state.volume = s.volume;
  return state;
}

namespace headless {

std::vector<int16_t> MixAudio(size_t frames) {
  std::vector<int16_t> out(frames * kMixChannels);
  if (IsAudioOpen()) {
    SyncHeadless();
    TheMixer().Mix(out.data(), frames);
  }
  return out;
}

std::vector<int16_t> MixAudioMs(uint32_t ms) {
  return MixAudio(static_cast<size_t>(ms) * kMixRate / 1000);
}

std::vector<AudioEvent> AudioLog() {
  AudioFront& f = Front();
  std::lock_guard lock(f.mutex);
  return f.log;
}

void ClearAudioLog() {
  AudioFront& f = Front();
  std::lock_guard lock(f.mutex);
  f.log.clear();
}

}  // namespace headless

}  // namespace plat
