// A headless game display: main window, device and the three surfaces made
// the way start-up makes them, in a temporary working folder.
#pragma once
#include "headless_screen.h"

class GraphicsTest : public HeadlessScreenTest {
 protected:
  // Window at (windowX, windowY), device and surfaces. True when all exist.
  bool OpenGame(bool full, int windowX = 0, int windowY = 0) {
    fullScreen = full ? 1 : 0;
    mainWindow = plat::CreateMainWindow("Pelumia", "Pelumia", 640, 480, Proc);
    if (mainWindow == nullptr) return false;
    plat::headless::RaiseMove(windowX, windowY);
    clientRectOnScreen = plat::ClientRectOnScreen();
    graphicsDevice = new GraphicsDevice();
    if (graphicsDevice->Open(mainWindow, fullScreen, 640, 480, 16, 0, nullptr) != 0) return false;
    return CreateSurfaces() == 1;
  }
};
