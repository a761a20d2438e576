// The headless display: presented frames are captured in memory and written
// as PNG files on request; the desktop is a fixed virtual mode.
#include <algorithm>
#include <cstdio>
#include <mutex>

#include "platform/display.h"
#include "platform/display_internal.h"
#include "platform/png_writer.h"
#include "platform/script.h"

namespace plat {
namespace {

// The single captured frame, reused by every later capture and deleted by ResetDisplayState;
// LastPresentedFrame still returns null while presentCount is zero.
headless::CapturedFrame* lastFrame = nullptr;  // allocated on first present
// Each present takes the next value, so the first present after a reset is numbered 1.
uint32_t presentCount = 0;

// The primary's pixels as last presented. The frame is copied out of the
// primary only when it is read, or before the primary changes without being
// presented again, so presenting a frame costs no copy of its own.
struct PendingFrame {
  const uint16_t* pixels = nullptr;  // null: nothing waiting
  int32_t width = 0, height = 0, pitch = 0, is565 = 1;
  bool fullScreen = false;
  uint32_t presentNumber = 0;
};
PendingFrame pending;

// Copies the waiting primary pixels into lastFrame row by row, then clears pending so a second
// call copies nothing. Pitch is in bytes, so pitch / 2 is the row stride in pixels: with width 640
// and pitch 1312, row 3 starts at pixel 1968, and only the first 640 pixels of each row are kept,
// packed without padding.
void TakePendingFrame() {
  if (pending.pixels == nullptr) return;
  if (lastFrame == nullptr) lastFrame = new headless::CapturedFrame();
  headless::CapturedFrame& frame = *lastFrame;
  frame.width = pending.width;
  frame.height = pending.height;
  frame.is565 = pending.is565;
  frame.fullScreen = pending.fullScreen;
  frame.presentNumber = pending.presentNumber;
  frame.pixels.resize(static_cast<size_t>(pending.width) * static_cast<size_t>(pending.height));
  for (int32_t y = 0; y < pending.height; ++y) {
    const uint16_t* row = pending.pixels + static_cast<size_t>(y) * static_cast<size_t>(pending.pitch / 2);
    std::copy(row, row + pending.width, frame.pixels.begin() + static_cast<long>(y) * pending.width);
  }
  pending.pixels = nullptr;
}
// 1 means 565, 0 means 555; SetPixelLayout stops changing it once layoutRead is set.
int32_t chosenLayout = 1;
bool layoutRead = false;
std::vector<DesktopMode> modeRequests;
// 0 switches the refusal off; any other value is the highest frequency allowed with a depth
// change.
int32_t refuseAbove = 0;
// The fixed mode the virtual desktop reports; SetDesktopMode replaces it and ResetDisplayState
// restores it.
DesktopMode virtualDesktop{1920, 1080, 32, 60, 0};

}  // namespace

namespace detail {

// Records only where the pixels are, so the caller's buffer must stay valid and unchanged until
// the frame is taken. A later present replaces a frame that was never taken, which is then lost.
void HeadlessPresent(const uint16_t* pixels, int32_t width, int32_t height, int32_t pitch,
                     int32_t is565, bool fullScreen) {
  pending = PendingFrame{pixels, width, height, pitch, is565, fullScreen, ++presentCount};
}

// Copies only when the pending frame points at this buffer, so changes to other buffers cost no
// copy.
void HeadlessPrimaryWillChange(const uint16_t* pixels) {
  if (pending.pixels == pixels) TakePendingFrame();
}

bool HeadlessReadDesktopMode(DesktopMode& out) {
  out = virtualDesktop;
  // The returned copy never claims any field as set, whatever SetDesktopMode stored.
  out.fields = 0;
  return true;
}

// Every request is logged for DesktopModeRequests, refused or not, and the virtual desktop never
// changes. Only fields flagged in mode.fields are checked. With refuseAbove 60 and a 32-bit
// desktop, a request flagging bpp 16 and frequency 75 returns -1; the same request at 60 returns
// 0.
int32_t HeadlessApplyDesktopMode(const DesktopMode& mode) {
  modeRequests.push_back(mode);
  if ((mode.fields & kModeFieldWidth) && mode.width != virtualDesktop.width) return -1;
  if ((mode.fields & kModeFieldHeight) && mode.height != virtualDesktop.height) return -1;
  // A test can make depth changes fail above a refresh rate.
  const bool depthChange = (mode.fields & kModeFieldBpp) && mode.bpp != virtualDesktop.bpp;
  if (refuseAbove != 0 && depthChange && (mode.fields & kModeFieldFrequency) &&
      mode.frequency > refuseAbove) {
    return -1;
  }
  return 0;
}

int32_t HeadlessChosenLayout() { return chosenLayout; }
void HeadlessLayoutRead() { layoutRead = true; }

}  // namespace detail

namespace headless {

// Fails once the layout has been read; any nonzero is565 selects 565.
bool SetPixelLayout(int32_t is565) {
  if (layoutRead) return false;
  chosenLayout = is565 ? 1 : 0;
  return true;
}

// Takes the pending frame first so the result shows the latest present; the pointer stays owned
// here and ResetDisplayState invalidates it.
const CapturedFrame* LastPresentedFrame() {
  TakePendingFrame();
  return presentCount == 0 ? nullptr : lastFrame;
}

uint32_t PresentCount() { return presentCount; }

// Widens each channel to 8 bits by shifting it up and refilling the low bits with its own top
// bits, so full intensity maps to 255: 5-bit 31 gives 248 | 7 = 255 and 6-bit 63 gives 252 | 3 =
// 255. In 555 the top bit of the pixel is ignored.
bool WriteFramePng(const CapturedFrame& frame, const std::string& path) {
  std::vector<uint8_t> rgb(frame.pixels.size() * 3);
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    const uint32_t p = frame.pixels[i];
    uint32_t r, g, b;
    if (frame.is565) {
      r = (p >> 11) & 0x1F;
      g = (p >> 5) & 0x3F;
      b = p & 0x1F;
      g = (g << 2) | (g >> 4);
    } else {
      r = (p >> 10) & 0x1F;
      g = (p >> 5) & 0x1F;
      b = p & 0x1F;
      g = (g << 3) | (g >> 2);
    }
    rgb[i * 3 + 0] = static_cast<uint8_t>((r << 3) | (r >> 2));
    rgb[i * 3 + 1] = static_cast<uint8_t>(g);
    rgb[i * 3 + 2] = static_cast<uint8_t>((b << 3) | (b >> 2));
  }
  return WritePngRgb(path, rgb.data(), frame.width, frame.height);
}

// "layout" is a setting, refused once the layout was read. "dump" is an event and returns true
// even when no frame exists or the write fails, so those cases print a message rather than count
// as bad arguments.
void RegisterDisplayVerbs() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterVerb("layout", [](const ScriptLine& line) {
      if (line.isEvent || line.args.size() != 1) return false;
      if (line.args[0] == "565") return SetPixelLayout(1);
      if (line.args[0] == "555") return SetPixelLayout(0);
      return false;
    });
    RegisterVerb("dump", [](const ScriptLine& line) {
      if (!line.isEvent || line.args.size() != 1) return false;
      const CapturedFrame* frame = LastPresentedFrame();
      if (frame == nullptr) {
        std::fprintf(stderr, "dump %s: no frame presented yet\n", line.args[0].c_str());
        return true;
      }
      if (!WriteFramePng(*frame, line.args[0])) {
        std::fprintf(stderr, "dump: cannot write %s\n", line.args[0].c_str());
      }
      return true;
    });
  });
}

const std::vector<DesktopMode>& DesktopModeRequests() { return modeRequests; }
void RefuseDesktopModesAbove(int32_t frequency) { refuseAbove = frequency; }
void SetDesktopMode(const DesktopMode& mode) { virtualDesktop = mode; }

void ResetDisplayState() {
  pending = PendingFrame{};
  // Any pointer from LastPresentedFrame dangles after this.
  delete lastFrame;
  lastFrame = nullptr;
  presentCount = 0;
  modeRequests.clear();
  refuseAbove = 0;
  virtualDesktop = DesktopMode{1920, 1080, 32, 60, 0};
  // The layout returns to 565 and becomes settable again only when this check returns true;
  // otherwise a layout already read stays fixed.
  if (detail::ResetLayoutIfNoDevice()) {
    layoutRead = false;
    chosenLayout = 1;
  }
}

}  // namespace headless
}  // namespace plat
