// A surface: 16-bit pixels the program draws into, blits and shows.
//
// The program holds the primary (the screen), in full screen its back buffer,
// and the 640 x 480 render target in system memory into which every frame is
// drawn between Lock and Unlock. Every surface carries the source colour key 0.
//
// Create operations, blits, fills and flips return 0 on success or the display
// failure code of the first call that failed. Lock returns pixel (0, 0) or null
// (a screen then skips its frame and does not unlock). A surface is locked at
// most once at a time.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "graphics/graphics_device.h"
#include "graphics/pixel.h"
#include "platform/display.h"
#include "platform/text.h"
#include "platform/window.h"

// An encoded BMP file held in one tracked block, so that it counts in the
// memory report like every other buffer of file data; freed with the object.
class BmpBytes {
 public:
  BmpBytes() = default;
  ~BmpBytes() { Clear(); }
  BmpBytes(const BmpBytes&) = delete;
  BmpBytes& operator=(const BmpBytes&) = delete;

  // size bytes, all 0; false (and empty) when the block cannot be had.
  bool Allocate(size_t size);
  void Clear();

  uint8_t* data() { return block_; }
  const uint8_t* data() const { return block_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  uint8_t* block_ = nullptr;
  size_t size_ = 0;
};

// Memory types of CreateOffscreen.
constexpr int32_t kMemorySystem = 0;
constexpr int32_t kMemoryAny = 1;
constexpr int32_t kMemoryAnyRetry = 2;

// Results of SaveRectAsBmp / EncodeRectAsBmp.
constexpr int32_t kBmpOk = 0;
constexpr int32_t kBmpBadRect = 1;
constexpr int32_t kBmpWriteFailed = 2;
constexpr int32_t kBmpNoMemory = 3;
constexpr int32_t kBmpLockFailed = 4;

class Surface {
 public:
  Surface();
  explicit Surface(GraphicsDevice* device);
  virtual ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // Creation; each releases what the surface held before.
  int32_t CreatePrimaryFlip(GraphicsDevice* device, int32_t backCount);
  int32_t CreateWindowedPrimary(GraphicsDevice* device, plat::WindowHandle window);
  int32_t CreateWindowedPrimary(GraphicsDevice* device);  // the device's window
  int32_t CreatePrimary(GraphicsDevice* device);          // no back buffers
  int32_t CreateBackBuffer(GraphicsDevice* device, Surface* primary);
  int32_t CreateOffscreen(GraphicsDevice* device, int32_t width, int32_t height,
                          int32_t memoryType);

  // Pixel access. Row step: GetPitch bytes, as recorded at creation.
  uint16_t* Lock();
  int32_t Unlock();  // 1 on success, 0 on failure

  // Rectangles: right and bottom excluded; null is the whole source.
  int32_t BltFast(int32_t x, int32_t y, Surface* source, const plat::Rect* sourceRect);
  int32_t BltFastKeyed(int32_t x, int32_t y, Surface* source, const plat::Rect* sourceRect);
  int32_t BltAt(int32_t x, int32_t y, Surface* source, const plat::Rect* sourceRect,
                uint32_t flags);
  int32_t Blt(const plat::Rect* destRect, Surface* source, const plat::Rect* sourceRect,
              uint32_t flags);
  int32_t Fill(uint32_t colour);
  int32_t FillRect(uint32_t colour, const plat::Rect* rect);
  int32_t Flip(Surface* target);
  int32_t SetSrcColorKey(uint32_t colour);
  int32_t WaitVerticalBlank();

  int32_t GetWidth() const { return width; }
  int32_t GetHeight() const { return height; }
  int32_t GetPitch() const { return pitch; }
  int32_t GetBpp() const { return bpp; }
  int32_t Is565() const { return is565; }
  GraphicsDevice* GetDevice() const { return device; }
  void SetDevice(GraphicsDevice* value) { device = value; }
  plat::DisplaySurface* GetDDSurface() const { return surface.get(); }
  bool IsCreated() const { return surface != nullptr; }
  void SetSize(int32_t w, int32_t h) { width = w; height = h; }
  void SetWidth(int32_t w) { width = w; }
  void SetHeight(int32_t h) { height = h; }
  void SetSizeFromClient(plat::WindowHandle window);

  void Reset(GraphicsDevice* value);
  // Releases the font handle, the clipper and the pixels. The font's
  // description is kept, so a surface created again gets its font back.
  void Release();
  int32_t RefreshDesc();
  int32_t Backup();
  void FreeBackup();

  // 24-bit BMP of the inclusive rectangle, which must lie inside the surface.
  // Locks and unlocks the surface itself. 0 ok, 1 bad rectangle, 2 write
  // failed, 3 no memory, 4 cannot lock.
  int32_t SaveRectAsBmp(std::FILE* file, int32_t left, int32_t top, int32_t right,
                        int32_t bottom);
  int32_t EncodeRectAsBmp(BmpBytes& out, int32_t left, int32_t top, int32_t right,
                          int32_t bottom);

  // Text (implemented with the text service). SetFont stores the description
  // in fontDesc / hasFontDesc and the handle in font; DrawText draws through
  // BeginText / EndText while the surface is unlocked.
  int32_t SetFont(const char* faceName, int32_t height, int32_t width, int32_t style,
                  int32_t weight);
  int32_t DrawText(int32_t x, int32_t y, const char* text, uint32_t colour);
  // The same for exactly length bytes of text (no terminator needed).
  int32_t DrawText(int32_t x, int32_t y, const char* text, size_t length, uint32_t colour);

  // The device-context stand-in for text: refused (false) while the surface is
  // locked or not created; the surface counts as locked until EndText.
  bool BeginText(plat::TextTarget& target);
  void EndText();

  GraphicsDevice* device = nullptr;
  plat::SurfaceRef surface;
  plat::ClipperRef clipper;
  uint32_t fillColour = 0;  // the fill colour of the last Fill
  std::vector<uint8_t> backup;
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;
  int32_t bpp = 0;
  int32_t is565 = 0;
  plat::TextFontHandle font = nullptr;
  plat::FontDesc fontDesc;  // the font's description, kept across Release
  bool hasFontDesc = false;

 private:
  int32_t ProbeLayout();
  void FinishCreate(int32_t fallbackWidth, int32_t fallbackHeight);
  // The end of making a primary surface: the 16-bit layout probe (a surface
  // that cannot be locked is released: kDisplayNotLocked), the depth and the
  // size. 0 when made.
  int32_t FinishPrimary();
};
