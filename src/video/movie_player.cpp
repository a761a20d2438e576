/*
 * Plays a movie file through the platform movie stream, copying each decoded picture to a target
 * surface. Open keeps the window and device, OpenStream builds the stream, and CreateSample
 * fetches a sample and its surface and starts the stream running. Play then blits sourceRect to
 * destRect until the movie ends, focus is lost or the player skips. Failing steps show a box, and
 * CreateSample's failures also release everything.
 */
#include "video/movie_player.h"

#include <cstdio>
#include <string>

#include "core/app_state.h"
#include "input/game_actions.h"
#include "input/mouse_state.h"

namespace {

// The screen the picture is centred on: the display mode in full screen, the
// desktop otherwise.
void ScreenSize(const GraphicsDevice* device, int32_t& width, int32_t& height) {
  // 640 x 480 stays when there is no mode set and no usable desktop size.
  width = 640;
  height = 480;
  const plat::DisplayDevice* display = device != nullptr ? device->GetDirectDraw() : nullptr;
  if (display != nullptr && display->IsModeSet()) {
    width = display->ModeWidth();
    height = display->ModeHeight();
    return;
  }
  plat::DesktopMode desktop;
  if (plat::ReadDesktopMode(desktop) && desktop.width > 0 && desktop.height > 0) {
    width = desktop.width;
    height = desktop.height;
  }
}

}  // namespace

MoviePlayer::MoviePlayer() = default;

MoviePlayer::~MoviePlayer() { Release(); }

void MoviePlayer::ShowError(const char* format, int32_t code) const {
  char text[160];
  // The code is passed as unsigned to match each format's %X; longer text is cut to the buffer.
  std::snprintf(text, sizeof text, format, static_cast<unsigned>(code));
  plat::MessageBox(text, caption);
}

int32_t MoviePlayer::Open(plat::WindowHandle window, GraphicsDevice* device, const char* path,
                          int32_t withAudio, int32_t centre) {
  ownerWindow = window;
  // Stored first because OpenStream takes the display from directDraw.
  directDraw = device;
  if (OpenStream(path, withAudio) != 0) return 0;
  return CreateSample(centre) == 0 ? 1 : 0;
}

int32_t MoviePlayer::OpenStream(const char* path, int32_t withAudio) {
  // The stream stays local until every step succeeds, so a failure drops it and leaves mediaStream
  // unchanged.
  std::shared_ptr<plat::MovieStream> stream;
  int32_t result = plat::MovieStream::Create(stream);
  if (result != 0) {
    ShowError("CoCreateInstance() failed with HRESULT(0x%8.8X)", result);
    plat::MessageBox("Could not create MovieStream\nCheck you have run regsvr32 amstream.dll",
                     "Show Stream");
    return result;
  }
  result = stream->Initialize();
  if (result != 0) {
    ShowError("pAMStream->Initialize() failed with HRESULT(0x%8.8X)", result);
    return result;
  }
  plat::DisplayDevice* display = directDraw != nullptr ? directDraw->GetDirectDraw() : nullptr;
  // Video is tied to the device's display, null without a device; audio gets the default renderer
  // and no display.
  result = stream->AddMediaStream(display, plat::MovieMediaId::PrimaryVideo, 0);
  if (result != 0) {
    ShowError("First pAMStream->AddMediaStream() failed with HRESULT(0x%8.8X)", result);
    return result;
  }
  if (withAudio) {
    result = stream->AddMediaStream(nullptr, plat::MovieMediaId::PrimaryAudio,
                                    plat::kMovieAddDefaultRenderer);
    if (result != 0) {
      ShowError("Second pAMStream->AddMediaStream() failed with HRESULT(0x%8.8X)", result);
      return result;
    }
  }
  result = stream->OpenFile(path != nullptr ? path : "");
  if (result != 0) {
    ShowError("pAMStream->OpenFile() failed with HRESULT(0x%8.8X)", result);
    return result;
  }
  mediaStream = stream;
  return 0;
}

int32_t MoviePlayer::CreateSample(int32_t centre) {
  if (mediaStream == nullptr) return plat::kMovieWrongState;
  // Cleared first so that the Release on any failing step below tears down what was got so far.
  released = 0;
  int32_t result = mediaStream->GetMediaStream(plat::MovieMediaId::PrimaryVideo, videoStream);
  if (result != 0) {
    ShowError("pAMStream->GetMediaStream() failed with HRESULT(0x%8.8X)", result);
    Release();
    return result;
  }
  result = videoStream->QueryVideo(pictureStream);
  if (result != 0) {
    ShowError("pAMStream->QueryInterface() failed with HRESULT(0x%8.8X)", result);
    Release();
    return result;
  }
  result = pictureStream->CreateSample(sample);
  if (result != 0) {
    ShowError("pAMStream->CreateSample() failed with HRESULT(0x%8.8X)", result);
    Release();
    return result;
  }
  result = sample->GetSurface(sampleSurface, sourceRect);
  if (result != 0) {
    ShowError("pAMStream->GetSurface() failed with HRESULT(0x%8.8X)", result);
    Release();
    return result;
  }
  result = mediaStream->SetState(plat::MovieRunState::Running);
  if (result != 0) {
    ShowError("pAMStream->SetState() failed with HRESULT(0x%8.8X)", result);
    Release();
    return result;
  }
  if (centre) CenterSourceRect();
  return 0;
}

void MoviePlayer::CenterSourceRect() {
  int32_t screenWidth = 0, screenHeight = 0;
  ScreenSize(directDraw, screenWidth, screenHeight);
  // Halves the spare room: a 320 x 240 picture at 0, 0 on a 640 x 480 screen gives 160, 120, 480,
  // 360; a picture larger than the screen gets negative left and top.
  destRect.left = (screenWidth - sourceRect.right) >> 1;
  destRect.right = destRect.left + (sourceRect.right - sourceRect.left);
  destRect.top = (screenHeight - sourceRect.bottom) >> 1;
  destRect.bottom = destRect.top + (sourceRect.bottom - sourceRect.top);
}

void MoviePlayer::SetDestRect(const plat::Rect& rect) { destRect = rect; }

int32_t MoviePlayer::Play(Surface* target) {
  if (sample == nullptr) return 0;
  plat::DisplaySurface* targetSurface = target != nullptr ? target->GetDDSurface() : nullptr;
  for (;;) {
    // A nonzero result from Update ends playback as a finished movie.
    if (sample->Update() != 0) return 1;
    if (joystickMode) UpdateJoystickActions();
    if (appActive == 0) return 1;
    // The keyboard and mouse deliver their events while the queue is looked
    // at; the window's own messages stay queued for the screen after the movie.
    plat::Message ignored;
    plat::PeekMessage(ignored);
    if (targetSurface == nullptr ||
        targetSurface->Blt(&destRect, sampleSurface.get(), &sourceRect, plat::kBltWait) != 0) {
      return 0;
    }
    // Any of these stops the movie between pictures and counts as a normal end.
    if (WasActionPressed(ActionConfirm) || WasActionPressed(ActionCancel) || ConsumeLeftClick() ||
        ConsumeRightClick()) {
      return 1;
    }
  }
}

void MoviePlayer::Release() {
  // The stream object is held from a successful OpenStream on, even before a
  // sample exists, so it counts as something held too.
  if (released != 0 && mediaStream == nullptr) return;
  // The stream is stopped before its objects are dropped, sample surface first and the stream
  // last.
  if (mediaStream != nullptr) mediaStream->SetState(plat::MovieRunState::Stopped);
  sampleSurface.reset();
  sample.reset();
  pictureStream.reset();
  videoStream.reset();
  mediaStream.reset();
  released = 1;
}
