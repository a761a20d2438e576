/*
 * Checks what PresentFrame hands to the headless display: a pixel-exact copy of the render target,
 * one frame count per present, a frame that outlives later changes to the surfaces, a PNG dump
 * when a script asks for one, and a BMP screenshot in Save for each Print Screen press. Each test
 * opens the game through GraphicsTest, draws a known picture into renderTarget and compares the
 * recorded frame or the written file with the render target's own pixels. Tests that loop over
 * cases call TearDown and then SetUp, so each case starts with a fresh display and working folder.
 * BMP encoding of a surface rectangle, including the refused rectangles and the lock check, is
 * tested here as well.
 */
#include "graphics/present.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/tracked_memory.h"
#include "graphics/blend.h"
#include "graphics/pixel.h"
#include "graphics_fixture.h"
#include "input/key_latches.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/script.h"

namespace {

namespace fs = std::filesystem;

// A picture with something different in every row and column: a gradient,
// a filled box, an outline and a half-transparent band.
void DrawKnownPicture(Surface& target) {
  uint16_t* p = target.Lock();
  ASSERT_NE(p, nullptr);
  // Is565 returns the layout value that PackColor expects: 1 for 5-6-5 and 0 for 5-5-5.
  const int layout = target.Is565();
  // The pitch is in bytes, so halving it gives the row stride in uint16_t pixels.
  const int rowPixels = target.GetPitch() / 2;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      p[y * rowPixels + x] = PackColor(x * 255 / 639, y * 255 / 479, (x ^ y) & 0xFF, layout);
  // This call takes the byte pitch, unlike the outline below; the box spans columns 100..199 and
  // rows 50..149 and holds pixel (150, 120), which is checked later.
  FillRect16(p, 100, 50, 199, 149, PackColor(255, 0, 0, layout), target.GetPitch());
  // The outline makes the corner pixels (0, 0) and (639, 479) white.
  RectOutline16(p, 0, 0, 639, 479, PackColor(255, 255, 255, layout), rowPixels);
  InstallBlendFunctions(layout);
  std::vector<uint16_t> white(640, PackColor(255, 255, 255, layout));
  // InstallBlendFunctions must run for this layout before GetBlendRow is used; each row of 640
  // pixels is passed as 1280 bytes.
  for (int y = 300; y < 310; ++y) GetBlendRow(1, 8)(p + y * rowPixels, white.data(), 640 * 2);
  target.Unlock();
}

// Copies only width pixels from each row, dropping any pitch padding, so the result is width x
// height; it is empty when the lock fails.
std::vector<uint16_t> Pixels(Surface& s) {
  const uint16_t* p = s.Lock();
  std::vector<uint16_t> out;
  if (p == nullptr) return out;
  for (int y = 0; y < s.GetHeight(); ++y)
    out.insert(out.end(), p + y * s.GetPitch() / 2, p + y * s.GetPitch() / 2 + s.GetWidth());
  s.Unlock();
  return out;
}

using PresentTest = GraphicsTest;

TEST_F(PresentTest, AKnownPictureLandsOneToOneWindowedAndFullScreen) {
  struct Case {
    bool full;
    int layout;
    int x, y;
  };
  const Case cases[] = {{false, 1, 0, 0}, {false, 1, 120, 45}, {false, 0, 7, 3},
                        {true, 1, 0, 0},  {true, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "full " << c.full << " layout " << c.layout << " at "
                                    << c.x << "," << c.y);
    TearDown();
    SetUp();
    // The layout must be chosen before OpenGame, because it is fixed once the surfaces exist.
    ASSERT_TRUE(plat::headless::SetPixelLayout(c.layout));
    ASSERT_TRUE(OpenGame(c.full, c.x, c.y));
    DrawKnownPicture(*renderTarget);
    const std::vector<uint16_t> expected = Pixels(*renderTarget);
    const uint32_t framesBefore = plat::FrameCount();
    const uint32_t presentsBefore = plat::headless::PresentCount();

    PresentFrame();

    EXPECT_EQ(plat::FrameCount(), framesBefore + 1);  // one frame per present
    ASSERT_EQ(plat::headless::PresentCount(), presentsBefore + 1);
    const auto* frame = plat::headless::LastPresentedFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width, 640);
    EXPECT_EQ(frame->height, 480);
    EXPECT_EQ(frame->is565, c.layout);
    EXPECT_EQ(frame->fullScreen, c.full);
    ASSERT_EQ(frame->pixels.size(), expected.size());
    // An exact match means presenting copies pixels without converting them.
    EXPECT_TRUE(frame->pixels == expected);
    // Index 120 * 640 + 150 is row 120, column 150, inside the red box.
    EXPECT_EQ(frame->pixels[120 * 640 + 150], PackColor(255, 0, 0, c.layout));
    EXPECT_EQ(frame->pixels[479 * 640 + 639], PackColor(255, 255, 255, c.layout));
  }
}

TEST_F(PresentTest, TheLastPresentedFrameStaysAsShownWhenThePrimaryChangesUnpresented) {
  for (bool full : {false, true}) {
    SCOPED_TRACE(full ? "full screen" : "windowed");
    TearDown();
    SetUp();
    ASSERT_TRUE(OpenGame(full));
    DrawKnownPicture(*renderTarget);
    const std::vector<uint16_t> shown = Pixels(*renderTarget);
    PresentFrame();
    uint16_t* p = primarySurface->Lock();
    ASSERT_NE(p, nullptr);
    // Writes into the first 10 rows of the primary without presenting.
    std::fill(p, p + 640 * 10, uint16_t{0x1234});
    primarySurface->Unlock();
    const auto* frame = plat::headless::LastPresentedFrame();
    ASSERT_NE(frame, nullptr);
    // The recorded frame is its own copy, so the unpresented change does not reach it.
    EXPECT_TRUE(frame->pixels == shown);

    // Presented again, the frame is the new one; it outlives the surfaces.
    renderTarget->Fill(0x0841);
    const std::vector<uint16_t> second = Pixels(*renderTarget);
    PresentFrame();
    ReleaseSurfaces();
    frame = plat::headless::LastPresentedFrame();
    ASSERT_NE(frame, nullptr);
    // presentNumber is 2 because SetUp restarted the count at the start of this case.
    EXPECT_EQ(frame->presentNumber, 2u);
    EXPECT_TRUE(frame->pixels == second);
  }
}

TEST_F(PresentTest, NothingIsPresentedWhileTheSurfacesAreGone) {
  ASSERT_TRUE(OpenGame(true));
  ReleaseSurfaces();
  // With no surfaces, PresentFrame records nothing.
  PresentFrame();
  EXPECT_EQ(plat::headless::PresentCount(), 0u);
  // Recovery order: restore the mode, reapply cooperation, then recreate the surfaces;
  // CreateSurfaces returns 1 on success.
  ASSERT_EQ(graphicsDevice->RestoreMode(), 0);
  ASSERT_EQ(graphicsDevice->ApplyCooperativeLevel(mainWindow), 0);
  ASSERT_EQ(CreateSurfaces(), 1);
  PresentFrame();
  EXPECT_EQ(plat::headless::PresentCount(), 1u);
}

TEST_F(PresentTest, DumpVerbWritesThePresentedFrameAsPng) {
  std::string error;
  // The script sets the 5-5-5 layout and asks for a dump on the second present; it is loaded
  // before OpenGame so that the layout takes effect.
  ASSERT_TRUE(plat::headless::LoadScript("layout 555\n2 dump frame2.png\n", error)) << error;
  ASSERT_TRUE(OpenGame(false));
  ASSERT_EQ(renderTarget->Is565(), 0);
  DrawKnownPicture(*renderTarget);
  PresentFrame();
  EXPECT_FALSE(fs::exists("frame2.png"));
  PresentFrame();
  ASSERT_TRUE(fs::exists("frame2.png"));

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, "frame2.png"));
  // Asking for RGB makes libpng expand the image to 8 bits per channel.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 480u);
  const uint8_t* red = &rgb[(120 * 640 + 150) * 3];
  // A full 5-bit channel reads back as 255 and an empty one as 0, unlike the 248 that
  // ConvertRgb16To24 gives.
  EXPECT_EQ(red[0], 255);
  EXPECT_EQ(red[1], 0);
  EXPECT_EQ(red[2], 0);
  const uint8_t* corner = &rgb[0];
  EXPECT_EQ(corner[0], 255);
  EXPECT_EQ(corner[1], 255);
  EXPECT_EQ(corner[2], 255);
  // Clears the script so that it does not act in later tests.
  plat::headless::ClearScript();
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST_F(PresentTest, BmpOfASmallSurface) {
  ASSERT_TRUE(OpenGame(false));
  Surface s;
  // The 3 x 2 surface is indexed below as rows of 3 contiguous pixels.
  ASSERT_EQ(s.CreateOffscreen(graphicsDevice, 3, 2, kMemorySystem), 0);
  uint16_t* p = s.Lock();
  ASSERT_NE(p, nullptr);
  p[0] = 0xFFFF;  // top row: white, red, green
  p[1] = 0xF800;
  p[2] = 0x07E0;
  p[3] = 0x001F;  // bottom row: blue, black, (1,1,1)
  p[4] = 0x0000;
  p[5] = 0x0841;
  s.Unlock();

  std::FILE* file = std::fopen("small.bmp", "wb");
  ASSERT_NE(file, nullptr);
  // The pixel buffer is one tracked block, freed again when the file is written.
  const int32_t live = TrackedLiveCount();
  const int32_t total = TrackedTotalCount();
  // The rectangle is given as inclusive corners (0, 0)..(2, 1), so the whole 3 x 2 surface is
  // saved.
  EXPECT_EQ(s.SaveRectAsBmp(file, 0, 0, 2, 1), kBmpOk);
  // Exactly one tracked allocation was made, and it was freed again before the call returned.
  EXPECT_EQ(TrackedTotalCount(), total + 1);
  EXPECT_EQ(TrackedLiveCount(), live);
  std::fclose(file);
  const std::vector<uint8_t> bytes = ReadFile("small.bmp");
  // Size 78 = 54 header bytes + 2 rows of 12 (9 bytes padded to a multiple of 4); pixels are
  // written blue, green, red, so 5-6-5 blue 0x001F becomes 248, 0, 0 and 0x0841 becomes 8, 8, 8.
  const std::vector<uint8_t> expected = {
      'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,      // file header
      40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,   // size, width, height, planes, bits
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,     // compression, image size, resolution
      0, 0, 0, 0, 0, 0, 0, 0,                             // colours
      248, 0, 0, 0, 0, 0, 8, 8, 8, 0, 0, 0,               // bottom row first, 3 bytes of 0
      248, 252, 248, 0, 0, 248, 0, 252, 0, 0, 0, 0,       // top row
  };
  EXPECT_EQ(bytes, expected);

  // A rectangle that is not inside the surface is refused; so is a locked one.
  BmpBytes out;
  // Right or bottom past the edge, a negative left, right before left, bottom before top.
  const int bad[][4] = {{0, 0, 3, 1}, {0, 0, 2, 2}, {-1, 0, 1, 1}, {2, 0, 1, 1}, {0, 1, 2, 0}};
  for (const auto& r : bad) EXPECT_EQ(s.EncodeRectAsBmp(out, r[0], r[1], r[2], r[3]), kBmpBadRect);
  EXPECT_TRUE(out.empty());
  ASSERT_NE(s.Lock(), nullptr);
  // EncodeRectAsBmp takes its own lock, so it fails while the caller holds one.
  EXPECT_EQ(s.EncodeRectAsBmp(out, 0, 0, 2, 1), kBmpLockFailed);
  s.Unlock();
  // A part of the surface: one pixel, a row of 4 bytes.
  ASSERT_EQ(s.EncodeRectAsBmp(out, 1, 1, 1, 1), kBmpOk);
  // 54 header bytes + one 3-byte pixel padded to 4 = 58; pixel (1, 1) is black.
  ASSERT_EQ(out.size(), 58u);
  EXPECT_EQ(std::vector<uint8_t>(out.data() + 54, out.data() + out.size()), (std::vector<uint8_t>{0, 0, 0, 0}));
}

plat::CalendarTime At(int hour, int minute, int second, int ms) {
  plat::CalendarTime t;
  t.year = 2026;
  t.month = 3;
  t.day = 14;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  t.millisecond = ms;
  return t;
}

// Sorted file names in Save; an empty list when the folder does not exist.
std::vector<std::string> Screenshots() {
  std::vector<std::string> names;
  if (!fs::exists("Save")) return names;
  for (const auto& e : fs::directory_iterator("Save")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(PresentTest, PrintScreenWritesOneFilePerPress) {
  ASSERT_TRUE(OpenGame(false));
  ASSERT_TRUE(plat::MakeFolder("Save"));
  DrawKnownPicture(*renderTarget);
  // Only the first of the two calendar times appears in the file name.
  plat::headless::SetCalendar(At(14, 5, 9, 42), At(5, 5, 9, 42));

  keyHeld[kScanPrintScreen] = 1;
  // The first frame with the key down only notes the press; the file is written on the following
  // call.
  PresentFrame();  // the key is seen
  EXPECT_TRUE(Screenshots().empty());
  for (int i = 0; i < 5; ++i) PresentFrame();  // taken once, however long it is held
  // The name is the date, then hours, minutes, seconds and milliseconds, each padded with zeros.
  EXPECT_EQ(Screenshots(), (std::vector<std::string>{"20260314-14h05m09s042.bmp"}));

  keyHeld[kScanPrintScreen] = 0;
  PresentFrame();
  plat::headless::SetCalendar(At(14, 5, 10, 7), At(5, 5, 10, 7));
  keyHeld[kScanPrintScreen] = 1;
  PresentFrame();
  // A press that lasts a single frame is still saved on the next call.
  keyHeld[kScanPrintScreen] = 0;  // released at once: still written on the next call
  PresentFrame();
  EXPECT_EQ(Screenshots(), (std::vector<std::string>{"20260314-14h05m09s042.bmp",
                                                     "20260314-14h05m10s007.bmp"}));
  PresentFrame();
  PresentFrame();
  EXPECT_EQ(Screenshots().size(), 2u);

  // The file holds the frame: a 640 x 480 BMP, bottom row first.
  const std::vector<uint8_t> bytes = ReadFile("Save/20260314-14h05m09s042.bmp");
  // 640 x 3 = 1920 bytes per row needs no padding, so the file is 54 + 1920 x 480 bytes.
  ASSERT_EQ(bytes.size(), 54u + 1920u * 480u);
  std::vector<uint8_t> topRow(1920);
  const std::vector<uint16_t> pixels = Pixels(*renderTarget);
  // Rows are stored bottom first, so the last 1920 bytes of the file are the top row.
  ConvertRgb16To24(topRow.data(), pixels.data(), 640, 1);
  EXPECT_TRUE(std::equal(topRow.begin(), topRow.end(), bytes.end() - 1920));
}

TEST_F(PresentTest, ScreenshotWithoutASaveFolderLeavesNothingAndWaitsForANewPress) {
  ASSERT_TRUE(OpenGame(false));
  plat::headless::SetCalendar(At(1, 2, 3, 4), At(1, 2, 3, 4));
  keyHeld[kScanPrintScreen] = 1;
  PresentFrame();
  PresentFrame();
  // The failed write still marks the press as handled, so holding the key does not retry it.
  EXPECT_EQ(screenshotTaken, 1);
  EXPECT_FALSE(fs::exists("Save"));
  ASSERT_TRUE(plat::MakeFolder("Save"));
  PresentFrame();  // still the same press: no second attempt
  EXPECT_TRUE(Screenshots().empty());
  keyHeld[kScanPrintScreen] = 0;
  PresentFrame();
  EXPECT_EQ(screenshotKeyDown, 0);
  // Releasing the key clears both flags, and only a new press tries again.
  EXPECT_EQ(screenshotTaken, 0);
  keyHeld[kScanPrintScreen] = 1;
  PresentFrame();
  PresentFrame();
  EXPECT_EQ(Screenshots(), (std::vector<std::string>{"20260314-01h02m03s004.bmp"}));
  keyHeld[kScanPrintScreen] = 0;
  // Nothing but the finished file is in the Save folder (no temporary left
  // over), and beside it only the memory report that the picture's buffer wrote.
  size_t saved = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator("Save")) ++saved;
  EXPECT_EQ(saved, 1u);
  // The working folder holds only Save and the memory report.
  for (const auto& e : fs::directory_iterator(".")) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name == "Save" || name == "Memory.log") << name;
  }
}

}  // namespace
