/*
 * Checks GraphicsDevice and Surface against the headless platform. It covers cooperative levels
 * and display modes through open, restore and refocus, the limit of one device at a time, and the
 * requests that ChangeDisplayMode and RestoreDisplayMode make. It also covers layout probing,
 * creation failures, lock rules, clipped, keyed and scaled blits, and the release and rebuild that
 * a focus loss goes through. Most tests open the game through GraphicsTest and work on
 * renderTarget, primarySurface and backBuffer; some build a device by hand to reach states that
 * OpenGame never leaves.
 */
#include "graphics/surface.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics_fixture.h"

namespace {

using DeviceTest = GraphicsTest;

TEST_F(DeviceTest, WindowedAndFullScreenCooperation) {
  ASSERT_TRUE(plat::CreateMainWindow("Pelumia", "Pelumia", 640, 480, Proc));
  GraphicsDevice device;
  EXPECT_EQ(device.ApplyCooperativeLevel(nullptr), plat::kDisplayNotInitialized);
  EXPECT_EQ(device.cooperativeFlags, 8u);

  // A windowed open sets the cooperation level but no display mode.
  ASSERT_EQ(device.Open(nullptr, 0, 640, 480, 16, 0, nullptr), 0);
  EXPECT_EQ(device.levelSet, 1);
  EXPECT_EQ(device.IsModeSet(), 0);
  EXPECT_EQ(device.IsFullscreen(), 0);
  // Restoring a windowed device only clears levelSet.
  EXPECT_EQ(device.RestoreMode(), 0);  // windowed: back to normal cooperation only
  EXPECT_EQ(device.levelSet, 0);

  ASSERT_EQ(device.Open(reinterpret_cast<plat::WindowHandle>(&device), 1, 640, 480, 16, 0,
                        nullptr),
            0);
  // A full-screen open both sets the level and changes the mode.
  EXPECT_EQ(device.cooperativeFlags, 0x13u);
  EXPECT_EQ(device.IsModeSet(), 1);
  EXPECT_TRUE(device.GetDirectDraw()->IsModeSet());
  EXPECT_EQ(device.ApplyCooperativeLevel(device.GetHwnd()), 0);  // second time: nothing to do
  EXPECT_EQ(device.RestoreMode(), 0);
  EXPECT_EQ(device.levelSet, 0);
  EXPECT_EQ(device.IsModeSet(), 0);
  EXPECT_FALSE(device.GetDirectDraw()->IsModeSet());
  // After RestoreMode, applying the level again sets the mode back; this is the refocus path used
  // by the last test.
  EXPECT_EQ(device.ApplyCooperativeLevel(device.GetHwnd()), 0);  // focus regained
  EXPECT_EQ(device.IsModeSet(), 1);

  // A depth of 0 takes the desktop's depth, which is 32 on the headless display.
  EXPECT_EQ(device.Configure(device.GetHwnd(), 0, 640, 480, 0, 1), 0);
  EXPECT_EQ(device.GetBpp(), 32);  // the (virtual) desktop's depth
  // A secondary display adds the focus-window flags in full screen.
  device.levelSet = 0;
  device.cooperativeFlags = 0;
  device.Configure(device.GetHwnd(), 1, 640, 480, 16, 1);
  EXPECT_EQ(device.cooperativeFlags, 0x293u);
}

TEST_F(DeviceTest, OnlyOneDeviceAtATimeAndReleaseIsRepeatable) {
  GraphicsDevice a, b;
  // While one device exists, a second Create fails and leaves that device without a DirectDraw
  // object; once the first is released, the second can be created.
  ASSERT_EQ(a.Create(nullptr, nullptr), 0);
  EXPECT_NE(b.Create(nullptr, nullptr), 0);
  EXPECT_EQ(b.GetDirectDraw(), nullptr);
  a.Release();
  a.Release();
  EXPECT_EQ(b.Create(nullptr, nullptr), 0);
}

TEST_F(DeviceTest, DesktopDepthRequestWalksTheRefreshRateDownTo60) {
  plat::headless::SetDesktopMode({1920, 1080, 32, 85, 0});
  plat::headless::RefuseDesktopModesAbove(60);
  // Nothing has been changed yet, so no request is made.
  EXPECT_EQ(RestoreDisplayMode(), 0);  // nothing changed yet: nothing done
  EXPECT_TRUE(plat::headless::DesktopModeRequests().empty());

  // The desktop size is kept and 16 bits requested, with the refresh rate lowered by 5 from 85
  // until 60 is accepted: six requests, returning 1.
  EXPECT_EQ(ChangeDisplayMode(0, 0, 16), 1);
  const auto& requests = plat::headless::DesktopModeRequests();
  std::vector<int> rates;
  for (const auto& r : requests) {
    rates.push_back(r.frequency);
    EXPECT_EQ(r.fields, plat::kModeFieldBpp | plat::kModeFieldFrequency);
    EXPECT_EQ(r.bpp, 16);
    EXPECT_EQ(r.width, 1920);
  }
  EXPECT_EQ(rates, (std::vector<int>{85, 80, 75, 70, 65, 60}));

  EXPECT_EQ(RestoreDisplayMode(), 0);
  // Restoring sends the saved desktop mode as a seventh request; a second restore sends nothing.
  ASSERT_EQ(requests.size(), 7u);
  EXPECT_EQ(requests.back().bpp, 32);  // the saved desktop mode goes back
  EXPECT_EQ(requests.back().frequency, 85);
  EXPECT_EQ(RestoreDisplayMode(), 0);  // twice is harmless
  EXPECT_EQ(requests.size(), 7u);

  plat::headless::SetDesktopMode({1920, 1080, 32, 62, 0});
  plat::headless::RefuseDesktopModesAbove(59);  // everything refused
  EXPECT_EQ(ChangeDisplayMode(0, 0, 16), 0);
  ASSERT_EQ(requests.size(), 9u);
  EXPECT_EQ(requests[7].frequency, 62);
  // 62 is tried, then the rate is held at 60 instead of 57; both are refused, so the call returns
  // 0.
  EXPECT_EQ(requests[8].frequency, 60);  // 62 - 5 would fall below 60
  EXPECT_EQ(RestoreDisplayMode(), 0);
  EXPECT_EQ(ChangeDisplayMode(800, 600, 16), 0);  // another size than the desktop's
}

using SurfaceTest = GraphicsTest;

TEST_F(SurfaceTest, ProbeFindsTheLayoutOfTheDisplay) {
  for (int full = 0; full < 2; ++full) {
    for (int layout = 1; layout >= 0; --layout) {
      SCOPED_TRACE(testing::Message() << "full " << full << " layout " << layout);
      TearDown();
      SetUp();
      ASSERT_TRUE(plat::headless::SetPixelLayout(layout));
      // Each case gets a fresh fixture with its layout set before the game opens, and the probe
      // copies that layout to the device and to every surface.
      ASSERT_TRUE(OpenGame(full != 0));
      EXPECT_EQ(graphicsDevice->Is565(), layout);
      EXPECT_EQ(primarySurface->Is565(), layout);
      EXPECT_EQ(renderTarget->Is565(), layout);
      EXPECT_EQ(renderTarget->GetWidth(), 640);
      EXPECT_EQ(renderTarget->GetHeight(), 480);
      // 640 pixels x 2 bytes = 1280 bytes per row.
      EXPECT_EQ(renderTarget->GetPitch(), 1280);
      EXPECT_EQ(renderTarget->GetBpp(), 16);
      EXPECT_FALSE(plat::headless::SetPixelLayout(1 - layout));  // fixed from now on
      // Only full screen has a back buffer.
      EXPECT_EQ(backBuffer != nullptr, full != 0);
    }
  }
}

TEST_F(SurfaceTest, ADisplayNotAt16BitsSkipsTheProbe) {
  ASSERT_TRUE(plat::CreateMainWindow("Pelumia", "Pelumia", 640, 480, Proc));
  GraphicsDevice device;
  ASSERT_EQ(device.Open(nullptr, 0, 640, 480, 32, 0, nullptr), 0);
  // At 32 bits CreateWindowedPrimary does not probe, so the layout set here survives.
  device.Set565(0);
  Surface primary;
  ASSERT_EQ(primary.CreateWindowedPrimary(&device, nullptr), 0);
  EXPECT_EQ(device.Is565(), 0);  // kept from construction
  EXPECT_EQ(primary.GetBpp(), 32);
}

TEST_F(SurfaceTest, CreationFailuresLeaveNoSurface) {
  Surface s;
  EXPECT_EQ(s.CreateOffscreen(nullptr, 8, 8, kMemorySystem), plat::kDisplayNotInitialized);
  // Releasing a surface that was never created does nothing, however often it is called.
  s.Release();  // never created: nothing happens
  s.Release();
  GraphicsDevice device;
  // A device that has not been opened is refused in the same way as a null device.
  EXPECT_EQ(s.CreateOffscreen(&device, 8, 8, kMemorySystem), plat::kDisplayNotInitialized);
  ASSERT_EQ(device.Open(nullptr, 0, 640, 480, 16, 0, nullptr), 0);
  EXPECT_EQ(s.CreatePrimaryFlip(&device, 2), plat::kDisplayNotInitialized);  // no mode set
  // Width 0 fails and leaves no surface: Lock returns null and Unlock returns 0.
  EXPECT_NE(s.CreateOffscreen(&device, 0, 8, kMemoryAnyRetry), 0);
  EXPECT_FALSE(s.IsCreated());
  EXPECT_EQ(s.Lock(), nullptr);
  EXPECT_EQ(s.Unlock(), 0);
  Surface back;
  // A back buffer cannot be attached to a surface that was never created.
  EXPECT_NE(back.CreateBackBuffer(&device, &s), 0);
  ASSERT_EQ(s.CreateOffscreen(&device, 8, 4, kMemoryAny), 0);
  // 8 pixels x 2 bytes = 16 bytes per row; a new surface has colour key 0.
  EXPECT_EQ(s.GetPitch(), 16);
  EXPECT_EQ(s.GetDDSurface()->ColorKey(), 0u);
}

TEST_F(SurfaceTest, LockContract) {
  ASSERT_TRUE(OpenGame(false));
  Surface& rt = *renderTarget;
  uint16_t* pixels = rt.Lock();
  ASSERT_NE(pixels, nullptr);
  // Locks do not nest.
  EXPECT_EQ(rt.Lock(), nullptr);  // a second lock is refused
  pixels[0] = 0x1234;
  // A locked surface is neither a blit destination nor a source, nor filled.
  Surface other;
  ASSERT_EQ(other.CreateOffscreen(graphicsDevice, 640, 480, kMemorySystem), 0);
  EXPECT_EQ(rt.Fill(0x7777), plat::kDisplaySurfaceBusy);
  EXPECT_EQ(other.BltFast(0, 0, &rt, nullptr), plat::kDisplaySurfaceBusy);
  EXPECT_EQ(rt.BltFast(0, 0, &other, nullptr), plat::kDisplaySurfaceBusy);
  plat::TextTarget text;
  EXPECT_FALSE(rt.BeginText(text));  // no drawing context while locked
  // Unlock returns 1 when it released a lock and 0 when there was none.
  EXPECT_EQ(rt.Unlock(), 1);
  EXPECT_EQ(rt.Unlock(), 0);
  EXPECT_EQ(rt.Lock()[0], 0x1234);  // nothing drew into it while it was locked
  rt.Unlock();

  // While text drawing is open the surface cannot be locked, and EndText gives the surface back;
  // text.pitch is in bytes.
  ASSERT_TRUE(rt.BeginText(text));
  EXPECT_EQ(text.width, 640);
  EXPECT_EQ(text.pitch, 1280);
  EXPECT_EQ(rt.Lock(), nullptr);
  rt.EndText();
  EXPECT_NE(rt.Lock(), nullptr);
  rt.Unlock();
}

// A destination filled with a sentinel; a small source of distinct values.
struct BlitCase {
  int x, y;
  // The source rectangle is left, top, right, bottom, with right and bottom exclusive.
  plat::Rect src;
};

TEST_F(SurfaceTest, BltAtCopiesWhatFitsAndNothingElse) {
  ASSERT_TRUE(OpenGame(false));
  constexpr int kW = 9, kH = 7;
  constexpr uint16_t kSentinel = 0xA5A5;
  Surface src, dst;
  ASSERT_EQ(src.CreateOffscreen(graphicsDevice, 5, 4, kMemorySystem), 0);
  ASSERT_EQ(dst.CreateOffscreen(graphicsDevice, kW, kH, kMemorySystem), 0);
  uint16_t* s = src.Lock();
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) s[y * 5 + x] = static_cast<uint16_t>(0x100 * (y + 1) + x + 1);
  src.Unlock();

  // Cases lie fully inside, hang over each edge, land a single pixel (at -4, 6 only column 0 of
  // row 6 is covered) or lie wholly outside; each returns 0.
  const BlitCase cases[] = {
      {0, 0, {0, 0, 5, 4}},   {4, 3, {0, 0, 5, 4}},  {-2, -1, {0, 0, 5, 4}}, {7, 5, {0, 0, 5, 4}},
      {2, 2, {1, 1, 4, 3}},   {-4, 6, {0, 0, 5, 4}}, {9, 0, {0, 0, 5, 4}},   {0, -4, {0, 0, 5, 4}},
      {-3, -3, {2, 1, 5, 4}},
  };
  for (const BlitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
    ASSERT_EQ(dst.Fill(kSentinel), 0);
    EXPECT_EQ(dst.BltAt(c.x, c.y, &src, &c.src, plat::kBltWait), 0);
    const uint16_t* d = dst.Lock();
    ASSERT_NE(d, nullptr);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // Maps the destination pixel back to source coordinates to decide whether it is covered.
        const int sx = x - c.x + c.src.left, sy = y - c.y + c.src.top;
        const bool covered =
            sx >= c.src.left && sx < c.src.right && sy >= c.src.top && sy < c.src.bottom;
        const uint16_t expected =
            covered ? static_cast<uint16_t>(0x100 * (sy + 1) + sx + 1) : kSentinel;
        ASSERT_EQ(d[y * kW + x], expected) << x << "," << y;
      }
    }
    dst.Unlock();
  }

  // A source rectangle reaching outside the source is refused; nothing drawn.
  ASSERT_EQ(dst.Fill(kSentinel), 0);
  // Right past the width, a negative left, zero width, right before left.
  const plat::Rect bad[] = {{0, 0, 6, 4}, {-1, 0, 3, 3}, {2, 2, 2, 3}, {3, 0, 1, 2}};
  for (const plat::Rect& r : bad) EXPECT_EQ(dst.BltAt(0, 0, &src, &r, 0), plat::kDisplayInvalidRect);
  const uint16_t* d = dst.Lock();
  for (int i = 0; i < kW * kH; ++i) ASSERT_EQ(d[i], kSentinel);
  dst.Unlock();
}

TEST_F(SurfaceTest, FullFrameBltAtCoversExactlyItsRectangleAndHonoursTheKey) {
  ASSERT_TRUE(OpenGame(false));
  Surface big;
  ASSERT_EQ(big.CreateOffscreen(graphicsDevice, 700, 500, kMemorySystem), 0);
  ASSERT_EQ(big.Fill(0xA5A5), 0);
  ASSERT_EQ(renderTarget->Fill(0x0F0F), 0);
  uint16_t* rt = renderTarget->Lock();
  rt[0] = 0;  // transparent under the colour key
  renderTarget->Unlock();
  const plat::Rect whole{0, 0, 640, 480};
  // 640 x 480 placed at (30, 11) covers x 30..669 and y 11..490; with kBltKeySrc, source pixels
  // equal to the key 0 are skipped.
  ASSERT_EQ(big.BltAt(30, 11, renderTarget, &whole, plat::kBltWait | plat::kBltKeySrc), 0);
  const uint16_t* p = big.Lock();
  int copied = 0;
  for (int y = 0; y < 500; ++y) {
    for (int x = 0; x < 700; ++x) {
      const bool inside = x >= 30 && x <= 669 && y >= 11 && y <= 490;
      const uint16_t v = p[y * 700 + x];
      if (x == 30 && y == 11) {
        ASSERT_EQ(v, 0xA5A5);  // keyed out
      } else {
        ASSERT_EQ(v, inside ? 0x0F0F : 0xA5A5) << x << "," << y;
      }
      copied += v == 0x0F0F;
    }
  }
  // Every pixel lands except the one that was keyed out.
  EXPECT_EQ(copied, 640 * 480 - 1);
  big.Unlock();
}

TEST_F(SurfaceTest, ScaledBlitAndFillRect) {
  ASSERT_TRUE(OpenGame(false));
  Surface src, dst;
  ASSERT_EQ(src.CreateOffscreen(graphicsDevice, 2, 2, kMemorySystem), 0);
  ASSERT_EQ(dst.CreateOffscreen(graphicsDevice, 6, 4, kMemorySystem), 0);
  uint16_t* s = src.Lock();
  s[0] = 1, s[1] = 2, s[2] = 3, s[3] = 4;
  src.Unlock();
  ASSERT_EQ(dst.Fill(9), 0);
  const plat::Rect to{0, 0, 4, 4};
  // The 2 x 2 source is stretched over the 4 x 4 rectangle, so each pixel becomes a 2 x 2 block.
  ASSERT_EQ(dst.Blt(&to, &src, nullptr, plat::kBltWait), 0);
  const plat::Rect band{4, 1, 6, 3};
  // The band covers columns 4..5 and rows 1..2, since right and bottom are exclusive.
  ASSERT_EQ(dst.FillRect(7, &band), 0);
  const uint16_t expected[4][6] = {
      {1, 1, 2, 2, 9, 9}, {1, 1, 2, 2, 7, 7}, {3, 3, 4, 4, 7, 7}, {3, 3, 4, 4, 9, 9}};
  const uint16_t* d = dst.Lock();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(d[y * 6 + x], expected[y][x]) << x << "," << y;
  dst.Unlock();
}

TEST_F(SurfaceTest, FocusLossInFullScreenKeepsTheRenderTargetObject) {
  ASSERT_TRUE(OpenGame(true));
  plat::FontDesc desc;
  desc.face = "Dotum";
  desc.height = 18;
  desc.width = 8;
  renderTarget->fontDesc = desc;
  renderTarget->hasFontDesc = true;
  renderTarget->font = plat::CreateTextFont(desc);
  ASSERT_NE(renderTarget->font, nullptr);

  // Focus lost: the surfaces go, the display mode is restored.
  ReleaseSurfaces();
  ReleaseSurfaces();  // harmless twice
  EXPECT_EQ(graphicsDevice->RestoreMode(), 0);
  ASSERT_NE(renderTarget, nullptr);
  EXPECT_EQ(renderTarget->Lock(), nullptr);  // a screen skips its frame
  EXPECT_EQ(renderTarget->font, nullptr);
  // With no display mode the primary cannot be made, so CreateSurfaces returns 0.
  EXPECT_EQ(CreateSurfaces(), 0);  // no display mode: the primary cannot be made

  // Focus regained: mode and surfaces back, with the same layout and the font.
  ASSERT_EQ(graphicsDevice->ApplyCooperativeLevel(mainWindow), 0);
  // Recreation builds the font again from the stored description and keeps the probed layout.
  ASSERT_EQ(CreateSurfaces(), 1);
  EXPECT_NE(renderTarget->font, nullptr);
  EXPECT_EQ(renderTarget->Is565(), 1);
  uint16_t* p = renderTarget->Lock();
  ASSERT_NE(p, nullptr);
  p[0] = 0x5555;
  renderTarget->Unlock();
  EXPECT_TRUE(backBuffer->IsCreated());
  // Full screen has a back buffer again, so the primary can flip to it.
  EXPECT_EQ(primarySurface->Flip(backBuffer), 0);
}

}  // namespace
