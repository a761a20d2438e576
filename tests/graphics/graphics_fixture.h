// A headless game display: main window, device and the three surfaces made
// the way start-up makes them, in a temporary working folder.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "core/app_state.h"
#include "graphics/graphics_globals.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "scoped_temp_dir.h"

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SelectBackend(plat::Backend::Headless);
    plat::headless::ResetWindowState();
    plat::headless::ResetDisplayState();
    folder = std::make_unique<ScopedTempDir>();
  }

  void TearDown() override {
    DeleteSurfaces();
    delete graphicsDevice;
    graphicsDevice = nullptr;
    plat::DestroyMainWindow();
    mainWindow = nullptr;
    plat::headless::ResetDisplayState();
    plat::headless::ResetWindowState();
    folder.reset();
  }

  static intptr_t Proc(const plat::Message& m) { return plat::DefaultWindowProc(m); }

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

  std::unique_ptr<ScopedTempDir> folder;
};
