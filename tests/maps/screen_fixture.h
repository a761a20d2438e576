// A headless window, device and render target for the tests that draw into
// renderTarget (digits, text), in a temporary working folder.
#pragma once
#include <cstring>
#include <vector>

#include "headless_screen.h"

class ScreenTest : public HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    fullScreen = 0;
    mainWindow = plat::CreateMainWindow("Pelumia", "Pelumia", 640, 480, Proc);
    ASSERT_NE(mainWindow, nullptr);
    graphicsDevice = new GraphicsDevice();
    ASSERT_EQ(graphicsDevice->Open(mainWindow, 0, 640, 480, 16, 0, nullptr), 0);
    ASSERT_EQ(CreateSurfaces(), 1);
  }

  // Fills the render target with a value and returns a copy of its pixels
  // (width x height, rows packed).
  void FillTarget(uint16_t value) {
    uint16_t* p = renderTarget->Lock();
    ASSERT_NE(p, nullptr);
    for (int32_t y = 0; y < renderTarget->GetHeight(); ++y) {
      auto* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(p) + y * renderTarget->GetPitch());
      for (int32_t x = 0; x < renderTarget->GetWidth(); ++x) row[x] = value;
    }
    renderTarget->Unlock();
  }

  std::vector<uint16_t> Snapshot() {
    std::vector<uint16_t> out(static_cast<size_t>(renderTarget->GetWidth()) * renderTarget->GetHeight());
    uint16_t* p = renderTarget->Lock();
    EXPECT_NE(p, nullptr);
    if (p == nullptr) return out;
    for (int32_t y = 0; y < renderTarget->GetHeight(); ++y) {
      std::memcpy(&out[static_cast<size_t>(y) * renderTarget->GetWidth()],
                  reinterpret_cast<uint8_t*>(p) + y * renderTarget->GetPitch(), renderTarget->GetWidth() * 2);
    }
    renderTarget->Unlock();
    return out;
  }
};
