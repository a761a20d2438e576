// The devices: creation, acquire and release with the focus, reads with their
// retry, the platform's scan codes and axis scaling, and the script verbs.
#include <SDL.h>

#include "input_fixture.h"
#include "platform/sdl/sdl_input.h"

namespace input_test {
namespace {

using plat::InputDevice;

// Devices are created once per init cycle. A second InitDirectInput after a joystick is attached
// reports the same mask and the joystick read fails. Only a shutdown and a new init pick it up
// (mask 7), and the read then returns the axis value as set.
TEST_F(InputTest, DeviceMaskFollowsAttachedDevicesAndIsKept) {
  EXPECT_EQ(GetInputDeviceMask(), 0u);
  EXPECT_EQ(InitDirectInput(mainWindow), kKeyboardDeviceBit | kMouseDeviceBit);
  // A joystick attached later is not seen: the devices are created once.
  plat::headless::SetInputDeviceAttached(InputDevice::Joystick, true);
  EXPECT_EQ(InitDirectInput(mainWindow), kKeyboardDeviceBit | kMouseDeviceBit);
  JoystickState state;
  EXPECT_EQ(ReadJoystickState(state), 0);
  ShutdownDirectInput(mainWindow);
  EXPECT_EQ(GetInputDeviceMask(), 0u);
  EXPECT_EQ(InitDirectInput(mainWindow), 7u);
  plat::headless::SetJoystickAxis('x', 300);
  EXPECT_EQ(ReadJoystickState(state), 1);
  EXPECT_EQ(state.x, 300);
}

TEST_F(InputTest, NoMouseMeansNoMouseBit) {
  plat::headless::SetInputDeviceAttached(InputDevice::Mouse, false);
  EXPECT_EQ(InitDirectInput(mainWindow), kKeyboardDeviceBit);
  MouseDeviceState state;
  EXPECT_EQ(ReadMouseState(state), 0);
}

TEST_F(InputTest, FocusAcquiresAndUnacquires) {
  plat::headless::SetInputDeviceAttached(InputDevice::Joystick, true);
  ASSERT_EQ(InitDirectInput(mainWindow), 7u);
  // SuspendInput unacquires each opened device and clears inputActive. ResumeInput reacquires each
  // and sets it to 1.
  SuspendInput();
  EXPECT_EQ(inputActive, 0u);
  for (InputDevice d : {InputDevice::Keyboard, InputDevice::Mouse, InputDevice::Joystick})
    EXPECT_FALSE(plat::IsInputDeviceAcquired(d));
  ResumeInput();
  EXPECT_EQ(inputActive, 1u);
  for (InputDevice d : {InputDevice::Keyboard, InputDevice::Mouse, InputDevice::Joystick})
    EXPECT_TRUE(plat::IsInputDeviceAcquired(d));
  // After shutdown nothing is acquired; only the flag follows the focus.
  ShutdownDirectInput(mainWindow);
  SuspendInput();
  ResumeInput();
  EXPECT_EQ(inputActive, 1u);
  EXPECT_FALSE(plat::IsInputDeviceAcquired(InputDevice::Keyboard));
  EXPECT_FALSE(plat::IsInputDeviceOpen(InputDevice::Keyboard));
}

// The single retry reacquires first. An unacquired keyboard or one failed read still returns 1,
// while two failures give 0.
TEST_F(InputTest, ReadRetriesOnceAfterReacquiring) {
  ASSERT_NE(InitDirectInput(mainWindow), 0u);
  uint8_t keys[256] = {};
  // Unacquired (focus just lost): the retry acquires again and reads.
  plat::UnacquireInputDevice(InputDevice::Keyboard);
  EXPECT_EQ(ReadKeyboardState(keys), 1);
  plat::headless::FailNextReads(InputDevice::Keyboard, 1);
  EXPECT_EQ(ReadKeyboardState(keys), 1);
  plat::headless::FailNextReads(InputDevice::Keyboard, 2);
  EXPECT_EQ(ReadKeyboardState(keys), 0);
}

// A device that refuses to be acquired at start-up is kept, and the next
// focus gain brings it in.
TEST_F(InputTest, DeviceNotAcquiredAtStartIsAcquiredAtNextFocusGain) {
  plat::headless::SetAcquireFails(InputDevice::Keyboard, true);
  ASSERT_EQ(Start(kControlKeyboard), 3u);
  EXPECT_NE(GetInputDeviceMask() & kKeyboardDeviceBit, 0u);
  Key(kScanLeft, true);
  EXPECT_EQ(IsActionHeld(ActionLeft), 0);
  Key(kScanLeft, false);
  plat::headless::SetAcquireFails(InputDevice::Keyboard, false);
  // ResetInput on both sides of the focus cycle clears the latches, so Left after reacquiring is
  // seen as held and newly pressed.
  ResetInput();
  SuspendInput();
  ResumeInput();
  ResetInput();
  Key(kScanLeft, true);
  EXPECT_EQ(IsActionHeld(ActionLeft), 1);
  EXPECT_EQ(WasActionPressed(ActionLeft), 1);
}

// Values within 3278 of centre give 0, the ends give ±1000, and 18022 gives 500.
TEST(InputPlatform, JoystickAxisScaling) {
  const struct {
    int32_t raw;
    int32_t scaled;
  } cases[] = {{0, 0},         {3276, 0},       {-3276, 0},    {3277, 0},   {3278, 0},
               {32767, 1000},  {-32768, -1000}, {-32767, -1000}, {18022, 500}, {-18022, -500},
               {6553, 111}};
  for (const auto& c : cases) EXPECT_EQ(plat::ScaleJoystickAxis(c.raw), c.scaled) << c.raw;
}

TEST(InputPlatform, SdlScancodesMapToSetOneCodes) {
  const struct {
    SDL_Scancode sdl;
    int code;
  } cases[] = {
      {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02},      {SDL_SCANCODE_0, 0x0B},
      {SDL_SCANCODE_Q, 0x10},      {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D},
      {SDL_SCANCODE_A, 0x1E},      {SDL_SCANCODE_Z, 0x2C},      {SDL_SCANCODE_M, 0x32},
      {SDL_SCANCODE_LALT, 0x38},   {SDL_SCANCODE_SPACE, 0x39},  {SDL_SCANCODE_F1, 0x3B},
      {SDL_SCANCODE_F10, 0x44},    {SDL_SCANCODE_KP_0, 0x52},   {SDL_SCANCODE_F12, 0x58},
      {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D},
      {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_UP, 0xC8},
      {SDL_SCANCODE_PAGEUP, 0xC9}, {SDL_SCANCODE_LEFT, 0xCB},   {SDL_SCANCODE_RIGHT, 0xCD},
      {SDL_SCANCODE_DOWN, 0xD0},   {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_DELETE, 0xD3},
      {SDL_SCANCODE_UNKNOWN, 0},
  };
  // Keypad Enter, right Ctrl and right Alt carry their left twin's code plus 0x80 (0x1C to 0x9C).
  for (const auto& c : cases) EXPECT_EQ(plat::sdl::ScanCodeFromSdl(c.sdl), c.code) << c.sdl;
  // No two SDL keys share a code.
  int owner[256] = {};
  // owner[code] records the first SDL scancode that produced code. The loop skips 0
  // (SDL_SCANCODE_UNKNOWN), and a stored 0 marks a free code.
  for (int s = 1; s < SDL_NUM_SCANCODES; ++s) {
    const int code = plat::sdl::ScanCodeFromSdl(static_cast<SDL_Scancode>(s));
    if (code == 0) continue;
    EXPECT_EQ(owner[code], 0) << "code " << code << " for " << s << " and " << owner[code];
    owner[code] = s;
  }
}

// 0x1C is Return (action 8) and 203 is 0xCB, Left (action 3). RunScript runs frames 0 to 5, so the
// frame-5 line runs.
TEST_F(InputTest, ScriptVerbsDriveTheDevices) {
  ASSERT_EQ(Start(kControlKeyboard), 3u);
  RunScript(
      "1 key-down 0x1C\n"
      "2 mouse-move 100 120\n"
      "3 mouse-down right\n"
      "4 key-up 0x1C\n"
      "5 key-down 203\n",
      5);
  EXPECT_EQ(HeldActions(), "3");
  EXPECT_EQ(TakePressedActions(), "3,8");
  EXPECT_EQ(GetCursorClientPos().x, 100);
  EXPECT_EQ(GetCursorClientPos().y, 120);
  EXPECT_EQ(IsRightButtonDown(), 1);
}

TEST_F(InputTest, ScriptSettingsAttachAJoystick) {
  std::string error;
  ASSERT_TRUE(plat::headless::LoadScript("joystick on\n", error)) << error;
  plat::StartInputService();  // registers the verbs, which runs pending settings
  EXPECT_TRUE(plat::IsInputDeviceAttached(InputDevice::Joystick));
  // Once the verbs are registered, a loaded setting applies at once.
  ASSERT_TRUE(plat::headless::LoadScript("joystick off\n", error)) << error;
  EXPECT_FALSE(plat::IsInputDeviceAttached(InputDevice::Joystick));
  EXPECT_FALSE(plat::headless::LoadScript("joystick maybe\n", error));
}

// Each line lacks its frame number or has a missing, out-of-range or unknown argument.
TEST_F(InputTest, BadScriptArgumentsAreRefused) {
  plat::StartInputService();
  std::string error;
  for (const char* line : {"key-down 0x1C\n", "1 key-down\n", "1 key-down 256\n",
                           "1 joy-axis z 5\n", "1 joy-axis x 2000\n", "1 mouse-down four\n",
                           "1 joy-button 0 pressed\n"}) {
    plat::headless::ClearScript();
    // Events are checked when due: a bad one is reported and does nothing.
    if (plat::headless::LoadScript(line, error)) plat::headless::RunEventsForFrame(1);
  }
  // 0x1C reads as up, so no refused key-down reached the keyboard.
  uint8_t keys[256] = {};
  ASSERT_NE(InitDirectInput(mainWindow), 0u);
  ASSERT_EQ(ReadKeyboardState(keys), 1);
  EXPECT_EQ(keys[0x1C], 0);
}

}  // namespace
}  // namespace input_test
