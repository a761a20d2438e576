// The SDL backend of the input devices: keyboard and mouse events from the
// event pump, the joystick through SDL's game controller API (or the plain
// joystick API for a device SDL does not know as a controller).
#include "platform/sdl/sdl_input.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "platform/input.h"
#include "platform/input_backend.h"
#include "platform/sdl/sdl_events.h"

namespace plat::sdl {
namespace {

// The device opened through the game controller API, or null; OpenInput sets either this or
// joystick before it returns, and ReadJoystick reads this one first.
SDL_GameController* controller = nullptr;
// The device opened through the plain joystick API, used when SDL does not see it as a game
// controller or opening it as one failed.
SDL_Joystick* joystick = nullptr;
// Set by StartInput to whether the joystick and game controller subsystems started; while it is
// false, no joystick is reported attached or opened.
bool joystickApi = false;

// The last cursor position as both screen and client points, so that turning
// the screen point back into the client point is exact whatever the scale.
Point cachedScreen;
Point cachedClient;

// Null before the main window exists or before a renderer has been made for it; the conversions
// below then treat window pixels and client points as the same.
SDL_Renderer* Renderer() {
  SDL_Window* window = MainSdlWindow();
  return window != nullptr ? SDL_GetRenderer(window) : nullptr;
}

// Client (logical 640 x 480) point to a point in the window.
Point ClientToWindow(Point client) {
  SDL_Renderer* renderer = Renderer();
  if (renderer == nullptr) return client;
  int windowX = 0, windowY = 0;
  SDL_RenderLogicalToWindow(renderer, static_cast<float>(client.x), static_cast<float>(client.y),
                            &windowX, &windowY);
  return {windowX, windowY};
}

// A point in the window (its own pixels) to a client (logical 640 x 480) point.
Point WindowToClient(Point inWindow) {
  SDL_Renderer* renderer = Renderer();
  if (renderer == nullptr) return inWindow;
  float logicalX = 0, logicalY = 0;
  SDL_RenderWindowToLogical(renderer, inWindow.x, inWindow.y, &logicalX, &logicalY);
  // Rounding to the nearest value rather than truncating keeps a point that was scaled out to the
  // window and back from landing one pixel short, so 99.6 becomes 100.
  return {static_cast<int32_t>(std::lround(logicalX)), static_cast<int32_t>(std::lround(logicalY))};
}

Point PointerInWindow() {
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  return {x, y};
}

// Receives each event that PumpSdlEvents passes on; of the window events, only the pointer
// entering and leaving arrive here.
void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat events are dropped, so each key reports only its real press and release.
      if (event.key.repeat != 0) break;
      const int code = ScanCodeFromSdl(event.key.keysym.scancode);
      if (code != 0) detail::SetKeyDown(code, event.type == SDL_KEYDOWN);
      break;
    }
    case SDL_MOUSEMOTION:
      // Called only for its side effect: it stores this point with its screen position, which
      // CursorScreenPos and ScreenToClient then return.
      ClientToScreen({event.motion.x, event.motion.y});  // refreshes the cache
      detail::SetCursorClientPos({event.motion.x, event.motion.y});
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_ENTER) {
        // The pointer came over the window, perhaps before it ever moved
        // there: its place is asked for.
        const Point client = WindowToClient(PointerInWindow());
        // Caching here lets CursorScreenPos give the entry point even when no motion event
        // follows.
        ClientToScreen(client);
        detail::SetCursorClientPos(client);
      } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
        // The cursor stays where the pointer left the window.
        detail::SetCursorOverWindow(false);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Left, right and middle become buttons 0, 1 and 2; any other SDL button leaves -1, and the
      // event is dropped.
      int button = -1;
      if (event.button.button == SDL_BUTTON_LEFT) button = 0;
      if (event.button.button == SDL_BUTTON_RIGHT) button = 1;
      if (event.button.button == SDL_BUTTON_MIDDLE) button = 2;
      if (button < 0) break;
      const Point at{event.button.x, event.button.y};
      ClientToScreen(at);
      detail::SetMouseButtonDown(button, event.type == SDL_MOUSEBUTTONDOWN, &at);
      break;
    }
    default:
      break;
  }
}

}  // namespace

// Fails only when SDL's event subsystem cannot start; HandleEvent is added after any handlers
// registered before it, and the pump calls them in that order.
bool StartInput() {
  if (!EnsureSdl(SDL_INIT_EVENTS)) return false;
  // Without a game controller subsystem the keyboard and the mouse still work.
  joystickApi = EnsureSdl(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
  AddEventHandler(HandleEvent);
  return true;
}

// The keyboard and mouse always count as attached; a joystick counts only when its subsystems
// started and SDL sees at least one device.
bool IsInputAttached(InputDevice device) {
  if (device != InputDevice::Joystick) return true;
  return joystickApi && SDL_NumJoysticks() > 0;
}

bool OpenInput(InputDevice device) {
  if (device != InputDevice::Joystick) return true;
  if (!joystickApi) return false;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    // Each index is tried as a controller first; if that is not possible or fails, the same index
    // is opened as a plain joystick. The first device that opens is the one used.
    if (SDL_IsGameController(i)) {
      controller = SDL_GameControllerOpen(i);
      if (controller != nullptr) return true;
    }
    joystick = SDL_JoystickOpen(i);
    if (joystick != nullptr) return true;
  }
  return false;
}

// Closes whichever handle is open and clears both, so ReadJoystick returns false until OpenInput
// succeeds again.
void CloseInput(InputDevice device) {
  if (device != InputDevice::Joystick) return;
  if (controller != nullptr) SDL_GameControllerClose(controller);
  if (joystick != nullptr) SDL_JoystickClose(joystick);
  controller = nullptr;
  joystick = nullptr;
}

bool ReadJoystick(JoystickState& state) {
  // The state is zeroed first, so every return, including the false ones for an unplugged device,
  // leaves no stale axes or buttons.
  state = JoystickState{};
  if (controller != nullptr) {
    if (!SDL_GameControllerGetAttached(controller)) return false;
    SDL_GameControllerUpdate();
    state.x = ScaleJoystickAxis(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX));
    state.y = ScaleJoystickAxis(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
    // The controller's A, B, X and Y buttons fill state buttons 0 to 3; a pressed button reads as
    // 0x80 and a released one as 0.
    const SDL_GameControllerButton buttons[4] = {
        SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X,
        SDL_CONTROLLER_BUTTON_Y};
    for (int i = 0; i < 4; ++i)
      state.buttons[i] = SDL_GameControllerGetButton(controller, buttons[i]) ? 0x80 : 0;
    return true;
  }
  if (joystick != nullptr) {
    if (!SDL_JoystickGetAttached(joystick)) return false;
    SDL_JoystickUpdate();
    if (SDL_JoystickNumAxes(joystick) >= 2) {
      state.x = ScaleJoystickAxis(SDL_JoystickGetAxis(joystick, 0));
      state.y = ScaleJoystickAxis(SDL_JoystickGetAxis(joystick, 1));
    }
    // Button reads stop at 32, so a device with 40 buttons reports only its first 32.
    const int count = SDL_JoystickNumButtons(joystick) < 32 ? SDL_JoystickNumButtons(joystick) : 32;
    for (int i = 0; i < count; ++i) state.buttons[i] = SDL_JoystickGetButton(joystick, i) ? 0x80 : 0;
    return true;
  }
  return false;
}

// Client (100, 50), drawn 1:1 and so also window (100, 50), in a window placed at (200, 150) gives
// screen (300, 200). Each call records the pair, whether or not a window exists.
Point ClientToScreen(Point client) {
  SDL_Window* window = MainSdlWindow();
  Point screen = client;
  if (window != nullptr) {
    const Point inWindow = ClientToWindow(client);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    screen = {inWindow.x + x, inWindow.y + y};
  }
  cachedScreen = screen;
  cachedClient = client;
  return screen;
}

Point ScreenToClient(Point screen) {
  // A hit on the cached screen point skips the inverse scaling; it counts only when both
  // coordinates match exactly.
  if (screen.x == cachedScreen.x && screen.y == cachedScreen.y) return cachedClient;
  SDL_Window* window = MainSdlWindow();
  if (window == nullptr) return screen;
  int x = 0, y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  return WindowToClient({screen.x - x, screen.y - y});
}

// Not read from SDL: this is the screen point from the most recent ClientToScreen, which motion,
// entry and button events and Warp all call.
Point CursorScreenPos() { return cachedScreen; }

// The cache is updated before the window check, so CursorScreenPos reports the target even when
// there is no window to move the pointer in.
void Warp(Point client) {
  ClientToScreen(client);
  SDL_Window* window = MainSdlWindow();
  if (window == nullptr) return;
  const Point inWindow = ClientToWindow(client);
  SDL_WarpMouseInWindow(window, inWindow.x, inWindow.y);
}

namespace {

// Each SDL scan code the game can read and the PC set-1 code it stands for
// (extended keys at code + 0x80).
struct ScanCodePair {
  SDL_Scancode sdl;
  uint8_t code;
};
// Extended keys sit above 0x80: the up arrow is 0x48 + 0x80 = 0xC8, while keypad 8 keeps the plain
// 0x48.
constexpr ScanCodePair kScanCodes[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64},
    {SDL_SCANCODE_F14, 0x65},
    {SDL_SCANCODE_F15, 0x66},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70},  // kana
    {SDL_SCANCODE_INTERNATIONAL1, 0x73},
    {SDL_SCANCODE_INTERNATIONAL4, 0x79},  // convert
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B},  // no convert
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D},  // yen
    {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB},
    {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
    {SDL_SCANCODE_POWER, 0xDE},
    {SDL_SCANCODE_SLEEP, 0xDF},
    {SDL_SCANCODE_LANG2, 0xF1},  // hanja
    {SDL_SCANCODE_LANG1, 0xF2},  // hangul
};

// The same, indexed by SDL scan code: 0 for a key the game has no code for.
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> kScanCodeBySdl = [] {
  // Built at compile time: each SDL scan code not listed stays 0 from value-initialisation, and
  // each listed pair writes its code at the index of its SDL code.
  std::array<uint8_t, SDL_NUM_SCANCODES> table{};
  for (const ScanCodePair& pair : kScanCodes) table[pair.sdl] = pair.code;
  return table;
}();

}  // namespace

int ScanCodeFromSdl(SDL_Scancode scancode) {
  // Out-of-range values return 0 instead of indexing past the table; SDL_SCANCODE_A, for example,
  // gives 0x1E.
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  return kScanCodeBySdl[scancode];
}

}  // namespace plat::sdl
