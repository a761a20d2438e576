// The input service shared by both backends: open, acquire and read the
// devices, and run a device's event handler on every change while acquired.
//
// The state is written on the main thread (the event pump or a test) and read
// by the input threads only while the main thread waits for their update, so
// it needs no lock.
#include <algorithm>
#include <cstring>

#include "platform/input.h"
#include "platform/input_backend.h"
#include "platform/platform.h"
#include "platform/window.h"

namespace plat {
namespace {

struct DeviceSlot {
  bool open = false;
  bool acquired = false;
  bool acquireFails = false;  // test control
  int failingReads = 0;       // test control
  InputEventHandler handler;
};

bool serviceStarted = false;
DeviceSlot slots[kInputDeviceCount];
uint8_t keys[256] = {};
uint8_t mouseButtons[4] = {};
Point cursorClient;
// Nothing is known of the pointer until it moves, clicks or is put over the
// window: until then it is not over it.
bool cursorOverWindow = false;

DeviceSlot& Slot(InputDevice device) { return slots[static_cast<int>(device)]; }

void Fire(InputDevice device) {
  DeviceSlot& slot = Slot(device);
  if (slot.acquired && slot.handler) slot.handler();
}

// False when the device cannot be read now (not acquired, or a test makes it fail).
bool ReadAllowed(InputDevice device) {
  DeviceSlot& slot = Slot(device);
  if (!slot.acquired) return false;
  if (slot.failingReads > 0) {
    --slot.failingReads;
    return false;
  }
  return true;
}

}  // namespace

bool StartInputService() {
  if (serviceStarted) return true;
  serviceStarted = IsHeadless() ? headless::StartInput() : sdl::StartInput();
  return serviceStarted;
}

void StopInputService() {
  for (int i = 0; i < kInputDeviceCount; ++i) CloseInputDevice(static_cast<InputDevice>(i));
}

bool IsInputDeviceAttached(InputDevice device) {
  if (!StartInputService()) return false;
  return IsHeadless() ? headless::IsInputAttached(device) : sdl::IsInputAttached(device);
}

bool OpenInputDevice(InputDevice device) {
  if (!IsInputDeviceAttached(device)) return false;
  DeviceSlot& slot = Slot(device);
  if (slot.open) return true;
  if (!IsHeadless() && !sdl::OpenInput(device)) return false;
  slot.open = true;
  return true;
}

void CloseInputDevice(InputDevice device) {
  DeviceSlot& slot = Slot(device);
  if (!slot.open) return;
  slot.acquired = false;
  if (!IsHeadless()) sdl::CloseInput(device);
  slot.open = false;
}

bool IsInputDeviceOpen(InputDevice device) { return Slot(device).open; }

bool AcquireInputDevice(InputDevice device) {
  DeviceSlot& slot = Slot(device);
  if (!slot.open || slot.acquireFails) return false;
  slot.acquired = true;
  return true;
}

void UnacquireInputDevice(InputDevice device) { Slot(device).acquired = false; }

bool IsInputDeviceAcquired(InputDevice device) { return Slot(device).acquired; }

bool ReadKeyboardDevice(uint8_t state[256]) {
  if (!ReadAllowed(InputDevice::Keyboard)) return false;
  std::memcpy(state, keys, sizeof keys);
  return true;
}

bool ReadMouseDevice(MouseDeviceState& state) {
  if (!ReadAllowed(InputDevice::Mouse)) return false;
  state = MouseDeviceState{};
  std::memcpy(state.buttons, mouseButtons, sizeof mouseButtons);
  return true;
}

bool ReadJoystickDevice(JoystickState& state) {
  if (!ReadAllowed(InputDevice::Joystick)) return false;
  return IsHeadless() ? headless::ReadJoystick(state) : sdl::ReadJoystick(state);
}

void SetInputEventHandler(InputDevice device, InputEventHandler handler) {
  Slot(device).handler = std::move(handler);
}

Point ClientToScreenPoint(Point client) {
  if (!IsHeadless()) return sdl::ClientToScreen(client);
  const Rect rect = ClientRectOnScreen();
  return {client.x + rect.left, client.y + rect.top};
}

Point ScreenToClientPoint(Point screen) {
  if (!IsHeadless()) return sdl::ScreenToClient(screen);
  const Rect rect = ClientRectOnScreen();
  return {screen.x - rect.left, screen.y - rect.top};
}

Point GetCursorScreenPos() {
  return IsHeadless() ? ClientToScreenPoint(cursorClient) : sdl::CursorScreenPos();
}

bool IsCursorOverWindow() { return cursorOverWindow; }

void WarpCursorTo(Point screen) {
  cursorClient = ScreenToClientPoint(screen);
  cursorOverWindow = true;
  if (!IsHeadless()) sdl::Warp(cursorClient);
}

int32_t ScaleJoystickAxis(int32_t raw) {
  constexpr int32_t kMax = 32767;
  constexpr int32_t kDeadZone = kMax / 10;  // 10 % of the half range
  const int32_t magnitude = std::min(raw < 0 ? -raw : raw, kMax);
  if (magnitude <= kDeadZone) return 0;
  const int32_t scaled = (magnitude - kDeadZone) * 1000 / (kMax - kDeadZone);
  return raw < 0 ? -scaled : scaled;
}

namespace detail {

void SetKeyDown(int scanCode, bool down) {
  if (scanCode <= 0 || scanCode > 255) return;
  const uint8_t value = down ? 0x80 : 0;
  if (keys[scanCode] == value) return;
  keys[scanCode] = value;
  Fire(InputDevice::Keyboard);
}

void SetMouseButtonDown(int button, bool down, const Point* at) {
  if (button < 0 || button > 3) return;
  // A button reaches the window only from a pointer over it.
  bool changed = !cursorOverWindow;
  cursorOverWindow = true;
  if (at != nullptr && (at->x != cursorClient.x || at->y != cursorClient.y)) {
    cursorClient = *at;
    changed = true;
  }
  const uint8_t value = down ? 0x80 : 0;
  if (mouseButtons[button] != value) {
    mouseButtons[button] = value;
    changed = true;
  }
  if (changed) Fire(InputDevice::Mouse);
}

void SetCursorClientPos(Point client) {
  if (client.x == cursorClient.x && client.y == cursorClient.y && cursorOverWindow) return;
  cursorClient = client;
  cursorOverWindow = true;
  Fire(InputDevice::Mouse);
}

void SetCursorOverWindow(bool over) {
  if (over == cursorOverWindow) return;
  cursorOverWindow = over;
  Fire(InputDevice::Mouse);
}

Point CursorClientPos() { return cursorClient; }

}  // namespace detail

namespace headless {

void SetAcquireFails(InputDevice device, bool fails) {
  Slot(device).acquireFails = fails;
  if (fails) Slot(device).acquired = false;
}

void FailNextReads(InputDevice device, int count) { Slot(device).failingReads = count; }

void ResetInputDevices() {
  for (DeviceSlot& slot : slots) slot = DeviceSlot{};
  std::memset(keys, 0, sizeof keys);
  std::memset(mouseButtons, 0, sizeof mouseButtons);
  cursorClient = Point{};
  cursorOverWindow = false;
  ResetHeadlessInput();
}

}  // namespace headless

}  // namespace plat
