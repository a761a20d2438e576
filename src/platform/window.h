// The main window and its message queue.
//
// The game runs one window. Window-level happenings (close request, focus,
// move, resize, quit) arrive as messages in a queue that each screen loop
// drains with PeekMessage / GetMessage and hands to the window procedure with
// DispatchMessage. Keyboard, mouse and joystick input does not travel through
// this queue: the input devices receive it (see input.h) while the queue is pumped.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

enum class MessageId : uint32_t {
  None = 0,
  Quit,        // wParam: exit code. Never dispatched; GetMessage reports it.
  Close,       // the user asked to close the window; default: DestroyMainWindow
  Destroy,     // the window is being destroyed (sent, not posted)
  SetFocus,    // the window gained the keyboard focus
  KillFocus,   // the window lost it
  Move,        // the window moved
  Size,        // the client area changed size
  SetCursor,   // the cursor moved over the client area; nonzero result = handled
};

struct Message {
  MessageId id = MessageId::None;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

// The window procedure: returns the message's result. Messages it does not
// handle go to DefaultWindowProc.
using WindowProc = intptr_t (*)(const Message& message);

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Per-user single-instance lock named after the window class. Returns false
// when another instance holds it. The lock is released at exit.
bool AcquireSingleInstance(const char* windowClass);
void ReleaseSingleInstance();

// The one main window; null until created and after it is destroyed.
struct Window;
using WindowHandle = Window*;

// Creates the main window (hidden) with the title and a client area of the
// given size; the procedure receives every dispatched or sent message.
WindowHandle CreateMainWindow(const char* windowClass, const char* title, int clientWidth,
                              int clientHeight, WindowProc proc);
bool HasMainWindow();
// Sends Destroy to the window procedure, then removes the window.
void DestroyMainWindow();

enum class ShowCommand { Hide, Show, Minimize, Restore };
void ShowMainWindow(ShowCommand command);
bool IsMainWindowMinimized();

// Client rectangle in screen coordinates.
Rect ClientRectOnScreen();

// Full screen: the window covers the desktop and the 640 x 480 picture is
// scaled into it, aspect kept. Windowed: a client area of the window's size.
void SetMainWindowFullScreen(bool fullScreen);

// Message queue. PeekMessage looks without removing; GetMessage removes the
// next message and returns false when it is the quit message.
bool PeekMessage(Message& out);
bool GetMessage(Message& out);
void PostQuitMessage(int exitCode);
void PostMessage(const Message& message);
// Hands a message to the window procedure; a message it leaves goes on to the default.
intptr_t DispatchMessage(const Message& message);
intptr_t DefaultWindowProc(const Message& message);

void ShowCursor(bool show);
bool IsCursorShown();

// A blocking message box in the SDL backend; in the headless one the text is
// recorded and printed to stderr, and the call returns at once.
void MessageBox(const std::string& text, const std::string& caption);

// Called once per presented frame. The headless backend counts frames here:
// scripted events keyed by frame are queued and the watchdog posts quit.
void EndOfFrame();
uint32_t FrameCount();

namespace headless {
struct RecordedBox {
  std::string text;
  std::string caption;
};
const std::vector<RecordedBox>& MessageBoxes();
void ClearMessageBoxes();
// Posts quit after this many presented frames (0 = never).
void SetWatchdog(uint32_t frames);
// Window-level events a test can raise directly.
void RaiseClose();
void RaiseFocus(bool gained);
void RaiseMove(int x, int y);
// Forgets every window, message, frame count and recorded box (between tests).
void ResetWindowState();
}  // namespace headless

}  // namespace plat
