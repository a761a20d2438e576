/*
 * Shows one story still: loads its picture map, the blinking button sprite and the caption font,
 * then runs a tick-paced loop in which StillPages walks the still's caption table with
 * FirstStoryPage and NextStoryPage and redraws the picture, the captions and the button on every
 * pass. The map and the sprite set are function-local statics that StoryStillScene loads on entry
 * and frees before it returns. For the prologue, voice clips replace the loaded sound list while
 * the still is shown; one clip plays per page, and the sound list is reloaded afterwards.
 * StoryStillIndexFor maps a stage or round start or end to a still index.
 */
#include "frontend/story_stills.h"

#include <cstdio>
#include <optional>
#include <string>

#include "audio/music_player.h"
#include "audio/sound_player.h"
#include "core/load_error.h"
#include "graphics/graphics_globals.h"
#include "graphics/present.h"
#include "input/game_actions.h"
#include "input/mouse_state.h"
#include "maps/tile_map.h"
#include "platform/window.h"
#include "shell/scene_codes.h"
#include "shell/screen_loop.h"
#include "sprites/sprite_set.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kMaxPageLines = 3;
constexpr int32_t kCaptionX = 25;
constexpr int32_t kCaptionY[kMaxPageLines] = {391, 416, 441};
constexpr uint32_t kCaptionColour = 0x181818;
constexpr int32_t kButtonX = 565;
constexpr int32_t kButtonY = 335;
constexpr int32_t kBlinkShownFrames = 35;
constexpr int32_t kBlinkHiddenFrames = 20;
constexpr int32_t kVoiceClipCount = 52;

const char* const kStillFiles[kStoryStillCount] = {
    "Prolog.ssi", "Epilog.ssi", "1_1_e.ssi", "1_2_e.ssi", "1_e.ssi",   "2_s.ssi",   "2_2_e.ssi", "2_e.ssi",
    "3_1_e.ssi",  "3_2_e.ssi",  "3_e.ssi",   "4_1_s.ssi", "4_2_e.ssi", "4_e.ssi",   "5_s.ssi",   "5_2_e.ssi",
    "5_e.ssi",    "6_1_e.ssi",  "6_2_e.ssi", "6_3_e.ssi", "7_s.ssi",   "7_2_e.ssi", "7_3_e.ssi", "7_4_e.ssi",
};

// The pictures and the button are kept for the life of the program and
// loaded and freed on each visit.
GameMap& StillMap() {
  static GameMap map;
  return map;
}
SpriteSet& ButtonSprites() {
  static SpriteSet sprites;
  return sprites;
}

// Counts the non-null entries from `position`, stopping at three. For {"a","b",null,...} at 0 it
// gives 2; a null at `position` gives 0, an empty page.
int32_t PageLinesAt(StoryCaptionTable table, int32_t position) {
  int32_t lines = 0;
  while (lines < kMaxPageLines && table[position + lines] != nullptr) ++lines;
  return lines;
}

int32_t FailWithBox(const char* text) {
  ShowLoadFailure(text);
  return SceneQuit;
}

PixelLayout DisplayLayout() {
  return renderTarget != nullptr && renderTarget->Is565() == 0 ? kLayout555 : kLayout565;
}

}  // namespace

const char* StoryStillFileName(int32_t index) {
  if (index < 0 || index >= kStoryStillCount) return nullptr;
  return kStillFiles[index];
}

StoryPageCursor FirstStoryPage(StoryCaptionTable table) {
  StoryPageCursor cursor;
  if (table != nullptr) cursor.lines = PageLinesAt(table, 0);
  return cursor;
}

bool NextStoryPage(StoryCaptionTable table, StoryPageCursor& cursor) {
  if (table == nullptr) return false;
  // p is the entry just after the current page: a separator, or the next line when a full
  // three-line page had none.
  int32_t p = cursor.position + cursor.lines;
  int32_t picture = cursor.picture;
  // Trace for {"a",null,"b",null,null,"c",null,null,null}: from position 0, p=1 is a single null,
  // so the page at 2 follows; from there p=3 and 4 are nulls and 5 is not, so the page at 5
  // follows on picture 1; from there p=6, 7 and 8 are all null, so the call returns false.
  if (table[p] == nullptr) {
    if (table[p + 1] != nullptr) {
      p += 1;
    } else if (table[p + 2] == nullptr) {
      return false;
    } else {
      p += 2;
      ++picture;
    }
  }
  cursor.position = p;
  cursor.picture = picture;
  cursor.lines = PageLinesAt(table, p);
  return true;
}

// Still indices follow kStillFiles. A stage end maps to 4 + (stage - 1) * 3: stage 1 gives 4
// ("1_e.ssi") and stage 5 gives 16 ("5_e.ssi"). Stages 6 and 7 have no stage-end still.
int32_t StoryStillIndexFor(int32_t kind, int32_t stage, int32_t round) {
  switch (kind) {
    case 0:  // stage start
      if (stage == 2) return 5;
      if (stage == 5) return 14;
      if (stage == 7) return 20;
      return -1;
    case 1:  // stage end
      if (stage >= 1 && stage <= 5) return 4 + (stage - 1) * 3;
      return -1;
    case 2:  // round start
      return stage == 4 && round == 1 ? 11 : -1;
    case 3: {  // round end
      static const struct {
        int32_t stage, round, still;
      } kRoundEnds[] = {{1, 1, 2},  {1, 2, 3},  {2, 2, 6},  {3, 1, 8},  {3, 2, 9},  {4, 2, 12}, {5, 2, 15},
                        {6, 1, 17}, {6, 2, 18}, {6, 3, 19}, {7, 2, 21}, {7, 3, 22}, {7, 4, 23}};
      // Linear search over 13 pairs; a pair that is not listed gives -1.
      for (const auto& entry : kRoundEnds) {
        if (entry.stage == stage && entry.round == round) return entry.still;
      }
      return -1;
    }
    default:
      return -1;
  }
}

namespace {

// Loads the still's pictures, its button and the caption font. Returns false
// after the error box.
bool LoadStill(int32_t index, GameMap& map, SpriteSet& button) {
  const std::string path = std::string("Data//SSI//") + kStillFiles[index];
  if (map.Load(path, graphicsDevice) != kMapOk) {
    ShowLoadFailure("Load story-still data failed !!!");
    return false;
  }
  // The scroll limits are computed for the new view before the scroll is set to the top-left
  // corner.
  map.SetView(kWidth, kHeight, 16);
  map.UpdateScrollLimits();
  map.SetScroll(0, 0);
  // Frees any sprites left from an earlier visit before loading. Each failure below frees what was
  // already loaded, so nothing stays loaded after an error.
  button.Free();
  if (button.LoadFile("Data//StillImg.spr", DisplayLayout()) == 0) {
    button.Free();
    map.Free();
    ShowLoadFailure("Load Still Image Button failed !!!");
    return false;
  }
  // A missing render target counts as a font failure.
  if (renderTarget == nullptr || renderTarget->SetFont("Dotum", 18, 17, 0, 0) == 0) {
    button.Free();
    map.Free();
    ShowLoadFailure("Font setting failed !!!");
    return false;
  }
  return true;
}

// The prologue is read aloud: its voice clips take the place of the sound list
// while it is shown.
void LoadVoiceClips() {
  // Clip intNNN.wav is loaded into slot NNN-1, so page n of the prologue (counting from 0) plays
  // slot n.
  soundPlayer.FreeSlots();
  soundPlayer.AllocSlots(kVoiceClipCount);
  for (int32_t i = 0; i < kVoiceClipCount; ++i) {
    char clip[64];
    std::snprintf(clip, sizeof clip, "data//SSI//Snd//int%03d.wav", static_cast<int>(i + 1));
    soundPlayer.LoadWav(i, clip);
  }
}

void RestoreSoundList(int32_t voiceSlot) {
  // The voice of the last page may still be playing; it is stopped before its slot is freed, then
  // the regular sound list is reloaded.
  StopSoundEffect(voiceSlot);
  soundPlayer.FreeSlots();
  soundPlayer.LoadSoundList("Data//Ini//SoundList.ini", 1, 1);
}

// The pages of one still as they are turned.
class StillPages {
 public:
  StillPages(StoryCaptionTable table, bool prologue, const GameMap& map, const SpriteSet& button)
      : table(table), prologue(prologue), map(map), button(button), page(FirstStoryPage(table)) {}

  // Cancel leaves; confirm turns the page, and leaves after the last one.
  std::optional<int32_t> Update() {
    // Cancel and a right click leave at once, even in the middle of the captions.
    if (WasActionPressed(ActionCancel) != 0 || ConsumeRightClick() != 0) return SceneDone;
    if (WasActionPressed(ActionConfirm) != 0 || ConsumeLeftClick() != 0) {
      if (!NextStoryPage(table, page)) return SceneDone;
      if (prologue) {
        // Each turned page stops the previous voice and plays the next slot, whatever picture the
        // page belongs to.
        StopSoundEffect(voiceSlot);
        ++voiceSlot;
        PlaySoundEffect(voiceSlot, 0);
      }
    }
    return std::nullopt;
  }

  bool Draw();

  // The first page's voice starts after the first pass.
  std::optional<int32_t> AfterFrame() {
    if (prologue && firstVoicePending) {
      firstVoicePending = false;
      PlaySoundEffect(voiceSlot, 0);
    }
    return std::nullopt;
  }

  int32_t VoiceSlot() const { return voiceSlot; }

 private:
  StoryCaptionTable table;
  bool prologue;
  const GameMap& map;
  const SpriteSet& button;
  StoryPageCursor page;
  // The blink counter and phase are kept across frames; the button starts visible.
  int32_t blinkCounter = 0;
  bool blinkShown = true;
  int32_t voiceSlot = 0;
  // Set until AfterFrame has started the voice of the first page.
  bool firstVoicePending = true;
};

// The picture, the page's captions and the blinking button.
bool StillPages::Draw() {
  // The phase flips once the counter passes its limit: shown for 36 frames, hidden for 21.
  if (++blinkCounter > (blinkShown ? kBlinkShownFrames : kBlinkHiddenFrames)) {
    blinkCounter = 0;
    blinkShown = !blinkShown;
  }
  // A picture the file has no layer for shows black, not what was drawn before.
  const bool pictureMissing = page.picture >= map.GetLayerCount();
  // The fill is done before Lock, through the render target.
  if (pictureMissing) renderTarget->Fill(0);
  uint16_t* pixels = renderTarget->Lock();
  // A failed lock ends this draw without presenting.
  if (pixels == nullptr) return false;
  const int32_t pitch = renderTarget->GetPitch();
  if (pictureMissing) {
  } else if (page.picture == 0) {
    map.DrawLayer(0, pixels, pitch);
  } else {
    map.DrawLayerFilled(page.picture, pixels, pitch);
  }
  renderTarget->Unlock();
  // Captions are drawn after the picture has been unlocked and before the button lock, so the text
  // lies over the picture and under the button.
  for (int32_t line = 0; line < page.lines; ++line) {
    renderTarget->DrawText(kCaptionX, kCaptionY[line], table[page.position + line], kCaptionColour);
  }
  if (blinkShown) {
    // If the second lock fails, the frame is still presented, only without the button.
    pixels = renderTarget->Lock();
    if (pixels != nullptr) {
      button.Draw(pixels, 0, kButtonX, kButtonY, kWidth, kHeight, renderTarget->GetPitch(), 0);
      renderTarget->Unlock();
    }
  }
  PresentFrame();
  return true;
}

}  // namespace

int32_t StoryStillScene(int32_t index) {
  const StoryCaptionTable table = StoryCaptionTableFor(index);
  if (table == nullptr) return FailWithBox("Load story-still data failed !!!");
  const bool prologue = index == 0;

  // The prologue blacks out the screen before its music starts and its files are loaded.
  if (prologue && renderTarget != nullptr) {
    renderTarget->Fill(0);
    PresentFrame();
  }
  // Index 0 plays Title002, index 1 plays Title013, and every other still plays Title014.
  musicPlayer.Play(index == 0 ? "SOUND//Title002.mp3" : index == 1 ? "SOUND//Title013.mp3" : "SOUND//Title014.mp3");

  GameMap& map = StillMap();
  SpriteSet& button = ButtonSprites();
  // LoadStill has already shown the error box.
  if (!LoadStill(index, map, button)) return SceneQuit;
  StillPages pages(table, prologue, map, button);
  // Drops presses made before the scene, so they do not turn the first page.
  ClearAllPresses();
  if (prologue) LoadVoiceClips();

  const int32_t result = RunTickPacedLoop({
      .beforePump = []() -> std::optional<int32_t> {
        musicPlayer.PumpEvents();
        return std::nullopt;
      },
      .update = [&] { return pages.Update(); },
      .draw = [&] { return pages.Draw(); },
      .afterFrame = [&] { return pages.AfterFrame(); },
  });

  // Passes the last voice slot so that voice is stopped before the sound list is reloaded.
  if (prologue) RestoreSoundList(pages.VoiceSlot());
  button.Free();
  map.Free();
  musicPlayer.Stop();
  return result;
}
