// The headless input devices: a keyboard and a mouse always attached, a
// joystick when the script or a test attaches one, all fed from the script's
// input verbs or straight from a test.
#include <mutex>
#include <string>

#include "platform/input.h"
#include "platform/input_backend.h"
#include "platform/script.h"

namespace plat::headless {
namespace {

// Indexed by InputDevice; ResetHeadlessInput restores these starting values.
bool attached[kInputDeviceCount] = {true, true, false};
// Stored already scaled to -1000..1000; ReadJoystick hands out a copy.
JoystickState joystick;

// ParseIntArg takes decimal or 0x hex; 0 and values above 255 are rejected, the same range
// SetKeyDown accepts.
bool ParseScanCode(const std::string& text, int& out) {
  int64_t value = 0;
  if (!ParseIntArg(text, value) || value < 1 || value > 255) return false;
  out = static_cast<int>(value);
  return true;
}

// Names and the numbers 0..2 give the same indices; button 3, which SetMouseButtonDown accepts,
// cannot be reached from a script.
bool ParseButton(const std::string& text, int& out) {
  if (text == "left") {
    out = 0;
  } else if (text == "right") {
    out = 1;
  } else if (text == "middle") {
    out = 2;
  } else {
    int64_t value = 0;
    if (!ParseIntArg(text, value) || value < 0 || value > 2) return false;
    out = static_cast<int>(value);
  }
  return true;
}

bool ParseUpDown(const std::string& text, bool& down) {
  if (text == "down") {
    down = true;
  } else if (text == "up") {
    down = false;
  } else {
    return false;
  }
  return true;
}

bool ParseOnOff(const std::string& text, bool& on) {
  if (text == "on") {
    on = true;
  } else if (text == "off") {
    on = false;
  } else {
    return false;
  }
  return true;
}

// Event only: a settings line or a wrong argument count returns false, which the script reports as
// bad arguments.
VerbHandler KeyVerb(bool down) {
  return [down](const ScriptLine& line) {
    int code = 0;
    if (!line.isEvent || line.args.size() != 1 || !ParseScanCode(line.args[0], code)) return false;
    PressKey(code, down);
    return true;
  };
}

VerbHandler MouseButtonVerb(bool down) {
  return [down](const ScriptLine& line) {
    int button = 0;
    if (!line.isEvent || line.args.size() != 1 || !ParseButton(line.args[0], button)) return false;
    PressMouseButton(button, down);
    return true;
  };
}

// Settings only, unlike the event verbs, so "12 joystick on" is rejected. It changes whether a
// device counts as attached without opening or closing it.
VerbHandler AttachVerb(InputDevice device) {
  return [device](const ScriptLine& line) {
    bool on = false;
    if (line.isEvent || line.args.size() != 1 || !ParseOnOff(line.args[0], on)) return false;
    SetInputDeviceAttached(device, on);
    return true;
  };
}

}  // namespace

// The once flag keeps a second StartInput from registering again. RegisterVerb runs any settings
// lines for these verbs that a script loaded earlier, so "joystick on" read before the service
// started takes effect here.
void RegisterInputVerbs() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterVerb("key-down", KeyVerb(true));
    RegisterVerb("key-up", KeyVerb(false));
    RegisterVerb("mouse-down", MouseButtonVerb(true));
    RegisterVerb("mouse-up", MouseButtonVerb(false));
    RegisterVerb("mouse-move", [](const ScriptLine& line) {
      int64_t x = 0, y = 0;
      if (!line.isEvent || line.args.size() != 2 || !ParseIntArg(line.args[0], x) || !ParseIntArg(line.args[1], y))
        return false;
      // The bounds keep the cast to int32_t in range.
      if (x < -100000 || x > 100000 || y < -100000 || y > 100000) return false;
      MoveMouse(static_cast<int32_t>(x), static_cast<int32_t>(y));
      return true;
    });
    RegisterVerb("mouse-leave", [](const ScriptLine& line) {
      if (!line.isEvent || !line.args.empty()) return false;
      MoveMouseOut();
      return true;
    });
    RegisterVerb("joy-axis", [](const ScriptLine& line) {
      int64_t value = 0;
      // The value is stored as given, without ScaleJoystickAxis, since script values are already
      // in the scaled range.
      if (!line.isEvent || line.args.size() != 2 || (line.args[0] != "x" && line.args[0] != "y") ||
          !ParseIntArg(line.args[1], value) || value < -1000 || value > 1000)
        return false;
      SetJoystickAxis(line.args[0][0], static_cast<int32_t>(value));
      return true;
    });
    RegisterVerb("joy-button", [](const ScriptLine& line) {
      int64_t button = 0;
      bool down = false;
      if (!line.isEvent || line.args.size() != 2 || !ParseIntArg(line.args[0], button) || button < 0 ||
          button > 31 || !ParseUpDown(line.args[1], down))
        return false;
      PressJoystickButton(static_cast<int>(button), down);
      return true;
    });
    RegisterVerb("joystick", AttachVerb(InputDevice::Joystick));
    RegisterVerb("mouse", AttachVerb(InputDevice::Mouse));
  });
}

// Registering the verbs is the only start-up work; there are no devices to open.
bool StartInput() {
  RegisterInputVerbs();
  return true;
}

bool IsInputAttached(InputDevice device) { return attached[static_cast<int>(device)]; }

// Fails while the joystick is detached; otherwise it gives the last values set by the script or a
// test.
bool ReadJoystick(JoystickState& state) {
  if (!attached[static_cast<int>(InputDevice::Joystick)]) return false;
  state = joystick;
  return true;
}

// Resets only this backend's devices; ResetInputDevices clears the shared key, button and cursor
// state and then calls this.
void ResetHeadlessInput() {
  attached[0] = attached[1] = true;
  attached[2] = false;
  joystick = JoystickState{};
}

void SetInputDeviceAttached(InputDevice device, bool on) {
  attached[static_cast<int>(device)] = on;
}

// The shared state fires a keyboard event only on an actual change, so pressing a key that is
// already down raises nothing.
void PressKey(int scanCode, bool down) { detail::SetKeyDown(scanCode, down); }

void MoveMouse(int32_t clientX, int32_t clientY) { detail::SetCursorClientPos({clientX, clientY}); }

void MoveMouseOut() { detail::SetCursorOverWindow(false); }

void PressMouseButton(int button, bool down) { detail::SetMouseButtonDown(button, down); }

void SetJoystickAxis(char axis, int32_t value) {
  (axis == 'x' ? joystick.x : joystick.y) = value;
}

void PressJoystickButton(int button, bool down) {
  // Out-of-range buttons are ignored; 0x80 is the high bit that marks a pressed button.
  if (button < 0 || button >= 32) return;
  joystick.buttons[button] = down ? 0x80 : 0;
}

}  // namespace plat::headless
