// Between the shared display code (display.cpp) and its two backends.
#pragma once
#include <cstdint>

#include "platform/display.h"

namespace plat::detail {

// Shows a presented primary. fullScreen: presented by a flip.
void HeadlessPresent(const uint16_t* pixels, int32_t width, int32_t height, int32_t pitch,
                     int32_t is565, bool fullScreen);
void SdlPresent(const uint16_t* pixels, int32_t width, int32_t height, int32_t pitch);
// A headless present keeps only where the frame is; the primary calls this
// with its pixels before they change without a present (a lock, the text
// context, a single pixel, its end), so that the frame is captured first.
void HeadlessPrimaryWillChange(const uint16_t* pixels);

bool HeadlessReadDesktopMode(DesktopMode& out);
int32_t HeadlessApplyDesktopMode(const DesktopMode& mode);
bool SdlReadDesktopMode(DesktopMode& out);
Rect SdlPictureRect();

// The layout a headless run chose (1 unless set), read once.
int32_t HeadlessChosenLayout();
void HeadlessLayoutRead();
// Lets a test choose the layout again when no device exists.
bool ResetLayoutIfNoDevice();

}  // namespace plat::detail
