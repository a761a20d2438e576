// The SDL display: the primary is shown through an RGB565 streaming texture,
// 1:1 in a window whose client area is the picture's size, scaled to fit with
// its aspect kept (and centred) when the window is larger, as in full screen.
#include <SDL.h>

#include <algorithm>

#include "platform/display.h"
#include "platform/display_internal.h"
#include "platform/sdl/sdl_events.h"

namespace plat::detail {
namespace {

SDL_Window* boundWindow = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
int32_t textureWidth = 0, textureHeight = 0;
int32_t pictureWidth = 640, pictureHeight = 480;

SDL_Rect FitRect(int outW, int outH, int picW, int picH) {
  if (outW <= 0 || outH <= 0) return SDL_Rect{0, 0, picW, picH};
  if (outW == picW && outH == picH) return SDL_Rect{0, 0, picW, picH};
  // Largest picture of the same aspect that fits.
  int w = outW, h = static_cast<int>(static_cast<int64_t>(outW) * picH / picW);
  if (h > outH) {
    h = outH;
    w = static_cast<int>(static_cast<int64_t>(outH) * picW / picH);
  }
  return SDL_Rect{(outW - w) / 2, (outH - h) / 2, w, h};
}

// The renderer belongs to the window: when the window is destroyed so are they.
bool EnsureRenderer(SDL_Window* window) {
  if (window != boundWindow || SDL_GetRenderer(window) != renderer || renderer == nullptr) {
    boundWindow = window;
    texture = nullptr;
    textureWidth = textureHeight = 0;
    renderer = SDL_GetRenderer(window);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) return false;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  }
  return true;
}

}  // namespace

void SdlPresent(const uint16_t* pixels, int32_t width, int32_t height, int32_t pitch) {
  SDL_Window* window = sdl::MainSdlWindow();
  if (window == nullptr || !EnsureRenderer(window)) return;
  if (texture == nullptr || textureWidth != width || textureHeight != height) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
    if (texture == nullptr) return;
    textureWidth = width;
    textureHeight = height;
  }
  pictureWidth = width;
  pictureHeight = height;
  SDL_UpdateTexture(texture, nullptr, pixels, pitch);
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer, &outW, &outH);
  const SDL_Rect dst = FitRect(outW, outH, width, height);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, &dst);
  SDL_RenderPresent(renderer);
}

bool SdlReadDesktopMode(DesktopMode& out) {
  if (!sdl::EnsureSdl(SDL_INIT_VIDEO)) return false;
  SDL_Window* window = sdl::MainSdlWindow();
  const int index = window ? std::max(SDL_GetWindowDisplayIndex(window), 0) : 0;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(index, &mode) != 0) return false;
  out.width = mode.w;
  out.height = mode.h;
  out.bpp = SDL_BYTESPERPIXEL(mode.format) == 4 ? 32 : static_cast<int32_t>(SDL_BITSPERPIXEL(mode.format));
  out.frequency = mode.refresh_rate;
  out.fields = 0;
  return true;
}

Rect SdlPictureRect() {
  SDL_Window* window = sdl::MainSdlWindow();
  if (window == nullptr) return Rect{0, 0, pictureWidth, pictureHeight};
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  const SDL_Rect r = FitRect(w, h, pictureWidth, pictureHeight);
  return Rect{r.x, r.y, r.x + r.w, r.y + r.h};
}

}  // namespace plat::detail
