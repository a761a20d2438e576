/*
 * Shows a sprite file as a series of full-screen pages, one sprite per page, inside the shared
 * tick-paced loop. Each scene sets a font, loads its file and hands two lambdas to
 * RunTickPacedLoop: an update lambda that reads input and changes the page, the time-out or the
 * key entry, and a draw lambda that locks, blits the page opaque and presents. It returns the
 * loop's result after freeing the pages and stopping the music. The title-still viewer only moves
 * forward and may close on a timer. The tutorial viewer pages both ways and watches for the key
 * entry that flips the global debugMode. A font or load failure shows a box and returns the quit
 * code.
 */
#include "frontend/title_stills.h"

#include <memory>
#include <optional>
#include <string>

#include "audio/music_player.h"
#include "core/load_error.h"
#include "graphics/graphics_globals.h"
#include "graphics/present.h"
#include "input/game_actions.h"
#include "input/key_latches.h"
#include "input/mouse_state.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "round/run_state.h"
#include "shell/scene_codes.h"
#include "shell/screen_loop.h"
#include "sprites/sprite_set.h"

// The debug switch: the grave key opens the key entry, Backspace closes it;
// "PELUMIAON" switches the debug mode on, "NORMAL" switches it off.
const uint8_t kDebugTriggerKey = 0x29;
const uint8_t kDebugCloseKey = 0x0E;
// Scan codes matched one per accepted key in array order; entryStep indexes whichever of the two
// arrays the current debugMode selects.
const uint8_t kDebugOnSequence[kDebugOnSequenceLength] = {0x19, 0x12, 0x26, 0x16, 0x32, 0x17, 0x1E, 0x18, 0x31};
const uint8_t kDebugOffSequence[kDebugOffSequenceLength] = {0x31, 0x18, 0x13, 0x32, 0x1E, 0x26};

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
const char* const kTitleStillFiles[] = {"Credit.tsi", "DemoEnd.tsi"};
constexpr int32_t kTitleStillCount = 2;
const char* const kViewStillFiles[] = {"Tutorial.vsi"};
constexpr int32_t kViewStillCount = 1;
constexpr uint32_t kStatusColour = 0xFF0000;

// Shows the failure box and ends the scene with SceneQuit, so every setup failure gives the same
// result code.
int32_t FailWithBox(const char* text) {
  ShowLoadFailure(text);
  return SceneQuit;
}

PixelLayout PrimaryLayout() {
  // Prefers the primary surface once it has been created, else the render target; with neither,
  // the layout falls back to 565, so LoadFile gets the pixel layout of the surface that is shown.
  const Surface* surface = primarySurface != nullptr && primarySurface->IsCreated() ? primarySurface : renderTarget;
  return surface != nullptr && surface->Is565() == 0 ? kLayout555 : kLayout565;
}

// Loads "Data//SSI//<name>" into pages; false when it cannot be read or holds
// no page at all (there would be nothing to show or page through).
bool LoadPages(SpriteSet& pages, const char* name) {
  return pages.LoadFile(std::string("Data//SSI//") + name, PrimaryLayout()) != 0 && pages.GetCount() > 0;
}

// False when the render target cannot be locked (no frame then).
bool DrawPage(const SpriteSet& pages, int32_t page) {
  uint16_t* pixels = renderTarget->Lock();
  if (pixels == nullptr) return false;
  pages.DrawOpaque(pixels, page, 0, 0, kWidth, kHeight, renderTarget->GetPitch());
  renderTarget->Unlock();
  return true;
}

// Used only after LoadPages succeeded, which guarantees at least one page, so the result is never
// below 0.
int32_t LastPage(const SpriteSet& pages) { return pages.GetCount() - 1; }

}  // namespace

int32_t TitleStillScene(int32_t index, uint32_t timeoutMs) {
  // A null render target is caught here first; the draw lambdas below lock it without checking
  // again.
  if (renderTarget == nullptr || renderTarget->SetFont("Dotum", 18, 17, 0, 0) == 0) {
    return FailWithBox("Font setting failed !!!");
  }
  auto pages = std::make_unique<SpriteSet>();
  if (index < 0 || index >= kTitleStillCount || !LoadPages(*pages, kTitleStillFiles[index])) {
    return FailWithBox("Load title-still data failed !!!");
  }
  const int32_t lastPage = LastPage(*pages);
  int32_t page = 0;
  // A file of one page has no confirm that could move past its last page, so with a time-out the
  // timer runs from the start; e.g. timeoutMs 5000 and one page closes just over 5 s later unless
  // cancelled first.
  bool timing = timeoutMs != 0 && pages->GetCount() == 1;
  uint32_t timingSince = plat::NowMs();
  ClearAllPresses();

  auto update = [&]() -> std::optional<int32_t> {
    // Unsigned subtraction keeps the elapsed time right across a wrap of the millisecond clock.
    if (timing && plat::NowMs() - timingSince > timeoutMs) return SceneDone;
    if (WasActionPressed(ActionCancel) != 0 || ConsumeRightClick() != 0) return SceneDone;
    if (WasActionPressed(ActionConfirm) != 0 || ConsumeLeftClick() != 0) {
      if (page < lastPage) {
        ++page;
      } else if (timeoutMs != 0) {
        timing = true;
        timingSince = plat::NowMs();
      }
    }
    return std::nullopt;
  };
  auto draw = [&] {
    if (!DrawPage(*pages, page)) return false;
    PresentFrame();
    return true;
  };
  const int32_t result = RunTickPacedLoop({.update = update, .draw = draw});
  // Reached on every exit from the loop, including the quit code, so the pages are always freed
  // and the music stopped.
  pages->Free();
  musicPlayer.Stop();
  return result;
}

int32_t ViewStillScene(int32_t index) {
  if (renderTarget == nullptr || renderTarget->SetFont("Gulimche", 18, 17, 0, 0) == 0) {
    return FailWithBox("Font setting failed !!!");
  }
  auto pages = std::make_unique<SpriteSet>();
  if (index < 0 || index >= kViewStillCount || !LoadPages(*pages, kViewStillFiles[index])) {
    return FailWithBox("Load view-still data failed !!!");
  }
  const int32_t lastPage = LastPage(*pages);
  int32_t page = 0;
  // Key-entry state for the debug switch; statusShown is never cleared, so after a switch the
  // status line stays up for the rest of the scene.
  bool entryOpen = false;
  int32_t entryStep = 0;      // next key of the sequence
  int32_t entryAccepted = 0;  // keys accepted since the entry opened
  bool statusShown = false;
  ClearAllPresses();

  auto update = [&]() -> std::optional<int32_t> {
    if (entryOpen) {
      if (ConsumeKeyPress(kDebugCloseKey) != 0 || entryAccepted >= kDebugEntryMaxKeys) {
        entryOpen = false;
      } else {
        // The sequence is chosen anew on each tick from the current mode, so with the mode off
        // only the on-sequence is accepted, and with it on only the off-sequence.
        const bool switchingOff = debugMode == 1;
        const uint8_t* sequence = switchingOff ? kDebugOffSequence : kDebugOnSequence;
        const int32_t length = switchingOff ? kDebugOffSequenceLength : kDebugOnSequenceLength;
        // Only the expected key is tested, so other keys are not counted as mistakes;
        // ClearKeyPresses drops whatever else was pressed in the same tick so it cannot match the
        // next step. E.g. with the off-sequence of 6 keys, the sixth accepted key sets debugMode
        // to 0 and closes the entry.
        if (ConsumeKeyPress(sequence[entryStep]) != 0) {
          ClearKeyPresses();
          ++entryAccepted;
          if (++entryStep >= length) {
            debugMode = switchingOff ? 0 : 1;
            entryOpen = false;
            statusShown = true;
          }
        }
      }
    }
    // Checked after the entry, so a trigger press while the entry is open restarts it at step 0.
    if (ConsumeKeyPress(kDebugTriggerKey) != 0) {
      entryOpen = true;
      entryStep = 0;
      entryAccepted = 0;
      ClearKeyPresses();
    }

    if (WasActionPressed(ActionCancel) != 0 || ConsumeRightClick() != 0) return SceneDone;
    // Forward and back both stop at the ends, so paging past the last or the first page does
    // nothing.
    if (WasActionPressed(ActionConfirm) != 0 || ConsumeLeftClick() != 0 || WasActionPressed(ActionRight) != 0 ||
        WasActionPressed(ActionDown) != 0 || ConsumeKeyPress(kScanPageDown) != 0) {
      if (page < lastPage) ++page;
    }
    if (WasActionPressed(ActionLeft) != 0 || WasActionPressed(ActionUp) != 0 || ConsumeKeyPress(kScanPageUp) != 0) {
      if (page > 0) --page;
    }
    return std::nullopt;
  };
  auto draw = [&] {
    if (!DrawPage(*pages, page)) return false;
    if (entryOpen || statusShown) {
      renderTarget->DrawText(10, 40, debugMode != 0 ? "Cheat Mode : On" : "Cheat Mode : Off", kStatusColour);
    }
    PresentFrame();
    return true;
  };
  const int32_t result = RunTickPacedLoop({.update = update, .draw = draw});
  pages->Free();
  musicPlayer.Stop();
  return result;
}
