// Bringing the program up and down.
#pragma once
#include <cstdint>

int32_t InitGame(int32_t width, int32_t height, int32_t bpp);
// Releases everything InitGame set up, the main window last; safe to run
// again, and after a start that stopped part way.
void ShutdownGame();
int32_t ReadExecSettings();
int32_t CreateMainWindow(int32_t width, int32_t height, int32_t bpp);
// Releases the surfaces and the device (the render target object goes too).
void ReleaseGraphics();
// Hides the window, shows "DirectX init failed !!!", destroys the window; returns 0.
int32_t ReportDirectXFailure();
