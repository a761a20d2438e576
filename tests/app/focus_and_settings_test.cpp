// The window procedure's focus handling and the start-up's choice of the
// control mode, checked against a started game.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/startup.h"
#include "app/win_main.h"
#include "core/app_state.h"
#include "graphics/graphics_device.h"
#include "graphics/graphics_globals.h"
#include "headless_platform.h"
#include "input/game_actions.h"
#include "input/key_latches.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/window.h"
#include "scoped_temp_dir.h"
#include "shell/common_resources.h"
#include "shell/settings.h"
#include "startup_tree.h"

namespace {

// Creates the parent folders first, because paths such as "Data/Ini/Pelumia.ini" name folders that
// may not exist yet. A bare name like "game.cfg" has an empty parent and skips that step. The
// stream is a temporary, so the bytes are flushed and the file is closed before the function
// returns.
void WriteFile(const std::string& path, const std::string& bytes) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder);
  std::ofstream(path, std::ios::binary) << bytes;
}

// Emits the value least significant byte first by shifting its unsigned bits 0, 8, 16 and 24
// places. For example, 10000 (0x2710) gives the bytes 0x10 0x27 0x00 0x00, and -1 gives four 0xFF
// bytes.
std::string Le32(int32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF));
  return out;
}

// Builds the 20-byte settings file as five 32-bit words in the order the range test also writes:
// music volume 10000, a zero word, sound volume 10000, a zero word, then the control mode.
std::string Settings(int32_t controlMode) {
  return Le32(10000) + Le32(0) + Le32(10000) + Le32(0) + Le32(controlMode);
}

// The result of ReadWholeFile is ignored, so a file that cannot be read compares as empty content.
std::string ReadFile(const std::string& path) {
  std::string bytes;
  plat::ReadWholeFile(path, bytes);
  return bytes;
}

class ShellTest : public ::testing::Test {
 protected:
  // Pelumia.ini is written after the shared tree, so the only difference between tests is its
  // fullmode line. An ASSERT inside this void helper returns only from Start, not from the calling
  // test.
  void Start(int32_t fullMode) {
    startup_tree::WriteAll();
    WriteFile("Data/Ini/Pelumia.ini", "[EXEC]\nfullmode " + std::to_string(fullMode) + "\n");
    ASSERT_EQ(InitGame(640, 480, 16), 1);
  }
  // Runs after every test, even one whose cases already shut down; the shutdown test shows that
  // repeated calls find nothing left to undo.
  void TearDown() override { ShutdownGame(); }
  // Hands the message straight to the window procedure with both parameters zero, without going
  // through a message queue.
  static void Send(plat::MessageId id) { MainWndProc(plat::Message{id, 0, 0}); }
  FreshHeadlessPlatform platform;
  ScopedTempDir temp;
};

// In full screen, losing focus must restore the desktop mode, release the surfaces and minimise
// the window. surfacesCreated must stay 1 so that regaining focus rebuilds the surfaces, and
// afterwards the 16-bit mode and lockable surfaces return with no action left held or pressed.
TEST_F(ShellTest, FullScreenFocusLossReleasesAndRegainRestores) {
  Start(1);
  ASSERT_EQ(fullScreen, 1);
  ASSERT_NE(renderTarget, nullptr);
  plat::DisplayDevice* display = graphicsDevice->GetDirectDraw();
  ASSERT_TRUE(display->IsModeSet());

  Send(plat::MessageId::KillFocus);
  EXPECT_EQ(appActive, 0);
  EXPECT_TRUE(plat::IsMainWindowMinimized());
  EXPECT_FALSE(display->IsModeSet()) << "the desktop mode comes back";
  EXPECT_EQ(renderTarget->Lock(), nullptr) << "the surfaces are released";
  EXPECT_EQ(surfacesCreated, 1) << "kept so that the surfaces come back";

  Send(plat::MessageId::SetFocus);
  EXPECT_EQ(appActive, 1);
  EXPECT_FALSE(plat::IsMainWindowMinimized());
  EXPECT_TRUE(display->IsModeSet());
  EXPECT_EQ(display->ModeBpp(), 16);
  uint16_t* pixels = renderTarget->Lock();
  EXPECT_NE(pixels, nullptr) << "the surfaces are back";
  if (pixels != nullptr) renderTarget->Unlock();
  // Walks every action id from ActionUp to ActionCancel inclusive; streaming the id names the
  // action that failed.
  for (int action = ActionUp; action <= ActionCancel; ++action) {
    EXPECT_EQ(IsActionHeld(action), 0) << action;
    EXPECT_EQ(WasActionPressed(action), 0) << action;
  }
}

// Inputs held when the window loses the focus and let go in another window
// are not held when it comes back, in the words the player code reads either.
TEST_F(ShellTest, InputLetGoWhileTheWindowIsAwayIsNotHeldWhenItComesBack) {
  struct Case {
    const char* name;
    int32_t controlMode;
    std::vector<int> keys;
    std::vector<int> buttons;
  };
  // The keyboard case holds the four arrows plus Alt and Ctrl, and the mouse case holds two arrows
  // plus buttons 0 and 1. Either way, the attack, jump, up and right words must add up to 4 before
  // focus goes.
  const Case cases[] = {
      {"keyboard", 0, {kScanUp, kScanDown, kScanLeft, kScanRight, kScanLeftAlt, kScanLeftCtrl}, {}},
      {"mouse", 1, {kScanUp, kScanRight}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written before Start so the settings read during InitGame pick up the mode; the assert below
    // confirms it.
    WriteFile("game.cfg", Settings(c.controlMode));
    Start(0);
    ASSERT_EQ(gameSettings.controlMode, c.controlMode);
    for (int key : c.keys) plat::headless::PressKey(key, true);
    for (int button : c.buttons) plat::headless::PressMouseButton(button, true);
    ASSERT_EQ(attackHeld + jumpHeld + upHeld + rightHeld, 4u) << "held before the focus goes";

    // The release happens between KillFocus and SetFocus, so the game never sees it. Regaining
    // focus must therefore clear the held state by itself.
    Send(plat::MessageId::KillFocus);
    for (int key : c.keys) plat::headless::PressKey(key, false);
    for (int button : c.buttons) plat::headless::PressMouseButton(button, false);
    Send(plat::MessageId::SetFocus);

    for (int action = ActionUp; action <= ActionCancel; ++action) EXPECT_EQ(IsActionHeld(action), 0) << action;
    // Besides the action table, the held words and attack timing words read by the player code
    // must also be zero.
    for (const uint32_t word : {upHeld, downHeld, leftHeld, rightHeld, attackHeld, attackHeldForShot, jumpHeld,
                                attackPressTime, attackPressStamp}) {
      EXPECT_EQ(word, 0u);
    }
    EXPECT_EQ(someInput, 0u);
    // Each case shuts down on its own so the next Start begins from nothing; TearDown shuts down
    // once more at the end.
    ShutdownGame();
  }
}

// In windowed mode, losing focus makes the game inactive but keeps the window unminimised and the
// surfaces lockable.
TEST_F(ShellTest, WindowedFocusLossKeepsTheWindowAndTheSurfaces) {
  Start(0);
  Send(plat::MessageId::KillFocus);
  EXPECT_EQ(appActive, 0);
  EXPECT_FALSE(plat::IsMainWindowMinimized());
  uint16_t* pixels = renderTarget->Lock();
  EXPECT_NE(pixels, nullptr);
  if (pixels != nullptr) renderTarget->Unlock();
  Send(plat::MessageId::SetFocus);
  EXPECT_EQ(appActive, 1);
}

// A 32-bit desktop makes the two requests distinguishable. Starting asks for 16 bits with the bpp
// field flagged, and destroying the window asks for the saved 32 bits again.
TEST_F(ShellTest, AWindowedStartAsksFor16BitsAndTheCloseGivesTheDesktopBack) {
  plat::DesktopMode desktop;
  desktop.width = 1920;
  desktop.height = 1080;
  desktop.bpp = 32;
  desktop.frequency = 60;
  plat::headless::SetDesktopMode(desktop);
  Start(0);
  const auto& requests = plat::headless::DesktopModeRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].bpp, 16);
  EXPECT_NE(requests[0].fields & plat::kModeFieldBpp, 0u);
  plat::DestroyMainWindow();  // the destroy handler shuts down and gives the mode back
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].bpp, 32);
  EXPECT_EQ(graphicsDevice, nullptr);
}

// In each case the saved mode names a device marked absent. The start must fall back to mode 0,
// leave joystickMode 0, and rewrite game.cfg with mode 0. The keyboard case marks the joystick
// absent, but mode 0 needs no device, so nothing changes.
TEST_F(ShellTest, AChosenDeviceThatIsMissingFallsBackToTheKeyboardAndIsSaved) {
  struct Case {
    const char* name;
    int32_t savedMode;
    plat::InputDevice missing;
    int32_t expectedMode;
  };
  const Case cases[] = {
      {"mouse without a mouse", 1, plat::InputDevice::Mouse, 0},
      {"joystick without a joystick", 2, plat::InputDevice::Joystick, 0},
      {"keyboard stays", 0, plat::InputDevice::Joystick, 0},
  };
  for (const Case& c : cases) {
    WriteFile("game.cfg", Settings(c.savedMode));
    // Resetting first keeps a device removed in an earlier case from carrying over into this one.
    plat::headless::ResetInputDevices();
    plat::headless::SetInputDeviceAttached(c.missing, false);
    Start(0);
    EXPECT_EQ(gameSettings.controlMode, c.expectedMode) << c.name;
    EXPECT_EQ(joystickMode, 0) << c.name;
    EXPECT_EQ(ReadFile("game.cfg"), Settings(c.expectedMode)) << c.name;
    ShutdownGame();
  }
}

// Volumes of 20000 and 10001 are read as 10000, and mode 7 as 2. Mode -1 is read as 0, and the
// clamped values are also written back to game.cfg.
TEST_F(ShellTest, SettingsOutsideTheirRangesAreReadAsTheNearestValidValue) {
  struct Case {
    const char* name;
    int32_t music, sound, mode;
    int32_t expectedMusic, expectedSound, expectedMode;
  };
  const Case cases[] = {
      {"above the top", 20000, 10001, 7, 10000, 10000, 2},
      {"below the bottom", -5, -100000, -1, 7499, 7499, 0},  // 0, then raised to the lowest start volume
      {"in range stays", 8000, 9000, 1, 8000, 9000, 1},
  };
  for (const Case& c : cases) {
    WriteFile("game.cfg", Le32(c.music) + Le32(0) + Le32(c.sound) + Le32(0) + Le32(c.mode));
    plat::headless::ResetInputDevices();
    // The joystick is attached so that the clamped mode 2 is kept rather than falling back to the
    // keyboard.
    plat::headless::SetInputDeviceAttached(plat::InputDevice::Joystick, true);
    Start(0);
    EXPECT_EQ(gameSettings.musicVolume, c.expectedMusic) << c.name;
    EXPECT_EQ(gameSettings.soundVolume, c.expectedSound) << c.name;
    EXPECT_EQ(gameSettings.controlMode, c.expectedMode) << c.name;
    EXPECT_EQ(ReadFile("game.cfg"),
              Le32(c.expectedMusic) + Le32(0) + Le32(c.expectedSound) + Le32(0) + Le32(c.expectedMode))
        << c.name;
    ShutdownGame();
  }
}

// With the joystick present, mode 2 is kept, joystickMode becomes 1, and game.cfg is left byte for
// byte as written.
TEST_F(ShellTest, AJoystickThatIsThereIsKeptAndPolled) {
  WriteFile("game.cfg", Settings(2));
  plat::headless::ResetInputDevices();
  plat::headless::SetInputDeviceAttached(plat::InputDevice::Joystick, true);
  Start(0);
  EXPECT_EQ(gameSettings.controlMode, 2);
  EXPECT_EQ(joystickMode, 1);
  EXPECT_EQ(ReadFile("game.cfg"), Settings(2));
}

// One shutdown must clear the graphics pointers, reset surfacesCreated to 0 and appActive to 1,
// and remove the window. Two more calls must then be harmless, and a new windowed start must build
// the window, surfaces and HUD sprites again.
TEST_F(ShellTest, ShutdownRunsAgainWithoutHarmAndTheGameStartsAgain) {
  Start(1);
  ShutdownGame();
  EXPECT_EQ(renderTarget, nullptr);
  EXPECT_EQ(primarySurface, nullptr);
  EXPECT_EQ(graphicsDevice, nullptr);
  EXPECT_EQ(surfacesCreated, 0);
  EXPECT_EQ(appActive, 1);
  EXPECT_EQ(mainWindow, nullptr);
  EXPECT_FALSE(plat::HasMainWindow());
  ShutdownGame();
  ShutdownGame();
  // Nothing of the first start is left in the way of a second one.
  Start(0);
  EXPECT_NE(mainWindow, nullptr);
  EXPECT_NE(renderTarget, nullptr);
  EXPECT_GT(hudSprites.GetCount(), 0);
}

}  // namespace
