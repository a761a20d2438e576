#include "input/input_devices.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

uint32_t inputActive = 0;

namespace {

using plat::InputDevice;

uint32_t deviceMask = 0;

// The event of one device and the thread that waits on it.
//
// The event pump runs on the main thread; for every keyboard or mouse change it
// signals the device's event and waits until the thread has finished the
// update that the event started (the thread is back in its wait, or it ended).
// So the main thread and an input thread never run at the same time, and a
// scripted run repeats exactly.
class DeviceChannel {
 public:
  ~DeviceChannel() { Stop(); }

  // Creates the thread, not yet running its procedure. An older thread is
  // ended first.
  bool Start(InputThreadProc procedure) {
    Stop();
    std::lock_guard<std::mutex> lock(mutex_);
    stopRequested_ = false;
    resumed_ = false;
    running_ = false;
    signalled_ = taken_ = handled_ = 0;
    try {
      thread_ = std::thread([this, procedure] { Run(procedure); });
    } catch (const std::system_error&) {
      return false;
    }
    started_ = true;
    return true;
  }

  bool Resume() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!started_) return false;
    resumed_ = true;
    running_ = true;
    condition_.notify_all();
    return true;
  }

  // Ends the thread and joins it. False when there was none.
  bool Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!started_) return false;
      stopRequested_ = true;
      condition_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    started_ = false;
    running_ = false;
    resumed_ = false;
    return true;
  }

  bool HasThread() {
    std::lock_guard<std::mutex> lock(mutex_);
    return started_;
  }

  // Main thread: one device event. Returns once the update it wakes is done.
  void Signal() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!running_) return;
    const uint64_t mine = ++signalled_;
    condition_.notify_all();
    condition_.wait(lock, [&] { return handled_ >= mine || !running_; });
  }

  // Input thread: finishes the previous update and waits for the next event.
  // False when the thread is to end.
  bool Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (handled_ != taken_) {
      handled_ = taken_;
      condition_.notify_all();
    }
    condition_.wait(lock, [&] { return stopRequested_ || signalled_ > taken_; });
    if (stopRequested_) return false;
    taken_ = signalled_;
    return true;
  }

 private:
  void Run(InputThreadProc procedure) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      condition_.wait(lock, [&] { return resumed_ || stopRequested_; });
      if (stopRequested_) {
        running_ = false;
        return;
      }
    }
    procedure();
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
    handled_ = taken_;
    condition_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable condition_;
  std::thread thread_;
  bool started_ = false;
  bool resumed_ = false;
  bool running_ = false;  // resumed and not yet ended: a signal waits for its update
  bool stopRequested_ = false;
  uint64_t signalled_ = 0;
  uint64_t taken_ = 0;
  uint64_t handled_ = 0;
};

DeviceChannel& KeyboardChannel() {
  static DeviceChannel channel;
  return channel;
}

DeviceChannel& MouseChannel() {
  static DeviceChannel channel;
  return channel;
}

bool CreateDevice(InputDevice device, DeviceChannel* channel) {
  if (!plat::OpenInputDevice(device)) return false;
  if (channel != nullptr) {
    plat::SetInputEventHandler(device, [channel] { channel->Signal(); });
  }
  // A device that cannot be acquired now (the window is not in front yet) is
  // kept: the next focus gain acquires it.
  plat::AcquireInputDevice(device);
  return true;
}

void ReleaseDevice(InputDevice device, DeviceChannel* channel) {
  if (channel != nullptr) channel->Stop();
  plat::SetInputEventHandler(device, nullptr);
  plat::UnacquireInputDevice(device);
  plat::CloseInputDevice(device);
}

uint32_t DeviceBit(InputDevice device) {
  switch (device) {
    case InputDevice::Keyboard: return kKeyboardDeviceBit;
    case InputDevice::Mouse: return kMouseDeviceBit;
    case InputDevice::Joystick: return kJoystickDeviceBit;
  }
  return 0;
}

}  // namespace

uint32_t InitDirectInput(plat::WindowHandle /*hwnd*/) {
  if (deviceMask != 0) return deviceMask;
  if (!plat::StartInputService()) return 0;
  uint32_t mask = 0;
  if (plat::IsInputDeviceAttached(InputDevice::Keyboard) &&
      CreateDevice(InputDevice::Keyboard, &KeyboardChannel()))
    mask |= kKeyboardDeviceBit;
  if (plat::IsInputDeviceAttached(InputDevice::Mouse) &&
      CreateDevice(InputDevice::Mouse, &MouseChannel()))
    mask |= kMouseDeviceBit;
  if (plat::IsInputDeviceAttached(InputDevice::Joystick) &&
      CreateDevice(InputDevice::Joystick, nullptr))
    mask |= kJoystickDeviceBit;
  deviceMask = mask;
  return deviceMask;
}

void ShutdownDirectInput(plat::WindowHandle hwnd) {
  if (deviceMask == 0) return;
  ReleaseJoystickDevice(hwnd);
  ReleaseKeyboardDevice(hwnd);
  ReleaseMouseDevice(hwnd);
  deviceMask = 0;
}

void ReleaseKeyboardDevice(plat::WindowHandle) {
  ReleaseDevice(InputDevice::Keyboard, &KeyboardChannel());
  deviceMask &= ~kKeyboardDeviceBit;
}

void ReleaseMouseDevice(plat::WindowHandle) {
  ReleaseDevice(InputDevice::Mouse, &MouseChannel());
  deviceMask &= ~kMouseDeviceBit;
}

void ReleaseJoystickDevice(plat::WindowHandle) {
  ReleaseDevice(InputDevice::Joystick, nullptr);
  deviceMask &= ~kJoystickDeviceBit;
}

uint32_t GetInputDeviceMask() { return deviceMask; }

int ResumeInput() {
  for (InputDevice device : {InputDevice::Mouse, InputDevice::Keyboard, InputDevice::Joystick}) {
    if ((deviceMask & DeviceBit(device)) != 0) plat::AcquireInputDevice(device);
  }
  inputActive = 1;
  return 1;
}

void SuspendInput() {
  for (InputDevice device : {InputDevice::Joystick, InputDevice::Keyboard, InputDevice::Mouse}) {
    if ((deviceMask & DeviceBit(device)) != 0) plat::UnacquireInputDevice(device);
  }
  inputActive = 0;
}

namespace {

// One read, and after a failure one re-acquire and a second read.
template <typename Read>
int ReadWithRetry(InputDevice device, Read read) {
  if (read()) return 1;
  plat::AcquireInputDevice(device);
  return read() ? 1 : 0;
}

}  // namespace

int ReadKeyboardState(uint8_t buffer[256]) {
  if ((deviceMask & kKeyboardDeviceBit) == 0) return 0;
  return ReadWithRetry(InputDevice::Keyboard, [&] { return plat::ReadKeyboardDevice(buffer); });
}

int ReadMouseState(MouseDeviceState& state) {
  if ((deviceMask & kMouseDeviceBit) == 0) return 0;
  return ReadWithRetry(InputDevice::Mouse, [&] { return plat::ReadMouseDevice(state); });
}

int ReadJoystickState(JoystickState& state) {
  if ((deviceMask & kJoystickDeviceBit) == 0) return 0;
  return ReadWithRetry(InputDevice::Joystick, [&] { return plat::ReadJoystickDevice(state); });
}

int StartInputThread(InputThreadProc procedure, int deviceType) {
  DeviceChannel* channel = nullptr;
  uint32_t bit = 0;
  if (deviceType == kDeviceTypeKeyboard) {
    channel = &KeyboardChannel();
    bit = kKeyboardDeviceBit;
  } else if (deviceType == kDeviceTypeMouse) {
    channel = &MouseChannel();
    bit = kMouseDeviceBit;
  }
  if (channel == nullptr || (deviceMask & bit) == 0) return 1;
  return channel->Start(procedure) ? 1 : 0;
}

int ResumeKeyboardThread() { return KeyboardChannel().Resume() ? 1 : 0; }
int SuspendKeyboardThread() { return KeyboardChannel().Stop() ? 1 : 0; }
int ResumeMouseThread() { return MouseChannel().Resume() ? 1 : 0; }
int SuspendMouseThread() { return MouseChannel().Stop() ? 1 : 0; }

bool WaitForKeyboardEvent() { return KeyboardChannel().Wait(); }
bool WaitForMouseEvent() { return MouseChannel().Wait(); }

int CountInputThreads() {
  return (KeyboardChannel().HasThread() ? 1 : 0) + (MouseChannel().HasThread() ? 1 : 0);
}
