// Between the backend-independent window code (window.cpp) and the backends.
#pragma once
#include <string>

#include "platform/window.h"

namespace plat::detail {

// Queues a message as if the window had received it (any backend).
void QueueMessage(const Message& message);

// The window procedure of the main window, or null.
WindowProc MainWindowProc();

}  // namespace plat::detail

namespace plat::sdl {

bool CreateWindow(const char* title, int clientWidth, int clientHeight);
void DestroyWindow();
void ShowWindow(ShowCommand command);
bool IsMinimized();
Rect ClientRect();
void SetFullScreen(bool fullScreen);
void ShowSystemCursor(bool show);
void ShowMessageBox(const std::string& text, const std::string& caption);
// Waits up to timeoutMs for any SDL event (so GetMessage can block briefly).
void WaitForEvent(int timeoutMs);

}  // namespace plat::sdl
