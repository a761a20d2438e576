/*
 * Shows each finished frame and takes Print Screen screenshots. PresentFrame copies renderTarget
 * to the screen. In full screen it blits into the back buffer and flips the primary to it. In a
 * window it blits a fixed 640 x 480 area to the client rectangle's top-left corner. After that it
 * steps a two-flag latch so each press of the key saves exactly one screenshot, encoded from the
 * whole render target.
 */
#include "graphics/present.h"

#include <cstdio>

#include "core/app_state.h"
#include "graphics/graphics_globals.h"
#include "input/key_latches.h"
#include "platform/clock.h"
#include "platform/files.h"

// Together with screenshotTaken, this forms the latch state that PresentFrame steps once per
// frame.
int32_t screenshotKeyDown = 0;
int32_t screenshotTaken = 0;

std::string ScreenshotFileName() {
  const plat::CalendarTime t = plat::LocalTime();
  char name[64];
  // The fixed fields make a 31-character name ("Save//" plus 25), well inside the 64-byte buffer.
  std::snprintf(name, sizeof name, "Save//%04d%02d%02d-%02dh%02dm%02ds%03d.bmp", t.year, t.month,
                t.day, t.hour, t.minute, t.second, t.millisecond);
  return name;
}

namespace {

// A null pointer and a surface whose platform surface has not been created count the same, so
// either one skips the work.
bool Exists(const Surface* s) { return s != nullptr && s->IsCreated(); }

// The frame just presented, as a BMP in the save folder; written to a
// temporary file and renamed, so a failed write leaves nothing behind.
void TakeScreenshot() {
  if (!Exists(renderTarget)) return;
  BmpBytes bytes;
  // The rectangle is inclusive, so the width minus 1 and the height minus 1 cover the whole
  // surface.
  if (renderTarget->EncodeRectAsBmp(bytes, 0, 0, renderTarget->GetWidth() - 1,
                                    renderTarget->GetHeight() - 1) != kBmpOk) {
    return;
  }
  plat::WriteFileAtomically(ScreenshotFileName(), bytes.data(), bytes.size());
}

}  // namespace

void PresentFrame() {
  if (fullScreen) {
    if (Exists(primarySurface) && Exists(backBuffer) && Exists(renderTarget)) {
      // A null source rectangle copies the whole render target.
      backBuffer->BltFast(0, 0, renderTarget, nullptr);
      primarySurface->Flip(backBuffer);
    }
  } else if (Exists(primarySurface) && Exists(renderTarget)) {
    // Right and bottom are excluded, so this is exactly 640 x 480 pixels starting at the render
    // target's origin.
    const plat::Rect source{0, 0, 640, 480};
    primarySurface->BltAt(clientRectOnScreen.left, clientRectOnScreen.top, renderTarget, &source,
                          plat::kBltWait);
  }

  // A trace of one press: on frame 1 the key is seen, so down = 1. On frame 2 the screenshot is
  // saved and taken = 1. While the key stays held nothing more happens. On the first frame after
  // release both flags go back to 0.
  if (!screenshotKeyDown) {
    if (IsKeyHeld(kScanPrintScreen)) screenshotKeyDown = 1;
  } else if (!screenshotTaken) {
    TakeScreenshot();
    screenshotTaken = 1;
  } else if (!IsKeyHeld(kScanPrintScreen)) {
    screenshotKeyDown = 0;
    screenshotTaken = 0;
  }
}
