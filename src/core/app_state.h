// Application state shared by every screen: the main window, the display mode
// flag, focus, the control mode's joystick flag and where the client area is.
// The window procedure and start-up write these; every screen reads them.
#pragma once
#include <cstdint>

#include "platform/window.h"

extern plat::WindowHandle mainWindow;   // null until created
extern int32_t fullScreen;              // 1 full screen, 0 windowed ("fullmode")
extern int32_t appActive;               // 1 while the window has the focus
extern int32_t surfacesCreated;         // the surfaces exist (recreate on focus gain)
extern int32_t joystickMode;            // the control mode is the joystick
extern plat::Rect clientRectOnScreen;   // client area in screen coordinates
extern int32_t cursorInClient;          // the mouse cursor is inside the client area
