// The display service: one device, 16-bit memory surfaces and presentation.
//
// Every surface is ordinary memory. The primary surface is what the screen
// shows: whenever a blit, fill or flip changes it, the backend presents it (the
// SDL backend through an RGB565 streaming texture scaled into the window; the
// headless backend by capturing the frame) and calls plat::EndOfFrame once.
//
// Results are 0 for success and one of the negative codes below otherwise.
//
// A windowed primary stands for the screen: blits into it take screen
// coordinates, and only the part inside the main window's client area
// (ClientRectOnScreen) is kept. A full-screen primary is the size of the
// display mode and has a chain of back buffers that Flip exchanges with it.
//
// The pixel layout (1 = 5-6-5, 0 = 5-5-5) is fixed for the life of the process:
// the SDL backend always uses 5-6-5; the headless one uses 5-6-5 unless a test
// or the script's "layout 555" line chooses 5-5-5 before the first device.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

namespace plat {

using DisplayResult = int32_t;
constexpr DisplayResult kDisplayOk = 0;
constexpr DisplayResult kDisplayNotInitialized = static_cast<int32_t>(0x800401F0u);
constexpr DisplayResult kDisplayInvalidArgs = static_cast<int32_t>(0x80070057u);
constexpr DisplayResult kDisplayOutOfMemory = static_cast<int32_t>(0x8007000Eu);
constexpr DisplayResult kDisplayNotLocked = static_cast<int32_t>(0x88760248u);
constexpr DisplayResult kDisplaySurfaceBusy = static_cast<int32_t>(0x887601AEu);
constexpr DisplayResult kDisplayInvalidRect = static_cast<int32_t>(0x88760096u);
constexpr DisplayResult kDisplayNoCooperation = static_cast<int32_t>(0x887600D4u);
constexpr DisplayResult kDisplayNoExclusive = static_cast<int32_t>(0x887600E1u);
constexpr DisplayResult kDisplayPrimaryExists = static_cast<int32_t>(0x887600E6u);
constexpr DisplayResult kDisplayInvalidMode = static_cast<int32_t>(0x88760078u);
constexpr DisplayResult kDisplayNotFlippable = static_cast<int32_t>(0x887600EAu);
constexpr DisplayResult kDisplayNotFound = static_cast<int32_t>(0x887600FFu);
constexpr DisplayResult kDisplayBadPixelFormat = static_cast<int32_t>(0x88760091u);
constexpr DisplayResult kDisplayNoDeviceContext = static_cast<int32_t>(0x887601A0u);

// Cooperation flags.
constexpr uint32_t kCoopFullScreen = 0x001;
constexpr uint32_t kCoopAllowReboot = 0x002;
constexpr uint32_t kCoopNormal = 0x008;
constexpr uint32_t kCoopExclusive = 0x010;
constexpr uint32_t kCoopSetFocusWindow = 0x080;
constexpr uint32_t kCoopCreateDeviceWindow = 0x200;

// Surface capabilities.
constexpr uint32_t kCapsBackBuffer = 0x0004;
constexpr uint32_t kCapsComplex = 0x0008;
constexpr uint32_t kCapsFlip = 0x0010;
constexpr uint32_t kCapsOffscreenPlain = 0x0040;
constexpr uint32_t kCapsPrimary = 0x0200;
constexpr uint32_t kCapsSystemMemory = 0x0800;

// Blit flags.
constexpr uint32_t kBltColorFill = 0x00000400;
constexpr uint32_t kBltKeySrc = 0x00008000;
constexpr uint32_t kBltWait = 0x01000000;
// BltFast flags.
constexpr uint32_t kBltFastKeySrc = 0x00000001;
constexpr uint32_t kBltFastWait = 0x00000010;

struct SurfaceDesc {
  uint32_t caps = 0;
  int32_t backBufferCount = 0;  // flipping primary
  int32_t width = 0;            // off-screen
  int32_t height = 0;
};

class DisplayDevice;
class DisplaySurface;
class DisplayClipper;
using SurfaceRef = std::shared_ptr<DisplaySurface>;
using ClipperRef = std::shared_ptr<DisplayClipper>;

// Bounds a windowed primary to the window's client area.
class DisplayClipper {
 public:
  DisplayResult SetWindow(WindowHandle window);
  WindowHandle Window() const { return window_; }

 private:
  WindowHandle window_ = nullptr;
};

class DisplaySurface {
 public:
  ~DisplaySurface();
  DisplaySurface(const DisplaySurface&) = delete;
  DisplaySurface& operator=(const DisplaySurface&) = delete;

  // Locks the whole surface: pixel (0, 0) and the row step in bytes. A locked
  // surface refuses a second lock, blits, fills and the text context.
  DisplayResult Lock(uint16_t*& pixels, int32_t& pitch);
  DisplayResult Unlock();
  bool IsLocked() const { return locked_; }

  // Copies (or, when the sizes differ, scales by nearest pixel) srcRect of
  // source into destRect; null rectangles mean the whole surface. flags:
  // kBltColorFill (fills destRect with fillColour; source unused), kBltKeySrc
  // (source pixels equal to the source's colour key are skipped), kBltWait.
  // The destination is clipped to the surface (a windowed primary takes
  // screen coordinates); a source rectangle outside the source is refused.
  DisplayResult Blt(const Rect* destRect, DisplaySurface* source, const Rect* srcRect,
                    uint32_t flags, uint32_t fillColour = 0);
  // A 1:1 copy of srcRect (null: whole source) to (x, y). flags: kBltFastKeySrc, kBltFastWait.
  DisplayResult BltFast(int32_t x, int32_t y, DisplaySurface* source, const Rect* srcRect,
                        uint32_t flags);
  // Exchanges the pixels of a flipping primary with target (null: the first
  // back buffer) and presents the primary.
  DisplayResult Flip(DisplaySurface* target, uint32_t flags);
  DisplayResult SetColorKey(uint32_t low, uint32_t high);
  uint32_t ColorKey() const { return colorKey_; }
  // The back buffer attached to a flipping primary.
  DisplayResult GetAttachedBackBuffer(SurfaceRef& out);
  DisplayResult GetDesc(int32_t& width, int32_t& height, int32_t& pitch) const;
  DisplayResult SetClipper(ClipperRef clipper);

  // The device-context stand-in: sets one pixel from a 0x00BBGGRR colour in
  // the display's own layout, as a drawing API would.
  DisplayResult SetPixelRgb(int32_t x, int32_t y, uint32_t colorRef);
  // Opens the pixels for text drawing (refused while locked); closes with
  // EndTextAccess. While open, the surface counts as locked.
  DisplayResult BeginTextAccess(uint16_t*& pixels, int32_t& width, int32_t& height,
                                int32_t& pitch);
  DisplayResult EndTextAccess();

  bool IsPrimary() const { return (caps_ & kCapsPrimary) != 0; }
  bool IsFlippingPrimary() const { return IsPrimary() && !chain_.empty(); }
  uint32_t Caps() const { return caps_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t Pitch() const { return pitch_; }
  // The pixels (tests, presentation); valid while the surface lives.
  const uint16_t* Pixels() const { return pixels_.data(); }

 private:
  friend class DisplayDevice;
  DisplaySurface() = default;
  void Present();
  // Before the pixels of a primary change without a present.
  void WillChangeUnpresented();
  // Top-left of the surface in blit coordinates (screen coordinates for a windowed primary).
  void Origin(int32_t& x, int32_t& y) const;

  uint32_t caps_ = 0;
  bool screenCoords_ = false;  // a windowed primary: blits take screen coordinates
  int32_t width_ = 0, height_ = 0, pitch_ = 0;
  std::vector<uint16_t> pixels_;
  uint32_t colorKey_ = 0;
  bool locked_ = false;
  std::vector<SurfaceRef> chain_;  // back buffers of a flipping primary
  ClipperRef clipper_;
};

class DisplayDevice {
 public:
  // Creates the device. Only one device exists at a time.
  static DisplayResult Create(std::unique_ptr<DisplayDevice>& out);
  ~DisplayDevice();
  DisplayDevice(const DisplayDevice&) = delete;
  DisplayDevice& operator=(const DisplayDevice&) = delete;

  DisplayResult SetCooperativeLevel(WindowHandle window, uint32_t flags);
  // Full screen only (exclusive cooperation); 16 bits per pixel only.
  DisplayResult SetDisplayMode(int32_t width, int32_t height, int32_t bpp);
  DisplayResult RestoreDisplayMode();
  DisplayResult CreateSurface(const SurfaceDesc& desc, SurfaceRef& out);
  DisplayResult CreateClipper(ClipperRef& out);
  DisplayResult WaitForVerticalBlank();

  uint32_t CooperativeFlags() const { return coopFlags_; }
  bool IsExclusive() const { return (coopFlags_ & kCoopExclusive) != 0; }
  bool IsModeSet() const { return modeSet_; }
  int32_t ModeWidth() const { return modeWidth_; }
  int32_t ModeHeight() const { return modeHeight_; }
  int32_t ModeBpp() const { return modeBpp_; }
  WindowHandle Window() const { return window_; }

 private:
  DisplayDevice() = default;
  friend class DisplaySurface;

  WindowHandle window_ = nullptr;
  uint32_t coopFlags_ = 0;
  bool modeSet_ = false;
  int32_t modeWidth_ = 0, modeHeight_ = 0, modeBpp_ = 0;
};

// The pixel layout of the display: 1 = 5-6-5, 0 = 5-5-5. Fixed once read.
int32_t DisplayPixelLayout();
// Bits per pixel of the desktop (for a device configured with bpp 0).
int32_t DesktopBitsPerPixel();

// The desktop's display mode, for the windowed game's depth request. The
// desktop is never actually switched: the 16-bit picture is converted when it
// is shown, so a 16-bit request on the desktop's own size is granted as is.
constexpr uint32_t kModeFieldBpp = 0x00040000;
constexpr uint32_t kModeFieldWidth = 0x00080000;
constexpr uint32_t kModeFieldHeight = 0x00100000;
constexpr uint32_t kModeFieldFrequency = 0x00400000;
struct DesktopMode {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bpp = 0;
  int32_t frequency = 0;
  uint32_t fields = 0;  // which of the values a change asks for
};
bool ReadDesktopMode(DesktopMode& out);
// 0 when granted, non-zero when refused.
int32_t ApplyDesktopMode(const DesktopMode& mode);

// Where the display's picture lands in the main window's client area, in
// client pixels: 1:1 at (0, 0) when windowed; scaled to fit, aspect kept and
// centred, in full screen. For mapping mouse positions to picture pixels.
Rect PictureRectInWindow();

namespace headless {

// Chooses the layout before the first device (1 = 5-6-5, 0 = 5-5-5). False
// once the layout has been read.
bool SetPixelLayout(int32_t is565);

struct CapturedFrame {
  int32_t width = 0;
  int32_t height = 0;
  int32_t is565 = 1;
  bool fullScreen = false;   // presented by a flip
  uint32_t presentNumber = 0;  // 1 for the first presented frame
  std::vector<uint16_t> pixels;  // width x height, rows packed
};
// The last presented frame, or null before the first.
const CapturedFrame* LastPresentedFrame();
uint32_t PresentCount();

// Writes a frame as an 8-bit RGB PNG. False when the file cannot be written.
bool WriteFramePng(const CapturedFrame& frame, const std::string& path);

// Registers the script verbs "layout 555|565" (setting) and "<frame> dump <path>"
// (writes the frame presented at that frame count as a PNG).
void RegisterDisplayVerbs();

// Desktop-mode requests seen by ApplyDesktopMode, and a refusal of depth
// changes above a refresh rate (0 = grant everything), for tests.
const std::vector<DesktopMode>& DesktopModeRequests();
void RefuseDesktopModesAbove(int32_t frequency);
void SetDesktopMode(const DesktopMode& mode);

// Forgets captured frames, requests and the layout choice (between tests).
void ResetDisplayState();

}  // namespace headless

}  // namespace plat
