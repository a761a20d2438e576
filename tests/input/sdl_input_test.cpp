// The SDL backend's devices, fed with SDL events on SDL's display-less driver:
// the event pump hands keyboard and mouse events through the devices to the
// input threads.
#include <SDL.h>

#include "input_fixture.h"

namespace input_test {
namespace {

class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!plat::SelectBackend(plat::Backend::Sdl)) GTEST_SKIP() << "another backend is in use";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    mainWindow = plat::CreateMainWindow("PelumiaTest", "test", 640, 480, TestWindowProc);
    if (mainWindow == nullptr) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    plat::ShowMainWindow(plat::ShowCommand::Show);
    clientRectOnScreen = plat::ClientRectOnScreen();
    ResumeInput();
    ASSERT_EQ(InitInput(mainWindow, kControlKeyboard, 1), 3u);
  }

  void TearDown() override {
    if (mainWindow == nullptr) return;
    ShutdownInput(mainWindow);
    plat::DestroyMainWindow();
    mainWindow = nullptr;
  }

  static void Pump() {
    plat::Message message;
    while (plat::PeekMessage(message)) {
      plat::GetMessage(message);
      plat::DispatchMessage(message);
    }
  }

  static void PushKey(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = code;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }

  static void PushButton(uint8_t button, bool down, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
};

TEST_F(SdlInputTest, KeysReachTheGameActions) {
  PushKey(SDL_SCANCODE_PRINTSCREEN, true);
  PushKey(SDL_SCANCODE_LEFT, true);
  PushKey(SDL_SCANCODE_RETURN, true);
  PushKey(SDL_SCANCODE_RETURN, true, true);  // auto-repeat is no change, so no event
  Pump();
  EXPECT_EQ(HeldActions(), "3,8");
  EXPECT_EQ(TakePressedActions(), "8");
  EXPECT_EQ(IsKeyHeld(kScanPrintScreen), 1);
  PushKey(SDL_SCANCODE_RETURN, false);
  Pump();
  EXPECT_EQ(HeldActions(), "3");
}

TEST_F(SdlInputTest, ButtonsAndCursorReachTheMouseState) {
  ASSERT_EQ(SetControlMode(kControlMouse), 3u);
  PushButton(SDL_BUTTON_LEFT, true, 120, 80);
  Pump();
  EXPECT_EQ(IsActionHeld(ActionAttack), 1);
  EXPECT_EQ(GetCursorClientPos().x, 120);
  EXPECT_EQ(GetCursorClientPos().y, 80);
  EXPECT_EQ(cursorScreenPos.x, clientRectOnScreen.left + 120);
  PushButton(SDL_BUTTON_LEFT, false, 130, 90);
  Pump();
  EXPECT_EQ(ConsumeLeftClick(), 1);
  EXPECT_EQ(IsLeftClickInRect({100, 70, 140, 100}), 1);
  ResetMouseAndWarp(mainWindow, 300, 200);
  EXPECT_EQ(GetCursorClientPos().x, 300);
}

// The pointer leaving the window takes the cursor off the client area (the
// screens draw it no more) and leaves its place where it left; coming back
// puts it over the window again.
TEST_F(SdlInputTest, ThePointerLeavingTheWindowLeavesTheCursorWhereItLeft) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 150;
  motion.motion.y = 90;
  ASSERT_EQ(SDL_PushEvent(&motion), 1);
  Pump();
  EXPECT_EQ(cursorInClient, 1);
  SDL_Event crossing{};
  crossing.type = SDL_WINDOWEVENT;
  crossing.window.event = SDL_WINDOWEVENT_LEAVE;
  ASSERT_EQ(SDL_PushEvent(&crossing), 1);
  Pump();
  EXPECT_EQ(cursorInClient, 0);
  EXPECT_EQ(GetCursorClientPos().x, 150);
  EXPECT_EQ(GetCursorClientPos().y, 90);
  crossing.window.event = SDL_WINDOWEVENT_ENTER;
  ASSERT_EQ(SDL_PushEvent(&crossing), 1);
  Pump();
  EXPECT_EQ(cursorInClient, 1);
}

}  // namespace
}  // namespace input_test
