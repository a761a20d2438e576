/*
 * Keeps the display device, surfaces and clipper in memory, each surface being a vector of 16-bit
 * pixels. DisplayDevice::Create allows one device at a time and fixes the process's pixel layout.
 * CreateSurface makes offscreen surfaces, or the single primary, sized by the display mode or the
 * window and optionally given a chain of back buffers. Blt, BltFast and Flip on the primary
 * present it at once through the headless or SDL backend. Lock and text access hand out the pixel
 * memory, and WillChangeUnpresented tells the headless backend before the primary changes.
 */
#include "platform/display.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/display_internal.h"
#include "platform/platform.h"
#include "platform/window.h"

namespace plat {
namespace {

// The largest side allowed for display modes and surfaces.
constexpr int32_t kMaxSurfaceSide = 8192;
constexpr int32_t kMaxBackBuffers = 3;

DisplayDevice* theDevice = nullptr;      // the one device
DisplaySurface* thePrimary = nullptr;    // the one primary surface
// -1 until DisplayPixelLayout reads it; ResetLayoutIfNoDevice sets it back to -1.
int32_t layoutOfProcess = -1;            // fixed once read

// Right and bottom are exclusive, so empty and inverted rectangles are invalid.
bool ValidRect(const Rect& r) { return r.left < r.right && r.top < r.bottom; }

}  // namespace

// ---- clipper ------------------------------------------------------------

DisplayResult DisplayClipper::SetWindow(WindowHandle window) {
  // Only records the window; always succeeds.
  window_ = window;
  return kDisplayOk;
}

// ---- surface ------------------------------------------------------------

DisplaySurface::~DisplaySurface() {
  // Notifies the backend before the primary's pixels go away, then clears the global primary
  // pointer.
  WillChangeUnpresented();
  if (thePrimary == this) thePrimary = nullptr;
}

void DisplaySurface::WillChangeUnpresented() {
  // Only the headless primary is reported.
  if (IsPrimary() && IsHeadless()) detail::HeadlessPrimaryWillChange(pixels_.data());
}

DisplayResult DisplaySurface::Lock(uint16_t*& pixels, int32_t& pitch) {
  pixels = nullptr;
  // Locks do not nest; pixels stays null on failure.
  if (locked_) return kDisplaySurfaceBusy;
  WillChangeUnpresented();
  // While locked, Blt, Flip, SetPixelRgb and text access are refused until Unlock.
  locked_ = true;
  pixels = pixels_.data();
  pitch = pitch_;
  return kDisplayOk;
}

DisplayResult DisplaySurface::Unlock() {
  if (!locked_) return kDisplayNotLocked;
  locked_ = false;
  return kDisplayOk;
}

void DisplaySurface::Origin(int32_t& x, int32_t& y) const {
  x = 0;
  y = 0;
  // A windowed primary takes screen coordinates, so the client area's top-left becomes its origin.
  // Example: with the client at (100, 50), destination (100, 50)-(740, 530) maps to (0, 0)-(640,
  // 480).
  if (screenCoords_ && HasMainWindow()) {
    const Rect client = ClientRectOnScreen();
    x = client.left;
    y = client.top;
  }
}

DisplayResult DisplaySurface::Blt(const Rect* destRect, DisplaySurface* source,
                                  const Rect* srcRect, uint32_t flags, uint32_t fillColour) {
  if (locked_) return kDisplaySurfaceBusy;
  int32_t ox = 0, oy = 0;
  Origin(ox, oy);
  // The destination in surface coordinates, before clipping.
  Rect dst = destRect ? *destRect : Rect{ox, oy, ox + width_, oy + height_};
  dst.left -= ox;
  dst.right -= ox;
  dst.top -= oy;
  dst.bottom -= oy;
  if (!ValidRect(dst)) return kDisplayInvalidRect;
  // The clip is cut to the surface, while dst stays unclipped so scaling keeps its proportions.
  const Rect clip{std::max(dst.left, 0), std::max(dst.top, 0), std::min(dst.right, width_),
                  std::min(dst.bottom, height_)};

  if (flags & kBltColorFill) {
    if (ValidRect(clip)) {
      // Only the low 16 bits of the fill colour are used; a row holds pitch / 2 pixels.
      const uint16_t colour = static_cast<uint16_t>(fillColour);
      const int32_t rowPixels = pitch_ / 2;
      for (int32_t y = clip.top; y < clip.bottom; ++y) {
        std::fill(pixels_.begin() + y * rowPixels + clip.left,
                  pixels_.begin() + y * rowPixels + clip.right, colour);
      }
    }
    // The primary is presented even when nothing inside it was filled.
    if (IsPrimary()) Present();
    return kDisplayOk;
  }

  if (source == nullptr) return kDisplayInvalidArgs;
  if (source->locked_) return kDisplaySurfaceBusy;
  const Rect src = srcRect ? *srcRect : Rect{0, 0, source->width_, source->height_};
  // The source rectangle must lie wholly inside the source; only the destination is clipped.
  if (!ValidRect(src) || src.left < 0 || src.top < 0 || src.right > source->width_ ||
      src.bottom > source->height_) {
    return kDisplayInvalidRect;
  }

  if (ValidRect(clip)) {
    // Nearest-sample scaling in 64-bit so the products cannot overflow. Example: 100 source rows
    // stretched to 200 map destination row dst.top + 3 to source row src.top + 1.
    const int64_t dw = dst.right - dst.left, dh = dst.bottom - dst.top;
    const int64_t sw = src.right - src.left, sh = src.bottom - src.top;
    const bool keyed = (flags & kBltKeySrc) != 0;
    const uint16_t key = static_cast<uint16_t>(source->colorKey_);
    // A copy of the source when it is this surface, so overlapping rectangles work.
    std::vector<uint16_t> copy;
    const uint16_t* srcPixels = source->pixels_.data();
    if (source == this) {
      copy = pixels_;
      srcPixels = copy.data();
    }
    const int32_t srcRow = source->pitch_ / 2;
    const int32_t dstRow = pitch_ / 2;
    for (int32_t y = clip.top; y < clip.bottom; ++y) {
      const int64_t sy = src.top + (y - dst.top) * sh / dh;
      const uint16_t* in = srcPixels + sy * srcRow;
      uint16_t* out = pixels_.data() + static_cast<int64_t>(y) * dstRow;
      // Same width and no key: the row is copied straight, starting from the source column under
      // the clipped left edge.
      if (dw == sw && !keyed) {
        const int64_t sx = src.left + (clip.left - dst.left);
        std::copy(in + sx, in + sx + (clip.right - clip.left), out + clip.left);
        continue;
      }
      for (int32_t x = clip.left; x < clip.right; ++x) {
        const uint16_t p = in[src.left + (x - dst.left) * sw / dw];
        // With a key, source pixels equal to the source's colour key leave the destination
        // unchanged.
        if (!keyed || p != key) out[x] = p;
      }
    }
  }
  if (IsPrimary()) Present();
  return kDisplayOk;
}

DisplayResult DisplaySurface::BltFast(int32_t x, int32_t y, DisplaySurface* source,
                                      const Rect* srcRect, uint32_t flags) {
  if (source == nullptr) return kDisplayInvalidArgs;
  const Rect src = srcRect ? *srcRect : Rect{0, 0, source->width_, source->height_};
  int32_t ox = 0, oy = 0;
  Origin(ox, oy);
  // x and y are surface coordinates; the origin is added here because Blt subtracts it.
  const Rect dst{x + ox, y + oy, x + ox + (src.right - src.left), y + oy + (src.bottom - src.top)};
  return Blt(&dst, source, &src, (flags & kBltFastKeySrc) ? kBltKeySrc : 0);
}

DisplayResult DisplaySurface::Flip(DisplaySurface* target, uint32_t /*flags*/) {
  if (!IsFlippingPrimary()) return kDisplayNotFlippable;
  // With no target, the first back buffer is used; the target must belong to this chain.
  DisplaySurface* back = target ? target : chain_.front().get();
  const bool inChain = std::any_of(chain_.begin(), chain_.end(),
                                   [back](const SurfaceRef& s) { return s.get() == back; });
  if (!inChain) return kDisplayInvalidArgs;
  if (locked_ || back->locked_) return kDisplaySurfaceBusy;
  // Swapping the storage moves the back buffer's picture to the front and leaves the old front
  // picture in the back buffer, with no copy.
  pixels_.swap(back->pixels_);
  Present();
  return kDisplayOk;
}

DisplayResult DisplaySurface::SetColorKey(uint32_t low, uint32_t /*high*/) {
  // A single key colour: only the low 16 bits of `low` are kept.
  colorKey_ = low & 0xFFFF;
  return kDisplayOk;
}

DisplayResult DisplaySurface::GetAttachedBackBuffer(SurfaceRef& out) {
  out.reset();
  // The first buffer of the chain, or kDisplayNotFound when there is none.
  if (chain_.empty()) return kDisplayNotFound;
  out = chain_.front();
  return kDisplayOk;
}

DisplayResult DisplaySurface::GetDesc(int32_t& width, int32_t& height, int32_t& pitch) const {
  width = width_;
  height = height_;
  pitch = pitch_;
  return kDisplayOk;
}

DisplayResult DisplaySurface::SetClipper(ClipperRef clipper) {
  clipper_ = std::move(clipper);
  return kDisplayOk;
}

DisplayResult DisplaySurface::SetPixelRgb(int32_t x, int32_t y, uint32_t colorRef) {
  // A locked surface gives kDisplayNoDeviceContext; points outside the surface are ignored with
  // success.
  if (locked_) return kDisplayNoDeviceContext;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kDisplayOk;
  WillChangeUnpresented();
  // colorRef holds red in the low byte, then green, then blue. Layout 1 packs 5-6-5 and any other
  // layout 5-5-5: pure red 0x0000FF becomes 0xF800 or 0x7C00.
  const uint32_t r = colorRef & 0xFF, g = (colorRef >> 8) & 0xFF, b = (colorRef >> 16) & 0xFF;
  const uint16_t p = DisplayPixelLayout() == 1
                         ? static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3))
                         : static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(pitch_ / 2) + static_cast<size_t>(x)] = p;
  return kDisplayOk;
}

DisplayResult DisplaySurface::BeginTextAccess(uint16_t*& pixels, int32_t& width, int32_t& height,
                                              int32_t& pitch) {
  pixels = nullptr;
  // Locks the surface like Lock; EndTextAccess releases it through Unlock.
  if (locked_) return kDisplayNoDeviceContext;
  WillChangeUnpresented();
  locked_ = true;
  pixels = pixels_.data();
  width = width_;
  height = height_;
  pitch = pitch_;
  return kDisplayOk;
}

DisplayResult DisplaySurface::EndTextAccess() { return Unlock(); }

void DisplaySurface::Present() {
  if (IsHeadless()) {
    detail::HeadlessPresent(pixels_.data(), width_, height_, pitch_, DisplayPixelLayout(),
                            IsFlippingPrimary());
  } else {
    detail::SdlPresent(pixels_.data(), width_, height_, pitch_);
  }
  // Each present ends a frame.
  EndOfFrame();
}

// ---- device -------------------------------------------------------------

DisplayResult DisplayDevice::Create(std::unique_ptr<DisplayDevice>& out) {
  out.reset();
  // A second device is refused while the first exists.
  if (theDevice != nullptr) return kDisplayInvalidArgs;
  DisplayPixelLayout();  // fixes the layout (and registers the headless verbs)
  out.reset(new (std::nothrow) DisplayDevice());
  if (!out) return kDisplayOutOfMemory;
  theDevice = out.get();
  return kDisplayOk;
}

DisplayDevice::~DisplayDevice() {
  if (theDevice == this) theDevice = nullptr;
}

DisplayResult DisplayDevice::SetCooperativeLevel(WindowHandle window, uint32_t flags) {
  const bool exclusive = (flags & kCoopExclusive) != 0;
  const bool fullScreen = (flags & kCoopFullScreen) != 0;
  // Exclusive and full screen must come together; without them the normal flag is required, and
  // exclusive needs a window. Leaving exclusive mode drops the display mode.
  if (exclusive != fullScreen) return kDisplayInvalidArgs;
  if (!exclusive && (flags & kCoopNormal) == 0) return kDisplayInvalidArgs;
  if (exclusive && window == nullptr) return kDisplayInvalidArgs;
  window_ = window;
  coopFlags_ = flags;
  if (!exclusive) modeSet_ = false;
  return kDisplayOk;
}

DisplayResult DisplayDevice::SetDisplayMode(int32_t width, int32_t height, int32_t bpp) {
  if (!IsExclusive()) return kDisplayNoExclusive;
  // Only 16 bits per pixel, with sides from 1 to 8192.
  if (bpp != 16 || width <= 0 || height <= 0 || width > kMaxSurfaceSide ||
      height > kMaxSurfaceSide) {
    return kDisplayInvalidMode;
  }
  modeSet_ = true;
  modeWidth_ = width;
  modeHeight_ = height;
  modeBpp_ = bpp;
  return kDisplayOk;
}

DisplayResult DisplayDevice::RestoreDisplayMode() {
  // Only clears the mode; existing surfaces keep their size.
  modeSet_ = false;
  return kDisplayOk;
}

DisplayResult DisplayDevice::CreateClipper(ClipperRef& out) {
  out = std::make_shared<DisplayClipper>();
  return kDisplayOk;
}

DisplayResult DisplayDevice::WaitForVerticalBlank() { return kDisplayOk; }

DisplayResult DisplayDevice::CreateSurface(const SurfaceDesc& desc, SurfaceRef& out) {
  out.reset();
  // Pitch is two bytes a pixel and the pixels start at zero; a failed allocation returns out of
  // memory and leaves `surface` empty.
  auto make = [](uint32_t caps, int32_t width, int32_t height, SurfaceRef& surface) {
    try {
      surface.reset(new DisplaySurface());
      surface->caps_ = caps;
      surface->width_ = width;
      surface->height_ = height;
      surface->pitch_ = width * 2;
      surface->pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    } catch (const std::bad_alloc&) {
      surface.reset();
      return kDisplayOutOfMemory;
    }
    return kDisplayOk;
  };

  if (desc.caps & kCapsPrimary) {
    // SetCooperativeLevel must come first, and only one primary may exist.
    if (coopFlags_ == 0) return kDisplayNoCooperation;
    if (thePrimary != nullptr) return kDisplayPrimaryExists;
    const bool flipping = (desc.caps & kCapsFlip) != 0;
    if (flipping) {
      // Flipping needs exclusive mode with a display mode set, the complex flag and 1 to 3 back
      // buffers.
      if (!IsExclusive() || !modeSet_) return kDisplayNoExclusive;
      if ((desc.caps & kCapsComplex) == 0 || desc.backBufferCount < 1 ||
          desc.backBufferCount > kMaxBackBuffers) {
        return kDisplayInvalidArgs;
      }
    }
    int32_t width = modeWidth_, height = modeHeight_;
    const bool windowed = !modeSet_;
    // A windowed primary is 640x480 unless the window's client area is non-empty, in which case it
    // takes that size capped at 8192.
    if (windowed) {
      width = 640;
      height = 480;
      if (HasMainWindow()) {
        const Rect client = ClientRectOnScreen();
        if (client.right > client.left && client.bottom > client.top) {
          width = std::min(client.right - client.left, kMaxSurfaceSide);
          height = std::min(client.bottom - client.top, kMaxSurfaceSide);
        }
      }
    }
    SurfaceRef primary;
    if (DisplayResult r = make(desc.caps, width, height, primary); r != kDisplayOk) return r;
    primary->screenCoords_ = windowed;
    if (flipping) {
      for (int32_t i = 0; i < desc.backBufferCount; ++i) {
        SurfaceRef back;
        // If a back buffer fails, the primary made so far is freed and thePrimary stays unset.
        if (DisplayResult r = make(kCapsBackBuffer, width, height, back); r != kDisplayOk) return r;
        primary->chain_.push_back(std::move(back));
      }
    }
    // A raw pointer; the surface's destructor clears it.
    thePrimary = primary.get();
    out = std::move(primary);
    return kDisplayOk;
  }
  if (desc.caps & kCapsOffscreenPlain) {
    // Offscreen sides must be 1 to 8192.
    if (desc.width <= 0 || desc.height <= 0 || desc.width > kMaxSurfaceSide ||
        desc.height > kMaxSurfaceSide) {
      return kDisplayInvalidArgs;
    }
    return make(desc.caps, desc.width, desc.height, out);
  }
  return kDisplayInvalidArgs;
}

// ---- layout, desktop ----------------------------------------------------

int32_t DisplayPixelLayout() {
  // The first call fixes the layout. Headless registers its verbs, takes the chosen layout and
  // reports the read; SDL always uses layout 1.
  if (layoutOfProcess < 0) {
    if (IsHeadless()) {
      headless::RegisterDisplayVerbs();
      layoutOfProcess = detail::HeadlessChosenLayout();
      detail::HeadlessLayoutRead();
    } else {
      layoutOfProcess = 1;
    }
  }
  return layoutOfProcess;
}

int32_t DesktopBitsPerPixel() {
  DesktopMode mode;
  // 0 when the desktop mode cannot be read.
  return ReadDesktopMode(mode) ? mode.bpp : 0;
}

bool ReadDesktopMode(DesktopMode& out) {
  return IsHeadless() ? detail::HeadlessReadDesktopMode(out) : detail::SdlReadDesktopMode(out);
}

int32_t ApplyDesktopMode(const DesktopMode& mode) {
  if (IsHeadless()) return detail::HeadlessApplyDesktopMode(mode);
  // The desktop is never switched: any depth and refresh rate on the desktop's
  // own size is granted, since the picture is converted when it is shown.
  DesktopMode current;
  if (!detail::SdlReadDesktopMode(current)) return -1;
  // Only the width and height named in `fields` are compared. Returns 0 when the mode is granted
  // and -1 otherwise.
  if ((mode.fields & kModeFieldWidth) && mode.width != current.width) return -1;
  if ((mode.fields & kModeFieldHeight) && mode.height != current.height) return -1;
  return 0;
}

Rect PictureRectInWindow() {
  // The headless picture is always 640x480 at the window's origin.
  if (IsHeadless()) return Rect{0, 0, 640, 480};
  return detail::SdlPictureRect();
}

namespace detail {
bool ResetLayoutIfNoDevice() {
  // Refused while a device exists, so the layout cannot change under a live device.
  if (theDevice != nullptr) return false;
  layoutOfProcess = -1;
  return true;
}
}  // namespace detail

}  // namespace plat
