/*
 * Draws the status bar, the floating score numbers and the object markers into a locked render
 * target, and keeps the small state they share from frame to frame. DrawHud runs once per frame:
 * it steps a one-second clock that flips hudBlink and advances hudCycle, then draws the panel, the
 * counters, the hearts, the item box or menu, the lives-change animation and the boss panel, all
 * read from runState and the round globals. Score pop-ups live in a fixed table: SpawnScorePopup
 * fills the first free slot, and each DrawScorePopups or AgeScorePopups call ages every slot by
 * one frame. DrawObjectMarker keeps one frame counter for all objects, so every call advances the
 * same animation.
 */
#include "round/status_bar.h"

#include "graphics/graphics_globals.h"
#include "graphics/pixel.h"
#include "input/game_actions.h"
#include "input/mouse_state.h"
#include "maps/digits.h"
#include "platform/clock.h"
#include "round/pools.h"
#include "round/run_state.h"
#include "shell/common_resources.h"
#include "shell/settings.h"

namespace {

// Sprite numbers of hudSprites.
constexpr int32_t kPanel = 0;
constexpr int32_t kPanelTop = 1;
// The digit sets start at these sprite numbers, ten apart, and are passed as the base to the digit
// drawers.
constexpr int32_t kCoinKeyDigits = 2;
constexpr int32_t kLivesDigits = 12;
constexpr int32_t kScoreDigits = 22;
constexpr int32_t kFullHeart = 32;
constexpr int32_t kHalfHeart = 33;
constexpr int32_t kHeartContainer4 = 34;
constexpr int32_t kHeartContainer5 = 35;
// Drawn as kItemBoxCycle + hudCycle, so sprites 36 to 40 as hudCycle runs 0 to 4.
constexpr int32_t kItemBoxCycle = 36;
constexpr int32_t kItemBoxEmpty = 41;
// Drawn as kItemBoxBlinkB - hudBlink: sprite 43 when hudBlink is 0 and 42 when it is 1.
constexpr int32_t kItemBoxBlinkB = 43;
// Sprite 44 itself, or 44 plus a lives count for the number shown during the change.
constexpr int32_t kLivesChange = 44;
constexpr int32_t kItemMenu = 50;
constexpr int32_t kMenuMarker = 51;
constexpr int32_t kStockDigits = 53;
constexpr int32_t kBossPortraits = 62;
constexpr int32_t kBossPercentDigits = 71;
constexpr int32_t kMenuCursor = 81;
constexpr int32_t kRoundEndSign = 82;

// The x distance between the digits that OutputSpriteNumbers draws.
constexpr int32_t kDigitStep = 13;
constexpr int32_t kBossBarLeft = 58;
// The bar is 130 pixels long at 100 %, so 50 % puts its right edge at 58 + 65 = 123.
constexpr int32_t kBossBarWidth = 130;
constexpr int32_t kLivesChangeFrames = 8;
// Calls spent on each marker frame; the last give-up frame waits 30 calls instead.
constexpr int32_t kMarkerDelay = 5;
constexpr int32_t kMarkerLastGiveUpDelay = 30;

// The locked pixels with the render target's size and pitch, taken once per entry point and passed
// to every draw.
struct Target {
  void* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;
};

// False with no destination or no render target, so each public drawer returns without drawing.
bool GetTarget(void* destination, Target* t) {
  if (destination == nullptr || renderTarget == nullptr) return false;
  t->pixels = destination;
  t->width = renderTarget->GetWidth();
  t->height = renderTarget->GetHeight();
  t->pitch = renderTarget->GetPitch();
  return true;
}

// Each sprite is clipped to the whole target.
void Draw(const Target& t, const SpriteSet& set, int32_t index, int32_t x, int32_t y) {
  set.Draw(t.pixels, index, x, y, t.width, t.height, t.pitch, 0);
}

// Guards the five-entry position tables: a selection outside 0..4 draws no marker or cursor.
bool InTable(int32_t i) { return i >= 0 && i < 5; }

void AdvanceClock() {
  const uint32_t now = plat::NowMs();
  // The first call only records the time, so the first change comes a second later.
  if (hudClockTime == 0) {
    hudClockTime = now;
    return;
  }
  // Unsigned subtraction still gives the elapsed time when NowMs wraps. After a long gap the cycle
  // steps only once, because the clock restarts at now.
  if (now - hudClockTime > 1000) {
    hudCycle = hudCycle + 1 >= 5 ? 0 : hudCycle + 1;
    hudBlink = 1 - hudBlink;
    hudClockTime = now;
  }
}

void DrawHearts(const Target& t, int32_t hp) {
  if (hp <= 0) return;
  // One half heart per 50 hit points, rounded up: hp 130 gives (130 + 49) / 50 = 3 halves, so one
  // full heart and a half heart at kHalfHeartX[1].
  const int32_t halves = (hp + 49) / 50;
  int32_t full = halves / 2;
  // Five hearts fill the bar; hit points beyond them draw nothing more.
  if (full > 5) full = 5;
  // The half heart goes right after the full ones and is dropped when five full hearts fill the
  // bar.
  if ((halves & 1) != 0 && full < 5) Draw(t, hudSprites, kHalfHeart, kHalfHeartX[full], kHalfHeartY);
  for (int32_t i = full - 1; i >= 0; --i) Draw(t, hudSprites, kFullHeart, kFullHeartX[i], kFullHeartY);
}

void DrawItemBox(const Target& t, int32_t selection) {
  // With no items only the empty box blinks, in play or not.
  if (runState.itemTotal == 0) {
    if (hudBlink == 1) Draw(t, hudSprites, kItemBoxEmpty, 292, 419);
    return;
  }
  if (playing != 0) {
    Draw(t, hudSprites, kItemBoxBlinkB - hudBlink, 292, 419);
    Draw(t, hudSprites, kItemBoxCycle + hudCycle, 303, 400);
    return;
  }
  // Play is stopped, so the menu opens: the blinking box, the menu panel, the four stock counts
  // and a blinking marker over the selection.
  if (hudBlink == 1) Draw(t, hudSprites, kItemBoxEmpty, 292, 419);
  Draw(t, hudSprites, kItemMenu, 219, 283);
  static constexpr int32_t kStockX[4] = {251, 297, 343, 389};
  for (int i = 0; i < 4; ++i) DrawSpriteDigit(t.pixels, kStockX[i], 360, runState.itemStock[i], kStockDigits, &hudSprites);
  if (InTable(selection)) Draw(t, hudSprites, kMenuMarker + hudBlink, kMenuMarkerX[selection], kMenuMarkerY);
}

void DrawLivesChange(const Target& t) {
  // A nonzero lifeGained runs two phases of 8 frames each. A gain shows sprite 44 first and then
  // the lives sprite. A loss shows them in the reverse order.
  if (lifeGained == 0) return;
  if (lifeGained >= 1) {
    if (lifeChangePhase == 0)
      Draw(t, hudSprites, kLivesChange, 3, 418);
    else
      Draw(t, hudSprites, runState.lives + kLivesChange, 3, 441);
  } else {
    if (lifeChangePhase == 0)
      Draw(t, hudSprites, runState.lives + kLivesChange + 1, 3, 441);
    else
      Draw(t, hudSprites, kLivesChange, 3, 418);
  }
  // The counter runs 0..7 and then steps the phase. After phase 1 ends, lifeGained goes back to 0,
  // so the whole change lasts 16 frames.
  if (++lifeChangeCounter > kLivesChangeFrames - 1) {
    lifeChangeCounter = 0;
    if (++lifeChangePhase > 1) {
      lifeChangePhase = 0;
      lifeGained = 0;
    }
  }
}

// The portrait and the hit points are those of the boss the round tracks,
// wherever it stands in the round pool; a round without one shows 0 % and no
// portrait.
void DrawBossPanel(const Target& t) {
  // Slot 0 is the player, so a boss index must be between 1 and kRoundPoolSize - 1.
  const bool tracked = bossIndex >= 1 && bossIndex < kRoundPoolSize;
  int32_t percent = 0;
  if (tracked) {
    const GameObject& boss = roundPool[bossIndex];
    Draw(t, hudSprites, kBossPortraits + boss.kind, 1, 1);
    // The product is taken in 64 bits to avoid overflow; a bossHp of 0 leaves 0 %. For hp 300 of
    // 1200, percent is 25 and the bar ends at 58 + 25 * 130 / 100 = 90.
    if (bossHp != 0) percent = static_cast<int32_t>(int64_t{boss.hp} * 100 / bossHp);
  }
  OutputSpriteNumbers(t.pixels, 135, 6, "%03d", percent, kDigitStep, kBossPercentDigits, &hudSprites);
  FillRect16(static_cast<uint16_t*>(t.pixels), kBossBarLeft, 25, kBossBarLeft + percent * kBossBarWidth / 100, 28,
             bossBarColour, t.pitch, t.height);
}

}  // namespace

ScorePopup scorePopups[kScorePopupCount];

int32_t hudCycle = 0;
int32_t hudBlink = 1;
uint32_t hudClockTime = 0;
int32_t lifeChangePhase = 0;
int32_t lifeChangeCounter = 0;
int32_t markerFrame = 0;
int32_t markerCounter = 0;

const int32_t kFullHeartX[5] = {103, 138, 173, 208, 243};
const int32_t kHalfHeartX[5] = {107, 142, 177, 212, 247};
const int32_t kMenuMarkerX[5] = {229, 275, 321, 367, 0};
const int32_t kMenuCursorX[5] = {271, 317, 363, 409, 0};

void ResetStatusBarState() {
  hudCycle = 0;
  hudBlink = 1;
  hudClockTime = 0;
  lifeChangePhase = 0;
  lifeChangeCounter = 0;
  markerFrame = 0;
  markerCounter = 0;
}

int32_t SpawnScorePopup(int32_t x, int32_t y, int32_t value) {
  // A value of 0 marks a free slot, so such a pop-up could not be stored.
  if (value == 0) return -1;
  for (int32_t i = 0; i < kScorePopupCount; ++i) {
    ScorePopup& p = scorePopups[i];
    if (p.value != 0) continue;
    p.x = x;
    p.y = y;
    p.value = value;
    p.age = 0;
    return i;
  }
  return -1;
}

void DrawHud(void* destination) {
  Target t;
  if (!GetTarget(destination, &t)) return;
  const GameObject& player = roundPool[0];

  AdvanceClock();
  // The opaque panel redraws the bottom 80 rows first, and the later sprites lie over it.
  hudSprites.DrawOpaque(t.pixels, kPanel, 0, 400, t.width, t.height, t.pitch);
  // While lifeGained is 1 the count shown is one less than runState.lives.
  DrawSpriteDigit(t.pixels, 39, 446, runState.lives - (lifeGained == 1 ? 1 : 0), kLivesDigits, &hudSprites);
  // The fourth and fifth heart containers appear above 300 and 400 maximum hit points.
  if (runState.maxHp > 300) Draw(t, hudSprites, kHeartContainer4, 201, 428);
  if (runState.maxHp > 400) Draw(t, hudSprites, kHeartContainer5, 236, 428);
  DrawHearts(t, player.hp);
  OutputSpriteNumbers(t.pixels, 207, 458, "%02d", runState.coins, kDigitStep, kCoinKeyDigits, &hudSprites);
  DrawItemBox(t, player.selection);
  OutputSpriteNumbers(t.pixels, 502, 405, "%07d", runState.score, kDigitStep, kScoreDigits, &hudSprites);
  DrawSpriteDigit(t.pixels, 400, 458, runState.keyA, kCoinKeyDigits, &hudSprites);
  DrawSpriteDigit(t.pixels, 463, 458, runState.keyB, kCoinKeyDigits, &hudSprites);
  DrawSpriteDigit(t.pixels, 528, 458, runState.keyC, kCoinKeyDigits, &hudSprites);
  DrawSpriteDigit(t.pixels, 617, 458, runState.doorKeys, kCoinKeyDigits, &hudSprites);
  Draw(t, hudSprites, kPanelTop, 300, 397);
  DrawLivesChange(t);
  // The boss panel is drawn only when noSaveRound is nonzero.
  if (noSaveRound != 0) DrawBossPanel(t);
  if (playing == 0) {
    // In mouse mode the cursor follows the mouse; otherwise it stands at the selection's fixed
    // place.
    if (gameSettings.controlMode == kControlMouse)
      Draw(t, hudSprites, kMenuCursor, cursorClientPos.x, cursorClientPos.y);
    else if (InTable(player.selection))
      Draw(t, hudSprites, kMenuCursor, kMenuCursorX[player.selection], kMenuCursorY);
  }
  if (roundEnding != 0) Draw(t, hudSprites, kRoundEndSign, 183, 113);
}

namespace {

// One frame of every pop-up: it rises a step (shown at height y) and is
// freed at the end of its life.
template <typename Show>
void StepScorePopups(ScorePopup* popups, Show show) {
  for (int32_t i = 0; i < kScorePopupCount; ++i) {
    ScorePopup& p = popups[i];
    if (p.value != 0) {
      // Age goes up before the draw. A pop-up spawned at y 200 shows at 196, 192 and so on, down
      // to 120 at age 20, and is then cleared in the same call.
      ++p.age;
      show(p, p.y - kScorePopupRise * p.age);
    }
    // Free slots keep age 0, so this clears only pop-ups that reached the end of their life.
    if (p.age >= kScorePopupLife) p = ScorePopup{};
  }
}

}  // namespace

void DrawScorePopups(void* destination, ScorePopup* popups) {
  Target t;
  if (popups == nullptr || !GetTarget(destination, &t)) return;
  StepScorePopups(popups, [&](const ScorePopup& p, int32_t y) {
    Draw(t, scoreSprites, 0, p.x, y);
    // The number follows the score sprite 25 pixels to the right, two digits below 100 and three
    // from 100 up.
    OutputSpriteNumbers(t.pixels, p.x + 25, y, p.value < 100 ? "%02d" : "%03d", p.value, 25, 1, &scoreSprites);
  });
}

void AgeScorePopups(ScorePopup* popups) {
  if (popups == nullptr) return;
  // Drawing nothing keeps the pop-ups' lifetimes the same as when they are drawn.
  StepScorePopups(popups, [](const ScorePopup&, int32_t) {});
}

void DrawObjectMarker(void* destination, int32_t objectIndex, int32_t kind) {
  Target t;
  // The index is checked before the pool is read.
  if (objectIndex < 0 || objectIndex >= kRoundPoolSize || !GetTarget(destination, &t)) return;
  GameObject& object = roundPool[objectIndex];
  // Frame 2 of the give-up marker waits 30 calls; every other frame waits 5.
  const int32_t delay = (kind == 0 && markerFrame == 2) ? kMarkerLastGiveUpDelay : kMarkerDelay;
  if (markerCounter >= delay) {
    // Leaving frame 2 clears both flags of this object, whatever the kind.
    if (markerFrame == 2) {
      markerFrame = 0;
      object.alerted = 0;
      object.gaveUp = 0;
    } else {
      ++markerFrame;
    }
    markerCounter = 0;
  }
  const int32_t w = warningSprites.GetSpriteWidth(markerFrame);
  const int32_t h = warningSprites.GetSpriteHeight(markerFrame);
  // Centred on the object's rectangle, with the marker's bottom edge on the rectangle's top.
  const int32_t x = object.rect.left + (object.rect.right - object.rect.left) / 2 - w / 2;
  const int32_t y = object.rect.top - h;
  // Kind 1 uses sprites 0..2; any other kind uses 3..5.
  Draw(t, warningSprites, kind == 1 ? markerFrame : markerFrame + 3, x, y);
  ++markerCounter;
}
