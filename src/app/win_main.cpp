/*
 * Holds the program's entry and its window procedure. WinMain takes the single-instance lock, runs
 * InitGame and loads the common resources for stage 1 round 1, runs the scene machine from the
 * logo movie, then shuts down. It records how it ended in winMainEnd. MainWndProc keeps focus,
 * input, full-screen surfaces and the client rectangle in step with the window's messages.
 */
#include "app/win_main.h"

#include <cstdio>

#include "app/scene_machine.h"
#include "app/scenes.h"
#include "app/startup.h"
#include "core/app_state.h"
#include "graphics/graphics_device.h"
#include "graphics/graphics_globals.h"
#include "input/game_actions.h"
#include "input/input_devices.h"

WinMainEnd winMainEnd = WinMainEnd::NotRun;

int32_t WinMain() {
  if (!plat::AcquireSingleInstance("Pelumia")) {
    winMainEnd = WinMainEnd::AnotherInstance;
    std::fputs("pelumia: the game is already running\n", stderr);
    return 0;
  }
  // The || stops at a failed InitGame, so the common resources are loaded only after the game is
  // up.
  if (InitGame(640, 480, 16) == 0 || LoadCommonResources(1, 1) == 0) {
    // A start that stops part way releases what it had set up.
    ShutdownGame();
    winMainEnd = WinMainEnd::StartupFailed;
    return 0;
  }
  RunSceneMachine(GameScenes(), SceneLogoMovie);
  ShutdownGame();
  winMainEnd = WinMainEnd::Normal;
  return 1;
}

void ShutdownAndRestoreDisplay() {
  ShutdownGame();
  RestoreDisplayMode();
}

intptr_t MainWndProc(const plat::Message& message) {
  switch (message.id) {
    case plat::MessageId::Destroy:
      // Forgotten first: the shutdown below must not destroy it again.
      mainWindow = nullptr;
      ShutdownAndRestoreDisplay();
      plat::PostQuitMessage(0);
      break;
    case plat::MessageId::Move:
    case plat::MessageId::Size:
      clientRectOnScreen = plat::ClientRectOnScreen();
      break;
    // In full screen, gaining focus restores the window and reapplies the device's cooperative
    // level. It recreates the surfaces only if they existed before.
    case plat::MessageId::SetFocus:
      appActive = 1;
      if (fullScreen != 0) {
        plat::ShowMainWindow(plat::ShowCommand::Restore);
        if (graphicsDevice != nullptr) {
          graphicsDevice->ApplyCooperativeLevel(mainWindow);
          // A failure here shows as failing locks: screens skip their frames.
          if (surfacesCreated != 0) CreateSurfaces();
        }
      }
      ResumeInput();
      ResetInput();
      break;
    // Input is reset before it is suspended. surfacesCreated stays set, so the next focus gain
    // recreates the released surfaces.
    case plat::MessageId::KillFocus:
      appActive = 0;
      ResetInput();
      SuspendInput();
      if (fullScreen != 0) {
        if (graphicsDevice != nullptr) {
          if (surfacesCreated != 0) ReleaseSurfaces();
          graphicsDevice->RestoreMode();
        }
        plat::ShowMainWindow(plat::ShowCommand::Minimize);
      }
      break;
    case plat::MessageId::SetCursor:
      // Inside the client area the cursor is hidden and the message is answered with 1, skipping
      // default handling.
      if (cursorInClient != 0) {
        plat::ShowCursor(false);
        return 1;
      }
      break;
    default:
      break;
  }
  return plat::DefaultWindowProc(message);
}
