/*
 * Holds the device and surface pointers and builds the surfaces lazily: each object is allocated
 * on first need and its pixels are created only when missing, so CreateSurfaces after
 * ReleaseSurfaces recreates only the pixels.
 */
#include "graphics/graphics_globals.h"

#include "core/app_state.h"

GraphicsDevice* graphicsDevice = nullptr;
Surface* primarySurface = nullptr;
Surface* backBuffer = nullptr;
Surface* renderTarget = nullptr;
int32_t renderWidth = 640;
int32_t renderHeight = 480;

namespace {

Surface* Ensure(Surface*& s) {
  if (s == nullptr) s = new Surface();
  return s;
}

}  // namespace

int32_t CreateSurfaces() {
  if (graphicsDevice == nullptr) return 0;
  // Full screen uses a flipping primary and a back buffer made from it; a window gets a plain
  // primary on the main window.
  if (fullScreen) {
    if (!Ensure(primarySurface)->IsCreated() &&
        primarySurface->CreatePrimaryFlip(graphicsDevice, 2) != 0) {
      return 0;
    }
    if (!Ensure(backBuffer)->IsCreated() &&
        backBuffer->CreateBackBuffer(graphicsDevice, primarySurface) != 0) {
      return 0;
    }
  } else if (!Ensure(primarySurface)->IsCreated() &&
             primarySurface->CreateWindowedPrimary(graphicsDevice, mainWindow) != 0) {
    return 0;
  }
  if (Ensure(renderTarget)->IsCreated()) return 1;
  return renderTarget->CreateOffscreen(graphicsDevice, renderWidth, renderHeight, kMemorySystem) ==
                 0
             ? 1
             : 0;
}

void ReleaseSurfaces() {
  // Reverse of creation order, so the back buffer goes before the primary it was made from.
  if (renderTarget != nullptr) renderTarget->Release();
  if (backBuffer != nullptr) backBuffer->Release();
  if (primarySurface != nullptr) primarySurface->Release();
}

void DeleteSurfaces() {
  delete renderTarget;
  renderTarget = nullptr;
  delete backBuffer;
  backBuffer = nullptr;
  delete primarySurface;
  primarySurface = nullptr;
}
