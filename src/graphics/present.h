// Frame presentation and the Print Screen screenshot.
#pragma once
#include <cstdint>
#include <string>

// Shows renderTarget (a flip in full screen, a blit into the window's client
// area otherwise) and serves the Print Screen key: one press writes one 24-bit
// BMP of the frame into "Save//", named after the local time. Skips what it
// cannot do while the surfaces do not exist.
void PresentFrame();

extern int32_t screenshotKeyDown;
extern int32_t screenshotTaken;

// "Save//YYYYMMDD-HHhMMmSSsMMM.bmp" for the current local time.
std::string ScreenshotFileName();
