// The SDL backend of the window: one SDL window, its events turned into the
// game's window messages, and the hand-off of device events to their services.
#include <mutex>
#include <vector>

#include "platform/sdl/sdl_events.h"
#include "platform/window_internal.h"

namespace plat::sdl {
namespace {

SDL_Window* window = nullptr;
std::vector<EventHandler> handlers;
uint32_t started = 0;

bool focused = false;

void Queue(MessageId id) { detail::QueueMessage({id, 0, 0}); }

// One focus message per change, whether SDL or a show command reports it.
void SetFocused(bool gained) {
  if (focused == gained) return;
  focused = gained;
  Queue(gained ? MessageId::SetFocus : MessageId::KillFocus);
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      Queue(MessageId::Close);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      SetFocused(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      SetFocused(false);
      break;
    case SDL_WINDOWEVENT_MOVED:
      Queue(MessageId::Move);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Queue(MessageId::Size);
      break;

    default:
      break;
  }
}

}  // namespace

bool EnsureSdl(uint32_t subsystemFlags) {
  const uint32_t missing = subsystemFlags & ~started;
  if (missing == 0) return true;
  if (SDL_InitSubSystem(missing) != 0) return false;
  started |= missing;
  return true;
}

void AddEventHandler(EventHandler handler) { handlers.push_back(std::move(handler)); }

void PumpSdlEvents() {
  if ((started & SDL_INIT_VIDEO) == 0) return;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_WINDOWEVENT) {
      HandleWindowEvent(event.window);
      // The input handlers see the pointer come over the window and leave it.
      if (event.window.event != SDL_WINDOWEVENT_ENTER && event.window.event != SDL_WINDOWEVENT_LEAVE) continue;
    }
    if (event.type == SDL_QUIT) {
      // A signal or the session asking us to end: the same as closing the window.
      Queue(MessageId::Close);
      continue;
    }
    if (event.type == SDL_MOUSEMOTION) Queue(MessageId::SetCursor);
    for (const EventHandler& handler : handlers) handler(event);
  }
}

SDL_Window* MainSdlWindow() { return window; }

bool CreateWindow(const char* title, int clientWidth, int clientHeight) {
  if (!EnsureSdl(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) return false;
  window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, clientWidth,
                            clientHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  return window != nullptr;
}

void DestroyWindow() {
  if (window != nullptr) SDL_DestroyWindow(window);
  window = nullptr;
  focused = false;
}

void ShowWindow(ShowCommand command) {
  if (window == nullptr) return;
  switch (command) {
    case ShowCommand::Hide:
      SDL_HideWindow(window);
      SetFocused(false);
      break;
    case ShowCommand::Show:
      SDL_ShowWindow(window);
      SDL_RaiseWindow(window);
      // Showing activates the window, as on the desktop the game was made for;
      // without a window manager no focus event would ever come.
      SetFocused(true);
      break;
    case ShowCommand::Minimize:
      SDL_MinimizeWindow(window);
      SetFocused(false);
      break;
    case ShowCommand::Restore:
      SDL_RestoreWindow(window);
      SDL_RaiseWindow(window);
      SetFocused(true);
      break;
  }
}

bool IsMinimized() {
  return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
}

Rect ClientRect() {
  if (window == nullptr) return {};
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  return {x, y, x + w, y + h};
}

void SetFullScreen(bool fullScreen) {
  if (window == nullptr) return;
  SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void ShowSystemCursor(bool show) {
  if ((started & SDL_INIT_VIDEO) != 0) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void ShowMessageBox(const std::string& text, const std::string& caption) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), window);
}

void WaitForEvent(int timeoutMs) {
  if ((started & SDL_INIT_VIDEO) == 0) return;
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeoutMs) != 0) SDL_PushEvent(&event);
}

}  // namespace plat::sdl
