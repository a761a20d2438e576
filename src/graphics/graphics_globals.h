// The graphics objects of the application: the device and the three surfaces.
//
// On a focus change in full screen the surfaces are released and created
// again; the render target object stays, so a screen that draws while the
// surfaces are gone finds its Lock failing and skips the frame.
#pragma once
#include <cstdint>

#include "graphics/graphics_device.h"
#include "graphics/surface.h"

extern GraphicsDevice* graphicsDevice;
extern Surface* primarySurface;
extern Surface* backBuffer;    // full screen only
extern Surface* renderTarget;  // renderWidth x renderHeight, system memory
extern int32_t renderWidth;    // 640
extern int32_t renderHeight;   // 480

// Creates whatever is missing (objects or their pixels), in the order primary,
// back buffer (full screen), render target. 1 on success, 0 on the first failure.
int32_t CreateSurfaces();
// Releases the pixels of the render target, the back buffer and the primary,
// in that order; the objects stay (their Lock fails until CreateSurfaces).
void ReleaseSurfaces();
// Deletes the three objects (shutdown); the pointers become null.
void DeleteSurfaces();
