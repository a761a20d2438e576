/*
 * Runs the pairs memory bonus game: 20 cards on a 4 x 5 grid hold ten images, each twice.
 * SameImageScene builds a SameImageGame whose Run loads the two sprite files, shuffles, and shows
 * the intro and a 3-second memorize phase with every face up. It then runs the play loop, calling
 * Update, DrawFrame and CountDown on each pass. A pass reads the leave keys, tests for the end,
 * moves the cursor, picks, compares the two open cards and steps the card animations. Once over,
 * the shared BonusReward runs each pass until it ends.
 */
#include "minigames/same_image.h"

#include <memory>
#include <optional>

#include "audio/music_player.h"
#include "audio/sound_player.h"
#include "core/app_state.h"
#include "core/frame_timer.h"
#include "core/load_error.h"
#include "core/random.h"
#include "graphics/graphics_globals.h"
#include "graphics/pixel.h"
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
#include "sprites/sprite_set.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kRows = 4;
constexpr int32_t kColumns = 5;
constexpr int32_t kPairCount = 10;
constexpr int32_t kCardBack = 5;
// Card image i draws sprite kFirstImage + i.
constexpr int32_t kFirstImage = 6;
constexpr int32_t kFaceUp = 0;
constexpr int32_t kFaceDown = 1;
constexpr int32_t kRemoved = 2;
constexpr int32_t kFading = 5;
// Passes the two compared cards stay shown before they fade or turn back.
constexpr int32_t kShowFrames = 21;
constexpr int32_t kMemorizeMs = 3000;

// Null when there is no target or the lock fails; pitch is written only on success.
uint16_t* LockTarget(int32_t& pitch) {
  if (renderTarget == nullptr) return nullptr;
  uint16_t* pixels = renderTarget->Lock();
  if (pixels != nullptr) pitch = renderTarget->GetPitch();
  return pixels;
}

// Needs a locked target: draws the HUD and, when asked and the mouse is in the client area, the
// cursor sprite, then unlocks and presents.
void FinishFrame(uint16_t* pixels, bool cursor, int32_t pitch) {
  DrawHud(pixels);
  if (cursor && cursorInClient != 0) {
    hudSprites.Draw(pixels, 81, cursorClientPos.x, cursorClientPos.y, kWidth, kHeight, pitch, 0);
  }
  renderTarget->Unlock();
  PresentFrame();
}

PixelLayout Layout() {
  // 5-5-5 only when a target exists and reports it is not 5-6-5.
  return renderTarget != nullptr && renderTarget->Is565() == 0 ? kLayout555 : kLayout565;
}

class SameImageGame {
 public:
  int32_t Run();

 private:
  // The steps of one pass of the game.
  std::optional<int32_t> Update();
  bool DrawFrame();
  std::optional<int32_t> CountDown();
  void EndTest();
  void MoveCursor();
  void Pick();
  void Open(int32_t index);
  void Compare();
  void StepCards();
  void Draw(uint16_t* pixels, int32_t pitch);

  SpriteSet sprites;
  SpriteSet results;
  PairCard cards[kPairCardCount] = {};
  // Cards open and waiting, 0..2; StepCards lowers it as each one closes.
  int32_t openCount = 0;
  int32_t open[2] = {-1, -1};
  // Set when the second card opens and cleared by Compare.
  int32_t comparing = 0;
  int32_t found = 0;
  // The card that completed the tenth pair; the game ends only once it is removed, so the last
  // fade plays out.
  int32_t lastFound = -1;
  int32_t row = 0;
  int32_t column = 0;
  // Cursor outline colours, cycled every 11 passes.
  uint16_t outline[3] = {};
  int32_t outlineIndex = 0;
  int32_t outlineCounter = 0;
  int32_t remaining = 0;
  int32_t over = 0;
  BonusReward reward;
  uint32_t passStart = 0;  // when the pass started, for the countdown
};

// A run-out gives the unfound pair count as the result. Seven found gives 3 (score); five found
// gives 5, which has no prize. The time stops once all pairs are found, so a full board always
// gives 0.
void SameImageGame::EndTest() {
  if (found >= kPairCount) {
    if (lastFound >= 0 && cards[lastFound].face == kRemoved) {
      over = 1;
      reward.frameCount = 0;
      StartBonusReward(reward, BonusGameKind::SameImage, 0);
    }
  } else if (remaining <= 0) {
    over = 1;
    reward.frameCount = 0;
    StartBonusReward(reward, BonusGameKind::SameImage, kPairCount - found);
  }
}

void SameImageGame::MoveCursor() {
  // The cursor wraps: up from row 0 goes to row 3.
  if (WasActionPressed(ActionUp) != 0) row = (row + kRows - 1) % kRows;
  if (WasActionPressed(ActionDown) != 0) row = (row + 1) % kRows;
  if (WasActionPressed(ActionLeft) != 0) column = (column + kColumns - 1) % kColumns;
  if (WasActionPressed(ActionRight) != 0) column = (column + 1) % kColumns;
}

// Matched and removed cards keep selection 2, so they can never be opened again. Opening also
// moves the cursor onto the card.
void SameImageGame::Open(int32_t index) {
  PairCard& card = cards[index];
  if (card.selection != 0) return;
  card.face = kFaceUp;
  card.timer = 0;
  row = index / kColumns;
  column = index % kColumns;
  open[openCount++] = index;
  if (openCount == 2) {
    cards[open[0]].selection = 2;
    card.selection = 2;
    comparing = 1;
  } else {
    card.selection = 1;
  }
}

void SameImageGame::Pick() {
  // Every source is read each frame, so a press made while two cards are
  // open does not pick a card once they close.
  int32_t picked = -1;
  if (ConsumeLeftClick() != 0) {
    // The first card whose rect holds the click wins, even a removed one; Open then refuses it.
    for (int32_t i = 0; i < kPairCardCount; ++i) {
      const PairCard& c = cards[i];
      if (IsLeftClickInRect(plat::Rect{c.left, c.top, c.right, c.bottom}) != 0) {
        picked = i;
        break;
      }
    }
  }
  const bool attack = WasPickActionPressed();
  const bool alt = ConsumeKeyPress(kScanRightAlt) != 0;
  // The keyboard pick uses the cursor card, but only when the mouse hit none: row 2, column 3
  // gives card 13.
  if (picked < 0 && (attack || alt)) picked = column + kColumns * row;
  if (picked >= 0 && openCount < 2) Open(picked);
}

// Resets both timers so the show time starts from the comparison. On a mismatch nothing else
// changes here; StepCards turns the cards back.
void SameImageGame::Compare() {
  if (openCount != 2 || comparing == 0) return;
  PairCard& a = cards[open[0]];
  PairCard& b = cards[open[1]];
  if (a.face != kFaceUp || b.face != kFaceUp) return;
  comparing = 0;
  a.timer = 0;
  b.timer = 0;
  if (a.image == b.image) {
    a.matched = 1;
    b.matched = 1;
    PlaySoundEffect(kSoundReward, 0);
    if (++found == kPairCount) lastFound = open[1];
  }
}

// The open cards count their show time only after the comparison. At 21 passes a matched card
// starts fading, and an unmatched one turns down and frees its selection. A fading card gains 3
// levels every 4th pass, reaching 18 at pass 24 and being removed.
void SameImageGame::StepCards() {
  for (PairCard& card : cards) {
    if (card.face == kFaceUp && card.selection == 2 && comparing == 0) {
      if (++card.timer >= kShowFrames) {
        card.timer = 0;
        if (card.matched != 0) {
          card.face = kFading;
        } else {
          card.face = kFaceDown;
          card.selection = 0;
        }
        if (openCount > 0) --openCount;
      }
    } else if (card.face == kFading) {
      if (++card.timer % 4 == 0) card.fadeLevel += 3;
      if (card.fadeLevel > 15) {
        card.face = kRemoved;
        card.fadeLevel = 0;
      }
    }
  }
  if (++outlineCounter >= 11) {
    outlineCounter = 0;
    outlineIndex = (outlineIndex + 1) % 3;
  }
}

void SameImageGame::Draw(uint16_t* pixels, int32_t pitch) {
  sprites.DrawOpaque(pixels, 1, 0, 0, kWidth, kHeight, pitch);
  // pitch is in bytes; the outline helper takes 16-bit pixels per row.
  const int32_t rowPixels = pitch / 2;
  if (over == 0) {
    const PairCard& c = cards[column + kColumns * row];
    // Three nested rectangles 3..5 pixels outside the cursor card, drawn only while the game is
    // played.
    for (int32_t d = 3; d <= 5; ++d) {
      RectOutline16(pixels, c.left - d, c.top - d, c.right + d - 1, c.bottom + d - 1, outline[outlineIndex],
                    rowPixels, kHeight);
    }
  }
  for (const PairCard& c : cards) {
    switch (c.face) {
      case kFaceUp: sprites.Draw(pixels, c.image + kFirstImage, c.left, c.top, kWidth, kHeight, pitch, 0); break;
      case kFaceDown: sprites.Draw(pixels, kCardBack, c.left, c.top, kWidth, kHeight, pitch, 0); break;
      case kFading:
        sprites.DrawBlend(pixels, c.image + kFirstImage, c.left, c.top, kWidth, kHeight, pitch, 0, 1, c.fadeLevel);
        break;
      // Removed cards draw nothing.
      default: break;
    }
  }
  if (over != 0) DrawBonusResultPanel(pixels, pitch, results, reward, found);
  DrawBonusFoundCount(pixels, pitch, results, found);
  DrawBonusCountdown(pixels, pitch, remaining);
}

std::optional<int32_t> SameImageGame::Update() {
  // Stamped first, so the countdown covers the whole pass, drawing included.
  passStart = plat::NowMs();
  if (PuzzleGameLeft(remaining)) return SceneDone;
  // The end test comes before the input, so the pass that ends the game reads no pick. StepCards
  // still runs afterwards, so fades finish under the panel.
  if (over == 0) EndTest();
  if (over == 0) {
    MoveCursor();
    Pick();
    Compare();
  }
  StepCards();
  if (over != 0) {
    ++reward.frameCount;
    RunBonusRewardStep(reward);
    if (reward.ended != 0) return SceneDone;
  }
  return std::nullopt;
}

bool SameImageGame::DrawFrame() {
  int32_t pitch = 0;
  uint16_t* pixels = LockTarget(pitch);
  if (pixels == nullptr) return false;
  Draw(pixels, pitch);
  FinishFrame(pixels, true, pitch);
  return true;
}

// The time left runs down while pairs are left to find.
std::optional<int32_t> SameImageGame::CountDown() {
  if (found < kPairCount && remaining > 0) CountDownBonusTime(remaining, passStart);
  return std::nullopt;
}

// If either sprite file fails, both are freed and the game returns SceneLoadFailed. The intro and
// memorize phases must each return SceneDone to go on, and presses are cleared so input from them
// cannot pick. The clean-up after the loop runs for every loop result, closing a count-up cut
// short by cancel.
int32_t SameImageGame::Run() {
  const PixelLayout layout = Layout();
  outline[0] = PackColor(10, 10, 220, layout);
  outline[1] = PackColor(10, 220, 10, layout);
  outline[2] = PackColor(220, 10, 10, layout);
  remaining = ReadBonusTimeLimit("sitime");
  if (sprites.LoadFile("Data//Mgm//SameImg.spr", layout) == 0) {
    sprites.Free();
    ShowLoadFailure("Load mini game data failed!!!");
    return SceneLoadFailed;
  }
  if (results.LoadFile("Data//Mgm//Result.spr", layout) == 0) {
    sprites.Free();
    results.Free();
    ShowLoadFailure("Load mini Game result data failed!!!");
    return SceneLoadFailed;
  }
  ShuffleCards(cards);

  int32_t result = RunSameImageIntro(cards, &sprites);
  if (result == SceneDone) result = RunMemorizePhase(cards, &sprites);
  if (result == SceneDone) {
    ClearAllPresses();
    musicPlayer.Play("SOUND//Title015.mp3");
    result = RunWaitPacedLoop({.update = [this] { return Update(); },
                               .draw = [this] { return DrawFrame(); },
                               .afterFrame = [this] { return CountDown(); }});
  }

  EndBonusReward(reward);
  frameTimer.Reset();
  musicPlayer.Stop();
  sprites.Free();
  results.Free();
  ClearAllPresses();
  return result;
}

}  // namespace

// Each card draws random images until it gets one used fewer than twice by the earlier cards. With
// 20 cards and ten images, every image ends up exactly twice. Card 13 sits at column 3, row 2:
// left 387, top 234, and it is 60 x 70.
void ShuffleCards(PairCard* cards) {
  for (int32_t i = 0; i < kPairCardCount; ++i) {
    int32_t image = 0;
    for (;;) {
      image = GameRand() % kPairCount;
      int32_t uses = 0;
      for (int32_t j = 0; j < i; ++j) uses += cards[j].image == image ? 1 : 0;
      if (uses < 2) break;
    }
    PairCard& c = cards[i];
    // Clears all state left from an earlier run.
    c = PairCard{};
    c.image = image;
    c.left = 102 + 95 * (i % kColumns);
    c.top = 80 + 77 * (i / kColumns);
    c.right = c.left + 60;
    c.bottom = c.top + 70;
    c.face = kFaceDown;
  }
}

// The merge mode stays on during the intro only. A click, confirm or cancel all end it with
// SceneDone, so cancel here does not leave the game.
int32_t RunSameImageIntro(PairCard* /*cards*/, SpriteSet* sprites) {
  SetActionMergeMode(1);
  ClearAllPresses();
  BlinkingPrompt prompt(2);
  auto update = []() -> std::optional<int32_t> {
    const bool click = ConsumeLeftClick() != 0;
    const bool confirm = WasActionPressed(ActionConfirm) != 0;
    const bool cancel = WasActionPressed(ActionCancel) != 0;
    if (click || confirm || cancel) return SceneDone;
    return std::nullopt;
  };
  auto draw = [&] {
    prompt.Step();
    int32_t pitch = 0;
    uint16_t* pixels = LockTarget(pitch);
    if (pixels == nullptr) return false;
    sprites->DrawOpaque(pixels, 0, 0, 0, kWidth, kHeight, pitch);
    if (prompt.shown) sprites->Draw(pixels, prompt.frame, 527, 367, kWidth, kHeight, pitch, 0);
    FinishFrame(pixels, false, pitch);
    return true;
  };
  const int32_t result = RunTickPacedLoop({.update = update, .draw = draw});
  SetActionMergeMode(0);
  return result;
}

// start is stamped in update and afterFrame subtracts the time since it, so reaching 0 ends the
// phase on the next update.
int32_t RunMemorizePhase(PairCard* cards, SpriteSet* sprites) {
  int32_t remaining = kMemorizeMs;
  uint32_t start = 0;
  auto update = [&]() -> std::optional<int32_t> {
    start = plat::NowMs();
    if (remaining <= 0) return SceneDone;
    return std::nullopt;
  };
  auto draw = [&] {
    int32_t pitch = 0;
    uint16_t* pixels = LockTarget(pitch);
    if (pixels == nullptr) return false;
    sprites->DrawOpaque(pixels, 1, 0, 0, kWidth, kHeight, pitch);
    for (int32_t i = 0; i < kPairCardCount; ++i) {
      sprites->Draw(pixels, cards[i].image + kFirstImage, cards[i].left, cards[i].top, kWidth, kHeight, pitch, 0);
    }
    DrawBonusCountdown(pixels, pitch, remaining);
    FinishFrame(pixels, false, pitch);
    return true;
  };
  auto afterFrame = [&]() -> std::optional<int32_t> {
    CountDownBonusTime(remaining, start);
    return std::nullopt;
  };
  return RunTickPacedLoop({.update = update, .draw = draw, .afterFrame = afterFrame});
}

int32_t SameImageScene() {
  // The game and its sprite sets and cards live only for this run.
  auto game = std::make_unique<SameImageGame>();
  return game->Run();
}
