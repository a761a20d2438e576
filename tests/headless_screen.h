// The headless display every drawing test starts from: a fresh headless
// platform, in a temporary working folder. TearDown frees whatever surfaces,
// device and main window the test made.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "core/app_state.h"
#include "graphics/graphics_globals.h"
#include "headless_platform.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "scoped_temp_dir.h"

class HeadlessScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { folder = std::make_unique<ScopedTempDir>(); }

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

  FreshHeadlessPlatform platform;
  std::unique_ptr<ScopedTempDir> folder;
};
