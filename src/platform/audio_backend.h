// Inside the platform layer only: the process's mixer and the backends'
// device hooks behind audio.h.
#pragma once
#include "platform/mixer.h"

namespace plat {

Mixer& TheMixer();

namespace sdl {
// Opens the audio device with a callback that plays the mixer. Falls back to
// SDL's dummy driver when no device opens. False when even that fails.
bool OpenAudioDevice(Mixer& mixer);
}  // namespace sdl

}  // namespace plat
