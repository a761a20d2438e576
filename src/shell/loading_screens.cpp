// The screens shown while the program starts and while a stage or a round
// begins: the logo movie, the loading cat, the stage title and the round
// loading screen with the stage and round numbers.
#include "shell/loading_screens.h"

#include <optional>

#include "core/app_state.h"
#include "core/frame_timer.h"
#include "graphics/graphics_globals.h"
#include "graphics/present.h"
#include "input/game_actions.h"
#include "input/mouse_state.h"
#include "maps/tile_map.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "shell/message_pump.h"
#include "shell/scene_codes.h"
#include "shell/screen_loop.h"
#include "sprites/sprite_set.h"
#include "video/movie_player.h"

namespace {

// Counted only over active passes, so time without focus does not shorten the loading scene.
constexpr uint32_t kLoadingSceneMs = 3000;
// Wall-clock time from the start, inactive passes included.
constexpr uint32_t kTitleSceneMs = 1500;
constexpr int32_t kCatX = 415;
constexpr int32_t kCatY = 209;
// The counter must go past 10, so the cat changes sprite every 11 drawn frames.
constexpr int32_t kCatSwitchCount = 10;

// Asks only the device; with no device, the 565 layout is used.
PixelLayout DisplayLayout() {
  if (graphicsDevice != nullptr) return graphicsDevice->Is565() != 0 ? kLayout565 : kLayout555;
  return kLayout565;
}

// A nonzero Load result is a failure. The backdrop fills the whole 640 x 480 view from scroll (0,
// 0).
bool LoadBackdrop(GameMap& map) {
  if (map.Load("Data//loading_cat.map", graphicsDevice) != 0) return false;
  map.SetView(640, 480, 16);
  map.SetScroll(0, 0);
  return true;
}

// Clipped to the whole render target.
void DrawSprite(const SpriteSet& set, uint16_t* pixels, int32_t index, int32_t x, int32_t y) {
  set.Draw(pixels, index, x, y, renderTarget->GetWidth(), renderTarget->GetHeight(), renderTarget->GetPitch(), 0);
}

// The stage title and the round's loading screen: they stand for a set time,
// drawing on every active pass with no frame pacing. A frame whose lock fails
// is skipped.
template <typename DrawPixels>
int32_t ShowForTitleTime(DrawPixels drawPixels) {
  const uint32_t start = plat::NowMs();
  while (plat::NowMs() - start < kTitleSceneMs) {
    const PumpResult pump = PumpScreenMessages();
    if (pump == PumpResult::Quit) return SceneQuit;
    if (pump == PumpResult::Inactive) continue;
    // When the lock fails, that pass neither draws nor presents.
    if (uint16_t* pixels = renderTarget->Lock(); pixels != nullptr) {
      drawPixels(pixels);
      renderTarget->Unlock();
      PresentFrame();
    }
  }
  return SceneDone;
}

}  // namespace

int32_t PlayLogoMovie(const char* path) {
  // The primary surface is cleared before the movie, and the cursor is shown again only if it was
  // shown before.
  if (primarySurface != nullptr) primarySurface->Fill(0);
  const bool cursorWasShown = plat::IsCursorShown();
  plat::ShowCursor(false);
  {
    MoviePlayer player;
    if (player.Open(mainWindow, graphicsDevice, path, 1, 1) != 0) {
      // Presses and clicks are cleared only when the movie opens; Release runs whether it opened
      // or not.
      ClearAllPresses();
      ClearMouseClicks();
      player.SetDestRect(clientRectOnScreen);
      player.Play(primarySurface);
    }
    player.Release();
  }
  if (cursorWasShown) plat::ShowCursor(true);
  return SceneDone;
}

int32_t LoadingScene() {
  GameMap map;
  if (!LoadBackdrop(map)) return SceneLoadFailed;
  SpriteSet cat;
  if (cat.LoadFile("Data//loading_cat.spr", DisplayLayout()) == 0) return SceneLoadFailed;
  frameTimer.SetFps(60);
  uint32_t spent = 0;
  int32_t count = 0;
  int32_t catSprite = 0;
  // The timing steps mark the start of each pass in update and add its length in afterFrame;
  // beforePump ends the scene once 3000 ms have been counted.
  uint32_t passStart = 0;
  // The screen stays for a set time spent in active passes.
  auto beforePump = [&]() -> std::optional<int32_t> {
    if (spent >= kLoadingSceneMs) return SceneDone;
    return std::nullopt;
  };
  auto update = [&]() -> std::optional<int32_t> {
    passStart = plat::NowMs();
    return std::nullopt;
  };
  auto draw = [&] {
    if (uint16_t* pixels = renderTarget->Lock(); pixels != nullptr) {
      map.DrawLayer(0, pixels, renderTarget->GetPitch());
      DrawSprite(cat, pixels, catSprite, kCatX, kCatY);
      if (++count > kCatSwitchCount) {
        count = 0;
        // This scene switches the cat between sprites 0 and 1.
        catSprite ^= 1;
      }
      renderTarget->Unlock();
    }
    // Presented even when the lock failed.
    PresentFrame();
    return true;
  };
  auto afterFrame = [&]() -> std::optional<int32_t> {
    spent += plat::NowMs() - passStart;
    return std::nullopt;
  };
  const int32_t result =
      RunWaitPacedLoop({.beforePump = beforePump, .update = update, .draw = draw, .afterFrame = afterFrame});
  // The frame timer is reset after the loop, whatever result it returned.
  frameTimer.Reset();
  return result;
}

int32_t StageTitleScreen(int32_t stage) {
  SpriteSet titles;
  if (titles.LoadFile("Data//Menu//LoadStg.spr", DisplayLayout()) == 0) return SceneLoadFailed;
  return ShowForTitleTime([&](uint16_t* pixels) {
    // Stage n uses title sprite n - 1, drawn opaque over the whole frame.
    titles.DrawOpaque(pixels, stage - 1, 0, 0, renderTarget->GetWidth(), renderTarget->GetHeight(),
                      renderTarget->GetPitch());
  });
}

int32_t RoundLoadingScreen(int32_t stage, int32_t round) {
  GameMap map;
  if (!LoadBackdrop(map)) return SceneLoadFailed;
  SpriteSet cat;
  if (cat.LoadFile("Data//loading_cat.spr", DisplayLayout()) == 0) return SceneLoadFailed;
  SpriteSet numbers;
  if (numbers.LoadFile("Data//number.spr", DisplayLayout()) == 0) return SceneLoadFailed;
  int32_t count = 0;
  int32_t catSprite = 0;
  return ShowForTitleTime([&](uint16_t* pixels) {
    map.DrawLayer(0, pixels, renderTarget->GetPitch());
    DrawSprite(cat, pixels, catSprite, kCatX, kCatY);
    // The stage and the round each come after a sprite 0, with sprite 10 drawn between the two
    // pairs.
    DrawSprite(numbers, pixels, 0, 265, 257);
    DrawSprite(numbers, pixels, stage, 281, 257);
    DrawSprite(numbers, pixels, 10, 299, 257);
    DrawSprite(numbers, pixels, 0, 325, 257);
    DrawSprite(numbers, pixels, round, 341, 257);
    DrawSprite(cat, pixels, 3, 269, 356);
    if (++count > kCatSwitchCount) {
      count = 0;
      // Here the cat cycles through sprites 0, 1 and 2, while sprite 3 stays fixed at (269, 356).
      catSprite = catSprite >= 2 ? 0 : catSprite + 1;
    }
  });
}
