// The SDL backend's sound output: the mixer played from SDL's audio callback.
#include <SDL.h>
#include <alsa/asoundlib.h>

#include <cstdio>
#include <cstdlib>

#include "platform/audio_backend.h"
#include "platform/sdl/sdl_events.h"

namespace plat::sdl {
namespace {

void Callback(void* userdata, Uint8* stream, int length) {
  auto* mixer = static_cast<Mixer*>(userdata);
  const size_t frames = static_cast<size_t>(length) / (sizeof(int16_t) * kMixChannels);
  mixer->Mix(reinterpret_cast<int16_t*>(stream), frames);
}

SDL_AudioDeviceID TryOpen(Mixer& mixer) {
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = kMixChannels;
  want.samples = 1024;
  want.callback = Callback;
  want.userdata = &mixer;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device wants.
  return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

// ALSA's own messages are dropped while SDL looks for a sound device: on a
// machine without one, SDL's ALSA driver finds no card and the library would
// print its complaints to stderr, before our one line that says so.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// Holds ALSA quiet for its lifetime; the library's own handler is back after.
// The game links the same libasound that SDL loads, so both share the handler.
struct AlsaQuiet {
  AlsaQuiet() { snd_lib_error_set_handler(QuietAlsa); }
  ~AlsaQuiet() { snd_lib_error_set_handler(nullptr); }
  AlsaQuiet(const AlsaQuiet&) = delete;
  AlsaQuiet& operator=(const AlsaQuiet&) = delete;
};

}  // namespace

bool OpenAudioDevice(Mixer& mixer) {
  const AlsaQuiet quiet;
  SDL_AudioDeviceID device = 0;
  if (EnsureSdl(SDL_INIT_AUDIO)) device = TryOpen(mixer);
  if (device == 0) {
    // No sound card (or no sound server): play into SDL's dummy driver so that
    // sounds still start and end in time.
    std::fprintf(stderr, "Pelumia: no audio device (%s); sound goes to the dummy driver\n",
                 SDL_GetError());
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) device = TryOpen(mixer);
  }
  if (device == 0) {
    std::fprintf(stderr, "Pelumia: sound is off (%s)\n", SDL_GetError());
    return false;
  }
  SDL_PauseAudioDevice(device, 0);
  return true;
}

}  // namespace plat::sdl
