// Shared by the SDL backend's services: SDL start-up and the event pump's
// hand-off of device events (keyboard, mouse, joystick, audio devices) to the
// service that owns them. Window events are turned into window messages by
// sdl_window.cpp; every other event goes to the registered handlers, in order.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>

namespace plat::sdl {

// Initialises the SDL subsystems in flags (SDL_INIT_VIDEO, SDL_INIT_AUDIO, ...)
// once each. False when SDL cannot start them; SDL_GetError says why.
bool EnsureSdl(uint32_t subsystemFlags);

using EventHandler = std::function<void(const SDL_Event&)>;
void AddEventHandler(EventHandler handler);

// Drains SDL's queue: window events become messages, the rest go to the handlers.
void PumpSdlEvents();

// The main window, or null before it exists.
SDL_Window* MainSdlWindow();

}  // namespace plat::sdl
