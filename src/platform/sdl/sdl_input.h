// The SDL backend's keyboard table: SDL scancodes to PC set-1 scan codes.
#pragma once
#include <SDL.h>

namespace plat::sdl {

// The set-1 scan code of an SDL scancode (extended keys at code + 0x80), or 0
// for a key the table does not know.
int ScanCodeFromSdl(SDL_Scancode scancode);

}  // namespace plat::sdl
