/*
 * Drives the display device in three stages: Create makes it, Configure records size, depth and
 * cooperative flags, and ApplyCooperativeLevel hands them to the display and, in full screen, sets
 * the mode. levelSet and modeChanged record how far that got, so RestoreMode and Release undo only
 * that much. The free pair at the end switches the desktop's mode and puts the saved one back,
 * keeping their own state in this file.
 */
#include "graphics/graphics_device.h"

GraphicsDevice::GraphicsDevice() = default;

GraphicsDevice::~GraphicsDevice() { Release(); }

int32_t GraphicsDevice::Open(plat::WindowHandle windowHandle, int32_t fullScreen, int32_t w,
                             int32_t h, int32_t depth, int32_t secondary, const void* guid) {
  // Restores any mode and drops the device first, so opening an already open device starts clean.
  Release();
  int32_t result = Create(windowHandle, guid);
  if (result != 0) return result;
  result = Configure(windowHandle, fullScreen, w, h, depth, secondary);
  // Undoes whatever cooperation or mode Configure got to before failing, and drops the device.
  if (result != 0) Release();
  return result;
}

int32_t GraphicsDevice::Create(plat::WindowHandle windowHandle, const void* guid) {
  Release();
  window = windowHandle;
  driverGuid = guid;
  return plat::DisplayDevice::Create(directDraw);
}

int32_t GraphicsDevice::Configure(plat::WindowHandle windowHandle, int32_t fullScreen, int32_t w,
                                  int32_t h, int32_t depth, int32_t secondary) {
  width = w;
  height = h;
  if (depth != 0) {
    bpp = depth;
  } else if (const int32_t desktop = plat::DesktopBitsPerPixel(); desktop != 0) {
    bpp = desktop;
  }
  secondaryDisplay = secondary;
  if (fullScreen) {
    cooperativeFlags = kCoopFlagsFullScreen | (secondary ? kCoopFlagsSecondary : 0);
  } else {
    cooperativeFlags = kCoopFlagsWindowed;
  }
  return ApplyCooperativeLevel(windowHandle);
}

int32_t GraphicsDevice::ApplyCooperativeLevel(plat::WindowHandle windowHandle) {
  if (!directDraw) return plat::kDisplayNotInitialized;
  // Already applied: the call does nothing, so a new size or new flags from Configure take effect
  // only after RestoreMode clears levelSet.
  if (levelSet == 1) return 0;
  window = windowHandle;
  int32_t result = directDraw->SetCooperativeLevel(windowHandle, cooperativeFlags);
  if (result != 0) return result;
  if (IsFullscreen()) {
    result = directDraw->SetDisplayMode(width, height, bpp);
    if (result != 0) return result;
    // Set only after the mode switch succeeded, so RestoreMode asks for the old display mode only
    // when one was really changed.
    modeChanged = 1;
  }
  levelSet = 1;
  return 0;
}

int32_t GraphicsDevice::RestoreMode() {
  if (levelSet == 0) return 0;
  // Cleared before the calls below, so if one of them fails, a later RestoreMode or Release does
  // not try again.
  levelSet = 0;
  if (!directDraw) {
    modeChanged = 0;
    return 0;
  }
  if (modeChanged) {
    const int32_t result = directDraw->RestoreDisplayMode();
    if (result != 0) return result;
  }
  const int32_t result = directDraw->SetCooperativeLevel(window, kCoopFlagsWindowed);
  if (result != 0) return result;
  modeChanged = 0;
  return 0;
}

void GraphicsDevice::Release() {
  // Restoring needs the device, so it has to run before the reset.
  RestoreMode();
  directDraw.reset();
}

int32_t GraphicsDevice::CreateSurface(const plat::SurfaceDesc& description,
                                      plat::SurfaceRef& out) {
  if (!directDraw) return plat::kDisplayNotInitialized;
  return directDraw->CreateSurface(description, out);
}

// ---- desktop display mode -------------------------------------------------

namespace {

plat::DesktopMode savedDesktopMode;
int32_t desktopChanged = 0;

}  // namespace

int32_t ChangeDisplayMode(int32_t w, int32_t h, int32_t depth) {
  plat::DesktopMode mode;
  if (!plat::ReadDesktopMode(mode)) return 0;
  savedDesktopMode = mode;
  uint32_t fields = plat::kModeFieldFrequency;
  if (w != 0) {
    fields |= plat::kModeFieldWidth;
    mode.width = w;
  }
  if (h != 0) {
    fields |= plat::kModeFieldHeight;
    mode.height = h;
  }
  if (depth != 0) {
    fields |= plat::kModeFieldBpp;
    mode.bpp = depth;
  }
  mode.fields = fields;
  // The saved copy carries the same fields, so restoring rewrites exactly what was changed.
  savedDesktopMode.fields = fields;
  for (;;) {
    if (plat::ApplyDesktopMode(mode) == 0) {
      desktopChanged = 1;
      return 1;
    }
    if (mode.frequency == 60) return 0;
    // Each refusal retries 5 Hz lower, never below 60: 72 tries 67, 62, then 60 and gives up; 50
    // goes to 60.
    mode.frequency = mode.frequency - 5 < 60 ? 60 : mode.frequency - 5;
  }
}

int32_t RestoreDisplayMode() {
  if (!desktopChanged) return 0;
  const int32_t result = plat::ApplyDesktopMode(savedDesktopMode);
  // Cleared even when the restore fails, so it is tried only once.
  desktopChanged = 0;
  return result;
}
