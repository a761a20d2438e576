// The keyboard and joystick latches, polled by hand (no input threads).
#include "input_fixture.h"

namespace input_test {
namespace {

class LatchTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    plat::headless::SetInputDeviceAttached(plat::InputDevice::Joystick, true);
    ResumeInput();
    ASSERT_EQ(InitDirectInput(mainWindow), 7u);
  }
};

// One letter per step: D/U key down/up, P poll, C consume (expects the digit
// that follows), H held (expects the digit), X clear all latches.
struct LatchCase {
  const char* name;
  const char* steps;
};

constexpr int kKeyA = 0x1E;
constexpr int kKeyB = 0x30;

const LatchCase kLatchCases[] = {
    {"HoldAcrossPollsGivesOnePress", "DPPPH1C1C0PC0"},
    {"TapBetweenPollsIsNotSeen", "PDUPH0C0"},
    {"ReleaseKeepsUnreadPress", "DPUPH0C1C0"},
    {"PressedAgainAfterRelease", "DPC1UPDPC1"},
    {"ClearWhileHeldPressesAgain", "DPC1XH0PH1C1"},
    {"DownWithoutPollIsNotHeld", "DH0C0PH1C1"},
};

TEST_F(LatchTest, KeyLatchTable) {
  for (const LatchCase& c : kLatchCases) {
    SCOPED_TRACE(c.name);
    ClearKeyLatches();
    Key(kKeyA, false);
    PollKeyboard();
    ClearKeyLatches();
    for (const char* s = c.steps; *s != '\0'; ++s) {
      switch (*s) {
        case 'D': Key(kKeyA, true); break;
        case 'U': Key(kKeyA, false); break;
        case 'P': ASSERT_EQ(PollKeyboard(), 1); break;
        case 'X': ClearKeyLatches(); break;
        case 'C':
          ++s;
          EXPECT_EQ(ConsumeKeyPress(kKeyA), *s - '0') << "at step " << (s - c.steps);
          break;
        case 'H':
          ++s;
          EXPECT_EQ(IsKeyHeld(kKeyA), *s - '0') << "at step " << (s - c.steps);
          break;
        default: FAIL() << "bad step " << *s;
      }
    }
  }
}

TEST_F(LatchTest, HeldKeyPressesOnceWhileOthersComeAndGo) {
  Key(kKeyA, true);
  PollKeyboard();
  Key(kKeyB, true);
  PollKeyboard();
  Key(kKeyB, false);
  PollKeyboard();
  Key(kScanLeft, true);
  PollKeyboard();
  EXPECT_EQ(ConsumeKeyPress(kKeyA), 1);
  EXPECT_EQ(ConsumeKeyPress(kKeyA), 0);
  EXPECT_EQ(ConsumeKeyPress(kKeyB), 1);
  EXPECT_EQ(IsKeyHeld(kKeyB), 0);
  EXPECT_EQ(IsKeyHeld(kScanLeft), 1);
  EXPECT_EQ(keyState[kScanLeft] & 0x80, 0x80);
}

TEST_F(LatchTest, FailedReadChangesNothing) {
  Key(kKeyA, true);
  ASSERT_EQ(PollKeyboard(), 1);
  Key(kKeyA, false);
  Key(kKeyB, true);
  // The read and its retry both fail.
  plat::headless::FailNextReads(plat::InputDevice::Keyboard, 2);
  EXPECT_EQ(PollKeyboard(), 0);
  EXPECT_EQ(IsKeyHeld(kKeyA), 1);
  EXPECT_EQ(IsKeyHeld(kKeyB), 0);
  EXPECT_EQ(someInput, 1u);
  EXPECT_EQ(keyState[kKeyA], 0x80);
  // One failure is covered by the retry.
  plat::headless::FailNextReads(plat::InputDevice::Keyboard, 1);
  EXPECT_EQ(PollKeyboard(), 1);
  EXPECT_EQ(IsKeyHeld(kKeyA), 0);
  EXPECT_EQ(IsKeyHeld(kKeyB), 1);
}

TEST_F(LatchTest, ClearsTouchOnlyTheirLatches) {
  Key(kKeyA, true);
  Key(kKeyB, true);
  PollKeyboard();
  ClearKeyPress(kKeyA);
  EXPECT_EQ(ConsumeKeyPress(kKeyA), 0);
  EXPECT_EQ(IsKeyHeld(kKeyA), 1);
  ClearKeyHeld(kKeyB);
  EXPECT_EQ(IsKeyHeld(kKeyB), 0);
  ClearKeyPresses();
  EXPECT_EQ(ConsumeKeyPress(kKeyB), 0);
  // kKeyB's held latch was cleared by hand: the next poll sees a new press.
  PollKeyboard();
  EXPECT_EQ(ConsumeKeyPress(kKeyB), 1);
  EXPECT_EQ(ConsumeKeyPress(kKeyA), 0);
}

struct JoyCase {
  char axis;
  int32_t value;
  int latch;  // the latch expected held, 0 none
};

TEST_F(LatchTest, JoystickThresholdsAreStrict) {
  const JoyCase cases[] = {
      {'y', -24, 0}, {'y', 24, 0},    {'x', -24, 0},  {'x', 24, 0},    {'y', -25, 1},
      {'y', 25, 2},  {'x', -25, 3},   {'x', 25, 4},   {'x', 1000, 4},  {'y', -1000, 1},
  };
  for (const JoyCase& c : cases) {
    SCOPED_TRACE(std::string(1, c.axis) + " " + std::to_string(c.value));
    plat::headless::SetJoystickAxis('x', 0);
    plat::headless::SetJoystickAxis('y', 0);
    plat::headless::SetJoystickAxis(c.axis, c.value);
    ClearJoyLatches();
    ASSERT_EQ(PollJoystick(), 1);
    for (int latch = 1; latch <= 8; ++latch) {
      EXPECT_EQ(IsJoyLatchHeld(latch), latch == c.latch ? 1 : 0) << "latch " << latch;
      EXPECT_EQ(ConsumeJoyLatchPress(latch), latch == c.latch ? 1 : 0) << "latch " << latch;
    }
  }
}

TEST_F(LatchTest, JoystickButtonsAndPresses) {
  plat::headless::PressJoystickButton(3, true);
  ASSERT_EQ(PollJoystick(), 1);
  ASSERT_EQ(PollJoystick(), 1);
  EXPECT_EQ(IsJoyLatchHeld(8), 1);
  EXPECT_EQ(ConsumeJoyLatchPress(8), 1);
  EXPECT_EQ(ConsumeJoyLatchPress(8), 0);
  plat::headless::PressJoystickButton(3, false);
  plat::headless::PressJoystickButton(0, true);
  PollJoystick();
  EXPECT_EQ(IsJoyLatchHeld(8), 0);
  EXPECT_EQ(IsJoyLatchHeld(5), 1);
  ClearJoyPresses();
  EXPECT_EQ(ConsumeJoyLatchPress(5), 0);
  EXPECT_EQ(IsJoyLatchHeld(5), 1);
  ClearJoyLatchHeld(5);
  PollJoystick();
  EXPECT_EQ(ConsumeJoyLatchPress(5), 1);
  // A failed joystick read changes nothing.
  plat::headless::PressJoystickButton(0, false);
  plat::headless::FailNextReads(plat::InputDevice::Joystick, 2);
  EXPECT_EQ(PollJoystick(), 0);
  EXPECT_EQ(IsJoyLatchHeld(5), 1);
}

// The idle test: input counts while either device is active, and only then.
TEST_F(LatchTest, SomeInputFollowsKeyboardAndJoystickTogether) {
  plat::headless::SetJoystickAxis('x', -500);
  PollJoystick();
  EXPECT_EQ(someInput, 1u);
  PollKeyboard();  // no key down, but the stick is still pushed
  EXPECT_EQ(someInput, 1u);
  plat::headless::SetJoystickAxis('x', 0);
  Key(kKeyA, true);
  PollKeyboard();
  PollJoystick();  // the stick is centred, but a key is still down
  EXPECT_EQ(someInput, 1u);
  Key(kKeyA, false);
  PollKeyboard();
  EXPECT_EQ(someInput, 0u);
  Key(kKeyA, true);
  PollKeyboard();
  Key(kKeyA, false);
  PollKeyboard();
  PollJoystick();
  EXPECT_EQ(someInput, 0u);
}

}  // namespace
}  // namespace input_test
