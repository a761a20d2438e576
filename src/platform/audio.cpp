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

// A headless log entry: the event and the number of its name in names.
struct LoggedEvent {
  const char* what;
  uint32_t name;
  bool loop;
};

// The headless log keeps the latest events: at this many, the older half goes.
constexpr size_t kAudioLogLimit = 1 << 16;

struct AudioFront {
  std::mutex mutex;  // guards everything below (the mixer locks itself)
  bool tried = false;
  bool open = false;
  // Every name a sound or track had, once; sounds and log entries hold its number.
  std::vector<std::string> names;
  std::unordered_map<std::string, uint32_t> nameNumbers;
  std::unordered_map<SoundHandle, uint32_t> soundNames;
  std::string musicName;
  std::vector<LoggedEvent> log;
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

// The number of a name; the caller holds the lock.
uint32_t NameNumber(AudioFront& f, std::string_view name) {
  const auto [it, added] = f.nameNumbers.try_emplace(std::string(name), static_cast<uint32_t>(f.names.size()));
  if (added) f.names.push_back(it->first);
  return it->second;
}

// The caller holds the lock.
void Append(AudioFront& f, const char* what, uint32_t name, bool loop) {
  if (f.log.size() >= kAudioLogLimit) f.log.erase(f.log.begin(), f.log.begin() + kAudioLogLimit / 2);
  f.log.push_back({what, name, loop});
}

// The log is headless only: windowed play neither looks the name up nor keeps anything.
void Log(const char* what, std::string_view name) {
  if (!IsHeadless()) return;
  AudioFront& f = Front();
  std::lock_guard lock(f.mutex);
  Append(f, what, NameNumber(f, name), false);
}

void LogSound(const char* what, SoundHandle sound, bool loop = false) {
  if (!IsHeadless()) return;
  AudioFront& f = Front();
  std::lock_guard lock(f.mutex);
  auto it = f.soundNames.find(sound);
  Append(f, what, it != f.soundNames.end() ? it->second : NameNumber(f, ""), loop);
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
  if (sound != 0 && IsHeadless()) {  // names serve the headless log only
    AudioFront& f = Front();
    std::lock_guard lock(f.mutex);
    f.soundNames[sound] = NameNumber(f, name);
  }
  return sound;
}

void DestroySound(SoundHandle sound) {
  if (sound == 0) return;
  TheMixer().RemoveSound(sound);
  AudioFront& f = Front();
  std::lock_guard lock(f.mutex);
  f.soundNames.erase(sound);
}

bool PlaySound(SoundHandle sound, bool loop) {
  SyncHeadless();
  if (!TheMixer().Play(sound, loop)) return false;
  LogSound("play", sound, loop);
  return true;
}

bool StopSound(SoundHandle sound) {
  SyncHeadless();
  const bool wasPlaying = TheMixer().IsPlaying(sound);
  if (!TheMixer().Stop(sound)) return false;
  if (wasPlaying) LogSound("stop", sound);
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
  Log("music-open", gamePath);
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
// Logs an event of the open track.
void LogMusic(const char* what) {
  if (!IsHeadless()) return;
  AudioFront& f = Front();
  std::lock_guard lock(f.mutex);
  Append(f, what, NameNumber(f, f.musicName), false);
}
}  // namespace

bool RunMusic() {
  SyncHeadless();
  if (!TheMixer().RunMusic()) return false;
  LogMusic("music-run");
  return true;
}

bool StopMusic() {
  SyncHeadless();
  if (!TheMixer().StopMusic()) return false;
  LogMusic("music-stop");
  return true;
}

bool RewindMusic() {
  SyncHeadless();
  if (!TheMixer().RewindMusic()) return false;
  LogMusic("music-rewind");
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
  std::vector<AudioEvent> events;
  events.reserve(f.log.size());
  for (const LoggedEvent& e : f.log) events.push_back({e.what, f.names[e.name], e.loop});
  return events;
}

void ClearAudioLog() {
  AudioFront& f = Front();
  std::lock_guard lock(f.mutex);
  f.log.clear();
}

}  // namespace headless

}  // namespace plat
