// The SDL backend of the input devices: keyboard and mouse events from the
// event pump, the joystick through SDL's game controller API (or the plain
// joystick API for a device SDL does not know as a controller).
#include "platform/sdl/sdl_input.h"

#include <cmath>

#include "platform/input.h"
#include "platform/input_backend.h"
#include "platform/sdl/sdl_events.h"

namespace plat::sdl {
namespace {

SDL_GameController* controller = nullptr;
SDL_Joystick* joystick = nullptr;
bool joystickApi = false;

// The last cursor position as both screen and client points, so that turning
// the screen point back into the client point is exact whatever the scale.
Point cachedScreen;
Point cachedClient;

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat != 0) break;
      const int code = ScanCodeFromSdl(event.key.keysym.scancode);
      if (code != 0) detail::SetKeyDown(code, event.type == SDL_KEYDOWN);
      break;
    }
    case SDL_MOUSEMOTION:
      ClientToScreen({event.motion.x, event.motion.y});  // refreshes the cache
      detail::SetCursorClientPos({event.motion.x, event.motion.y});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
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

}  // namespace

bool StartInput() {
  if (!EnsureSdl(SDL_INIT_EVENTS)) return false;
  // Without a game controller subsystem the keyboard and the mouse still work.
  joystickApi = EnsureSdl(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
  AddEventHandler(HandleEvent);
  return true;
}

bool IsInputAttached(InputDevice device) {
  if (device != InputDevice::Joystick) return true;
  return joystickApi && SDL_NumJoysticks() > 0;
}

bool OpenInput(InputDevice device) {
  if (device != InputDevice::Joystick) return true;
  if (!joystickApi) return false;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i)) {
      controller = SDL_GameControllerOpen(i);
      if (controller != nullptr) return true;
    }
    joystick = SDL_JoystickOpen(i);
    if (joystick != nullptr) return true;
  }
  return false;
}

void CloseInput(InputDevice device) {
  if (device != InputDevice::Joystick) return;
  if (controller != nullptr) SDL_GameControllerClose(controller);
  if (joystick != nullptr) SDL_JoystickClose(joystick);
  controller = nullptr;
  joystick = nullptr;
}

bool ReadJoystick(JoystickState& state) {
  state = JoystickState{};
  if (controller != nullptr) {
    if (!SDL_GameControllerGetAttached(controller)) return false;
    SDL_GameControllerUpdate();
    state.x = ScaleJoystickAxis(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX));
    state.y = ScaleJoystickAxis(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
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
    const int count = SDL_JoystickNumButtons(joystick) < 32 ? SDL_JoystickNumButtons(joystick) : 32;
    for (int i = 0; i < count; ++i) state.buttons[i] = SDL_JoystickGetButton(joystick, i) ? 0x80 : 0;
    return true;
  }
  return false;
}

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
  if (screen.x == cachedScreen.x && screen.y == cachedScreen.y) return cachedClient;
  SDL_Window* window = MainSdlWindow();
  if (window == nullptr) return screen;
  int x = 0, y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  const Point inWindow{screen.x - x, screen.y - y};
  SDL_Renderer* renderer = Renderer();
  if (renderer == nullptr) return inWindow;
  float logicalX = 0, logicalY = 0;
  SDL_RenderWindowToLogical(renderer, inWindow.x, inWindow.y, &logicalX, &logicalY);
  return {static_cast<int32_t>(std::lround(logicalX)), static_cast<int32_t>(std::lround(logicalY))};
}

Point CursorScreenPos() { return cachedScreen; }

void Warp(Point client) {
  ClientToScreen(client);
  SDL_Window* window = MainSdlWindow();
  if (window == nullptr) return;
  const Point inWindow = ClientToWindow(client);
  SDL_WarpMouseInWindow(window, inWindow.x, inWindow.y);
}

int ScanCodeFromSdl(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE: return 0x01;
    case SDL_SCANCODE_1: return 0x02;
    case SDL_SCANCODE_2: return 0x03;
    case SDL_SCANCODE_3: return 0x04;
    case SDL_SCANCODE_4: return 0x05;
    case SDL_SCANCODE_5: return 0x06;
    case SDL_SCANCODE_6: return 0x07;
    case SDL_SCANCODE_7: return 0x08;
    case SDL_SCANCODE_8: return 0x09;
    case SDL_SCANCODE_9: return 0x0A;
    case SDL_SCANCODE_0: return 0x0B;
    case SDL_SCANCODE_MINUS: return 0x0C;
    case SDL_SCANCODE_EQUALS: return 0x0D;
    case SDL_SCANCODE_BACKSPACE: return 0x0E;
    case SDL_SCANCODE_TAB: return 0x0F;
    case SDL_SCANCODE_Q: return 0x10;
    case SDL_SCANCODE_W: return 0x11;
    case SDL_SCANCODE_E: return 0x12;
    case SDL_SCANCODE_R: return 0x13;
    case SDL_SCANCODE_T: return 0x14;
    case SDL_SCANCODE_Y: return 0x15;
    case SDL_SCANCODE_U: return 0x16;
    case SDL_SCANCODE_I: return 0x17;
    case SDL_SCANCODE_O: return 0x18;
    case SDL_SCANCODE_P: return 0x19;
    case SDL_SCANCODE_LEFTBRACKET: return 0x1A;
    case SDL_SCANCODE_RIGHTBRACKET: return 0x1B;
    case SDL_SCANCODE_RETURN: return 0x1C;
    case SDL_SCANCODE_LCTRL: return 0x1D;
    case SDL_SCANCODE_A: return 0x1E;
    case SDL_SCANCODE_S: return 0x1F;
    case SDL_SCANCODE_D: return 0x20;
    case SDL_SCANCODE_F: return 0x21;
    case SDL_SCANCODE_G: return 0x22;
    case SDL_SCANCODE_H: return 0x23;
    case SDL_SCANCODE_J: return 0x24;
    case SDL_SCANCODE_K: return 0x25;
    case SDL_SCANCODE_L: return 0x26;
    case SDL_SCANCODE_SEMICOLON: return 0x27;
    case SDL_SCANCODE_APOSTROPHE: return 0x28;
    case SDL_SCANCODE_GRAVE: return 0x29;
    case SDL_SCANCODE_LSHIFT: return 0x2A;
    case SDL_SCANCODE_BACKSLASH: return 0x2B;
    case SDL_SCANCODE_Z: return 0x2C;
    case SDL_SCANCODE_X: return 0x2D;
    case SDL_SCANCODE_C: return 0x2E;
    case SDL_SCANCODE_V: return 0x2F;
    case SDL_SCANCODE_B: return 0x30;
    case SDL_SCANCODE_N: return 0x31;
    case SDL_SCANCODE_M: return 0x32;
    case SDL_SCANCODE_COMMA: return 0x33;
    case SDL_SCANCODE_PERIOD: return 0x34;
    case SDL_SCANCODE_SLASH: return 0x35;
    case SDL_SCANCODE_RSHIFT: return 0x36;
    case SDL_SCANCODE_KP_MULTIPLY: return 0x37;
    case SDL_SCANCODE_LALT: return 0x38;
    case SDL_SCANCODE_SPACE: return 0x39;
    case SDL_SCANCODE_CAPSLOCK: return 0x3A;
    case SDL_SCANCODE_F1: return 0x3B;
    case SDL_SCANCODE_F2: return 0x3C;
    case SDL_SCANCODE_F3: return 0x3D;
    case SDL_SCANCODE_F4: return 0x3E;
    case SDL_SCANCODE_F5: return 0x3F;
    case SDL_SCANCODE_F6: return 0x40;
    case SDL_SCANCODE_F7: return 0x41;
    case SDL_SCANCODE_F8: return 0x42;
    case SDL_SCANCODE_F9: return 0x43;
    case SDL_SCANCODE_F10: return 0x44;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 0x45;
    case SDL_SCANCODE_SCROLLLOCK: return 0x46;
    case SDL_SCANCODE_KP_7: return 0x47;
    case SDL_SCANCODE_KP_8: return 0x48;
    case SDL_SCANCODE_KP_9: return 0x49;
    case SDL_SCANCODE_KP_MINUS: return 0x4A;
    case SDL_SCANCODE_KP_4: return 0x4B;
    case SDL_SCANCODE_KP_5: return 0x4C;
    case SDL_SCANCODE_KP_6: return 0x4D;
    case SDL_SCANCODE_KP_PLUS: return 0x4E;
    case SDL_SCANCODE_KP_1: return 0x4F;
    case SDL_SCANCODE_KP_2: return 0x50;
    case SDL_SCANCODE_KP_3: return 0x51;
    case SDL_SCANCODE_KP_0: return 0x52;
    case SDL_SCANCODE_KP_PERIOD: return 0x53;
    case SDL_SCANCODE_NONUSBACKSLASH: return 0x56;
    case SDL_SCANCODE_F11: return 0x57;
    case SDL_SCANCODE_F12: return 0x58;
    case SDL_SCANCODE_F13: return 0x64;
    case SDL_SCANCODE_F14: return 0x65;
    case SDL_SCANCODE_F15: return 0x66;
    case SDL_SCANCODE_INTERNATIONAL2: return 0x70;  // kana
    case SDL_SCANCODE_INTERNATIONAL1: return 0x73;
    case SDL_SCANCODE_INTERNATIONAL4: return 0x79;  // convert
    case SDL_SCANCODE_INTERNATIONAL5: return 0x7B;  // no convert
    case SDL_SCANCODE_INTERNATIONAL3: return 0x7D;  // yen
    case SDL_SCANCODE_KP_EQUALS: return 0x8D;
    case SDL_SCANCODE_KP_ENTER: return 0x9C;
    case SDL_SCANCODE_RCTRL: return 0x9D;
    case SDL_SCANCODE_KP_DIVIDE: return 0xB5;
    case SDL_SCANCODE_PRINTSCREEN: return 0xB7;
    case SDL_SCANCODE_RALT: return 0xB8;
    case SDL_SCANCODE_PAUSE: return 0xC5;
    case SDL_SCANCODE_HOME: return 0xC7;
    case SDL_SCANCODE_UP: return 0xC8;
    case SDL_SCANCODE_PAGEUP: return 0xC9;
    case SDL_SCANCODE_LEFT: return 0xCB;
    case SDL_SCANCODE_RIGHT: return 0xCD;
    case SDL_SCANCODE_END: return 0xCF;
    case SDL_SCANCODE_DOWN: return 0xD0;
    case SDL_SCANCODE_PAGEDOWN: return 0xD1;
    case SDL_SCANCODE_INSERT: return 0xD2;
    case SDL_SCANCODE_DELETE: return 0xD3;
    case SDL_SCANCODE_LGUI: return 0xDB;
    case SDL_SCANCODE_RGUI: return 0xDC;
    case SDL_SCANCODE_APPLICATION: return 0xDD;
    case SDL_SCANCODE_POWER: return 0xDE;
    case SDL_SCANCODE_SLEEP: return 0xDF;
    case SDL_SCANCODE_LANG2: return 0xF1;  // hanja
    case SDL_SCANCODE_LANG1: return 0xF2;  // hangul
    default: return 0;
  }
}

}  // namespace plat::sdl
