/*
 * Runs the title screen and the main menu. TitleScene blinks a prompt until the player confirms or
 * clicks. MainMenuScene loads the menu map and sprites into the globals that every page draws
 * from, then loops over pages: each page runs its own tick-paced loop and returns either a page
 * code, which selects the next page, or a scene result, which ends the menu. The top, start and
 * quit pages share one button-page runner. The options page edits gameSettings directly, applying
 * volume and mute changes at once; OK saves the settings and keeps the chosen control mode, Revert
 * restores the values held on entry, and Back or cancel keeps the volumes but gives up a changed
 * control mode.
 */
#include "frontend/title_menu.h"

#include <algorithm>
#include <optional>

#include "audio/music_player.h"
#include "audio/sound_player.h"
#include "core/app_state.h"
#include "core/load_error.h"
#include "frontend/menu_common.h"
#include "frontend/save_menu.h"
#include "graphics/graphics_globals.h"
#include "graphics/present.h"
#include "input/game_actions.h"
#include "input/input_devices.h"
#include "input/mouse_state.h"
#include "platform/clock.h"
#include "round/run_state.h"
#include "shell/scene_codes.h"
#include "shell/screen_loop.h"
#include "shell/settings.h"
#include "shell/sound_ids.h"

// Filled by LoadMenuFiles and freed by FreeMenu. The title screen and the main menu use them in
// turn, never at the same time.
GameMap menuMap;
SpriteSet menuSprites;
// Set by MainMenuScene. When non-zero, the top page's resume button is enabled and cancel resumes
// the game.
int32_t menuInGame = 0;

namespace {

// Step 0 is volume 7499, and each step adds 61.
constexpr int32_t kLowestVolume = 7499;
constexpr int32_t kVolumePerStep = 61;

// Returns the 555 layout only when a render target exists and reports that it is not 565;
// otherwise it returns 565.
PixelLayout DisplayLayout() {
  return renderTarget != nullptr && renderTarget->Is565() == 0 ? kLayout555 : kLayout565;
}

void FreeMenu() {
  menuSprites.Free();
  menuMap.Free();
}

// Both menu screens load a map and a sprite set the same way. Returns false
// after the error box.
bool LoadMenuFiles(const char* mapPath, const char* spritePath) {
  // The map is loaded first and frees itself on failure; a sprite failure frees both.
  if (menuMap.Load(mapPath, graphicsDevice) != kMapOk) {
    ShowLoadFailure("Load Title BG failed !!!");
    menuMap.Free();
    return false;
  }
  menuMap.SetView(kScreenWidth, kScreenHeight, 16);
  menuMap.SetScroll(0, 0);
  // Drops the previous menu's sprites before the new set is loaded.
  menuSprites.Free();
  if (menuSprites.LoadFile(spritePath, DisplayLayout()) == 0) {
    ShowLoadFailure("Load Title Button failed !!!");
    FreeMenu();
    return false;
  }
  return true;
}

// Blinks a prompt: shown for 36 frames, hidden for 21. Returns true when the
// phase flipped on this frame.
struct Blink {
  int32_t shown = 1;
  int32_t count = 0;
  bool Step() {
    ++count;
    if (count > (shown != 0 ? 35 : 20)) {
      count = 0;
      // shown is kept as 0 or 1 because TitleScene tests it as an integer.
      shown = shown != 0 ? 0 : 1;
      return true;
    }
    return false;
  }
};

// ---------------------------------------------------------------------------
// The top, start and quit pages.

struct ButtonPage {
  // buttons and results are parallel arrays of count entries, both indexed by the current
  // selection.
  MenuButton* buttons;
  const int32_t* results;
  int32_t count;
  int32_t layer;         // map layer drawn behind the buttons
  int32_t heading;       // sprite drawn at (231, 228), -1 none
  int32_t cancelResult;  // result of cancel or a right click, -1 ignored
  bool pumpMusic;
  int32_t greyX, greyY;  // where a disabled button's grey frame goes (-1: its rectangle)
};

bool DrawButtonPage(const ButtonPage& page, int32_t selection) {
  uint16_t* pixels = renderTarget->Lock();
  if (pixels == nullptr) return false;
  const int32_t pitch = renderTarget->GetPitch();
  // Layer 0 is drawn with DrawLayer and every other layer with DrawLayerFilled.
  if (page.layer == 0) {
    menuMap.DrawLayer(0, pixels, pitch);
  } else {
    menuMap.DrawLayerFilled(page.layer, pixels, pitch);
  }
  if (page.heading >= 0) menuSprites.Draw(pixels, page.heading, 231, 228, kScreenWidth, kScreenHeight, pitch, 0);
  for (int32_t i = 0; i < page.count; ++i) {
    const MenuButton& b = page.buttons[i];
    // A disabled button draws its grey frame, at greyX/greyY when these are set, or nothing when
    // it has none. An enabled button gets a sprite only while it is selected; otherwise only the
    // layer shows at its place.
    if (b.enabled == 0) {
      if (b.greyFrame < 0) continue;
      const int32_t x = page.greyX >= 0 ? page.greyX : b.left;
      const int32_t y = page.greyY >= 0 ? page.greyY : b.top;
      menuSprites.Draw(pixels, b.greyFrame, x, y, kScreenWidth, kScreenHeight, pitch, 0);
    } else if (i == selection && b.frame >= 0) {
      menuSprites.Draw(pixels, b.frame, b.left, b.top, kScreenWidth, kScreenHeight, pitch, 0);
    }
  }
  DrawMenuCursor(pixels, pitch);
  renderTarget->Unlock();
  PresentFrame();
  return true;
}

int32_t RunButtonPage(const ButtonPage& page) {
  int32_t selection = 0;
  // If the first button is disabled, the selection starts at the next enabled one.
  if (page.buttons[selection].enabled == 0) selection = StepEnabledButton(page.buttons, page.count, 0, 1);
  auto update = [&]() -> std::optional<int32_t> {
    if (page.pumpMusic) musicPlayer.PumpEvents();
    // Hovering or dragging over an enabled button selects it; over empty space the selection
    // stays.
    if (mouseMoved != 0 || (leftButtonHeld != 0 && leftDownInClient != 0)) {
      mouseMoved = 0;
      const int32_t hovered = EnabledButtonAt(page.buttons, page.count, cursorClientPos);
      if (hovered >= 0) selection = hovered;
    }
    if (WasActionPressed(ActionDown) != 0) {
      PlaySoundEffect(kSoundMenuMove, 0);
      selection = StepEnabledButton(page.buttons, page.count, selection, 1);
    }
    if (WasActionPressed(ActionUp) != 0) {
      PlaySoundEffect(kSoundMenuMove, 0);
      selection = StepEnabledButton(page.buttons, page.count, selection, -1);
    }
    // ConsumeClickOn is only reached when confirm was not pressed, so a click is read only on
    // passes without confirm.
    if (WasActionPressed(ActionConfirm) != 0 || ConsumeClickOn(page.buttons[selection])) {
      PlaySoundEffect(kSoundMenuChoose, 0);
      return page.results[selection];
    }
    // Both inputs are read on every pass, so a cancel or right click is consumed even on pages
    // that ignore it (cancelResult -1).
    const bool cancel = WasActionPressed(ActionCancel) != 0;
    const bool rightClick = ConsumeRightClick() != 0;
    if ((cancel || rightClick) && page.cancelResult >= 0) return page.cancelResult;
    return std::nullopt;
  };
  return RunTickPacedLoop({.update = update, .draw = [&] { return DrawButtonPage(page, selection); }});
}

// ---------------------------------------------------------------------------
// The options page.

constexpr int32_t kOptionButtonCount = 18;
constexpr int32_t kOptionRowCount = 4;

enum OptionButton : int32_t {
  kMusicUp = 0, kMusicDown = 1, kMusicOn = 2, kMusicOff = 3, kMusicTrack = 4, kMusicTrackEnd = 5,
  kSoundUp = 6, kSoundDown = 7, kSoundOn = 8, kSoundOff = 9, kSoundTrack = 10, kSoundTrackEnd = 11,
  kKeyboardButton = 12, kMouseButton = 13, kJoystickButton = 14,
  kOkButton = 15, kRevertButton = 16, kBackButton = 17,
};

constexpr int32_t kRowMusic = 0;
constexpr int32_t kRowSound = 1;
constexpr int32_t kRowControl = 2;
constexpr int32_t kRowButtons = 3;

struct OptionRow {
  int32_t frame;
  plat::Rect rect;
};
// Each entry gives the row's highlight sprite and the rectangle that enters the row on a click.
// The button row has neither, so Draw and LeftClick stop before it.
constexpr OptionRow kOptionRows[kOptionRowCount] = {
    {15, {27, 83, 615, 125}},
    {16, {27, 144, 615, 185}},
    {17, {27, 203, 615, 430}},
    {-1, {0, 0, 0, 0}},
};

void BuildOptionButtons(MenuButton (&b)[kOptionButtonCount]) {
  const MenuButton table[kOptionButtonCount] = {
      {0, 20, -1, -1, 447, 86, 475, 126, 1},  {0, 19, -1, -1, 150, 86, 178, 126, 1},
      {0, -1, -1, -1, 499, 91, 549, 120, 1},  {0, -1, -1, -1, 555, 91, 605, 120, 1},
      {0, -1, -1, -1, 187, 97, 433, 115, 1},  {0, 18, -1, -1, 428, 98, 433, 114, 1},
      {1, 20, -1, -1, 447, 147, 475, 187, 1}, {1, 19, -1, -1, 150, 147, 178, 187, 1},
      {1, -1, -1, -1, 499, 150, 549, 179, 1}, {1, -1, -1, -1, 555, 150, 605, 179, 1},
      {1, -1, -1, -1, 187, 158, 433, 176, 1}, {1, 18, -1, -1, 428, 159, 433, 175, 1},
      {2, 22, -1, -1, 207, 216, 291, 268, 1}, {2, 23, -1, -1, 292, 216, 448, 268, 1},
      {2, 24, -1, -1, 449, 216, 564, 268, 1}, {3, 12, -1, -1, 80, 438, 190, 480, 1},
      {3, 14, -1, -1, 257, 438, 367, 480, 1}, {3, 13, -1, -1, 459, 438, 569, 480, 1},
  };
  std::copy(std::begin(table), std::end(table), std::begin(b));
  // The device buttons are enabled only for the devices the mask reports; every other entry keeps
  // the table's 1.
  const uint32_t devices = GetInputDeviceMask();
  b[kKeyboardButton].enabled = (devices & kKeyboardDeviceBit) != 0 ? 1 : 0;
  b[kMouseButton].enabled = (devices & kMouseDeviceBit) != 0 ? 1 : 0;
  b[kJoystickButton].enabled = (devices & kJoystickDeviceBit) != 0 ? 1 : 0;
}

bool PointInRect(const MousePoint& p, const plat::Rect& r) {
  // Right and bottom edges are excluded: x 615 is outside a rectangle whose right edge is 615.
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Repeats a held input: a step at once, then after more than 1000 ms of
// holding one step every more than 100 ms.
struct HoldRepeat {
  bool holding = false;
  uint32_t start = 0;
  uint32_t last = 0;
  // The steps due for this pass (0 or 1).
  int32_t Update(bool held, uint32_t now) {
    // A release resets the hold, so the next press starts a new delay.
    if (!held) {
      holding = false;
      return 0;
    }
    if (!holding) {
      holding = true;
      start = last = now;
      return 1;
    }
    // Unsigned subtraction keeps these spans right across a wrap of the clock. Held from 5000 ms:
    // a step at once, the next at 6001, then at 6102 and so on.
    if (now - start > 1000 && now - last > 100) {
      last = now;
      return 1;
    }
    return 0;
  }
};

class OptionsPage {
 public:
  int32_t Run();

 private:
  void ApplyMusicStep(int32_t step);
  void ApplySoundStep(int32_t step, bool probe);
  void SetMusicMuted(int32_t on);
  void SetSoundMuted(int32_t on);
  void Revert();
  void EnterRow(int32_t row);
  void SetControlButton(int32_t button);
  bool Draw() const;
  // The steps of one pass; those that return true leave the page.
  std::optional<int32_t> Pass();
  void Hover();
  void HoldVolumeKeys(uint32_t now);
  void MoveRow();
  void PressLeftOrRight();
  void HoldStepButton(uint32_t now);
  void DragVolumeTrack();
  bool Confirm();
  bool LeftClick();
  bool ClickButton(int32_t button);
  // Handles the bottom button; true when the page is to be left.
  bool PressBottom(int32_t button);
  // Back, cancel or the quit message: the control mode goes back to the one in use.
  void LeaveUnsaved();

  MenuButton buttons[kOptionButtonCount];
  // The settings as they were when the page was opened; Revert and LeaveUnsaved read from it.
  GameSettings entry;
  int32_t row = kRowMusic;
  // The selected bottom button (OK, Revert or Back), highlighted even when another row is active.
  int32_t bottom = kOkButton;
  // The enabled button under the cursor, or -1; it is updated only when the mouse moves.
  int32_t hovered = -1;
  int32_t controlButton = kKeyboardButton;
  int32_t musicStep = 0;
  int32_t soundStep = 0;
  HoldRepeat keyRepeat;
  HoldRepeat mouseRepeat;
  bool applied = false;  // OK was chosen
  int32_t musicDelta = 0;  // volume steps asked for on this pass
  int32_t soundDelta = 0;
};

void OptionsPage::ApplyMusicStep(int32_t step) {
  // Example: a step of -1 becomes 0 (volume 7499) and a step of 12 becomes 12 (volume 8231) if
  // kVolumeStepCount is at least 12. The player takes the new volume at once.
  musicStep = std::clamp(step, 0, kVolumeStepCount);
  gameSettings.musicVolume = StepToVolume(musicStep);
  musicPlayer.SetVolume(gameSettings.musicVolume);
}

void OptionsPage::ApplySoundStep(int32_t step, bool probe) {
  soundStep = std::clamp(step, 0, kVolumeStepCount);
  gameSettings.soundVolume = StepToVolume(soundStep);
  soundPlayer.SetVolumeAll(gameSettings.soundVolume);
  // The probe beep plays after SetVolumeAll, so it is heard at the new volume.
  if (probe) PlaySoundEffect(kSoundBeep, 0);
}

void OptionsPage::SetMusicMuted(int32_t on) {
  gameSettings.musicMuted = on;
  musicPlayer.Mute(on);
}

void OptionsPage::SetSoundMuted(int32_t on) {
  gameSettings.soundMuted = on;
  soundPlayer.SetMute(on);
}

void OptionsPage::Revert() {
  // Restores the settings values and the page state derived from them, then writes the file. The
  // volume and mute functions are not called here.
  gameSettings = entry;
  musicStep = VolumeToStep(gameSettings.musicVolume);
  soundStep = VolumeToStep(gameSettings.soundVolume);
  controlButton = kKeyboardButton + std::clamp(gameSettings.controlMode, 0, 2);
  SaveGameSettingsOrSay();
}

void OptionsPage::EnterRow(int32_t newRow) {
  row = newRow;
  // Entering the control row moves the highlight back to the mode in the settings.
  if (row == kRowControl) controlButton = kKeyboardButton + std::clamp(gameSettings.controlMode, 0, 2);
}

void OptionsPage::SetControlButton(int32_t button) {
  controlButton = button;
  // controlMode is the offset from the keyboard button: 0, 1 or 2.
  gameSettings.controlMode = button - kKeyboardButton;
}

bool OptionsPage::PressBottom(int32_t button) {
  bottom = button;
  if (button == kOkButton) {
    // The page is left either way; a file that could not be written is told.
    applied = true;
    SaveGameSettingsOrSay();
    return true;
  }
  if (button == kRevertButton) {
    Revert();
    return false;
  }
  // Back leaves without setting `applied`, so Pass undoes the control mode.
  return true;
}

void OptionsPage::LeaveUnsaved() {
  // Volumes and mutes changed here stay in use; a control mode is taken over only by OK.
  gameSettings.controlMode = entry.controlMode;
}

bool OptionsPage::Draw() const {
  uint16_t* pixels = renderTarget->Lock();
  if (pixels == nullptr) return false;
  const int32_t pitch = renderTarget->GetPitch();
  auto sprite = [&](int32_t index, int32_t x, int32_t y) {
    menuSprites.Draw(pixels, index, x, y, kScreenWidth, kScreenHeight, pitch, 0);
  };
  // Layer 2 holds the options background.
  menuMap.DrawLayerFilled(2, pixels, pitch);
  // Only the step and bottom buttons have a hover sprite.
  if (hovered == kMusicUp || hovered == kMusicDown || hovered == kSoundUp || hovered == kSoundDown ||
      hovered == kOkButton || hovered == kRevertButton || hovered == kBackButton) {
    sprite(buttons[hovered].frame, buttons[hovered].left, buttons[hovered].top);
  }
  sprite(buttons[bottom].frame, buttons[bottom].left, buttons[bottom].top);
  if (row < kRowButtons) sprite(kOptionRows[row].frame, kOptionRows[row].rect.left, kOptionRows[row].rect.top);
  // One bar per volume step, 6 pixels apart from x 188; step 3 draws bars at 188, 194 and 200.
  // This spacing matches the division by 6 in DragVolumeTrack.
  for (int32_t k = 0; k < musicStep; ++k) sprite(18, 188 + 6 * k, 98);
  for (int32_t k = 0; k < soundStep; ++k) sprite(18, 188 + 6 * k, 159);
  sprite(buttons[controlButton].frame, buttons[controlButton].left, buttons[controlButton].top);
  // The mode is clamped so the position tables are never indexed outside 0..2.
  const int32_t mode = std::clamp(gameSettings.controlMode, 0, 2);
  static constexpr int32_t kDeviceX[3] = {161, 161, 162};
  static constexpr int32_t kModeY[3] = {261, 261, 271};
  sprite(mode == 2 ? 26 : 25, kDeviceX[mode], 261);
  sprite(27 + mode, 431, kModeY[mode]);
  if (gameSettings.musicMuted != 0) sprite(21, 492, 86);
  if (gameSettings.soundMuted != 0) sprite(21, 492, 147);
  DrawMenuCursor(pixels, pitch);
  renderTarget->Unlock();
  PresentFrame();
  return true;
}

// One pass of the page, in the order the input is read.
std::optional<int32_t> OptionsPage::Pass() {
  musicPlayer.PumpEvents();
  const uint32_t now = plat::NowMs();
  // The deltas collect the steps from keys and mouse for this pass only.
  musicDelta = 0;
  soundDelta = 0;
  Hover();
  HoldVolumeKeys(now);
  MoveRow();
  PressLeftOrRight();
  HoldStepButton(now);
  DragVolumeTrack();
  bool leave = Confirm();
  if (!leave) leave = LeftClick();
  // Cancel also leaves when neither Confirm nor LeftClick did.
  if (WasActionPressed(ActionCancel) != 0) leave = true;
  // The steps asked for on this pass, by keys and by the mouse, apply together.
  if (musicDelta != 0) ApplyMusicStep(musicStep + musicDelta);
  // Steps are applied even on a leaving pass, before the control mode is undone.
  if (soundDelta != 0) ApplySoundStep(soundStep + soundDelta, true);
  if (!leave) return std::nullopt;
  if (!applied) LeaveUnsaved();
  // Every way out of the page returns to the top page.
  return kMenuPageTop;
}

void OptionsPage::Hover() {
  if (mouseMoved == 0) return;
  mouseMoved = 0;
  hovered = EnabledButtonAt(buttons, kOptionButtonCount, cursorClientPos);
  // Hovering a bottom button also selects it, as the arrow keys would.
  if (hovered >= 0 && buttons[hovered].row == kRowButtons) bottom = hovered;
}

// Left or right held on a volume row.
void OptionsPage::HoldVolumeKeys(uint32_t now) {
  const bool left = IsActionHeld(ActionLeft) != 0;
  const bool right = IsActionHeld(ActionRight) != 0;
  const bool volumeRow = row == kRowMusic || row == kRowSound;
  // Off a volume row the repeat gets "not held", so moving back to the row starts a new delay.
  const int32_t steps = keyRepeat.Update(volumeRow && (left || right), now);
  // When both keys are held, right wins.
  const int32_t delta = steps * (right ? 1 : -1);
  if (row == kRowMusic) musicDelta += delta;
  if (row == kRowSound) soundDelta += delta;
}

void OptionsPage::MoveRow() {
  if (WasActionPressed(ActionDown) != 0) {
    PlaySoundEffect(kSoundMenuMove, 0);
    // Rows wrap around: down from row 3 goes to 0, and up from row 0 goes to 3.
    EnterRow((row + 1) % kOptionRowCount);
  }
  if (WasActionPressed(ActionUp) != 0) {
    PlaySoundEffect(kSoundMenuMove, 0);
    EnterRow((row + kOptionRowCount - 1) % kOptionRowCount);
  }
}

// Left or right pressed: the next enabled control mode, or the next bottom button.
void OptionsPage::PressLeftOrRight() {
  // Left and right are read separately, so both can act on the same pass.
  for (const int32_t direction : {-1, 1}) {
    if (WasActionPressed(direction < 0 ? ActionLeft : ActionRight) == 0) continue;
    PlaySoundEffect(kSoundMenuMove, 0);
    if (row == kRowControl) {
      int32_t next = controlButton;
      // Tries each of the three device buttons in the pressed direction. From the keyboard (12),
      // left gives (0 - 1 + 3) % 3 = 2, the joystick (14). If none is enabled, the mode stays.
      for (int32_t tries = 0; tries < 3; ++tries) {
        next = kKeyboardButton + (next - kKeyboardButton + direction + 3) % 3;
        if (buttons[next].enabled != 0) break;
      }
      if (buttons[next].enabled != 0) SetControlButton(next);
    } else if (row == kRowButtons) {
      // The bottom buttons cycle through OK, Revert and Back in the same way.
      bottom = kOkButton + (bottom - kOkButton + direction + 3) % 3;
    }
  }
}

// The left button held on an up or down button.
void OptionsPage::HoldStepButton(uint32_t now) {
  // hovered only changes when the mouse moves, so the cursor is also checked against the button to
  // make sure it is still inside.
  const bool onStepButton = leftButtonHeld != 0 &&
                            (hovered == kMusicUp || hovered == kMusicDown || hovered == kSoundUp ||
                             hovered == kSoundDown) &&
                            PointInButton(buttons[hovered], cursorClientPos);
  if (mouseRepeat.Update(onStepButton, now) == 0) return;
  if (hovered == kMusicUp) musicDelta += 1;
  if (hovered == kMusicDown) musicDelta -= 1;
  if (hovered == kSoundUp) soundDelta += 1;
  if (hovered == kSoundDown) soundDelta -= 1;
}

// The left button pressed on a volume track and held there sets the volume
// under the cursor.
void OptionsPage::DragVolumeTrack() {
  // Both the point where the press began and the current cursor must lie on the track, so a drag
  // started elsewhere does not move the volume.
  if (leftButtonHeld == 0) return;
  const MousePoint press = GetLeftPressClientPos();
  for (const int32_t track : {kMusicTrack, kSoundTrack}) {
    const MenuButton& t = buttons[track];
    if (!PointInButton(t, press) || !PointInButton(t, cursorClientPos)) continue;
    // Example: a cursor at x 247 on a track whose left edge is 187 gives step 10.
    const int32_t step = (cursorClientPos.x - t.left) / 6;
    if (track == kMusicTrack) {
      ApplyMusicStep(step);
    } else if (std::clamp(step, 0, kVolumeStepCount) != soundStep) {
      ApplySoundStep(step, true);
    }
  }
}

bool OptionsPage::Confirm() {
  if (WasActionPressed(ActionConfirm) == 0) return false;
  PlaySoundEffect(kSoundMenuChoose, 0);
  if (row == kRowMusic) {
    SetMusicMuted(gameSettings.musicMuted != 0 ? 0 : 1);
  } else if (row == kRowSound) {
    // When sound is being muted, a beep plays first; another plays after the toggle.
    if (gameSettings.soundMuted == 0) PlaySoundEffect(kSoundBeep, 0);
    SetSoundMuted(gameSettings.soundMuted != 0 ? 0 : 1);
    PlaySoundEffect(kSoundBeep, 0);
  } else if (row == kRowButtons) {
    return PressBottom(bottom);
  }
  return false;
}

// A click on a button presses it; a click elsewhere in a row enters the row.
bool OptionsPage::LeftClick() {
  if (ConsumeLeftClick() == 0) return false;
  PlaySoundEffect(kSoundMenuChoose, 0);
  // Only a button whose rectangle holds the click is pressed. Otherwise the release point selects
  // a row, and a click on the button row does nothing.
  if (hovered >= 0 && IsLeftClickInRect(ButtonRect(buttons[hovered])) != 0) return ClickButton(hovered);
  for (int32_t r = 0; r < kRowButtons; ++r) {
    if (PointInRect(leftReleaseClient, kOptionRows[r].rect)) {
      EnterRow(r);
      break;
    }
  }
  return false;
}

bool OptionsPage::ClickButton(int32_t b) {
  // The row of the clicked button becomes active, so the keys carry on from there.
  EnterRow(buttons[b].row);
  switch (b) {
    case kMusicOn: SetMusicMuted(0); break;
    case kMusicOff: SetMusicMuted(1); break;
    // The beep plays after unmuting and before muting, so in both cases it is played while sound
    // is unmuted.
    case kSoundOn:
      SetSoundMuted(0);
      PlaySoundEffect(kSoundBeep, 0);
      break;
    case kSoundOff:
      PlaySoundEffect(kSoundBeep, 0);
      SetSoundMuted(1);
      break;
    case kKeyboardButton:
    case kMouseButton:
    case kJoystickButton:
      SetControlButton(b);
      break;
    case kOkButton:
    case kRevertButton:
    case kBackButton:
      return PressBottom(b);
    default: break;
  }
  return false;
}

int32_t OptionsPage::Run() {
  BuildOptionButtons(buttons);
  // Snapshot for Revert and for leaving without OK.
  entry = gameSettings;
  musicStep = VolumeToStep(gameSettings.musicVolume);
  soundStep = VolumeToStep(gameSettings.soundVolume);
  controlButton = kKeyboardButton + std::clamp(gameSettings.controlMode, 0, 2);
  const int32_t result = RunTickPacedLoop({.update = [this] { return Pass(); }, .draw = [this] { return Draw(); }});
  // The quit message ends the loop without Pass, so the control mode is undone here.
  if (result == SceneQuit) LeaveUnsaved();
  return result;
}

}  // namespace

// Integer division truncates toward zero: 8109 gives 10, and 8100 also gives 9.
int32_t VolumeToStep(int32_t volume) { return (volume - kLowestVolume) / kVolumePerStep; }
int32_t StepToVolume(int32_t step) { return step * kVolumePerStep + kLowestVolume; }

int32_t TitleScene() {
  if (!LoadMenuFiles("Data//Menu//Title.map", "Data//Menu//TitleBtn.spr")) return SceneQuit;
  // Centres the prompt sprite horizontally and vertically on y 320.
  const int32_t promptX = (kScreenWidth - menuSprites.GetSpriteWidth(0)) / 2;
  const int32_t promptY = 320 - menuSprites.GetSpriteHeight(0) / 2;
  Blink blink;
  ClearAllPresses();
  auto update = []() -> std::optional<int32_t> {
    if (WasActionPressed(ActionConfirm) == 0 && ConsumeLeftClick() == 0) return std::nullopt;
    PlaySoundEffect(kSoundMenuChoose, 0);
    return SceneDone;
  };
  auto draw = [&] {
    // Each flip of the prompt plays the menu move sound.
    if (blink.Step()) PlaySoundEffect(kSoundMenuMove, 0);
    uint16_t* pixels = renderTarget->Lock();
    if (pixels == nullptr) return false;
    const int32_t pitch = renderTarget->GetPitch();
    menuMap.DrawLayer(0, pixels, pitch);
    if (blink.shown != 0) menuSprites.Draw(pixels, 0, promptX, promptY, kScreenWidth, kScreenHeight, pitch, 0);
    DrawMenuCursor(pixels, pitch);
    renderTarget->Unlock();
    PresentFrame();
    return true;
  };
  const int32_t result = RunTickPacedLoop({.update = update, .draw = draw});
  FreeMenu();
  return result;
}

int32_t RunMenuTopPage() {
  // The resume button is enabled only in a game; when disabled, its grey frame is drawn at (252,
  // 344).
  MenuButton buttons[4] = {
      {-1, 0, -1, -1, 247, 226, 387, 268, 1},
      {-1, 1, -1, -1, 247, 286, 387, 329, 1},
      {-1, 2, 4, -1, 247, 339, 387, 388, menuInGame != 0 ? 1 : 0},
      {-1, 3, -1, -1, 264, 403, 368, 446, 1},
  };
  static constexpr int32_t kResults[4] = {kMenuPageStart, kMenuPageOptions, SceneResume, kMenuPageQuit};
  // Layer 0 with no heading. Cancel resumes only in a game and is otherwise ignored. Music events
  // are pumped only on this page.
  const ButtonPage page{buttons, kResults, 4, 0, -1, menuInGame != 0 ? SceneResume : -1, true, 252, 344};
  return RunButtonPage(page);
}

int32_t RunMenuStartPage() {
  MenuButton buttons[3] = {
      {-1, 6, -1, -1, 269, 289, 369, 327, 1},
      {-1, 7, -1, -1, 269, 340, 366, 382, 1},
      {-1, 8, -1, -1, 269, 391, 370, 431, 1},
  };
  static constexpr int32_t kResults[3] = {SceneNewGame, kMenuPageLoad, kMenuPageTop};
  // The start and quit pages draw layer 1 with their own heading sprite, and cancel returns to the
  // top page.
  const ButtonPage page{buttons, kResults, 3, 1, 5, kMenuPageTop, false, -1, -1};
  return RunButtonPage(page);
}

int32_t RunMenuQuitPage() {
  MenuButton buttons[2] = {
      {-1, 10, -1, -1, 245, 286, 384, 327, 1},
      {-1, 11, -1, -1, 244, 356, 367, 432, 1},
  };
  // Choosing quit returns SceneQuit, which ends the menu.
  static constexpr int32_t kResults[2] = {SceneQuit, kMenuPageTop};
  const ButtonPage page{buttons, kResults, 2, 1, 9, kMenuPageTop, false, -1, -1};
  return RunButtonPage(page);
}

int32_t RunOptionsPage() {
  OptionsPage page;
  return page.Run();
}

int32_t MainMenuScene(int32_t inGame) {
  musicPlayer.Play("SOUND//Title001.mp3");
  menuInGame = inGame;
  if (!LoadMenuFiles("Data//Menu//MainMenu.map", "Data//Menu//MainMenu.spr")) return SceneQuit;
  int32_t page = kMenuPageTop;
  int32_t result = SceneQuit;
  for (;;) {
    int32_t next = SceneQuit;
    switch (page) {
      case kMenuPageTop: next = RunMenuTopPage(); break;
      case kMenuPageStart: next = RunMenuStartPage(); break;
      case kMenuPageOptions: next = RunOptionsPage(); break;
      case kMenuPageQuit: next = RunMenuQuitPage(); break;
      case kMenuPageLoad:
        // FileMenuScene(1) runs in load mode. Cancelling it returns to the start page instead of
        // leaving the menu.
        next = FileMenuScene(1);
        if (next == SceneCancelled) next = kMenuPageStart;
        if (next == SceneGameLoaded) {
          // A loaded save is marked for the game to take over, and the automatic save is disarmed.
          loadPending = 1;
          autoSaveArmed = 0;
        }
        break;
      // An unknown page leaves next at SceneQuit, which ends the menu.
      default: break;
    }
    // Page codes must form the range kMenuPageTop..kMenuPageLoad; any value outside it ends the
    // menu as the scene result.
    if (next >= kMenuPageTop && next <= kMenuPageLoad) {
      page = next;
      continue;
    }
    result = next;
    break;
  }
  FreeMenu();
  return result;
}
