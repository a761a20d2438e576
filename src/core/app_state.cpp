/*
 * Storage for the shared application state, zero or null until start-up.
 */
#include "core/app_state.h"

plat::WindowHandle mainWindow = nullptr;
int32_t fullScreen = 0;
int32_t appActive = 0;
int32_t surfacesCreated = 0;
int32_t joystickMode = 0;
plat::Rect clientRectOnScreen{};
int32_t cursorInClient = 0;
