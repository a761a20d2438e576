// The graphics device: the one display device of the program, its cooperation
// (windowed or full screen), the display mode set in full screen and the pixel
// layout found by the primary surface's probe. Every operation that talks to
// the display returns 0 on success or the display's failure code.
//
// The desktop-mode pair ChangeDisplayMode / RestoreDisplayMode serves windowed
// play. The desktop's depth is never switched here: the picture is converted
// when it is shown, so the request is granted without touching the desktop.
#pragma once
#include <cstdint>
#include <memory>

#include "graphics/pixel.h"
#include "platform/display.h"
#include "platform/window.h"

// Cooperative flags as the device records them.
constexpr uint32_t kCoopFlagsWindowed = plat::kCoopNormal;  // 0x08
constexpr uint32_t kCoopFlagsFullScreen =
    plat::kCoopFullScreen | plat::kCoopAllowReboot | plat::kCoopExclusive;  // 0x13
constexpr uint32_t kCoopFlagsSecondary =
    plat::kCoopSetFocusWindow | plat::kCoopCreateDeviceWindow;  // 0x280

class GraphicsDevice {
 public:
  GraphicsDevice();
  virtual ~GraphicsDevice();
  GraphicsDevice(const GraphicsDevice&) = delete;
  GraphicsDevice& operator=(const GraphicsDevice&) = delete;

  int32_t Open(plat::WindowHandle window, int32_t fullScreen, int32_t width, int32_t height,
               int32_t bpp, int32_t secondaryDisplay, const void* driverGuid);
  int32_t Create(plat::WindowHandle window, const void* driverGuid);
  int32_t Configure(plat::WindowHandle window, int32_t fullScreen, int32_t width, int32_t height,
                    int32_t bpp, int32_t secondaryDisplay);
  int32_t ApplyCooperativeLevel(plat::WindowHandle window);
  int32_t RestoreMode();
  void Release();
  int32_t CreateSurface(const plat::SurfaceDesc& description, plat::SurfaceRef& out);

  int32_t IsFullscreen() const { return (cooperativeFlags & plat::kCoopFullScreen) ? 1 : 0; }
  int32_t IsModeSet() const { return modeChanged; }
  int32_t Is565() const { return is565; }
  void Set565(int32_t value) { is565 = value; }
  int32_t GetWidth() const { return width; }
  int32_t GetHeight() const { return height; }
  int32_t GetBpp() const { return bpp; }
  plat::DisplayDevice* GetDirectDraw() const { return directDraw.get(); }
  void SetHwnd(plat::WindowHandle value) { window = value; }
  plat::WindowHandle GetHwnd() const { return window; }

  std::unique_ptr<plat::DisplayDevice> directDraw;
  const void* driverGuid = nullptr;
  plat::WindowHandle window = nullptr;
  uint32_t cooperativeFlags = kCoopFlagsWindowed;
  int32_t width = 0;
  int32_t height = 0;
  int32_t bpp = 0;
  int32_t refreshRate = 0;
  int32_t modeFlags = 0;
  int32_t secondaryDisplay = 0;
  int32_t is565 = 0;
  int32_t modeChanged = 0;
  int32_t levelSet = 0;
};

// Desktop display mode for windowed play: 1 when granted, 0 when not. On a
// refusal the refresh rate is lowered in 5 Hz steps down to 60 Hz.
int32_t ChangeDisplayMode(int32_t width, int32_t height, int32_t bpp);
// Puts the saved desktop mode back when ChangeDisplayMode changed it; returns
// the result of that (0 = done), or 0 when there was nothing to restore.
int32_t RestoreDisplayMode();
