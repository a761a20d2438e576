/*
 * Wraps a platform display surface together with its device, clipper, font and the width, height,
 * pitch and depth recorded for it. Each Create method starts with Reset, which frees the backup,
 * the font handle, the clipper and the pixels. It then gets a surface from the device (or the back
 * buffer from a primary) and ends in FinishCreate. FinishCreate sets the colour key to 0 and takes
 * the size from the surface description, or from a fallback when the description cannot be read.
 * Lock and Unlock bracket direct pixel access. EncodeRectAsBmp uses that pair to turn 16-bit rows
 * into a 24-bit BMP held in a BmpBytes block.
 */
#include "graphics/surface.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/tracked_memory.h"

namespace {

// Little-endian, low byte first: 0x1234 is stored as 34 12.
void PutLe16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// The low half goes first: 54 is stored as 36 00 00 00.
void PutLe32(uint8_t* p, uint32_t v) {
  PutLe16(p, v);
  PutLe16(p + 2, v >> 16);
}

constexpr size_t kBmpFileHeader = 14;
constexpr size_t kBmpInfoHeader = 40;
// 14 + 40 = 54 bytes of headers, which is also the offset of the pixel data in the file.
constexpr size_t kBmpHeaders = kBmpFileHeader + kBmpInfoHeader;

}  // namespace

// Clear runs first, so a failed allocation leaves the object empty rather than holding the old
// block. The zero fill supplies the BMP row padding and the header fields that are never written.
bool BmpBytes::Allocate(size_t size) {
  Clear();
  auto* block = static_cast<uint8_t*>(TrackedAlloc(size));
  if (block == nullptr) return false;
  std::memset(block, 0, size);
  block_ = block;
  size_ = size;
  return true;
}

// Resets both fields, so a second call or the destructor's call frees nothing twice.
void BmpBytes::Clear() {
  if (block_ != nullptr) TrackedFree(block_);
  block_ = nullptr;
  size_ = 0;
}

Surface::Surface() = default;

Surface::Surface(GraphicsDevice* value) : device(value) {}

// The backup vector is freed before the platform objects are released.
Surface::~Surface() {
  FreeBackup();
  Release();
}

// Release keeps fontDesc and hasFontDesc, so a surface made again on the new device can rebuild
// its font.
void Surface::Reset(GraphicsDevice* value) {
  FreeBackup();
  Release();
  device = value;
}

// Each member is nulled or reset after it is freed, so Release can run repeatedly, as the Create
// methods do after Reset.
void Surface::Release() {
  if (font != nullptr) {
    plat::DestroyTextFont(font);
    font = nullptr;
  }
  clipper.reset();
  surface.reset();
}

// Width, height and pitch are overwritten only when the description is read successfully. On
// failure they keep their earlier values and the failure code is returned.
int32_t Surface::RefreshDesc() {
  if (!surface) return plat::kDisplayNotInitialized;
  int32_t w = 0, h = 0, p = 0;
  const int32_t result = surface->GetDesc(w, h, p);
  if (result == 0) {
    width = w;
    height = h;
    pitch = p;
  }
  return result;
}

// The fallback pitch depends on bpp, so every caller sets bpp before calling. For example, 640
// pixels at 16 bpp give 1280 bytes.
void Surface::FinishCreate(int32_t fallbackWidth, int32_t fallbackHeight) {
  SetSrcColorKey(0);
  if (RefreshDesc() != 0) {
    width = fallbackWidth;
    height = fallbackHeight;
    pitch = width * (bpp / 8);
  }
  // A surface made again (after a focus change) gets its font back.
  if (hasFontDesc && font == nullptr) font = plat::CreateTextFont(fontDesc);
}

// Only a 16-bit mode is probed. A probe that cannot lock releases the new surface and reports
// kDisplayNotLocked.
int32_t Surface::FinishPrimary() {
  if (device->GetBpp() == 16 && ProbeLayout() != 0) {
    Release();
    return plat::kDisplayNotLocked;
  }
  bpp = device->GetBpp();
  FinishCreate(device->GetWidth(), device->GetHeight());
  return 0;
}

// The caller must already hold a created surface. A read-back of 0xFFFF (white with all 16 bits
// set) sets is565 to 1, and any other value sets it to 0. The device is given the same answer.
int32_t Surface::ProbeLayout() {
  // Draw white at (0, 0) through the drawing context, then read it back.
  surface->SetPixelRgb(0, 0, 0xFFFFFF);
  const uint16_t* pixels = Lock();
  if (pixels == nullptr) return plat::kDisplayNotLocked;
  is565 = pixels[0] == 0xFFFF ? 1 : 0;
  device->Set565(is565);
  Unlock();
  return 0;
}

// Requires a device whose display mode is set. The flip and complex caps ask for a primary with
// backCount attached back buffers.
int32_t Surface::CreatePrimaryFlip(GraphicsDevice* value, int32_t backCount) {
  Reset(value);
  if (device == nullptr || !device->IsModeSet()) return plat::kDisplayNotInitialized;
  Release();
  plat::SurfaceDesc desc;
  desc.caps = plat::kCapsPrimary | plat::kCapsFlip | plat::kCapsComplex;
  desc.backBufferCount = backCount;
  const int32_t result = device->CreateSurface(desc, surface);
  if (result != 0) {
    surface.reset();
    return result;
  }
  if (device->GetBpp() == 16) ProbeLayout();  // a failed probe keeps the layout
  bpp = device->GetBpp();
  FinishCreate(device->GetWidth(), device->GetHeight());
  return result;
}

// A single primary with no flip chain. The work after creation is left to FinishPrimary.
int32_t Surface::CreatePrimary(GraphicsDevice* value) {
  Reset(value);
  if (device == nullptr) return plat::kDisplayNotInitialized;
  plat::SurfaceDesc desc;
  desc.caps = plat::kCapsPrimary;
  int32_t result = device->CreateSurface(desc, surface);
  if (result != 0) {
    surface.reset();
    return result;
  }
  return FinishPrimary();
}

// A null device passes a null window, and the overload then returns kDisplayNotInitialized.
int32_t Surface::CreateWindowedPrimary(GraphicsDevice* value) {
  return CreateWindowedPrimary(value, value ? value->GetHwnd() : nullptr);
}

// The clipper is tied to the window and attached to the primary. A failure at any step of that
// chain releases everything made so far and returns that step's code.
int32_t Surface::CreateWindowedPrimary(GraphicsDevice* value, plat::WindowHandle window) {
  Reset(value);
  if (device == nullptr) return plat::kDisplayNotInitialized;
  Release();
  plat::SurfaceDesc desc;
  desc.caps = plat::kCapsPrimary;
  int32_t result = device->CreateSurface(desc, surface);
  if (result == 0 && device->GetDirectDraw() != nullptr) {
    result = device->GetDirectDraw()->CreateClipper(clipper);
  }
  if (result == 0) result = clipper->SetWindow(window);
  if (result == 0) result = surface->SetClipper(clipper);
  if (result != 0) {
    Release();
    return result;
  }
  const int32_t finished = FinishPrimary();
  if (finished != 0) return finished;
  // Done after FinishPrimary so that the client area, clamped to the surface, replaces the size
  // taken from the description.
  SetSizeFromClient(window);
  return 0;
}

// Takes the back buffer attached to the primary's flip chain. It copies the primary's depth and
// layout instead of probing, and falls back to the primary's size.
int32_t Surface::CreateBackBuffer(GraphicsDevice* value, Surface* primary) {
  Reset(value);
  if (device == nullptr) return plat::kDisplayNotInitialized;
  Release();
  if (primary == nullptr || !primary->surface) return plat::kDisplayInvalidArgs;
  const int32_t result = primary->surface->GetAttachedBackBuffer(surface);
  if (result != 0) {
    surface.reset();
    return result;
  }
  bpp = primary->bpp;
  is565 = primary->is565;
  FinishCreate(primary->width, primary->height);
  return result;
}

// Only kMemorySystem adds the system-memory cap. The other two types leave the placement to the
// device.
int32_t Surface::CreateOffscreen(GraphicsDevice* value, int32_t w, int32_t h, int32_t memoryType) {
  Reset(value);
  if (device == nullptr) return plat::kDisplayNotInitialized;
  Release();
  plat::SurfaceDesc desc;
  desc.caps = plat::kCapsOffscreenPlain | (memoryType == kMemorySystem ? plat::kCapsSystemMemory : 0);
  desc.width = w;
  desc.height = h;
  int32_t result = device->CreateSurface(desc, surface);
  // kMemoryAnyRetry repeats the identical request once after a failure.
  if (result != 0 && memoryType == kMemoryAnyRetry) result = device->CreateSurface(desc, surface);
  if (result != 0) {
    surface.reset();
    return result;
  }
  bpp = device->GetBpp();
  is565 = device->Is565();
  FinishCreate(w, h);
  return result;
}

// The pitch reported by the lock is discarded. Callers step rows by GetPitch or by the platform
// surface's Pitch.
uint16_t* Surface::Lock() {
  if (!surface) return nullptr;
  uint16_t* pixels = nullptr;
  int32_t lockedPitch = 0;
  if (surface->Lock(pixels, lockedPitch) != 0) return nullptr;
  return pixels;
}

// The result is inverted relative to the other calls. Having no surface also gives 0.
int32_t Surface::Unlock() {
  if (!surface) return 0;
  return surface->Unlock() == 0 ? 1 : 0;
}

int32_t Surface::BltFast(int32_t x, int32_t y, Surface* source, const plat::Rect* sourceRect) {
  if (!surface) return plat::kDisplayNotInitialized;
  if (source == nullptr || !source->surface) return plat::kDisplayInvalidArgs;
  return surface->BltFast(x, y, source->surface.get(), sourceRect, plat::kBltFastWait);
}

// Source pixels equal to the source's colour key, which FinishCreate sets to 0, are not copied.
int32_t Surface::BltFastKeyed(int32_t x, int32_t y, Surface* source, const plat::Rect* sourceRect) {
  if (!surface) return plat::kDisplayNotInitialized;
  if (source == nullptr || !source->surface) return plat::kDisplayInvalidArgs;
  return surface->BltFast(x, y, source->surface.get(), sourceRect,
                          plat::kBltFastWait | plat::kBltFastKeySrc);
}

int32_t Surface::BltAt(int32_t x, int32_t y, Surface* source, const plat::Rect* sourceRect,
                       uint32_t flags) {
  if (!surface) return plat::kDisplayNotInitialized;
  if (source == nullptr || !source->surface) return plat::kDisplayInvalidArgs;
  const plat::Rect src =
      sourceRect ? *sourceRect : plat::Rect{0, 0, source->width, source->height};
  // The destination has the size of the source area. A null rectangle over a 640 x 480 source
  // drawn at (10, 20) gives {10, 20, 650, 500}.
  const plat::Rect dst{x, y, x + (src.right - src.left), y + (src.bottom - src.top)};
  return surface->Blt(&dst, source->surface.get(), sourceRect, flags, fillColour);
}

int32_t Surface::Blt(const plat::Rect* destRect, Surface* source, const plat::Rect* sourceRect,
                     uint32_t flags) {
  if (!surface) return plat::kDisplayNotInitialized;
  plat::DisplaySurface* src = nullptr;
  // A colour fill needs no source, so a null source is accepted only with kBltColorFill.
  if ((flags & plat::kBltColorFill) == 0) {
    if (source == nullptr || !source->surface) return plat::kDisplayInvalidArgs;
    src = source->surface.get();
  }
  return surface->Blt(destRect, src, sourceRect, flags, fillColour);
}

int32_t Surface::Fill(uint32_t colour) {
  if (!surface) return plat::kDisplayNotInitialized;
  // The colour is remembered in fillColour, which Blt and BltAt pass on with later blits.
  fillColour = colour;
  return surface->Blt(nullptr, nullptr, nullptr, plat::kBltColorFill | plat::kBltWait, colour);
}

int32_t Surface::FillRect(uint32_t colour, const plat::Rect* rect) {
  if (!surface) return plat::kDisplayNotInitialized;
  fillColour = colour;
  return surface->Blt(rect, nullptr, nullptr, plat::kBltColorFill | plat::kBltWait, colour);
}

int32_t Surface::Flip(Surface* target) {
  if (!surface) return plat::kDisplayNotInitialized;
  return surface->Flip(target && target->surface ? target->surface.get() : nullptr, 0);
}

// The low and high ends of the key range are both the same colour, so exactly one colour is
// transparent.
int32_t Surface::SetSrcColorKey(uint32_t colour) {
  if (!surface) return plat::kDisplayNotInitialized;
  return surface->SetColorKey(colour, colour);
}

int32_t Surface::WaitVerticalBlank() {
  if (device == nullptr || device->GetDirectDraw() == nullptr) return plat::kDisplayNotInitialized;
  return device->GetDirectDraw()->WaitForVerticalBlank();
}

void Surface::SetSizeFromClient(plat::WindowHandle window) {
  if (window == nullptr || !plat::HasMainWindow()) return;
  const plat::Rect client = plat::ClientRectOnScreen();
  // Size clamping: a client area of 800 x 600 over a 640 x 480 surface gives 640 x 480. An empty
  // or inverted area leaves the size unchanged.
  int32_t w = client.right - client.left, h = client.bottom - client.top;
  // Never larger than the pixels behind the surface.
  if (surface) {
    w = std::min(w, surface->Width());
    h = std::min(h, surface->Height());
  }
  if (w > 0 && h > 0) SetSize(w, h);
}

int32_t Surface::Backup() {
  FreeBackup();
  if (!surface || pitch <= 0 || height <= 0) return 0;
  const uint16_t* pixels = Lock();
  if (pixels == nullptr) return 0;
  // Copies the full locked height at the real pitch, so row padding is included. The recorded
  // width is not used.
  const size_t bytes = static_cast<size_t>(surface->Pitch()) * static_cast<size_t>(surface->Height());
  try {
    backup.assign(reinterpret_cast<const uint8_t*>(pixels),
                  reinterpret_cast<const uint8_t*>(pixels) + bytes);
  } catch (const std::bad_alloc&) {
    backup.clear();
  }
  Unlock();
  return backup.empty() ? 0 : 1;
}

void Surface::FreeBackup() {
  backup.clear();
  // clear alone keeps the capacity. shrink_to_fit asks for the memory back.
  backup.shrink_to_fit();
}

bool Surface::BeginText(plat::TextTarget& target) {
  if (!surface) return false;
  uint16_t* pixels = nullptr;
  int32_t w = 0, h = 0, p = 0;
  // The target gets the size and pitch reported by the text access, not the recorded values, along
  // with the recorded 565 layout.
  if (surface->BeginTextAccess(pixels, w, h, p) != 0) return false;
  target.pixels = pixels;
  target.width = w;
  target.height = h;
  target.pitch = p;
  target.is565 = is565;
  return true;
}

void Surface::EndText() {
  if (surface) surface->EndTextAccess();
}

int32_t Surface::EncodeRectAsBmp(BmpBytes& out, int32_t left, int32_t top, int32_t right,
                                 int32_t bottom) {
  out.Clear();
  if (!surface) return kBmpLockFailed;
  // Bounds are checked against the smaller of the recorded and the real size.
  const int32_t surfaceWidth = std::min(width, surface->Width());
  const int32_t surfaceHeight = std::min(height, surface->Height());
  if (left < 0 || top < 0 || left > right || top > bottom || right >= surfaceWidth ||
      bottom >= surfaceHeight) {
    return kBmpBadRect;
  }
  const int32_t w = right - left + 1;
  const int32_t h = bottom - top + 1;
  // Rows are padded to a multiple of 4 bytes: w = 641 gives 1923, then 1926 & ~3 = 1924. For 640 x
  // 480 the image is 1920 x 480 = 921600 bytes, plus 54 for the headers.
  const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~static_cast<size_t>(3);
  const size_t imageSize = stride * static_cast<size_t>(h);
  if (!out.Allocate(kBmpHeaders + imageSize)) return kBmpNoMemory;  // row padding stays 0
  uint8_t* header = out.data();
  header[0] = 'B';
  header[1] = 'M';
  // Offset 2 holds the file size and offset 10 holds the offset of the pixel data.
  PutLe32(header + 2, static_cast<uint32_t>(kBmpHeaders + imageSize));
  PutLe32(header + 10, static_cast<uint32_t>(kBmpHeaders));
  uint8_t* info = header + kBmpFileHeader;
  PutLe32(info + 0, static_cast<uint32_t>(kBmpInfoHeader));
  PutLe32(info + 4, static_cast<uint32_t>(w));
  // A positive height means the rows are stored bottom-up, which is why the copy below starts at
  // the end.
  PutLe32(info + 8, static_cast<uint32_t>(h));
  PutLe16(info + 12, 1);
  PutLe16(info + 14, 24);
  // Compression, image size, resolutions and colour counts stay 0.

  const uint16_t* pixels = Lock();
  if (pixels == nullptr) {
    out.Clear();
    return kBmpLockFailed;
  }
  const int32_t lockedPitch = surface->Pitch();
  // Each 16-bit pixel is 2 bytes, so the column offset is left * 2.
  const auto* srcRow = reinterpret_cast<const uint8_t*>(pixels) +
                       static_cast<size_t>(top) * static_cast<size_t>(lockedPitch) +
                       static_cast<size_t>(left) * 2;
  // The pointer starts one stride past the end and steps back, so the rectangle's top row ends up
  // last in the file.
  uint8_t* outRow = out.data() + kBmpHeaders + imageSize;
  for (int32_t y = 0; y < h; ++y) {
    outRow -= stride;
    ConvertRgb16To24(outRow, reinterpret_cast<const uint16_t*>(srcRow), w, is565);
    srcRow += lockedPitch;
  }
  Unlock();
  return kBmpOk;
}

int32_t Surface::SaveRectAsBmp(std::FILE* file, int32_t left, int32_t top, int32_t right,
                               int32_t bottom) {
  BmpBytes bytes;
  const int32_t result = EncodeRectAsBmp(bytes, left, top, right, bottom);
  if (result != kBmpOk) return result;
  // The rectangle and the lock are checked before the file, so a bad rectangle still reports 1
  // when the file is null.
  if (file == nullptr) return kBmpWriteFailed;
  // Written as three blocks; any short write gives kBmpWriteFailed.
  const bool ok = std::fwrite(bytes.data(), 1, kBmpFileHeader, file) == kBmpFileHeader &&
                  std::fwrite(bytes.data() + kBmpFileHeader, 1, kBmpInfoHeader, file) ==
                      kBmpInfoHeader &&
                  std::fwrite(bytes.data() + kBmpHeaders, 1, bytes.size() - kBmpHeaders, file) ==
                      bytes.size() - kBmpHeaders;
  return ok ? kBmpOk : kBmpWriteFailed;
}
