// Game actions through the real input threads: scripted event streams against
// each control mode, the attack time stamps, focus changes and mode switches.
#include <dirent.h>

#include <algorithm>

#include "input_fixture.h"

namespace input_test {
namespace {

struct StreamCase {
  const char* name;
  int mode;
  uint32_t merge;
  const char* script;
  const char* held;     // actions held at the end
  const char* pressed;  // actions whose press is pending at the end
};

void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

// Scan codes: 0xC8 up, 0xD0 down, 0xCB left, 0xCD right, 0x38 left Alt,
// 0x1D left Ctrl, 0x2C Z, 0x52 numeric-pad 0, 0x1C Return, 0x01 Escape.
const StreamCase kStreams[] = {
    // Keyboard mode.
    {"ArrowsEachPressedWhileHeld", 0, 1,
     "1 key-down 0xC8\n2 key-down 0xD0\n3 key-down 0xCB\n4 key-down 0xCD\n",
     // Every later pass finds the earlier keys still held and stores 0 over
     // their unread presses: only the last press survives.
     "1,2,3,4", "4"},
    {"KeyMapOfKeyboardMode", 0, 1,
     "1 key-down 0x38\n1 key-up 0x38\n2 key-down 0x1D\n2 key-up 0x1D\n"
     "3 key-down 0x2C\n3 key-up 0x2C\n4 key-down 0x1C\n4 key-up 0x1C\n"
     "5 key-down 0x01\n5 key-up 0x01\n6 key-down 0x52\n6 key-up 0x52\n",
     "", "5,6,7,8,9"},
    {"ConfirmLostToArrowWhileHeld", 0, 1, "1 key-down 0x1C\n2 key-down 0xCB\n", "3,8", "3"},
    {"ConfirmPressedAndReleasedBeforeRead", 0, 1, "1 key-down 0x1C\n2 key-up 0x1C\n", "", "8"},
    {"AttackNeverConfirmsInKeyboardMode", 0, 1, "1 key-down 0x38\n2 key-down 0x1D\n", "5,6",
     "6"},
    {"UnmappedKeysRaiseNothing", 0, 1, "1 key-down 0x1E\n2 key-down 0xB7\n", "", ""},
    // Mouse mode.
    {"KeyMapOfMouseMode", 1, 1,
     "1 key-down 0x38\n1 key-up 0x38\n2 key-down 0x1D\n2 key-up 0x1D\n"
     "3 key-down 0x2C\n3 key-up 0x2C\n4 key-down 0x52\n4 key-up 0x52\n"
     "5 key-down 0x1C\n5 key-up 0x1C\n6 key-down 0x01\n6 key-up 0x01\n",
     "", "7,8,9"},
    {"MouseButtonsAttackAndJump", 1, 1, "1 mouse-down left\n2 mouse-down right\n", "5,6", "5,6"},
    {"MouseButtonsNeverConfirm", 1, 1,
     "1 mouse-down left\n2 mouse-up left\n3 mouse-down right\n4 mouse-up right\n", "", "5,6"},
    {"MouseAttackKeptThroughKeyPasses", 1, 1,
     "1 mouse-down left\n2 mouse-move 10 10\n3 key-down 0xCB\n4 mouse-move 20 20\n", "3,5",
     "3,5"},
    {"ButtonsDoNothingInKeyboardMode", 0, 1, "1 mouse-down left\n2 mouse-down right\n", "", ""},
    // Joystick mode.
    {"JoyButton0AttacksAndConfirmsWithMerge", 2, 1, "1 joy-button 0 down\n", "5,8", "5,8"},
    {"JoyButton1JumpsAndCancelsWithMerge", 2, 1, "1 joy-button 1 down\n", "6,9", "6,9"},
    {"JoyButton0HoldsConfirmWithoutMerge", 2, 0, "1 joy-button 0 down\n", "5,8", "5"},
    {"JoyButton1WithoutMerge", 2, 0, "1 joy-button 1 down\n", "6", "6"},
    {"JoyButtons2And3", 2, 0,
     "1 joy-button 2 down\n2 joy-button 2 up\n3 joy-button 3 down\n", "9", "7,9"},
    // A joystick press lives until the next frame's update finds the input still held.
    {"JoyPressLostToNextFrameWhileHeld", 2, 1, "1 joy-button 2 down\n2 joy-button 3 down\n",
     "7,9", "9"},
    {"StickDirections", 2, 1, "1 joy-axis x -500\n", "3", "3"},
    {"StickPastThreshold", 2, 1, "1 joy-axis y 25\n1 joy-axis x 300\n", "2,4", "2,4"},
    {"StickAtThreshold", 2, 1, "1 joy-axis y -24\n1 joy-axis x 24\n", "", ""},
    {"LeftArrowWithStickCentred", 2, 1, "1 key-down 0xCB\n6 joy-axis y 0\n", "3", "3"},
    {"KeyboardStillWorksInJoystickMode", 2, 0,
     "1 key-down 0x1C\n1 key-up 0x1C\n2 key-down 0x2C\n", "7", "7,8"},
    {"KeyboardAttackMergesInJoystickMode", 2, 1, "1 key-down 0x38\n", "5,8", "5,8"},
};

// The frame of the script's last event: the table reads the actions right
// after it, as a screen does in that frame.
uint32_t LastFrame(const std::string& script) {
  uint32_t last = 0;
  size_t at = 0;
  while (at < script.size()) {
    last = std::max<uint32_t>(last, static_cast<uint32_t>(std::stoul(script.substr(at))));
    at = script.find('\n', at);
    if (at == std::string::npos) break;
    ++at;
  }
  return last;
}

class StreamTest : public InputTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(StreamTest, EventStreamGivesActions) {
  const StreamCase& c = GetParam();
  if (c.mode == kControlJoystick)
    plat::headless::SetInputDeviceAttached(plat::InputDevice::Joystick, true);
  ASSERT_EQ(Start(c.mode, c.merge), 3u);
  RunScript(c.script, LastFrame(c.script));
  EXPECT_EQ(HeldActions(), c.held);
  EXPECT_EQ(TakePressedActions(), c.pressed);
  EXPECT_EQ(TakePressedActions(), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, StreamTest, ::testing::ValuesIn(kStreams),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, HeldWordsFollowTheActions) {
  ASSERT_EQ(Start(kControlKeyboard), 3u);
  Key(kScanUp, true);
  Key(kScanLeft, true);
  Key(kScanLeftAlt, true);
  Key(kScanLeftCtrl, true);
  EXPECT_EQ(upHeld, 1u);
  EXPECT_EQ(leftHeld, 1u);
  EXPECT_EQ(downHeld, 0u);
  EXPECT_EQ(rightHeld, 0u);
  EXPECT_EQ(attackHeld, 1u);
  EXPECT_EQ(attackHeldForShot, 1u);
  EXPECT_EQ(jumpHeld, 1u);
  // A reset clears the flags and the words alike; the next pass sets the
  // words again from the keys that are still down.
  ResetInput();
  EXPECT_EQ(IsActionHeld(ActionUp), 0);
  for (const uint32_t word : {upHeld, leftHeld, attackHeld, attackHeldForShot, jumpHeld, attackPressTime,
                              attackPressStamp}) {
    EXPECT_EQ(word, 0u);
  }
  EXPECT_EQ(someInput, 0u);
  Key(kScanUp, false);
  EXPECT_EQ(upHeld, 0u);
  EXPECT_EQ(leftHeld, 1u);
  EXPECT_EQ(jumpHeld, 1u);
  EXPECT_EQ(someInput, 1u);
}

TEST_F(InputTest, LeftButtonPressesAttackOncePerPress) {
  ASSERT_EQ(Start(kControlMouse), 3u);
  Button(0, true);
  EXPECT_EQ(WasActionPressed(ActionAttack), 1);
  for (int i = 1; i <= 20; ++i) Mouse(i * 3, i * 2);
  Key(kScanLeft, true);
  EXPECT_EQ(WasActionPressed(ActionAttack), 0);
  EXPECT_EQ(IsActionHeld(ActionAttack), 1);
  Button(0, false);
  EXPECT_EQ(IsActionHeld(ActionAttack), 0);
  EXPECT_EQ(WasActionPressed(ActionAttack), 0);
  Button(0, true);
  Mouse(1, 1);
  EXPECT_EQ(WasActionPressed(ActionAttack), 1);
  EXPECT_EQ(WasActionPressed(ActionAttack), 0);
}

// Attack time stamps on the virtual clock: the player code measures a charge
// as now - attackPressTime (more than 1000 ms) and a double tap as
// attackPressTime - attackReleaseTime (below 200 ms).
TEST_F(InputTest, AttackStampsFromTheKeyboard) {
  ASSERT_EQ(Start(kControlKeyboard), 3u);
  plat::headless::SetClock(50000);
  Key(kScanLeftAlt, true);
  EXPECT_EQ(attackPressTime, 50000u);
  EXPECT_EQ(attackPressStamp, 50000u);
  Advance(100);
  Key(kScanLeft, true);  // any pass while held and unused follows the clock
  EXPECT_EQ(attackPressTime, 50100u);
  attackShotTaken = 1;  // the attack code fired on this press
  Advance(1100);
  Key(kScanLeft, false);
  EXPECT_EQ(attackPressTime, 50100u);
  EXPECT_GT(plat::NowMs() - attackPressTime, 1000u);  // a charge
  Advance(50);
  Key(kScanLeftAlt, false);
  EXPECT_EQ(attackPressTime, 0u);
  EXPECT_EQ(attackShotTaken, 0u);
  EXPECT_EQ(attackReleaseTime, 51250u);
  EXPECT_EQ(attackPressStamp, 50100u);  // never zeroed here
  // Later passes with the attack up do not move the release.
  Advance(500);
  Key(kScanUp, true);
  Key(kScanUp, false);
  EXPECT_EQ(attackReleaseTime, 51250u);
  // A press 150 ms after the release is a double tap; one 300 ms after is not.
  plat::headless::SetClock(attackReleaseTime + 150);
  Key(kScanLeftAlt, true);
  EXPECT_LT(attackPressTime - attackReleaseTime, 200u);
  plat::headless::SetClock(60000);
  Key(kScanLeftAlt, false);
  plat::headless::SetClock(60300);
  Key(kScanLeftAlt, true);
  EXPECT_GE(attackPressTime - attackReleaseTime, 200u);
}

TEST_F(InputTest, AttackStampsFromTheMouse) {
  ASSERT_EQ(Start(kControlMouse), 3u);
  plat::headless::SetClock(20000);
  Button(0, true);
  EXPECT_EQ(attackPressTime, 20000u);
  plat::headless::SetClock(20080);
  Button(0, false);
  EXPECT_EQ(attackReleaseTime, 20080u);
  plat::headless::SetClock(20500);
  Mouse(50, 60);  // a move with the button up is no release
  EXPECT_EQ(attackReleaseTime, 20080u);
  Button(0, true);
  EXPECT_EQ(attackPressTime - attackReleaseTime, 420u);
}

// In joystick mode the update runs every frame; frames with the button up must
// not keep refreshing the release, or every press would be a double tap.
TEST_F(InputTest, AttackStampsFromTheJoystick) {
  plat::headless::SetInputDeviceAttached(plat::InputDevice::Joystick, true);
  ASSERT_EQ(Start(kControlJoystick), 3u);
  plat::headless::SetClock(30000);
  auto frames = [](int count) {
    for (int i = 0; i < count; ++i) {
      UpdateJoystickActions();
      plat::SleepMs(16);
    }
  };
  frames(60);
  plat::headless::PressJoystickButton(0, true);
  frames(1);
  EXPECT_GE(attackPressTime - attackReleaseTime, 200u);
  const uint32_t pressed = attackPressTime;
  frames(3);
  EXPECT_EQ(attackPressTime, pressed + 48);
  attackShotTaken = 1;
  frames(70);
  EXPECT_EQ(attackPressTime, pressed + 48);
  EXPECT_GT(plat::NowMs() - attackPressTime, 1000u);
  plat::headless::PressJoystickButton(0, false);
  frames(1);
  const uint32_t released = attackReleaseTime;
  EXPECT_EQ(attackShotTaken, 0u);
  frames(5);
  EXPECT_EQ(attackReleaseTime, released);
  plat::headless::PressJoystickButton(0, true);
  frames(1);
  EXPECT_LT(attackPressTime - attackReleaseTime, 200u);
}

// In joystick mode a keyboard pass must not undo what the stick holds.
TEST_F(InputTest, KeyboardPassKeepsJoystickHolds) {
  plat::headless::SetInputDeviceAttached(plat::InputDevice::Joystick, true);
  ASSERT_EQ(Start(kControlJoystick, 0), 3u);
  plat::headless::SetJoystickAxis('x', -600);
  plat::headless::PressJoystickButton(0, true);
  UpdateJoystickActions();
  EXPECT_EQ(HeldActions(), "3,5,8");
  const uint32_t release = attackReleaseTime;
  Key(kScanReturn, true);
  Key(kScanReturn, false);
  EXPECT_EQ(HeldActions(), "3,5,8");
  EXPECT_EQ(leftHeld, 1u);
  EXPECT_EQ(attackHeld, 1u);
  EXPECT_EQ(attackReleaseTime, release);
  EXPECT_EQ(TakePressedActions(), "3,5,8");
  // And the joystick update keeps a held key's action.
  plat::headless::SetJoystickAxis('x', 0);
  Key(kScanRight, true);
  UpdateJoystickActions();
  EXPECT_EQ(HeldActions(), "4,5,8");
}

// Leaving joystick mode drops the joystick latches: a stick pushed at the
// switch must not keep an action held or the idle test busy in the new mode.
TEST_F(InputTest, LeavingJoystickModeDropsItsLatches) {
  plat::headless::SetInputDeviceAttached(plat::InputDevice::Joystick, true);
  ASSERT_EQ(Start(kControlJoystick), 3u);
  plat::headless::SetJoystickAxis('x', -800);
  UpdateJoystickActions();
  ASSERT_EQ(HeldActions(), "3");
  ASSERT_EQ(SetControlMode(kControlKeyboard), 3u);
  Tap(kScanZ);
  EXPECT_EQ(HeldActions(), "");
  EXPECT_EQ(leftHeld, 0u);
  EXPECT_EQ(someInput, 0u);
}

TEST_F(InputTest, JoystickUpdateNeedsFocusAndADevice) {
  plat::headless::SetInputDeviceAttached(plat::InputDevice::Joystick, true);
  ASSERT_EQ(Start(kControlJoystick), 3u);
  plat::headless::PressJoystickButton(1, true);
  ResetInput();
  SuspendInput();
  UpdateJoystickActions();
  EXPECT_EQ(HeldActions(), "");
  ResumeInput();
  ResetInput();
  UpdateJoystickActions();
  EXPECT_EQ(HeldActions(), "6,9");
}

TEST_F(InputTest, FocusLossStopsKeyboardActions) {
  ASSERT_EQ(Start(kControlKeyboard), 3u);
  Key(kScanLeft, true);
  ASSERT_EQ(IsActionHeld(ActionLeft), 1);
  // Focus loss as the window procedure handles it.
  ResetInput();
  SuspendInput();
  EXPECT_EQ(IsActionHeld(ActionLeft), 0);
  Key(kScanRight, true);
  EXPECT_EQ(IsActionHeld(ActionRight), 0);
  ResumeInput();
  ResetInput();
  // The first read after the focus comes back finds every key that is down.
  Key(kScanUp, true);
  EXPECT_EQ(HeldActions(), "1,3,4");
  EXPECT_EQ(TakePressedActions(), "1,3,4");
}

// The keyboard thread started while the window has no focus still serves the
// keyboard once the focus comes.
TEST_F(InputTest, KeyboardThreadStartedWithoutFocusKeepsRunning) {
  SuspendInput();
  ASSERT_EQ(inputActive, 0u);
  ASSERT_EQ(InitInput(mainWindow, kControlKeyboard, 1), 3u);
  ResumeInput();
  ResetInput();
  Key(kScanReturn, true);
  EXPECT_EQ(WasActionPressed(ActionConfirm), 1);
}

TEST_F(InputTest, ClearAllPressesKeepsHolds) {
  ASSERT_EQ(Start(kControlMouse), 3u);
  Key(kScanNumpad0, true);
  Key(kScanF1, true);
  Button(1, true);
  Button(1, false);
  ClearAllPresses();
  EXPECT_EQ(HeldActions(), "7");
  EXPECT_EQ(TakePressedActions(), "");
  EXPECT_EQ(ConsumeKeyPress(kScanF1), 0);
  EXPECT_EQ(ConsumeRightClick(), 0);
  EXPECT_EQ(IsKeyHeld(kScanF1), 1);
}

TEST_F(InputTest, ActionReadsAndClears) {
  ASSERT_EQ(Start(kControlKeyboard), 3u);
  Key(kScanZ, true);
  ClearActionPress(ActionItem);
  EXPECT_EQ(WasActionPressed(ActionItem), 0);
  EXPECT_EQ(IsActionHeld(ActionItem), 1);
  ClearActionHeld(ActionItem);
  EXPECT_EQ(IsActionHeld(ActionItem), 0);
  SetActionMergeMode(0);
  EXPECT_EQ(actionMergeMode, 0u);
}

int CountProcessThreads() {
  int count = 0;
  DIR* dir = opendir("/proc/self/task");
  if (dir == nullptr) return -1;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(dir);
  return count;
}

// Every change of mode ends and joins the old pair: one pair lives at a time,
// and the new pair serves the new mode.
TEST_F(InputTest, ModeSwitchesKeepOnePairOfThreads) {
  plat::headless::SetInputDeviceAttached(plat::InputDevice::Joystick, true);
  ASSERT_EQ(Start(kControlKeyboard), 3u);
  EXPECT_EQ(CountInputThreads(), 2);
  // Counted after the first threads exist (a sanitizer may add one of its own then).
  const int base = CountProcessThreads() - 2;
  ASSERT_GT(base, 0);
  const int modes[] = {1, 2, 0, 1, 1, 7, 2, -1, 1};
  for (int mode : modes) {
    SCOPED_TRACE(mode);
    ResetInput();
    ASSERT_EQ(SetControlMode(mode), 3u);
    EXPECT_EQ(CountInputThreads(), 2);
    EXPECT_EQ(CountProcessThreads(), base + 2);
    const int effective = mode >= 0 && mode <= 2 ? mode : 0;
    EXPECT_EQ(inputControlMode, effective);
    // Z is the item key of the keyboard and joystick modes, numeric-pad 0 of the mouse mode.
    Tap(kScanZ);
    Tap(kScanNumpad0);
    EXPECT_EQ(WasActionPressed(ActionItem), 1);
    Key(kScanNumpad0, true);
    EXPECT_EQ(IsActionHeld(ActionItem), effective == kControlMouse ? 1 : 0);
    Key(kScanNumpad0, false);
    Button(0, true);
    EXPECT_EQ(IsActionHeld(ActionAttack), effective == kControlMouse ? 1 : 0);
    Button(0, false);
  }
  // The merge mode and the flags are left alone by a switch.
  EXPECT_EQ(actionMergeMode, 1u);
  ShutdownInput(mainWindow);
  EXPECT_EQ(CountInputThreads(), 0);
  EXPECT_EQ(CountProcessThreads(), base);
  EXPECT_EQ(SetControlMode(0), 0u);
}

TEST_F(InputTest, InitInputTwiceLeavesOnePair) {
  ASSERT_EQ(Start(kControlKeyboard), 3u);
  const int base = CountProcessThreads() - 2;
  ASSERT_EQ(InitInput(mainWindow, kControlMouse, 0), 3u);
  EXPECT_EQ(CountProcessThreads(), base + 2);
  EXPECT_EQ(actionMergeMode, 0u);
  Button(1, true);
  EXPECT_EQ(IsActionHeld(ActionJump), 1);
}

TEST_F(InputTest, NoKeyboardStillRunsTheMouse) {
  plat::headless::SetInputDeviceAttached(plat::InputDevice::Keyboard, false);
  ASSERT_EQ(Start(kControlMouse), 2u);
  Button(0, true);
  EXPECT_EQ(IsActionHeld(ActionAttack), 1);
  EXPECT_EQ(CountInputThreads(), 1);
}

TEST_F(InputTest, NoDevicesMeansNoInput) {
  plat::headless::SetInputDeviceAttached(plat::InputDevice::Keyboard, false);
  plat::headless::SetInputDeviceAttached(plat::InputDevice::Mouse, false);
  EXPECT_EQ(Start(kControlKeyboard), 0u);
  EXPECT_EQ(GetInputDeviceMask(), 0u);
  EXPECT_EQ(CountInputThreads(), 0);
}

}  // namespace
}  // namespace input_test
