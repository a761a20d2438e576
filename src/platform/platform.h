// The platform layer: the few services of the operating system that the game
// uses, behind interfaces of our own. Two backends stand behind them: "sdl" (a
// real window, sound and input devices) and "headless" (a virtual clock, memory
// surfaces and a scripted list of events, for tests and CI).
//
// The backend is chosen once, by PELUMIA_BACKEND ("headless" or anything else
// for SDL), the first time any service is used, or explicitly by SelectBackend.
#pragma once

namespace plat {

enum class Backend { Sdl, Headless };

// The backend of this process. Reads PELUMIA_BACKEND on first use.
Backend CurrentBackend();
bool IsHeadless();

// Forces a backend before any service is used (tests). Returns false when a
// different backend is already in use.
bool SelectBackend(Backend backend);

}  // namespace plat
