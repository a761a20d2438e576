/*
 * Keeps the one main window and a mutex-guarded message queue that both backends feed. Outside
 * headless mode most calls forward to the SDL backend; in headless mode the Window record's fields
 * stand in for the real window, and focus, size and move messages are queued by hand. Screen loops
 * pull messages with PeekMessage or GetMessage, each of which first pumps SDL events, then
 * DispatchMessage hands them to the procedure given to CreateMainWindow. EndOfFrame counts frames,
 * runs scripted headless events and fires the watchdog quit, and the headless functions let tests
 * raise events, read recorded boxes and reset every file-level value between runs.
 */
#include "platform/window.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/platform.h"
#include "platform/script.h"
#include "platform/sdl/sdl_events.h"
#include "platform/window_internal.h"

namespace plat {

// x and y are read only by the headless ClientRectOnScreen and set only by RaiseMove; width and
// height also give the full-screen rectangle in either backend.
struct Window {
  std::string title;
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  bool shown = false;
  bool minimized = false;
  bool focused = false;
  bool fullScreen = false;
};

namespace {

// Guards only the queue; the other file-level values below are touched without it.
std::mutex queueMutex;
std::deque<Message> queue;

Window* theWindow = nullptr;
WindowProc windowProc = nullptr;
bool cursorShown = true;
uint32_t frameCount = 0;
uint32_t watchdogFrames = 0;
int instanceSocket = -1;
std::vector<headless::RecordedBox> recordedBoxes;

void Pump() {
  if (!IsHeadless()) sdl::PumpSdlEvents();
}

// Copies the front message under the lock; remove false leaves it queued, which is what
// PeekMessage relies on.
bool TakeFront(Message& out, bool remove) {
  std::lock_guard lock(queueMutex);
  if (queue.empty()) return false;
  out = queue.front();
  if (remove) queue.pop_front();
  return true;
}

// Windows sends the focus change when a window is shown, minimised or restored;
// the headless window does the same so the game's focus handling runs.
void HeadlessFocus(bool gained) {
  // Returning when focus is unchanged keeps a repeated Show or Hide from queueing a second
  // SetFocus or KillFocus.
  if (theWindow == nullptr || theWindow->focused == gained) return;
  theWindow->focused = gained;
  detail::QueueMessage({gained ? MessageId::SetFocus : MessageId::KillFocus, 0, 0});
}

}  // namespace

namespace detail {

void QueueMessage(const Message& message) {
  std::lock_guard lock(queueMutex);
  queue.push_back(message);
}

WindowProc MainWindowProc() { return theWindow != nullptr ? windowProc : nullptr; }

}  // namespace detail

bool AcquireSingleInstance(const char* windowClass) {
  // Already held by this process: repeated calls succeed without binding a second socket.
  if (instanceSocket >= 0) return true;
  // An abstract socket name is owned by exactly one process and vanishes with
  // it, so a crash never leaves a stale lock behind. Headless runs are keyed by
  // their working folder as well, so parallel tests in their own folders don't
  // see each other.
  std::string name = "pelumia-" + std::to_string(::getuid()) + "-" + windowClass;
  if (IsHeadless()) {
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd) != nullptr) name += std::string("-") + cwd;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path[0] stays zero from the value-initialised address, which marks an abstract name; the
  // name is cut to fit after that byte, so names agreeing in their first sizeof(sun_path) - 2
  // bytes map to the same lock.
  const size_t length = std::min(name.size(), sizeof(address.sun_path) - 2);
  std::memcpy(address.sun_path + 1, name.data(), length);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return true;  // no way to tell: let the program run
  // The length covers the header, the leading zero byte and the name bytes only; abstract names
  // carry no terminating null.
  const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
  // Any bind failure, including the name already being bound by another process, reports another
  // instance.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0) {
    ::close(fd);
    return false;
  }
  // The socket stays open until ReleaseSingleInstance; closing it frees the name.
  instanceSocket = fd;
  return true;
}

void ReleaseSingleInstance() {
  if (instanceSocket >= 0) ::close(instanceSocket);
  instanceSocket = -1;
}

WindowHandle CreateMainWindow(const char* /*windowClass*/, const char* title, int clientWidth,
                              int clientHeight, WindowProc proc) {
  // Only one window: a second create returns null and leaves the first untouched.
  if (theWindow != nullptr) return nullptr;
  if (!IsHeadless() && !sdl::CreateWindow(title, clientWidth, clientHeight)) return nullptr;
  // The record is allocated in both backends so full-screen state and size are tracked; it starts
  // hidden, unfocused and at 0,0.
  theWindow = new Window{title, clientWidth, clientHeight, 0, 0, false, false, false, false};
  windowProc = proc;
  return theWindow;
}

bool HasMainWindow() { return theWindow != nullptr; }

void DestroyMainWindow() {
  if (theWindow == nullptr) return;
  // Destroy is sent directly, before teardown, while the window record still exists.
  if (windowProc != nullptr) windowProc({MessageId::Destroy, 0, 0});
  if (!IsHeadless()) sdl::DestroyWindow();
  delete theWindow;
  theWindow = nullptr;
  windowProc = nullptr;
}

void ShowMainWindow(ShowCommand command) {
  if (theWindow == nullptr) return;
  if (!IsHeadless()) {
    sdl::ShowWindow(command);
    return;
  }
  switch (command) {
    case ShowCommand::Hide:
      theWindow->shown = false;
      HeadlessFocus(false);
      break;
    case ShowCommand::Show:
    case ShowCommand::Restore:
      // Size and Move are queued only on the hidden-to-shown change; restoring a shown but
      // minimised window queues neither.
      if (!theWindow->shown) {
        detail::QueueMessage({MessageId::Size, 0, 0});
        detail::QueueMessage({MessageId::Move, 0, 0});
      }
      theWindow->shown = true;
      theWindow->minimized = false;
      HeadlessFocus(true);
      break;
    // Minimising leaves shown true; Show or Restore later clears minimized and regains focus.
    case ShowCommand::Minimize:
      theWindow->minimized = true;
      HeadlessFocus(false);
      break;
  }
}

bool IsMainWindowMinimized() {
  if (theWindow == nullptr) return false;
  return IsHeadless() ? theWindow->minimized : sdl::IsMinimized();
}

Rect ClientRectOnScreen() {
  if (theWindow == nullptr) return {};
  // Full screen, the game's picture is the whole screen, whatever size the
  // desktop has: the display scales it.
  if (theWindow->fullScreen) return {0, 0, theWindow->width, theWindow->height};
  if (!IsHeadless()) return sdl::ClientRect();
  return {theWindow->x, theWindow->y, theWindow->x + theWindow->width,
          theWindow->y + theWindow->height};
}

void SetMainWindowFullScreen(bool fullScreen) {
  if (theWindow == nullptr) return;
  theWindow->fullScreen = fullScreen;
  if (!IsHeadless()) sdl::SetFullScreen(fullScreen);
}

bool PeekMessage(Message& out) {
  Pump();
  return TakeFront(out, false);
}

bool GetMessage(Message& out) {
  Pump();
  // SDL mode waits up to 10 ms at a time until something is queued; headless mode returns a None
  // message at once so loops never hang, and that counts as true. Only Quit, which is removed
  // here, gives false.
  while (!TakeFront(out, true)) {
    if (IsHeadless()) {
      out = {};  // nothing will arrive: report an empty message
      return true;
    }
    sdl::WaitForEvent(10);
    Pump();
  }
  return out.id != MessageId::Quit;
}

void PostQuitMessage(int exitCode) {
  // A negative exit code wraps in the unsigned wParam and converts back when read as int.
  detail::QueueMessage({MessageId::Quit, static_cast<uintptr_t>(exitCode), 0});
}

void PostMessage(const Message& message) { detail::QueueMessage(message); }

intptr_t DispatchMessage(const Message& message) {
  // None and Quit never reach the window procedure.
  if (message.id == MessageId::None || message.id == MessageId::Quit) return 0;
  if (theWindow == nullptr || windowProc == nullptr) return 0;
  return windowProc(message);
}

intptr_t DefaultWindowProc(const Message& message) {
  if (message.id == MessageId::Close) DestroyMainWindow();
  return 0;
}

void ShowCursor(bool show) {
  cursorShown = show;
  if (!IsHeadless()) sdl::ShowSystemCursor(show);
}

bool IsCursorShown() { return cursorShown; }

void MessageBox(const std::string& text, const std::string& caption) {
  // Printed to stderr in both backends before recording or showing.
  std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
  if (IsHeadless()) {
    recordedBoxes.push_back({text, caption});
    return;
  }
  sdl::ShowMessageBox(text, caption);
}

void EndOfFrame() {
  ++frameCount;
  if (IsHeadless()) headless::RunEventsForFrame(frameCount);
  // With watchdogFrames 3, the third EndOfFrame posts quit; the count passes 3 only once, so quit
  // is posted once until a reset, and 0 disables it.
  if (watchdogFrames != 0 && frameCount == watchdogFrames) PostQuitMessage(0);
}

uint32_t FrameCount() { return frameCount; }

namespace headless {

const std::vector<RecordedBox>& MessageBoxes() { return recordedBoxes; }

void ClearMessageBoxes() { recordedBoxes.clear(); }

void SetWatchdog(uint32_t frames) { watchdogFrames = frames; }

void RaiseClose() { detail::QueueMessage({MessageId::Close, 0, 0}); }

// Gaining focus also clears minimized; losing it leaves minimized as it was.
void RaiseFocus(bool gained) {
  if (theWindow == nullptr) return;
  if (gained) {
    theWindow->minimized = false;
  }
  HeadlessFocus(gained);
}

// The new position shows up in the headless ClientRectOnScreen.
void RaiseMove(int x, int y) {
  if (theWindow == nullptr) return;
  theWindow->x = x;
  theWindow->y = y;
  detail::QueueMessage({MessageId::Move, 0, 0});
}

// Deletes the window without sending Destroy and leaves the single-instance lock held.
void ResetWindowState() {
  {
    std::lock_guard lock(queueMutex);
    queue.clear();
  }
  delete theWindow;
  theWindow = nullptr;
  windowProc = nullptr;
  cursorShown = true;
  frameCount = 0;
  watchdogFrames = 0;
  recordedBoxes.clear();
}

}  // namespace headless
}  // namespace plat
