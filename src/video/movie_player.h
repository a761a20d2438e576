// The logo movie player: opens an AVI file (with its sound), decodes it one
// picture at a time into a sample surface and blits each picture to a target
// surface until the movie ends or the player skips it.
//
// The shell's use:
//   MoviePlayer player;
//   if (player.Open(mainWindow, graphicsDevice, "data//TarvoLogo.avi", 1, 1)) {
//     player.SetDestRect(clientRectOnScreen);
//     player.Play(primarySurface);
//   }
//   player.Release();
//
// Every failing step shows a box captioned "Visual Process" with the step's
// failure code and leaves the player released; Play then returns 0 at once.
#pragma once
#include <cstdint>
#include <memory>

#include "graphics/graphics_device.h"
#include "graphics/surface.h"
#include "platform/display.h"
#include "platform/movie.h"
#include "platform/window.h"

class MoviePlayer {
 public:
  MoviePlayer();
  virtual ~MoviePlayer();
  MoviePlayer(const MoviePlayer&) = delete;
  MoviePlayer& operator=(const MoviePlayer&) = delete;

  // 1 when the file is open and a sample exists, else 0 (after the box of the
  // failing step).
  int32_t Open(plat::WindowHandle window, GraphicsDevice* device, const char* path, int32_t withAudio,
               int32_t centre);
  // 0 on success, else the failing step's code.
  int32_t OpenStream(const char* path, int32_t withAudio);
  int32_t CreateSample(int32_t centre);
  // Centres the picture on the screen.
  void CenterSourceRect();
  void SetDestRect(const plat::Rect& rect);
  // 1 when the movie ended or was stopped (confirm, cancel, a click, focus
  // lost), 0 when there is no sample or a blit failed.
  int32_t Play(Surface* target);
  void Release();

  std::shared_ptr<plat::MovieStream> mediaStream;  // null until opened
  plat::WindowHandle ownerWindow = nullptr;        // owner of the error boxes
  std::shared_ptr<plat::MovieMedia> videoStream;   // the primary video stream
  std::shared_ptr<plat::MovieVideo> pictureStream; // its picture interface
  std::shared_ptr<plat::MovieSample> sample;       // every picture decodes into it
  plat::SurfaceRef sampleSurface;
  const char* caption = "Visual Process";
  plat::Rect sourceRect;  // the part of the sample surface that holds the picture
  plat::Rect destRect;    // where the picture goes on the target
  GraphicsDevice* directDraw = nullptr;
  uint32_t released = 1;  // 1 when nothing is held

 private:
  void ShowError(const char* format, int32_t code) const;
};
