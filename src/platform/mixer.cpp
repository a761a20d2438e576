/*
 * Mixes sounds and an optional music stream into interleaved 16-bit output. A sound is decoded
 * once into 16-bit samples and played by a voice that steps through it in 16.16 fixed point with
 * linear interpolation and its own gain. Mix sums every playing voice and the music into a 32-bit
 * accumulator, then clamps it. Every public call and the whole of Mix hold mutex_, so the thread
 * calling Mix and the threads changing sounds never overlap.
 */
#include "platform/mixer.h"

#include <algorithm>
#include <cmath>

namespace plat {

// 0 and above is full gain, kSilentVolume and below is silence; in between the gain is
// 10^(v/2000), so -600 gives about 0.50 and -2000 gives 0.1.
float GainFromVolume(int32_t v) {
  if (v <= kSilentVolume) return 0.0f;
  if (v >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, v / 2000.0));
}

// Returns 0 for an unplayable format, and ids skip 0 when the counter wraps, so 0 never names a
// sound. Data is cut to whole frames: 7 bytes of 16-bit stereo hold 3 samples, which become 2, one
// frame. 8-bit data is centred on 128 and shifted up; 16-bit data is read little-endian.
Mixer::SoundId Mixer::AddSound(const WaveFormat& format, const std::vector<uint8_t>& samples) {
  if (!IsPlayableFormat(format)) return 0;
  Voice voice;
  voice.channels = format.channels;
  const size_t bytesPerSample = format.bitsPerSample / 8;
  const size_t count = samples.size() / bytesPerSample / voice.channels * voice.channels;
  voice.samples.resize(count);
  if (bytesPerSample == 1) {
    for (size_t i = 0; i < count; ++i) voice.samples[i] = static_cast<int16_t>((samples[i] - 128) << 8);
  } else {
    for (size_t i = 0; i < count; ++i) {
      voice.samples[i] = static_cast<int16_t>(samples[2 * i] | (samples[2 * i + 1] << 8));
    }
  }
  voice.frames = count / voice.channels;
  // Source frames advanced per output frame in 16.16: a source at half kMixRate gives 0x8000. The
  // floor of 1 keeps a voice moving.
  voice.step = (static_cast<uint64_t>(format.samplesPerSec) << 16) / kMixRate;
  if (voice.step == 0) voice.step = 1;
  std::lock_guard lock(mutex_);
  SoundId id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;
  voices_[id] = std::move(voice);
  return id;
}

bool Mixer::RemoveSound(SoundId id) {
  // Declared before the lock, so the swapped-out samples are freed after the lock is released.
  std::vector<int16_t> released;  // freed after the lock is dropped
  std::lock_guard lock(mutex_);
  auto it = voices_.find(id);
  if (it == voices_.end()) return false;
  released.swap(it->second.samples);
  voices_.erase(it);
  return true;
}

bool Mixer::Play(SoundId id, bool loop) {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(id);
  if (it == voices_.end()) return false;
  Voice& voice = it->second;
  voice.position = 0;
  voice.loop = loop;
  // A sound with no frames is accepted but never plays.
  voice.playing = voice.frames > 0;
  return true;
}

bool Mixer::Stop(SoundId id) {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(id);
  if (it == voices_.end()) return false;
  it->second.playing = false;
  return true;
}

bool Mixer::IsPlaying(SoundId id) {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(id);
  return it != voices_.end() && it->second.playing;
}

bool Mixer::SetVolume(SoundId id, int32_t v) {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(id);
  if (it == voices_.end()) return false;
  it->second.volume = std::clamp(v, kSilentVolume, 0);
  return true;
}

int32_t Mixer::Volume(SoundId id) {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(id);
  return it == voices_.end() ? kSilentVolume : it->second.volume;
}

size_t Mixer::SoundCount() {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

// The music starts stopped with its counters cleared; the previous source is returned, so the
// caller destroys it outside the lock.
std::unique_ptr<MusicSource> Mixer::SetMusic(std::unique_ptr<MusicSource> source) {
  std::lock_guard lock(mutex_);
  std::swap(music_, source);
  musicRunning_ = false;
  musicEnded_ = false;
  musicFrames_ = 0;
  musicCompletions_ = 0;
  return source;
}

bool Mixer::RunMusic() {
  std::lock_guard lock(mutex_);
  if (!music_) return false;
  musicRunning_ = true;
  return true;
}

bool Mixer::StopMusic() {
  std::lock_guard lock(mutex_);
  if (!music_) return false;
  musicRunning_ = false;
  return true;
}

bool Mixer::RewindMusic() {
  std::lock_guard lock(mutex_);
  // Clearing the ended flag lets running music that reached its end play again.
  if (!music_ || !music_->Rewind()) return false;
  musicEnded_ = false;
  musicFrames_ = 0;
  return true;
}

void Mixer::SetMusicVolume(int32_t v) {
  std::lock_guard lock(mutex_);
  musicVolume_ = std::clamp(v, kSilentVolume, 0);
}

// Each time the music reaches its end it counts once, and each call hands out one completion.
bool Mixer::TakeMusicCompletion() {
  std::lock_guard lock(mutex_);
  if (musicCompletions_ == 0) return false;
  --musicCompletions_;
  return true;
}

MusicStatus Mixer::Music() {
  std::lock_guard lock(mutex_);
  MusicStatus status;
  status.loaded = music_ != nullptr;
  status.running = musicRunning_;
  status.ended = musicEnded_;
  status.framesPlayed = musicFrames_;
  status.volume = musicVolume_;
  return status;
}

// Gain is 16.16, so volume 0 gives 65536, unit gain. Past the end, a one-shot voice stops and a
// looping one subtracts the length, keeping the fraction; if it is still past the end because the
// step exceeds the sound, it restarts at 0. Between a=100 and b=200 with frac 0x4000 the sample is
// 100 + 100 * 16384 / 65536 = 125. A mono voice feeds every output channel.
void Mixer::MixVoice(Voice& voice, int32_t* acc, size_t frames) {
  const int32_t gain = static_cast<int32_t>(GainFromVolume(voice.volume) * 65536.0f);
  const uint64_t end = voice.frames << 16;
  for (size_t i = 0; i < frames; ++i) {
    if (voice.position >= end) {
      if (!voice.loop) {
        voice.playing = false;
        return;
      }
      voice.position -= end;
      if (voice.position >= end) voice.position = 0;
    }
    const uint64_t index = voice.position >> 16;
    const int32_t frac = static_cast<int32_t>(voice.position & 0xFFFF);
    uint64_t next = index + 1;
    // At the last frame a looping voice interpolates toward frame 0; a one-shot voice repeats its
    // last frame.
    if (next >= voice.frames) next = voice.loop ? 0 : index;
    for (int c = 0; c < kMixChannels; ++c) {
      const int sc = voice.channels == 1 ? 0 : c;
      const int32_t a = voice.samples[index * voice.channels + sc];
      const int32_t b = voice.samples[next * voice.channels + sc];
      const int32_t s = a + static_cast<int32_t>((static_cast<int64_t>(b - a) * frac) >> 16);
      acc[i * kMixChannels + c] += static_cast<int32_t>((static_cast<int64_t>(s) * gain) >> 16);
    }
    voice.position += voice.step;
  }
}

// Reads until the buffer is full or the source returns 0. A return of 0 marks the end and counts a
// completion, and the rest of the buffer stays silent; the music plays again only after
// RewindMusic.
void Mixer::MixMusic(int32_t* acc, size_t frames) {
  if (!music_ || !musicRunning_ || musicEnded_) return;
  const int32_t gain = static_cast<int32_t>(GainFromVolume(musicVolume_) * 65536.0f);
  musicBuffer_.resize(frames * kMixChannels);
  size_t done = 0;
  while (done < frames) {
    const size_t got = music_->Read(musicBuffer_.data() + done * kMixChannels, frames - done);
    if (got == 0) {
      musicEnded_ = true;
      ++musicCompletions_;
      break;
    }
    // The min keeps a source that reports more than it was asked for from pushing done past
    // frames.
    done += std::min(got, frames - done);
  }
  for (size_t i = 0; i < done * kMixChannels; ++i) {
    acc[i] += static_cast<int32_t>((static_cast<int64_t>(musicBuffer_[i]) * gain) >> 16);
  }
  musicFrames_ += done;
}

// The 32-bit accumulator lets voices sum past 16 bits before the final clamp: two samples of 30000
// total 60000 and come out as 32767.
void Mixer::Mix(int16_t* out, size_t frames) {
  std::lock_guard lock(mutex_);
  accumulator_.assign(frames * kMixChannels, 0);
  for (auto& [id, voice] : voices_) {
    if (voice.playing) MixVoice(voice, accumulator_.data(), frames);
  }
  MixMusic(accumulator_.data(), frames);
  for (size_t i = 0; i < frames * kMixChannels; ++i) {
    out[i] = static_cast<int16_t>(std::clamp(accumulator_[i], -32768, 32767));
  }
}

}  // namespace plat
