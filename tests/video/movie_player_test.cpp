/*
 * Tests MoviePlayer on the headless platform. Each test writes a generated AVI into a temporary
 * folder, opens the window, device, surfaces and input the way start-up does, and then drives
 * Open, SetDestRect, Play and Release. Scripted input keyed to presented frame numbers, together
 * with a virtual clock, lets the tests count presents, read back landed pixels and look for play
 * or stop entries in the audio log. Injected faults at each movie step check the error boxes and
 * that the player ends up released. SetUp and OpenGame must both run before any player call;
 * TearDown undoes them and resets the shared headless state.
 */
#include "video/movie_player.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "datafiles/avi_writer.h"
#include "graphics/graphics_globals.h"
#include "headless_platform.h"
#include "input/game_actions.h"
#include "input/mouse_state.h"
#include "movie_fixture.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/movie.h"
#include "platform/movie_codec.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "platform/window.h"
#include "scoped_temp_dir.h"

using movie_test::LeftColour;
using movie_test::MakeMovie;
using movie_test::Pack555;
using movie_test::Pack565;
using movie_test::RightColour;

namespace {

// The same path is used to write the movie and to open it, and LogHas matches audio log names
// against it exactly.
constexpr const char* kLogo = "data//TarvoLogo.avi";

// The main window needs a procedure; this one hands every message to the platform's default
// handling.
intptr_t Proc(const plat::Message& m) { return plat::DefaultWindowProc(m); }

// Whether the movie module is mapped into this process now.
bool MovieModuleMapped() {
  // Reads this process's memory map; a line counts only if it ends with a slash and the module
  // file name, so Open and Release can be checked for loading and unloading it.
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.ends_with(std::string("/") + plat::kMovieModuleFile)) return true;
  }
  return false;
}

// The game as start-up leaves it: a shown, focused window at the screen's
// top-left, the device and its surfaces, and keyboard input running.
class MoviePlayerTest : public ::testing::Test {
 protected:
  // Input verbs must be registered before any script is loaded, and leftover movie faults are
  // cleared so no earlier test's injection leaks in.
  void SetUp() override {
    plat::headless::RegisterInputVerbs();
    plat::headless::ClearMovieFaults();
    // The clock is set to a fixed start, so the elapsed times the tests measure come from playback
    // alone.
    plat::headless::SetClockStep(0);
    plat::headless::SetClock(50000);
    // The temporary folder exists before the relative data folder that kLogo names is made.
    folder = std::make_unique<ScopedTempDir>();
    ASSERT_TRUE(plat::MakeFolder("data"));
  }

  // The pixel layout is chosen before the device opens, so surfaces and presented frames use 5-6-5
  // (1) or 5-5-5 (0).
  void OpenGame(bool layout565 = true, int controlMode = kControlKeyboard) {
    ASSERT_TRUE(plat::headless::SetPixelLayout(layout565 ? 1 : 0));
    // These globals are what MoviePlayer and the input code read; the client rectangle is taken
    // after the window is shown.
    fullScreen = 0;
    mainWindow = plat::CreateMainWindow("Pelumia", "Pelumia", 640, 480, Proc);
    ASSERT_NE(mainWindow, nullptr);
    plat::ShowMainWindow(plat::ShowCommand::Show);
    clientRectOnScreen = plat::ClientRectOnScreen();
    appActive = 1;
    graphicsDevice = new GraphicsDevice();
    ASSERT_EQ(graphicsDevice->Open(mainWindow, 0, 640, 480, 16, 0, nullptr), 0);
    ASSERT_EQ(CreateSurfaces(), 1);
    // The joystick is attached and joystickMode is set before InitInput, so input starts in
    // joystick mode.
    if (controlMode == kControlJoystick) {
      plat::headless::SetInputDeviceAttached(plat::InputDevice::Joystick, true);
      joystickMode = 1;
    }
    ResumeInput();
    ResetInput();
    ASSERT_NE(InitInput(mainWindow, controlMode, 1), 0u);
    // Clicks are cleared last, so nothing left from setup can stop a movie on its first picture.
    ClearMouseClicks();
  }

  // Input, surfaces, device and window are torn down in reverse order of OpenGame, and the globals
  // are zeroed so the next test starts as if nothing had opened.
  void TearDown() override {
    ShutdownInput(mainWindow);
    DeleteSurfaces();
    delete graphicsDevice;
    graphicsDevice = nullptr;
    plat::DestroyMainWindow();
    mainWindow = nullptr;
    appActive = 0;
    joystickMode = 0;
    plat::headless::ClearScript();
    plat::headless::ClearMovieFaults();
    plat::headless::ResetDisplayState();
    plat::headless::ResetWindowState();
    // The folder goes last, after the platform state that may still refer to files in it.
    folder.reset();
  }

  // Events at frames counted from now (1 = the next presented frame).
  static void Script(const std::vector<std::pair<uint32_t, std::string>>& events) {
    std::string text, error;
    for (const auto& [frame, verb] : events) {
      // Frame numbers are relative: with FrameCount() at 10, the pair {3, "key-down 0x1C"} becomes
      // the line "13 key-down 0x1C".
      text += std::to_string(plat::FrameCount() + frame) + " " + verb + "\n";
    }
    ASSERT_TRUE(plat::headless::LoadScript(text, error)) << error;
  }

  // True when any audio log entry has this action and names the logo movie.
  static bool LogHas(const std::string& what) {
    for (const auto& e : plat::headless::AudioLog()) {
      if (e.what == what && e.name == kLogo) return true;
    }
    return false;
  }

  // Returns 0xDEAD when nothing has been presented; otherwise indexes the captured frame row-major
  // by its width.
  static uint16_t PresentedPixel(int x, int y) {
    const plat::headless::CapturedFrame* frame = plat::headless::LastPresentedFrame();
    if (frame == nullptr) return 0xDEAD;
    return frame->pixels[static_cast<size_t>(y) * frame->width + x];
  }

  // Members are built before SetUp and destroyed after TearDown, so the headless platform outlives
  // everything the test opens.
  FreshHeadlessPlatform platform;
  std::unique_ptr<ScopedTempDir> folder;
};

struct PlayCase {
  const char* name;
  bool soundTrack;
  bool layout565;
};

class MoviePlaysToTheEnd : public MoviePlayerTest, public ::testing::WithParamInterface<PlayCase> {};

// Every picture lands in the target, scaled to the window, at the movie's own
// pace on the virtual clock; the sound track starts with the movie and stops
// with the player.
TEST_P(MoviePlaysToTheEnd, EveryPictureLandsAtItsTime) {
  const PlayCase& c = GetParam();
  // Eight pictures at 20 fps give 50 ms per picture on the virtual clock; the sound, when present,
  // lasts one second.
  ASSERT_TRUE(WriteAvi(kLogo, MakeMovie(40, 30, 8, 20, AviVideoCodec::Lossless, c.soundTrack ? 1.0 : 0)));
  OpenGame(c.layout565);
  MoviePlayer player;
  // The module is not loaded before Open and is loaded after it.
  ASSERT_FALSE(MovieModuleMapped());
  ASSERT_EQ(player.Open(mainWindow, graphicsDevice, kLogo, 1, 1), 1);
  // A released count of 0 means the player now holds an open movie.
  EXPECT_EQ(player.released, 0u);
  EXPECT_TRUE(MovieModuleMapped());
  player.SetDestRect(clientRectOnScreen);

  const uint32_t presentsBefore = plat::headless::PresentCount();
  const uint32_t start = plat::NowMs();
  // Play blocks until the movie ends, so presents and clock time can be checked right after it
  // returns.
  EXPECT_EQ(player.Play(primarySurface), 1);
  EXPECT_EQ(plat::headless::PresentCount() - presentsBefore, 8u);
  EXPECT_EQ(plat::NowMs() - start, 8u * 50u);  // the last picture stays up its 50 ms too

  // Picture 7 is the last of 0..7; the fixture's colours are multiples of 8, so packing them is
  // exact in either layout.
  const uint16_t left = c.layout565 ? Pack565(LeftColour(7)) : Pack555(LeftColour(7));
  const uint16_t right = c.layout565 ? Pack565(RightColour(7)) : Pack555(RightColour(7));
  // The 40-column picture is stretched to 640: picture columns 0..19 land on screen columns 0..319
  // and columns 20..39 on 320..639, so the edge columns of each half are checked.
  EXPECT_EQ(PresentedPixel(0, 0), left);
  EXPECT_EQ(PresentedPixel(319, 479), left);
  EXPECT_EQ(PresentedPixel(320, 0), right);
  EXPECT_EQ(PresentedPixel(639, 479), right);
  EXPECT_TRUE(plat::headless::MessageBoxes().empty());

  // A play entry appears only when the file has a sound track and the player was opened with
  // sound.
  EXPECT_EQ(LogHas("play"), c.soundTrack);
  player.Release();
  EXPECT_EQ(player.released, 1u);
  EXPECT_EQ(player.mediaStream, nullptr);
  EXPECT_EQ(LogHas("stop"), c.soundTrack);
  // The movie libraries are let go with the last object of the movie.
  EXPECT_FALSE(MovieModuleMapped());
  // Played out: a second Play has nothing to show.
  EXPECT_EQ(player.Play(primarySurface), 0);
}

// The lambda names each case, so failures read as Movies/MoviePlaysToTheEnd.WithSound and so on.
INSTANTIATE_TEST_SUITE_P(Movies, MoviePlaysToTheEnd,
                         ::testing::Values(PlayCase{"WithSound", true, true},
                                           PlayCase{"WithoutSoundTrack", false, true},
                                           PlayCase{"Layout555", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A movie opened without sound plays silent even when the file has a track.
TEST_F(MoviePlayerTest, OpenedWithoutSoundPlaysSilent) {
  // The fourth argument to Open is 0 here, which asks for no sound even though the file has a
  // second of it.
  ASSERT_TRUE(WriteAvi(kLogo, MakeMovie(16, 16, 3, 10, AviVideoCodec::Raw, 1.0)));
  OpenGame();
  MoviePlayer player;
  ASSERT_EQ(player.Open(mainWindow, graphicsDevice, kLogo, 0, 1), 1);
  player.SetDestRect(clientRectOnScreen);
  EXPECT_EQ(player.Play(primarySurface), 1);
  EXPECT_FALSE(LogHas("play"));
}

struct StopCase {
  const char* name;
  std::vector<std::string> verbs;
};

class MovieStops : public MoviePlayerTest, public ::testing::WithParamInterface<StopCase> {};

// Confirm, cancel or a click ends the movie right after the picture it came with.
TEST_P(MovieStops, AtOnceOnConfirmCancelOrClick) {
  // Thirty pictures at 15 fps with two seconds of sound, so the movie would run far past the
  // scripted input.
  ASSERT_TRUE(WriteAvi(kLogo, MakeMovie(32, 24, 30, 15, AviVideoCodec::Lossless, 2.0)));
  OpenGame();
  MoviePlayer player;
  ASSERT_EQ(player.Open(mainWindow, graphicsDevice, kLogo, 1, 1), 1);
  player.SetDestRect(clientRectOnScreen);
  std::vector<std::pair<uint32_t, std::string>> events;
  // All verbs of a case share frame 3, so a click's move, press and release arrive together with
  // the third picture.
  for (const std::string& verb : GetParam().verbs) events.emplace_back(3, verb);
  Script(events);

  const uint32_t presentsBefore = plat::headless::PresentCount();
  EXPECT_EQ(player.Play(primarySurface), 1);
  // The input comes with the third present, so playback stops after it and the last picture shown
  // is picture 2, counting from 0.
  EXPECT_EQ(plat::headless::PresentCount() - presentsBefore, 3u);
  EXPECT_EQ(PresentedPixel(0, 0), Pack565(LeftColour(2)));
  player.Release();
  EXPECT_TRUE(LogHas("stop"));  // the sound is cut with the movie
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, MovieStops,
    ::testing::Values(StopCase{"Confirm", {"key-down 0x1C"}}, StopCase{"Cancel", {"key-down 0x01"}},
                      StopCase{"LeftClick", {"mouse-move 100 100", "mouse-down left", "mouse-up left"}},
                      StopCase{"RightClick", {"mouse-move 100 100", "mouse-down right", "mouse-up right"}}),
    [](const auto& info) { return std::string(info.param.name); });

// In joystick mode the stick is polled once a picture, so a button pressed
// with one picture stops the movie with the next.
TEST_F(MoviePlayerTest, JoystickConfirmStopsTheMovieAtTheNextPoll) {
  // Without a sound track only the pictures set the pace.
  ASSERT_TRUE(WriteAvi(kLogo, MakeMovie(32, 24, 30, 15, AviVideoCodec::Lossless, 0)));
  OpenGame(true, kControlJoystick);
  MoviePlayer player;
  ASSERT_EQ(player.Open(mainWindow, graphicsDevice, kLogo, 1, 1), 1);
  player.SetDestRect(clientRectOnScreen);
  Script({{3, "joy-button 0 down"}});
  const uint32_t presentsBefore = plat::headless::PresentCount();
  EXPECT_EQ(player.Play(primarySurface), 1);
  // The button goes down with frame 3 but is only read at the next poll, so one more picture
  // appears than with the keyboard.
  EXPECT_EQ(plat::headless::PresentCount() - presentsBefore, 4u);
}

TEST_F(MoviePlayerTest, LostFocusStopsTheMovieBeforeItsFirstPicture) {
  ASSERT_TRUE(WriteAvi(kLogo, MakeMovie(16, 16, 10, 10, AviVideoCodec::Raw, 0)));
  OpenGame();
  MoviePlayer player;
  ASSERT_EQ(player.Open(mainWindow, graphicsDevice, kLogo, 1, 1), 1);
  player.SetDestRect(clientRectOnScreen);
  // Focus is dropped after Open: Play still reports 1 but stops before presenting anything.
  appActive = 0;
  const uint32_t presentsBefore = plat::headless::PresentCount();
  EXPECT_EQ(player.Play(primarySurface), 1);
  EXPECT_EQ(plat::headless::PresentCount(), presentsBefore);
}

// A movie larger than the destination is clipped to the target surface: the
// middle of the picture lands 1:1 and nothing outside the surface is touched.
TEST_F(MoviePlayerTest, ALargerMovieIsClippedToTheTarget) {
  // The 800x600 picture and the 800x600 destination give a 1:1 copy; offsetting by (-80, -60) puts
  // picture column 80 at target column 0.
  ASSERT_TRUE(WriteAvi(kLogo, MakeMovie(800, 600, 2, 10, AviVideoCodec::Lossless, 0)));
  OpenGame();
  MoviePlayer player;
  ASSERT_EQ(player.Open(mainWindow, graphicsDevice, kLogo, 1, 1), 1);
  player.SetDestRect(plat::Rect{-80, -60, 720, 540});
  ASSERT_EQ(player.Play(renderTarget), 1);
  const uint16_t* pixels = renderTarget->Lock();
  ASSERT_NE(pixels, nullptr);
  // The pitch is in bytes, and each 16-bit pixel takes two of them.
  const int row = renderTarget->GetPitch() / 2;
  // Target columns 0..319 hold picture columns 80..399, all in the left half (below 400); column
  // 320 is picture column 400, the first right-half column.
  EXPECT_EQ(pixels[0], Pack565(LeftColour(1)));
  EXPECT_EQ(pixels[319], Pack565(LeftColour(1)));  // picture column 399
  EXPECT_EQ(pixels[320], Pack565(RightColour(1)));
  EXPECT_EQ(pixels[479 * row + 639], Pack565(RightColour(1)));
  renderTarget->Unlock();
}

// The centred picture sits in the middle of the screen (the desktop when
// windowed, the display mode in full screen), also when it is larger.
TEST_F(MoviePlayerTest, CentredOnTheScreen) {
  // Open itself centres the destination on the desktop at the picture's size.
  ASSERT_TRUE(WriteAvi(kLogo, MakeMovie(40, 30, 1, 10, AviVideoCodec::Raw, 0)));
  OpenGame();
  MoviePlayer player;
  ASSERT_EQ(player.Open(mainWindow, graphicsDevice, kLogo, 1, 1), 1);
  plat::DesktopMode desktop;
  ASSERT_TRUE(plat::ReadDesktopMode(desktop));
  EXPECT_EQ(player.destRect.left, (desktop.width - 40) / 2);
  EXPECT_EQ(player.destRect.top, (desktop.height - 30) / 2);
  EXPECT_EQ(player.destRect.right - player.destRect.left, 40);
  EXPECT_EQ(player.destRect.bottom - player.destRect.top, 30);

  // A source 101 wider and 51 taller than the desktop centres to a negative origin: -101 halved
  // rounds down to -51, and -51 halved to -26.
  player.sourceRect = plat::Rect{0, 0, desktop.width + 101, desktop.height + 51};
  player.CenterSourceRect();
  EXPECT_EQ(player.destRect.left, -51);  // an arithmetic shift rounds down
  EXPECT_EQ(player.destRect.top, -26);
  // The right edge is left plus width: -51 + desktop.width + 101 = desktop.width + 50.
  EXPECT_EQ(player.destRect.right, desktop.width + 50);
}

TEST_F(MoviePlayerTest, AMissingFileFailsAtTheOpenStepWithItsBox) {
  // No movie is written, so opening the file is the step that fails.
  OpenGame();
  MoviePlayer player;
  EXPECT_EQ(player.Open(mainWindow, graphicsDevice, kLogo, 1, 1), 0);
  ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(plat::headless::MessageBoxes()[0].text, "pAMStream->OpenFile() failed with HRESULT(0x80070002)");
  // The box caption is the player's caption, which the default-constructed player test shows as
  // well.
  EXPECT_EQ(plat::headless::MessageBoxes()[0].caption, "Visual Process");
  EXPECT_EQ(player.released, 1u);
  EXPECT_EQ(player.mediaStream, nullptr);
  EXPECT_EQ(player.Play(primarySurface), 0);
}

TEST_F(MoviePlayerTest, ACorruptFileFailsCleanly) {
  // Sixteen header bytes followed by 4000 patterned bytes; only the HRESULT prefix is checked, so
  // any code in that range passes.
  std::string junk("RIFF\x40\0\0\0AVI LIST", 16);
  for (int i = 0; i < 4000; ++i) junk += static_cast<char>((i * 37) & 0xFF);
  ASSERT_TRUE(plat::WriteFileAtomically(kLogo, junk.data(), junk.size()));
  OpenGame();
  MoviePlayer player;
  EXPECT_EQ(player.Open(mainWindow, graphicsDevice, kLogo, 1, 1), 0);
  ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(plat::headless::MessageBoxes()[0].text.rfind("pAMStream->OpenFile() failed with HRESULT(0x8004", 0), 0u)
      << plat::headless::MessageBoxes()[0].text;
  EXPECT_EQ(player.released, 1u);
  EXPECT_EQ(player.Play(primarySurface), 0);
}

struct StepCase {
  const char* name;
  plat::headless::MovieStep step;
  const char* box;
};

class MovieStepFails : public MoviePlayerTest, public ::testing::WithParamInterface<StepCase> {};

// Whichever step fails shows its own box, leaves the player released and
// holding nothing, and Play then shows nothing; the sound never starts.
TEST_P(MovieStepFails, ShowsItsBoxAndLeavesThePlayerReleased) {
  // Each case fails exactly one step with the same HRESULT, so the box text differs only by the
  // step's name.
  const StepCase& c = GetParam();
  ASSERT_TRUE(WriteAvi(kLogo, MakeMovie(16, 16, 4, 10, AviVideoCodec::Raw, 1.0)));
  OpenGame();
  plat::headless::FailMovieStep(c.step, static_cast<int32_t>(0x80004005u));
  {
    MoviePlayer player;
    EXPECT_EQ(player.Open(mainWindow, graphicsDevice, kLogo, 1, 1), 0);
    const auto& boxes = plat::headless::MessageBoxes();
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, std::string(c.box) + " failed with HRESULT(0x80004005)");
    EXPECT_EQ(boxes[0].caption, "Visual Process");
    // Only a failed create adds a second box, with its own caption and a hint naming the stream.
    if (c.step == plat::headless::MovieStep::Create) {
      ASSERT_EQ(boxes.size(), 2u);
      EXPECT_EQ(boxes[1].caption, "Show Stream");
      EXPECT_NE(boxes[1].text.find("MovieStream\nCheck you have run regsvr32 amstream.dll"), std::string::npos);
    } else {
      EXPECT_EQ(boxes.size(), 1u);
    }
    EXPECT_EQ(player.released, 1u);
    EXPECT_EQ(player.mediaStream, nullptr);
    EXPECT_EQ(player.videoStream, nullptr);
    EXPECT_EQ(player.pictureStream, nullptr);
    EXPECT_EQ(player.sample, nullptr);
    EXPECT_EQ(player.sampleSurface, nullptr);
    const uint32_t presentsBefore = plat::headless::PresentCount();
    EXPECT_EQ(player.Play(primarySurface), 0);
    EXPECT_EQ(plat::headless::PresentCount(), presentsBefore);
    player.Release();  // a second release is harmless, and so is the destructor's
  }
  EXPECT_FALSE(LogHas("play"));
}

// The cases follow the order of the steps Open performs, from creating the stream object to
// setting its state.
INSTANTIATE_TEST_SUITE_P(
    Steps, MovieStepFails,
    ::testing::Values(
        StepCase{"Create", plat::headless::MovieStep::Create, "CoCreateInstance()"},
        StepCase{"Initialize", plat::headless::MovieStep::Initialize, "pAMStream->Initialize()"},
        StepCase{"AddVideo", plat::headless::MovieStep::AddVideo, "First pAMStream->AddMediaStream()"},
        StepCase{"AddAudio", plat::headless::MovieStep::AddAudio, "Second pAMStream->AddMediaStream()"},
        StepCase{"OpenFile", plat::headless::MovieStep::OpenFile, "pAMStream->OpenFile()"},
        StepCase{"GetMediaStream", plat::headless::MovieStep::GetMediaStream, "pAMStream->GetMediaStream()"},
        StepCase{"QueryVideo", plat::headless::MovieStep::QueryVideo, "pAMStream->QueryInterface()"},
        StepCase{"CreateSample", plat::headless::MovieStep::CreateSample, "pAMStream->CreateSample()"},
        StepCase{"GetSurface", plat::headless::MovieStep::GetSurface, "pAMStream->GetSurface()"},
        StepCase{"SetState", plat::headless::MovieStep::SetState, "pAMStream->SetState()"}),
    [](const auto& info) { return std::string(info.param.name); });

// A decoding failure in the middle ends the movie like its end; a blit that
// fails (the target is locked) makes Play report 0.
TEST_F(MoviePlayerTest, UpdateFailureEndsTheMovieAndBlitFailureReportsZero) {
  // Ten raw pictures; the first half of the test fails decoding, the second half locks the target.
  ASSERT_TRUE(WriteAvi(kLogo, MakeMovie(16, 16, 10, 10, AviVideoCodec::Raw, 0)));
  OpenGame();
  {
    MoviePlayer player;
    ASSERT_EQ(player.Open(mainWindow, graphicsDevice, kLogo, 1, 1), 1);
    player.SetDestRect(clientRectOnScreen);
    // The fault is set after Open succeeded, so only decoding during Play fails.
    plat::headless::FailMovieStep(plat::headless::MovieStep::Update, static_cast<int32_t>(0x80004005u));
    const uint32_t presentsBefore = plat::headless::PresentCount();
    // Play still returns 1 even though nothing was presented.
    EXPECT_EQ(player.Play(primarySurface), 1);
    EXPECT_EQ(plat::headless::PresentCount(), presentsBefore);
  }
  MoviePlayer player;
  ASSERT_EQ(player.Open(mainWindow, graphicsDevice, kLogo, 1, 1), 1);
  player.SetDestRect(plat::Rect{0, 0, 16, 16});
  // With the render target locked, the blit into it fails and Play reports 0.
  ASSERT_NE(renderTarget->Lock(), nullptr);
  EXPECT_EQ(player.Play(renderTarget), 0);
  renderTarget->Unlock();
  // A null target also reports 0.
  EXPECT_EQ(player.Play(nullptr), 0);
}

TEST_F(MoviePlayerTest, PlayWithoutAnOpenMovieShowsNothing) {
  OpenGame();
  MoviePlayer player;
  // A new player starts counted as released and with its caption already set, so Play and Release
  // are valid before any Open.
  EXPECT_EQ(player.released, 1u);
  EXPECT_STREQ(player.caption, "Visual Process");
  EXPECT_EQ(player.Play(primarySurface), 0);
  player.Release();
}

}  // namespace

namespace {

// The stream object is held from a successful OpenStream on; releasing the
// player then drops it (and its sound) even though no sample was made.
TEST_F(MoviePlayerTest, ReleaseDropsAStreamOpenedWithoutASample) {
  ASSERT_TRUE(WriteAvi(kLogo, MakeMovie(16, 16, 4, 10, AviVideoCodec::Raw, 1.0)));
  OpenGame();
  MoviePlayer player;
  // Open is bypassed, so the device it would store is set by hand.
  player.directDraw = graphicsDevice;
  // OpenStream reports success with 0, unlike Open's 1; released stays 1 because no sample was
  // made.
  ASSERT_EQ(player.OpenStream(kLogo, 1), 0);
  ASSERT_NE(player.mediaStream, nullptr);
  EXPECT_EQ(player.released, 1u);
  // The weak pointer expires only if the player held the last reference, which is what Release is
  // expected to drop.
  std::weak_ptr<plat::MovieStream> stream = player.mediaStream;
  player.Release();
  EXPECT_EQ(player.mediaStream, nullptr);
  EXPECT_TRUE(stream.expired());
}

}  // namespace
