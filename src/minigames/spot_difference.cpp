/*
 * Runs the spot-the-difference bonus game on one of six pictures, chosen at random and shown as
 * two panes side by side. Load builds the ten DiffSpot records from kDiffSpotTable through
 * SetupDiffSpots, giving each spot a rectangle in each pane and a size class. The wait-paced loop
 * then calls Update (end test, cursor, pick, marker animation), DrawFrame, and CountDown after
 * each frame. A hit places a marker pair on the spot and adds time; a miss places a short-lived
 * marker pair taken from a pool of ten. Finding all ten, or running out of time, starts the shared
 * BonusReward, and the game returns when the reward ends.
 */
#include "minigames/spot_difference.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "audio/music_player.h"
#include "audio/sound_player.h"
#include "core/app_state.h"
#include "core/frame_timer.h"
#include "core/load_error.h"
#include "core/random.h"
#include "graphics/graphics_globals.h"
#include "graphics/present.h"
#include "input/game_actions.h"
#include "input/key_latches.h"
#include "input/mouse_state.h"
#include "minigames/bonus_frame.h"
#include "platform/clock.h"
#include "round/run_state.h"
#include "round/status_bar.h"
#include "shell/common_resources.h"
#include "shell/scene_codes.h"
#include "shell/screen_loop.h"
#include "shell/sound_ids.h"
#include "sprites/ani_sprite.h"

// Each entry is x, y, width and height relative to a pane's top-left corner; SetupDiffSpots adds
// each pane's origin.
const DiffSpotEntry kDiffSpotTable[kDiffPictureCount][kDiffSpotCount] = {
    {{192, 0, 20, 10}, {178, 79, 30, 15}, {183, 118, 15, 15}, {140, 143, 15, 30}, {261, 166, 20, 20},
     {46, 174, 20, 20}, {118, 174, 15, 15}, {102, 215, 15, 15}, {56, 240, 15, 15}, {266, 54, 15, 15}},
    {{69, 3, 20, 30}, {57, 50, 30, 20}, {113, 57, 15, 15}, {27, 96, 15, 15}, {27, 196, 15, 15},
     {53, 192, 15, 15}, {169, 126, 15, 15}, {164, 215, 15, 15}, {202, 204, 15, 15}, {261, 220, 15, 15}},
    {{127, 0, 15, 23}, {22, 97, 38, 39}, {164, 84, 15, 15}, {82, 174, 15, 15}, {188, 58, 15, 15},
     {237, 43, 15, 15}, {226, 72, 34, 17}, {222, 204, 15, 15}, {237, 233, 21, 13}, {127, 225, 15, 15}},
    {{127, 0, 29, 15}, {63, 26, 40, 40}, {219, 74, 15, 15}, {263, 110, 20, 27}, {268, 10, 15, 28},
     {68, 107, 20, 20}, {7, 127, 16, 16}, {54, 141, 40, 40}, {232, 233, 26, 26}, {120, 234, 15, 15}},
    {{52, 5, 40, 40}, {65, 55, 18, 40}, {233, 50, 40, 40}, {151, 92, 40, 40}, {25, 234, 37, 15},
     {30, 175, 15, 40}, {75, 232, 18, 18}, {144, 242, 15, 17}, {196, 136, 18, 18}, {268, 196, 15, 40}},
    {{2, 9, 34, 40}, {118, 37, 18, 22}, {205, 32, 40, 40}, {268, 78, 15, 26}, {243, 130, 35, 26},
     {115, 156, 40, 40}, {37, 175, 40, 40}, {204, 205, 20, 16}, {240, 197, 16, 15}, {37, 244, 21, 15}},
};

DiffSpot::DiffSpot() = default;
DiffSpot::~DiffSpot() = default;

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr plat::Rect kLeftPane{31, 79, 315, 338};
constexpr plat::Rect kRightPane{326, 79, 610, 338};
constexpr int32_t kPaneShift = 295;  // right pane left minus left pane left
// Miss markers play animation 6, hold animation 7, and a left marker at -1 marks a free pool slot.
constexpr int32_t kMissAnimation = 6;
constexpr int32_t kMissSettled = 7;
constexpr int32_t kFreeMarker = -1;
// Each found spot adds this many milliseconds to the time left.
constexpr int32_t kFoundBonusMs = 5000;

// Both sides must fit for the smaller class: 15x15 gives 0, 30x15 gives 1, 40x40 gives 2. The
// class is also the found marker's animation, and class + 3 is its settled animation.
int32_t SizeClass(int32_t w, int32_t h) {
  if (w <= 20 && h <= 20) return 0;
  if (w <= 30 && h <= 30) return 1;
  return 2;
}

// Half-open: a point on the right or bottom edge is outside.
bool Holds(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x, int32_t y) {
  return x >= left && x < right && y >= top && y < bottom;
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

PixelLayout Layout() {
  return renderTarget != nullptr && renderTarget->Is565() == 0 ? kLayout555 : kLayout565;
}

// A miss marker shown in both panes. The left marker's animation holds the state: free, playing,
// or settled, and settledFrames counts the settled frames up to 30.
struct MissPair {
  SpriteObject left;
  SpriteObject right;
  int32_t settledFrames = 0;
};

class SpotDifferenceGame {
 public:
  int32_t Run();

 private:
  int32_t Load();
  // The steps of one pass.
  std::optional<int32_t> Update();
  bool DrawFrame();
  std::optional<int32_t> CountDown();
  void EndTest();
  void MoveCursor();
  void Pick();
  void StepMarkers();
  void Draw(uint16_t* pixels, int32_t pitch);
  void PlaceMarker(SpriteObject& marker, int32_t animation, int32_t x, int32_t y);

  AniSprite base;
  SpriteSet pictures;
  SpriteSet results;
  DiffSpot spots[kDiffSpotCount];
  MissPair misses[kDiffSpotCount];
  int32_t picture = 0;
  int32_t found = 0;
  // The index of the spot whose find completed the set, read by EndTest.
  int32_t lastFound = -1;
  int32_t settleCounter = 0;
  int32_t cursorX = 0;
  int32_t cursorY = 0;
  // Milliseconds left; it grows by kFoundBonusMs on each find.
  int32_t remaining = 0;
  int32_t over = 0;
  BonusReward reward;
  uint32_t passStart = 0;  // when the pass started, for the countdown
};

void SpotDifferenceGame::PlaceMarker(SpriteObject& marker, int32_t animation, int32_t x, int32_t y) {
  marker.SetSpriteSet(base.GetSpriteSet());
  marker.SetAnimationSet(base.GetAnimationSet());
  marker.SetAnimation(animation);
  marker.x = x;
  marker.y = y;
  marker.UpdateScreenRect(0, 0);
}

int32_t SpotDifferenceGame::Load() {
  // The time limit is read before anything loads, so it is set even when loading fails.
  remaining = ReadBonusTimeLimit("ditime");
  const PixelLayout layout = Layout();
  if (base.LoadFile("Data//Mgm//DfrntImg.swa", layout) != kAniSpriteOk) {
    base.Release();
    ShowLoadFailure("Load mini game base failed !!!");
    return SceneLoadFailed;
  }
  picture = GameRand() % kDiffPictureCount;
  char path[64];
  // %02d gives, for example, DfrntImg03.spr for picture 3.
  std::snprintf(path, sizeof path, "Data//Mgm//DfrntImg%02d.spr", picture);
  if (pictures.LoadFile(path, layout) == 0 || results.LoadFile("Data//Mgm//Result.spr", layout) == 0) {
    // Both sets are freed on either failure.
    pictures.Free();
    results.Free();
    base.Release();
    ShowLoadFailure("Load mini game data failed !!!");
    return SceneLoadFailed;
  }
  // Every miss pair starts free.
  for (MissPair& pair : misses) {
    for (SpriteObject* m : {&pair.left, &pair.right}) {
      m->SetSpriteSet(base.GetSpriteSet());
      m->SetAnimationSet(base.GetAnimationSet());
      m->SetAnimation(kFreeMarker);
    }
  }
  SetupDiffSpots(picture, spots);
  return SceneDone;
}

// On a win, EndTest waits until the final spot's markers reach their settled animation and then
// more than 30 further frames before starting the reward with 0. On a timeout, it passes the
// number of spots left unfound.
void SpotDifferenceGame::EndTest() {
  if (found >= kDiffSpotCount) {
    const DiffSpot& last = spots[lastFound];
    if (last.leftMarker.GetAnimation() == last.sizeClass + 3 && ++settleCounter > 30) {
      over = 1;
      StartBonusReward(reward, BonusGameKind::SpotDifference, 0);
    }
  } else if (remaining <= 0) {
    over = 1;
    StartBonusReward(reward, BonusGameKind::SpotDifference, kDiffSpotCount - found);
  }
}

// The cursor starts each frame from the real mouse position. Each held direction moves it 5
// pixels, clamped to the span of both panes, and the mouse is then warped there. Two held
// directions both apply, giving a diagonal move.
void SpotDifferenceGame::MoveCursor() {
  const MousePoint mouse = GetCursorClientPos();
  cursorX = mouse.x;
  cursorY = mouse.y;
  bool moved = false;
  const struct {
    int action;
    int32_t dx, dy;
  } moves[] = {{ActionUp, 0, -5}, {ActionDown, 0, 5}, {ActionLeft, -5, 0}, {ActionRight, 5, 0}};
  for (const auto& m : moves) {
    if (IsActionHeld(m.action) == 0) continue;
    cursorX = Clamp(cursorX + m.dx, kLeftPane.left, kRightPane.right);
    cursorY = Clamp(cursorY + m.dy, kLeftPane.top, kLeftPane.bottom);
    moved = true;
  }
  if (moved) ResetMouseAndWarp(mainWindow, cursorX, cursorY);
}

void SpotDifferenceGame::Pick() {
  // Every source is read each frame; a pick from any of them is one pick.
  bool click = ConsumeLeftClick() != 0;
  // A click counts only inside one of the two panes.
  click = click && (IsLeftClickInRect(kLeftPane) != 0 || IsLeftClickInRect(kRightPane) != 0);
  const bool confirm = WasActionPressed(ActionConfirm) != 0;
  const bool attack = WasPickActionPressed();
  if (!click && !confirm && !attack) return;

  bool hit = false;
  // The first spot under the cursor decides. An already-found spot still counts as a hit, so it
  // neither places a new marker nor shows a miss.
  for (int32_t i = 0; i < kDiffSpotCount; ++i) {
    DiffSpot& s = spots[i];
    if (!Holds(s.leftLeft, s.leftTop, s.leftRight, s.leftBottom, cursorX, cursorY) &&
        !Holds(s.rightLeft, s.rightTop, s.rightRight, s.rightBottom, cursorX, cursorY)) {
      continue;
    }
    hit = true;
    if (s.found != 0) continue;
    s.found = 1;
    const int32_t c = s.sizeClass;
    // Markers sit near the spot's centre, shifted by size class: class 0 goes 4 left and 9 down,
    // class 2 goes 8 left and 21 down.
    PlaceMarker(s.leftMarker, c, s.leftLeft + (s.leftRight - s.leftLeft) / 2 - (2 * c + 4),
                s.leftTop + (s.leftBottom - s.leftTop) / 2 + 6 * c + 9);
    PlaceMarker(s.rightMarker, c, s.rightLeft + (s.rightRight - s.rightLeft) / 2 - (2 * c + 4),
                s.rightTop + (s.rightBottom - s.rightTop) / 2 + 6 * c + 9);
    PlaySoundEffect(kSoundReward, 0);
    if (++found == kDiffSpotCount) lastFound = i;
    remaining += kFoundBonusMs;
    return;
  }
  if (hit) return;

  // When all ten miss pairs are busy, a miss plays only the sound.
  PlaySoundEffect(kSoundDenied, 0);
  for (MissPair& pair : misses) {
    if (pair.left.GetAnimation() != kFreeMarker) continue;
    // A miss in the right pane is mapped back to left-pane coordinates so both markers mark the
    // same place in each picture. For example, cursor x 400 gives mx 105 and markers at x 97 and
    // 392.
    const int32_t mx = cursorX >= kRightPane.left ? cursorX - kPaneShift : cursorX;
    PlaceMarker(pair.left, kMissAnimation, mx - 8, cursorY - 13);
    PlaceMarker(pair.right, kMissAnimation, mx - 8 + kPaneShift, cursorY - 13);
    pair.settledFrames = 0;
    return;
  }
}

// Found markers play their size-class animation once and then both switch to class + 3. Miss pairs
// play animation 6, hold animation 7 for more than 30 frames, and then return to the pool. This
// also runs after the game is over.
void SpotDifferenceGame::StepMarkers() {
  for (DiffSpot& s : spots) {
    if (s.found == 0 || s.leftMarker.GetAnimation() != s.sizeClass) continue;
    s.leftMarker.Animate();
    if (s.rightMarker.Animate() != 0) {
      s.leftMarker.SetAnimation(s.sizeClass + 3);
      s.rightMarker.SetAnimation(s.sizeClass + 3);
    }
  }
  for (MissPair& pair : misses) {
    const int32_t a = pair.left.GetAnimation();
    if (a == kMissAnimation) {
      pair.left.Animate();
      if (pair.right.Animate() != 0) {
        pair.left.SetAnimation(kMissSettled);
        pair.right.SetAnimation(kMissSettled);
        pair.settledFrames = 0;
      }
    } else if (a == kMissSettled && ++pair.settledFrames > 30) {
      pair.left.SetAnimation(kFreeMarker);
      pair.right.SetAnimation(kFreeMarker);
    }
  }
}

// Draw order: background, found count, both pictures (sprite 0 left, 1 right), countdown, then
// found markers. After that it draws the result panel once the game is over, or otherwise the
// active miss markers.
void SpotDifferenceGame::Draw(uint16_t* pixels, int32_t pitch) {
  const SpriteSet* baseSprites = base.GetSpriteSet();
  if (baseSprites != nullptr) baseSprites->DrawOpaque(pixels, 0, 0, 0, kWidth, kHeight, pitch);
  DrawBonusFoundCount(pixels, pitch, results, found);
  pictures.DrawOpaque(pixels, 0, kLeftPane.left, kLeftPane.top, kWidth, kHeight, pitch);
  pictures.DrawOpaque(pixels, 1, kRightPane.left, kRightPane.top, kWidth, kHeight, pitch);
  DrawBonusCountdown(pixels, pitch, remaining);
  for (DiffSpot& s : spots) {
    if (s.found == 0) continue;
    for (SpriteObject* m : {&s.leftMarker, &s.rightMarker}) {
      m->UpdateScreenRect(0, 0);
      m->Draw(pixels, kWidth, kHeight, pitch);
    }
  }
  if (over != 0) {
    DrawBonusResultPanel(pixels, pitch, results, reward, found);
  } else {
    for (MissPair& pair : misses) {
      if (pair.left.GetAnimation() == kFreeMarker) continue;
      for (SpriteObject* m : {&pair.left, &pair.right}) {
        m->UpdateScreenRect(0, 0);
        m->Draw(pixels, kWidth, kHeight, pitch);
      }
    }
  }
}

std::optional<int32_t> SpotDifferenceGame::Update() {
  // CountDown measures the time since this stamp.
  passStart = plat::NowMs();
  ++reward.frameCount;
  if (PuzzleGameLeft(remaining)) return SceneDone;
  // EndTest runs before input, so once the game is over this frame's pick is ignored.
  if (over == 0) EndTest();
  if (over == 0) {
    MoveCursor();
    Pick();
  }
  StepMarkers();
  if (over != 0) {
    RunBonusRewardStep(reward);
    if (reward.ended != 0) return SceneDone;
  }
  return std::nullopt;
}

bool SpotDifferenceGame::DrawFrame() {
  uint16_t* pixels = renderTarget->Lock();
  if (pixels == nullptr) return false;
  const int32_t pitch = renderTarget->GetPitch();
  Draw(pixels, pitch);
  DrawHud(pixels);
  // The game draws its own cursor on top of everything while the mouse is inside the client area.
  if (cursorInClient != 0) {
    hudSprites.Draw(pixels, 81, cursorClientPos.x, cursorClientPos.y, kWidth, kHeight, pitch, 0);
  }
  renderTarget->Unlock();
  PresentFrame();
  return true;
}

// The time left runs down while spots are left to find.
std::optional<int32_t> SpotDifferenceGame::CountDown() {
  // The countdown stops once all ten spots are found, so the win's settle wait costs no time.
  if (found < kDiffSpotCount && remaining > 0) CountDownBonusTime(remaining, passStart);
  return std::nullopt;
}

int32_t SpotDifferenceGame::Run() {
  const int32_t loaded = Load();
  if (loaded != SceneDone) return loaded;
  frameTimer.SetFps(60);
  ClearAllPresses();
  cursorX = (kLeftPane.left + kLeftPane.right) / 2;  // (173, 208)
  cursorY = (kLeftPane.top + kLeftPane.bottom) / 2;
  // The mouse is warped to the centre of the left pane to match the starting cursor.
  ResetMouseAndWarp(mainWindow, cursorX, cursorY);
  musicPlayer.Play("SOUND//Title015.mp3");

  const int32_t result = RunWaitPacedLoop({.update = [this] { return Update(); },
                                           .draw = [this] { return DrawFrame(); },
                                           .afterFrame = [this] { return CountDown(); }});

  EndBonusReward(reward);
  frameTimer.Reset();
  musicPlayer.Stop();
  pictures.Free();
  results.Free();
  base.Release();
  ClearAllPresses();
  return result;
}

}  // namespace

// An out-of-range picture falls back to 0. For example, an entry at x 192, y 0, 20x10 gives a left
// rectangle of 223..243 by 79..89, a right rectangle of 518..538, and size class 0.
void SetupDiffSpots(int32_t p, DiffSpot* spots) {
  if (p < 0 || p >= kDiffPictureCount) p = 0;
  for (int32_t i = 0; i < kDiffSpotCount; ++i) {
    const DiffSpotEntry& e = kDiffSpotTable[p][i];
    DiffSpot& s = spots[i];
    s.leftLeft = e.x + kLeftPane.left;
    s.leftTop = e.y + kLeftPane.top;
    s.leftRight = s.leftLeft + e.w;
    s.leftBottom = s.leftTop + e.h;
    s.rightLeft = e.x + kRightPane.left;
    s.rightTop = e.y + kRightPane.top;
    s.rightRight = s.rightLeft + e.w;
    s.rightBottom = s.rightTop + e.h;
    s.sizeClass = SizeClass(e.w, e.h);
    s.found = 0;
  }
}

int32_t SpotDifferenceScene() {
  auto game = std::make_unique<SpotDifferenceGame>();
  return game->Run();
}
