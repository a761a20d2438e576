/*
 * Runs the save and load screen: a scrollable list of save slots from the save folder, with Save,
 * Load, Delete and Cancel buttons, driven by keyboard and mouse. FileMenu holds the scanned slots,
 * the selected row, the scroll offset and the selected button. Each pass, Update reads hover, held
 * mouse, held keys, left/right, confirm or click, then cancel, and Draw repaints everything. Save
 * and Load only record the slot's path in savePath (Load also copies the saved run state) and
 * return a scene code. In save mode the list starts at slot 1; in load mode slot 0 comes first.
 */
#include "frontend/save_menu.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "audio/sound_player.h"
#include "core/app_state.h"
#include "core/load_error.h"
#include "frontend/menu_common.h"
#include "graphics/graphics_globals.h"
#include "graphics/pixel.h"
#include "graphics/present.h"
#include "input/game_actions.h"
#include "input/mouse_state.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "shell/scene_codes.h"
#include "shell/screen_loop.h"
#include "sprites/sprite_set.h"

namespace {

// Top y of each of the nine visible rows; a row is 31 pixels tall for hit tests and outlined 32
// pixels tall.
constexpr int32_t kVisibleRows = 9;
constexpr int32_t kRowTops[kVisibleRows] = {135, 165, 198, 231, 263, 295, 327, 359, 388};
constexpr plat::Rect kListArea{37, 132, 574, 418};
constexpr plat::Rect kUpArrow{589, 127, 613, 150};
constexpr plat::Rect kDownArrow{589, 401, 613, 424};

enum FileButton : int32_t { kSaveButton = 0, kLoadButton = 1, kDeleteButton = 2, kCancelButton = 3 };
constexpr int32_t kFileButtonCount = 4;
constexpr int32_t kButtonDrawX[kFileButtonCount] = {0, 160, 320, 480};
constexpr int32_t kButtonDrawY = 439;

enum Arrow : int32_t { kNoArrow = 0, kArrowUp = 1, kArrowDown = 2 };

bool PointInRect(const MousePoint& p, const plat::Rect& r) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Slot i's file is "Data" followed by i in two digits, e.g. Data07.sav for slot 7. ScanSaveSlots
// fills entries[i] from this name, so entries are indexed by slot number, not by list position.
std::string SlotFileName(int32_t slot) {
  char name[32];
  std::snprintf(name, sizeof name, "Data%02d.sav", slot);
  return name;
}

class FileMenu {
 public:
  explicit FileMenu(int32_t loadModeValue) : loadMode(loadModeValue != 0) {}
  int32_t Run();

 private:
  // Save mode lists one slot fewer because slot 0 is left out. ScrollRange is zero or negative
  // when every row fits, and callers clamp it with 0.
  int32_t Listed() const { return loadMode ? kSaveSlotCount : kSaveSlotCount - 1; }
  int32_t ScrollRange() const { return Listed() - kVisibleRows; }
  // The slot number shown on list position `index`.
  int32_t SlotOf(int32_t index) const { return loadMode ? index : index + 1; }
  void Rescan() { ScanSaveSlots(kSaveFolder, entries, kSaveSlotCount); }
  void KeepSelectionVisible();
  void SelectFollowingScroll();
  void Scroll(int32_t delta);
  void MoveSelection(int32_t delta);
  // Runs the selected button; returns a final result or -1 to stay.
  int32_t Press(int32_t button);
  // The steps of one pass.
  std::optional<int32_t> Update();
  void Hover();
  void HoldMouse();
  void HoldKeys();
  void Draw();
  void DrawOutline(uint16_t* pixels, int32_t pitch, int32_t left, int32_t top, int32_t right,
                   int32_t bottom, uint16_t colour) const;

  bool loadMode;
  std::unique_ptr<SpriteSet> sprites = std::make_unique<SpriteSet>();
  SaveSlotEntry entries[kSaveSlotCount];
  MenuButton buttons[kFileButtonCount];
  int32_t selectedButton = 0;
  int32_t selected = 0;  // list position of the selected slot
  int32_t scroll = 0;
  int32_t blinkShown = 1;
  int32_t blinkCount = 0;
  int32_t heldArrow = kNoArrow;
  int32_t arrowWait = 0;
  int32_t keyHeldPasses = 0;
};

// Scrolls just enough to bring the selection on screen: with scroll 0 and selected 9, scroll
// becomes 1 so rows 1..9 show.
void FileMenu::KeepSelectionVisible() {
  if (selected < scroll) scroll = selected;
  if (selected > scroll + kVisibleRows - 1) scroll = selected - (kVisibleRows - 1);
  scroll = std::clamp(scroll, 0, std::max(ScrollRange(), 0));
}

// The reverse of KeepSelectionVisible: after an arrow scroll, the selection is pulled onto the
// nearest visible row.
void FileMenu::SelectFollowingScroll() {
  if (selected < scroll) selected = scroll;
  if (selected > scroll + kVisibleRows - 1) selected = scroll + kVisibleRows - 1;
}

void FileMenu::Scroll(int32_t delta) {
  scroll = std::clamp(scroll + delta, 0, std::max(ScrollRange(), 0));
  SelectFollowingScroll();
}

void FileMenu::MoveSelection(int32_t delta) {
  selected = std::clamp(selected + delta, 0, Listed() - 1);
  KeepSelectionVisible();
}

// slot is the selected row's slot number, and entries and file names here are indexed by it rather
// than by list position.
int32_t FileMenu::Press(int32_t button) {
  const int32_t slot = SlotOf(selected);
  switch (button) {
    case kSaveButton:
      std::snprintf(savePath, sizeof savePath, "Save//Data%02d.sav", slot);
      return SceneSaveChosen;
    case kLoadButton: {
      const SaveSlotEntry& entry = entries[slot];
      // An empty fileName means the scan found no good save there (missing or broken), so Load
      // stays on the screen.
      if (entry.fileName[0] == '\0') return -1;
      runState = entry.runState;
      std::snprintf(savePath, sizeof savePath, "Save//Data%02d.sav", slot);
      loadedAutoSave = entry.header.autoFlag;
      return SceneGameLoaded;
    }
    case kDeleteButton:
      // The first row (in load mode the automatic save) is never deleted.
      if (selected != 0) plat::RemoveFile(SaveSlotPath(slot));
      // The list is rescanned even when nothing was removed.
      Rescan();
      return -1;
    case kCancelButton:
      return SceneCancelled;
    default:
      return -1;
  }
}

// Draws a 1-pixel rectangle with inclusive right and bottom edges, dropping pixels outside
// 640x480. pitch is in bytes, hence the step through a byte pointer.
void FileMenu::DrawOutline(uint16_t* pixels, int32_t pitch, int32_t left, int32_t top, int32_t right,
                           int32_t bottom, uint16_t colour) const {
  auto put = [&](int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
    reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch)[x] = colour;
  };
  for (int32_t x = left; x <= right; ++x) {
    put(x, top);
    put(x, bottom);
  }
  for (int32_t y = top; y <= bottom; ++y) {
    put(left, y);
    put(right, y);
  }
}

// The target is locked for the background and buttons, unlocked while the rows' text goes through
// DrawText, then locked again for the outline, scroll bar and cursor.
void FileMenu::Draw() {
  uint16_t* pixels = renderTarget->Lock();
  if (pixels == nullptr) return;
  int32_t pitch = renderTarget->GetPitch();
  sprites->DrawOpaque(pixels, 0, 0, 0, kScreenWidth, kScreenHeight, pitch);
  if (loadMode) sprites->DrawOpaque(pixels, 8, 0, 0, kScreenWidth, kScreenHeight, pitch);
  // A disabled button shows its grey frame and the selected one its highlight frame; other buttons
  // draw nothing over the background, as does a frame of -1.
  for (int32_t i = 0; i < kFileButtonCount; ++i) {
    const MenuButton& b = buttons[i];
    int32_t frame = -1;
    if (b.enabled == 0) {
      frame = b.greyFrame;
    } else if (i == selectedButton) {
      frame = b.frame;
    }
    if (frame >= 0) sprites->Draw(pixels, frame, kButtonDrawX[i], kButtonDrawY, kScreenWidth, kScreenHeight, pitch, 0);
  }
  renderTarget->Unlock();

  for (int32_t row = 0; row < kVisibleRows; ++row) {
    const int32_t index = scroll + row;
    // When fewer slots are listed than there are rows, the remaining rows stay empty.
    if (index >= Listed()) break;
    const int32_t slot = SlotOf(index);
    const int32_t y = kRowTops[row] + 6;
    char text[96];
    std::snprintf(text, sizeof text, "%02d", slot);
    renderTarget->DrawText(76, y, text, 0);
    const SaveSlotEntry& entry = entries[slot];
    if (entry.broken != 0) renderTarget->DrawText(200, y, "Broken save", 0);
    // Broken and empty slots show only the slot number, plus the broken note for a broken one.
    if (entry.fileName[0] == '\0') continue;
    // The file keeps the moment in UTC; the row shows the player's local time.
    const uint16_t* t = entry.header.time;
    plat::CalendarTime utc;
    utc.year = t[0];
    utc.month = t[1];
    utc.day = t[3];
    utc.hour = t[4];
    utc.minute = t[5];
    utc.second = t[6];
    const plat::CalendarTime local = plat::UtcToLocal(utc);
    std::snprintf(text, sizeof text, "%04d.%02d.%02d. %02d:%02d", local.year, local.month, local.day, local.hour,
                  local.minute);
    renderTarget->DrawText(200, y, text, 0);
    std::snprintf(text, sizeof text, "Stage %d-%d %s", entry.runState.stage, entry.runState.round,
                  entry.header.autoFlag != 0 ? "Auto" : "");
    renderTarget->DrawText(454, y, text, 0);
  }

  pixels = renderTarget->Lock();
  if (pixels == nullptr) return;
  pitch = renderTarget->GetPitch();
  // The selection gets two nested blue rectangles only in the blink's shown phase and only when
  // its row is on screen.
  if (blinkShown != 0) {
    const int32_t row = selected - scroll;
    if (row >= 0 && row < kVisibleRows) {
      const PixelLayout layout = renderTarget->Is565() != 0 ? kLayout565 : kLayout555;
      const uint16_t blue = PackColor(0, 0, 255, layout);
      const int32_t top = kRowTops[row];
      DrawOutline(pixels, pitch, 37, top, 576, top + 31, blue);
      DrawOutline(pixels, pitch, 38, top + 1, 575, top + 30, blue);
    }
  }
  const int32_t range = ScrollRange();
  if (range > 0) {
    // The thumb moves from y 150 in whole steps of 234 / range pixels and sits at 384 at the
    // bottom. With range 5 the step is 46, so scroll 4 puts it at 334 and scroll 5 at 384.
    const int32_t thumbY = scroll < range ? 150 + scroll * (234 / range) : 384;
    sprites->Draw(pixels, 3, 591, thumbY, kScreenWidth, kScreenHeight, pitch, 0);
    // Pressed arrow frames are drawn only while the mouse holds that arrow.
    if (heldArrow == kArrowUp) sprites->Draw(pixels, 1, kUpArrow.left, kUpArrow.top, kScreenWidth, kScreenHeight, pitch, 0);
    if (heldArrow == kArrowDown) {
      sprites->Draw(pixels, 2, kDownArrow.left, kDownArrow.top, kScreenWidth, kScreenHeight, pitch, 0);
    }
  }
  DrawMenuCursor(pixels, pitch);
  renderTarget->Unlock();
  PresentFrame();
}

int32_t FileMenu::Run() {
  // A missing target, font or sprite file ends the screen with SceneLoadFailed after the error
  // box.
  if (renderTarget == nullptr || renderTarget->SetFont("Dotum", 18, 17, 0, 0) == 0 ||
      sprites->LoadFile("Data//Menu//Filemenu.spr", renderTarget->Is565() != 0 ? kLayout565 : kLayout555) == 0) {
    ShowLoadFailure("Load Title Button failed !!!");
    return SceneLoadFailed;
  }
  // Save is enabled only in save mode and Load only in load mode. The selection starts on
  // whichever of the two is enabled, and every later change picks only enabled buttons.
  buttons[kSaveButton] = {-1, 4, 9, -1, 52, 443, 135, 472, loadMode ? 0 : 1};
  buttons[kLoadButton] = {-1, 5, 10, -1, 212, 443, 277, 474, loadMode ? 1 : 0};
  buttons[kDeleteButton] = {-1, 6, -1, -1, 364, 443, 417, 466, 1};
  buttons[kCancelButton] = {-1, 7, -1, -1, 505, 443, 581, 474, 1};
  Rescan();
  selectedButton = loadMode ? kLoadButton : kSaveButton;
  // Like every screen, it answers only presses made while it is shown: an
  // Enter left from the round would otherwise save at once.
  ClearAllPresses();
  auto draw = [this] {
    Draw();
    return true;  // the pass waits out its frame even when nothing could be drawn
  };
  return RunWaitPacedLoop({.update = [this] { return Update(); }, .draw = draw});
}

// One pass, in the order the input is read.
std::optional<int32_t> FileMenu::Update() {
  Hover();
  HoldMouse();
  HoldKeys();
  if (WasActionPressed(ActionRight) != 0) {
    PlaySoundEffect(kSoundMenuMove, 0);
    selectedButton = StepEnabledButton(buttons, kFileButtonCount, selectedButton, 1);
  }
  if (WasActionPressed(ActionLeft) != 0) {
    PlaySoundEffect(kSoundMenuMove, 0);
    selectedButton = StepEnabledButton(buttons, kFileButtonCount, selectedButton, -1);
  }
  int32_t result = -1;
  // Confirm, or a click released on the selected button, runs that button. Press returns -1 to
  // stay, as for Load on an empty slot or any Delete.
  if (WasActionPressed(ActionConfirm) != 0 || ConsumeClickOn(buttons[selectedButton])) {
    result = Press(selectedButton);
  }
  // Cancel is checked only when the pressed button did not already end the screen.
  if (result < 0 && WasActionPressed(ActionCancel) != 0) result = SceneCancelled;
  if (result >= 0) return result;

  // The outline shows for 36 passes and hides for 21, with the move sound on each change.
  if (++blinkCount > (blinkShown != 0 ? 35 : 20)) {
    blinkCount = 0;
    blinkShown = blinkShown != 0 ? 0 : 1;
    PlaySoundEffect(kSoundMenuMove, 0);
  }
  return std::nullopt;
}

void FileMenu::Hover() {
  // Hover acts only on passes where the mouse moved, and it clears that flag; a cursor over no
  // enabled button keeps the current selection.
  if (mouseMoved == 0) return;
  mouseMoved = 0;
  const int32_t hovered = EnabledButtonAt(buttons, kFileButtonCount, cursorClientPos);
  if (hovered >= 0) selectedButton = hovered;
}

// The left button held: on a row selects it, on an arrow scrolls (at once,
// then after a wait on every pass of a shorter one), on a button selects it.
void FileMenu::HoldMouse() {
  // Releasing the button or sliding off the held arrow ends the hold, so coming back restarts with
  // an immediate scroll and the long wait.
  if (heldArrow != kNoArrow &&
      (leftButtonHeld == 0 || !PointInRect(cursorClientPos, heldArrow == kArrowUp ? kUpArrow : kDownArrow))) {
    heldArrow = kNoArrow;
  }
  // Nothing below runs unless the button is held and went down inside the client area.
  if (leftButtonHeld == 0 || leftDownInClient == 0) return;
  const MousePoint at = cursorClientPos;
  const bool onUp = PointInRect(at, kUpArrow);
  const bool onDown = PointInRect(at, kDownArrow);
  if (PointInRect(at, kListArea)) {
    for (int32_t row = 0; row < kVisibleRows; ++row) {
      // Pressing on a row below the last listed slot selects the last slot.
      if (at.x >= 37 && at.x < 574 && at.y >= kRowTops[row] && at.y < kRowTops[row] + 31) {
        selected = std::min(scroll + row, Listed() - 1);
        break;
      }
    }
  } else if ((onUp || onDown) && ScrollRange() > 0) {
    const int32_t arrow = onUp ? kArrowUp : kArrowDown;
    const int32_t delta = onUp ? -1 : 1;
    if (heldArrow != arrow) {
      heldArrow = arrow;
      // The first pass on an arrow scrolls one row and waits 100 passes; after that, one row
      // scrolls every 50 passes while the arrow is held.
      arrowWait = 100;
      Scroll(delta);
    } else if (--arrowWait <= 0) {
      arrowWait = 50;
      Scroll(delta);
    }
  } else {
    const int32_t hovered = EnabledButtonAt(buttons, kFileButtonCount, at);
    if (hovered >= 0) selectedButton = hovered;
  }
}

// Up or down held moves the selection at once, then after 40 passes on every 20th.
void FileMenu::HoldKeys() {
  const bool up = IsActionHeld(ActionUp) != 0;
  const bool down = IsActionHeld(ActionDown) != 0;
  if (up != down) {
    // Moves on pass 0 of the hold, then on passes 40, 60, 80 and so on; holding both keys or
    // neither resets the count.
    const int32_t passes = keyHeldPasses++;
    if (passes == 0 || (passes >= 40 && (passes - 40) % 20 == 0)) MoveSelection(down ? 1 : -1);
  } else {
    keyHeldPasses = 0;
  }
  // The held flags drive the movement; drop the presses so they do not linger.
  WasActionPressed(ActionUp);
  WasActionPressed(ActionDown);
}

}  // namespace

void ScanSaveSlots(const char* directory, SaveSlotEntry* entries, int32_t count) {
  // A null or empty directory leaves bare file names; otherwise the directory and name are joined
  // with a double slash.
  const std::string folder = directory != nullptr && directory[0] != '\0' ? std::string(directory) + "//" : "";
  for (int32_t i = 0; i < count; ++i) {
    SaveSlotEntry& entry = entries[i];
    // Each entry is reset first, so a slot with no good file shows empty. fileName is set only for
    // kGood and broken only for kBroken.
    entry = SaveSlotEntry{};
    const std::string name = SlotFileName(i);
    const SaveFileState state = CheckSaveFile(folder + name, &entry.header, &entry.runState);
    entry.broken = state == SaveFileState::kBroken ? 1 : 0;
    if (state == SaveFileState::kGood) std::snprintf(entry.fileName, sizeof entry.fileName, "%s", name.c_str());
  }
}

// Reads the /proc/self/exe link (a Linux path) and returns the program's folder, or ".." when the
// read fails or the path has no parent.
std::string GetExeDirectory() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !program.has_parent_path()) return "..";
  return program.parent_path().string();
}

// Any nonzero loadMode opens the load screen, and zero opens the save screen.
int32_t FileMenuScene(int32_t loadMode) {
  FileMenu menu(loadMode);
  return menu.Run();
}
