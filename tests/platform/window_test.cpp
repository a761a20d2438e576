/*
 * Tests the headless window layer through a window procedure that records every message id it
 * gets. WindowTest resets window state and the script before each test. Drain then dispatches
 * queued messages until the quit message, which RecordingProc posts on Destroy, shows the window
 * has gone. The tests cover message order on show, close and minimise, recorded message boxes,
 * scripted events and their frame counts, script errors, settings held back until their verb is
 * registered, the single-instance lock across a fork, and the full-screen client rectangle.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include <gtest/gtest.h>

#include "platform/script.h"
#include "platform/window.h"
#include "scoped_temp_dir.h"

namespace {

// Shared by every test in this file; WindowTest's SetUp clears it.
std::vector<plat::MessageId> seen;

intptr_t RecordingProc(const plat::Message& message) {
  seen.push_back(message.id);
  // The quit message makes a later GetMessage return false, which is how Drain reports that the
  // window closed.
  if (message.id == plat::MessageId::Destroy) plat::PostQuitMessage(0);
  return plat::DefaultWindowProc(message);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::headless::ResetWindowState();
    plat::headless::ClearScript();
    seen.clear();
  }
  void TearDown() override { plat::headless::ResetWindowState(); }

  // Dispatches everything waiting; false once the quit message was taken.
  static bool Drain() {
    plat::Message message;
    while (plat::PeekMessage(message)) {
      // GetMessage returns false only for the quit message.
      if (!plat::GetMessage(message)) return false;
      plat::DispatchMessage(message);
    }
    return true;
  }
};

TEST_F(WindowTest, CloseRequestDestroysTheWindowThenQuits) {
  ASSERT_NE(plat::CreateMainWindow("Pelumia", "Pelumia", 640, 480, RecordingProc), nullptr);
  plat::ShowMainWindow(plat::ShowCommand::Show);
  ASSERT_TRUE(Drain());
  plat::headless::RaiseClose();
  // The Close message goes on to DefaultWindowProc and leads to Destroy, and RecordingProc's quit
  // then ends the drain.
  EXPECT_FALSE(Drain());
  EXPECT_FALSE(plat::HasMainWindow());
  const std::vector<plat::MessageId> expected = {
      plat::MessageId::Size, plat::MessageId::Move, plat::MessageId::SetFocus,
      plat::MessageId::Close, plat::MessageId::Destroy};
  EXPECT_EQ(seen, expected);
}

TEST_F(WindowTest, MinimiseAndRestoreReportFocusOncePerChange) {
  ASSERT_NE(plat::CreateMainWindow("Pelumia", "Pelumia", 640, 480, RecordingProc), nullptr);
  plat::ShowMainWindow(plat::ShowCommand::Show);
  // A second Show adds no messages. Minimise reports KillFocus and Restore reports SetFocus, once
  // each.
  plat::ShowMainWindow(plat::ShowCommand::Show);
  plat::ShowMainWindow(plat::ShowCommand::Minimize);
  EXPECT_TRUE(plat::IsMainWindowMinimized());
  plat::ShowMainWindow(plat::ShowCommand::Restore);
  ASSERT_TRUE(Drain());
  const std::vector<plat::MessageId> expected = {
      plat::MessageId::Size, plat::MessageId::Move, plat::MessageId::SetFocus,
      plat::MessageId::KillFocus, plat::MessageId::SetFocus};
  EXPECT_EQ(seen, expected);
}

TEST_F(WindowTest, MessageBoxesAreRecordedNotShown) {
  plat::MessageBox("Load map failed !!!", "Error");
  ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(plat::headless::MessageBoxes()[0].text, "Load map failed !!!");
  EXPECT_EQ(plat::headless::MessageBoxes()[0].caption, "Error");
}

TEST_F(WindowTest, ScriptedEventsRunAtTheirFrameAndTheWatchdogQuits) {
  ASSERT_NE(plat::CreateMainWindow("Pelumia", "Pelumia", 640, 480, RecordingProc), nullptr);
  std::string error;
  // watchdog 10 quits after ten frames. The events fire at frames 3, 4 and 5; the line starting
  // with # is a comment.
  ASSERT_TRUE(plat::headless::LoadScript("# test\nwatchdog 10\n3 focus-lost\n4 move 100 50\n"
                                         "5 focus-gained\n",
                                         error))
      << error;
  plat::ShowMainWindow(plat::ShowCommand::Show);
  ASSERT_TRUE(Drain());
  // Drops the messages from showing the window, so only scripted ones are compared.
  seen.clear();
  int frames = 0;
  while (Drain()) {
    plat::EndOfFrame();
    ++frames;
    // Stops the loop if the watchdog never quits.
    ASSERT_LT(frames, 100);
  }
  EXPECT_EQ(frames, 10);
  const std::vector<plat::MessageId> expected = {plat::MessageId::KillFocus, plat::MessageId::Move,
                                                 plat::MessageId::SetFocus};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(plat::ClientRectOnScreen().left, 100);
  // The client area moved to (100, 50) and is 480 high, so its bottom is 50 + 480 = 530.
  EXPECT_EQ(plat::ClientRectOnScreen().bottom, 530);
}

TEST_F(WindowTest, ScriptErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"watchdog\n", "script line 1: bad arguments to 'watchdog'"},
      {"\n\nclock-step abc\n", "script line 3: bad arguments to 'clock-step'"},
      {"calendar 2026-02-30 10:00:00\n", "script line 1: bad arguments to 'calendar'"},
      {"calendar 2026-12-14\n", "script line 1: bad arguments to 'calendar'"},
      {"12\n", "script line 1: expected '<frame> <event> ...'"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(plat::headless::LoadScript(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST_F(WindowTest, SettingsOfALaterServiceWaitForItsVerb) {
  std::string error;
  // The unknown verb is accepted at load and held. Registering it runs the handler on the held
  // line at once, which sets got to 7.
  ASSERT_TRUE(plat::headless::LoadScript("late-setting 7\n", error)) << error;
  int64_t got = 0;
  plat::headless::RegisterVerb("late-setting", [&](const plat::headless::ScriptLine& line) {
    return line.args.size() == 1 && plat::headless::ParseIntArg(line.args[0], got);
  });
  EXPECT_EQ(got, 7);
}

TEST(SingleInstance, ASecondProcessIsRefusedUntilTheFirstEnds) {
  ScopedTempDir temp;
  ASSERT_TRUE(plat::AcquireSingleInstance("PelumiaTest"));
  EXPECT_TRUE(plat::AcquireSingleInstance("PelumiaTest"));  // the owner asking again

  auto otherProcessGetsIt = [] {
    const pid_t child = ::fork();
    if (child == 0) {
      // The child inherits the parent's lock and drops it, so the attempt below tests the parent's
      // hold. Exit code 0 means the child got the lock.
      plat::ReleaseSingleInstance();  // drop the copy inherited from the parent
      ::_exit(plat::AcquireSingleInstance("PelumiaTest") ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  EXPECT_FALSE(otherProcessGetsIt());
  // Once the owner releases it, another process can take the lock.
  plat::ReleaseSingleInstance();
  EXPECT_TRUE(otherProcessGetsIt());
}

}  // namespace

namespace {

TEST(FullScreenWindow, ItsClientAreaIsThePictureAtTheOrigin) {
  // This test is outside WindowTest, so it resets the window state itself at the start and at the
  // end.
  plat::headless::ResetWindowState();
  ASSERT_NE(plat::CreateMainWindow("Pelumia", "Pelumia", 640, 480, RecordingProc), nullptr);
  plat::headless::RaiseMove(100, 50);
  EXPECT_EQ(plat::ClientRectOnScreen().left, 100);
  plat::SetMainWindowFullScreen(true);
  const plat::Rect rect = plat::ClientRectOnScreen();
  // Full screen puts the client area at the origin at 640 x 480, whatever the window's earlier
  // move.
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 640);
  EXPECT_EQ(rect.bottom, 480);
  plat::headless::ResetWindowState();
}

}  // namespace
