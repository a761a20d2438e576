// The mouse state through the mouse thread of the keyboard mode (which only
// updates the state) and of the mouse mode.
#include "input_fixture.h"

namespace input_test {
namespace {

class MouseTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    ASSERT_EQ(Start(kControlKeyboard), 3u);
  }
};

const plat::Rect kButtonRect{100, 100, 200, 140};

TEST_F(MouseTest, DragOutOfAButtonIsAClickButNotOnTheButton) {
  Mouse(150, 120);
  Button(0, true);
  EXPECT_EQ(IsLeftButtonDown(), 1);
  EXPECT_EQ(IsLeftDownInClient(), 1);
  Mouse(250, 120);
  Button(0, false);
  EXPECT_EQ(ConsumeLeftClick(), 1);
  EXPECT_EQ(IsLeftClickInRect(kButtonRect), 0);
  EXPECT_EQ(leftReleaseClient.x, 250);
  EXPECT_EQ(GetLeftPressClientPos().x, 150);
}

TEST_F(MouseTest, ClickInsideAButton) {
  Mouse(100, 100);  // the top-left corner is inside
  Button(0, true);
  Mouse(199, 139);  // so is the last pixel before the right and bottom edges
  Button(0, false);
  EXPECT_EQ(ConsumeLeftClick(), 1);
  EXPECT_EQ(ConsumeLeftClick(), 0);
  EXPECT_EQ(IsLeftClickInRect(kButtonRect), 1);
  EXPECT_EQ(IsLeftClickInRect(kButtonRect), 1);
  EXPECT_EQ(IsLeftClickInRect({100, 100, 199, 140}), 0);
  // The next press elsewhere moves the press position.
  Mouse(10, 10);
  Button(0, true);
  EXPECT_EQ(IsLeftClickInRect(kButtonRect), 0);
}

TEST_F(MouseTest, RightButtonHasItsOwnLatches) {
  Mouse(30, 40);
  Button(1, true);
  EXPECT_EQ(IsRightButtonDown(), 1);
  EXPECT_EQ(IsLeftButtonDown(), 0);
  EXPECT_EQ(rightPressClient.x, 30);
  Mouse(35, 45);
  Button(1, false);
  EXPECT_EQ(rightButtonReleased, 1);
  EXPECT_EQ(rightReleaseClient.y, 45);
  EXPECT_EQ(ConsumeLeftClick(), 0);
  ClearMouseClicks();
  EXPECT_EQ(rightButtonReleased, 0);
  EXPECT_EQ(ConsumeRightClick(), 0);
}

TEST_F(MouseTest, ReadFailureKeepsThePreviousPosition) {
  Mouse(40, 50);
  plat::headless::FailNextReads(plat::InputDevice::Mouse, 2);
  Mouse(60, 70);
  EXPECT_EQ(GetCursorClientPos().x, 40);
  EXPECT_EQ(GetCursorClientPos().y, 50);
  Mouse(61, 70);
  EXPECT_EQ(GetCursorClientPos().x, 61);
}

TEST_F(MouseTest, DownInClientHoldsUntilReleaseOutside) {
  Mouse(630, 200);
  Button(0, true);
  EXPECT_EQ(cursorInClient, 1);
  Mouse(700, 200);  // past the right edge of the client area
  EXPECT_EQ(cursorInClient, 0);
  EXPECT_EQ(IsLeftDownInClient(), 1);
  Button(0, false);
  EXPECT_EQ(IsLeftDownInClient(), 0);
  // Pressed outside: held, but not down in the client.
  Button(0, true);
  EXPECT_EQ(IsLeftButtonDown(), 1);
  EXPECT_EQ(IsLeftDownInClient(), 0);
}

TEST_F(MouseTest, MovedComparesWithTheUpdateTenBefore) {
  EXPECT_EQ(mouseMoved, 0u);
  Mouse(5, 0);  // the first update away from (0, 0)
  EXPECT_EQ(mouseMoved, 1u);
  for (int x = 6; x <= 14; ++x) Mouse(x, 0);
  EXPECT_EQ(mouseRingIndex, 0);
  mouseMoved = 0;
  // Back where the update ten before was: the ring sees no move.
  Mouse(5, 0);
  EXPECT_EQ(mouseMoved, 0u);
  Button(0, true);
  EXPECT_EQ(mouseMoved, 1u);  // (5, 0) against (6, 0)
  EXPECT_EQ(mouseRingIndex, 2);
  EXPECT_EQ(mouseRing[1].x, 5);
  EXPECT_EQ(mouseRing[1].leftHeld, 1);
  EXPECT_EQ(mouseRing[0].leftHeld, 0);
}

TEST_F(MouseTest, ScreenAndClientFollowTheWindow) {
  plat::headless::RaiseMove(100, 50);
  clientRectOnScreen = plat::ClientRectOnScreen();
  Mouse(20, 30);
  EXPECT_EQ(cursorScreenPos.x, 120);
  EXPECT_EQ(cursorScreenPos.y, 80);
  EXPECT_EQ(cursorClientPos.x, 20);
  EXPECT_EQ(cursorClientPos.y, 30);
  EXPECT_EQ(cursorInClient, 1);
  Mouse(-5, 30);
  EXPECT_EQ(cursorInClient, 0);
}

TEST_F(MouseTest, ResetClearsButtonsAndRereadsTheCursor) {
  Mouse(50, 60);
  Button(0, true);
  Button(1, true);
  Button(1, false);
  ResetMouseState();
  EXPECT_EQ(IsLeftButtonDown(), 0);
  EXPECT_EQ(IsLeftDownInClient(), 0);
  EXPECT_EQ(ConsumeRightClick(), 0);
  EXPECT_EQ(GetLeftPressClientPos().x, 50);  // positions stay
  EXPECT_EQ(GetCursorClientPos().x, 50);
}

TEST_F(MouseTest, WarpPutsTheCursorOnASpot) {
  plat::headless::RaiseMove(10, 20);
  clientRectOnScreen = plat::ClientRectOnScreen();
  Mouse(50, 60);
  Button(0, true);
  ResetMouseAndWarp(mainWindow, 320, 200);
  EXPECT_EQ(IsLeftButtonDown(), 0);
  EXPECT_EQ(GetCursorClientPos().x, 320);
  EXPECT_EQ(cursorScreenPos.x, 330);
  EXPECT_EQ(cursorScreenPos.y, 220);
  EXPECT_EQ(plat::GetCursorScreenPos().x, 330);
  // The next update reads the cursor where the warp left it.
  Button(0, false);
  EXPECT_EQ(GetCursorClientPos().x, 320);
  EXPECT_EQ(GetCursorClientPos().y, 200);
}

}  // namespace
}  // namespace input_test
