/*
 * Runs the slot machine bonus game. SlotMachineScene builds a SlotMachineGame on the heap, and Run
 * loads the sprites, then hands Update and DrawFrame to a wait-paced loop at 60 fps and frees
 * everything once the loop returns a scene code. Each reel is a scrolling strip position, and
 * SetSymbols derives from it the symbol in the window and the one below it. Spin moves the strips,
 * PlayReels turns picks into start and stop requests, and ScoreStoppedReels starts the shared
 * BonusReward once all three reels rest. The reward then steps and draws its result panel until it
 * ends.
 */
#include "minigames/slot_machine.h"

#include <memory>
#include <optional>

#include "audio/music_player.h"
#include "core/app_state.h"
#include "core/frame_timer.h"
#include "core/load_error.h"
#include "core/random.h"
#include "frontend/title_menu.h"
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
#include "sprites/ani_sprite.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kReelCount = 3;
constexpr int32_t kSymbolCount = 5;
constexpr int32_t kSymbolHeight = 117;
constexpr int32_t kStripEnd = 584;  // the last position of a strip
constexpr int32_t kFirstSymbolSprite = 7;
constexpr int32_t kWindowX = 117;
constexpr int32_t kWindowY = 171;
constexpr int32_t kWindowWidth = 358;
constexpr int32_t kWindowHeight = 117;
// Strip units per frame for each reel; the start ramp uses half of each, 9, 15 and 6 by integer
// division.
constexpr int32_t kFullSpeed[kReelCount] = {18, 30, 12};
constexpr int32_t kReelOffsetX[kReelCount] = {0, 120, 240};
// PlayReels counts from 1 after the first pick and switches to full speed when the count reaches
// this, ten frames later.
constexpr int32_t kStartFrames = 11;
constexpr int32_t kLeverX = 502;
constexpr int32_t kLeverY = 151;
constexpr uint32_t kResultPauseMs = 1000;
constexpr const char* kMusic = "SOUND//Title015.mp3";

// position runs 0..kStripEnd; symbol and next are derived from it by SetSymbols; a nonzero
// stopping makes Spin crawl at speed 1 until the strip lines up on a symbol.
struct Reel {
  int32_t position = 0;
  int32_t symbol = 0;
  int32_t next = 1;
  int32_t speed = 0;
  int32_t stopping = 0;
};

PixelLayout Layout() {
  // 555 is chosen only when a render target exists and reports it is not 565; with no target the
  // layout is 565.
  return renderTarget != nullptr && renderTarget->Is565() == 0 ? kLayout555 : kLayout565;
}

// Menu results that end the whole game rather than just closing the menu.
bool EndsGame(int32_t code) {
  return code == SceneNewGame || code == SceneGameLoaded || code == SceneQuit || code == SceneLoadFailed;
}

class SlotMachineGame {
 public:
  int32_t Run();

 private:
  int32_t Load();
  // The steps of one pass.
  std::optional<int32_t> Update();
  std::optional<int32_t> OfferMenu();
  std::optional<int32_t> DebugKeys();
  void ScoreStoppedReels();
  void PlayReels();
  bool DrawFrame();
  void Spin();
  void StepLever();
  void Draw(uint16_t* pixels, int32_t pitch);

  AniSprite base;
  SpriteSet results;
  Reel reels[kReelCount];
  SpriteObject lever;
  int32_t leverAnimating = 0;
  int32_t leverTick = 0;
  int32_t starting = 1;  // the reels have not reached full speed yet
  int32_t startCounter = 0;
  int32_t stopRequests = 0;
  int32_t over = 0;
  BonusReward reward;
};

void SetSymbols(Reel& reel) {
  // Example: position 300 gives symbol 300 / 117 = 2 and next 3; position 584 gives symbol 4 and
  // next wraps to 0.
  reel.symbol = reel.position / kSymbolHeight;
  reel.next = reel.symbol + 1 >= kSymbolCount ? 0 : reel.symbol + 1;
}

// Reel 1 scrolls forward and the others backward, each wrapping within 0..kStripEnd. A stopping
// reel drops to speed 1 so it must land exactly on a multiple of kSymbolHeight, where it rests
// with one symbol filling the window.
void SlotMachineGame::Spin() {
  for (int32_t i = 0; i < kReelCount; ++i) {
    Reel& reel = reels[i];
    if (reel.stopping != 0) reel.speed = 1;
    if (i == 1) {
      reel.position += reel.speed;
      if (reel.position >= kStripEnd) reel.position = 0;
    } else {
      reel.position -= reel.speed;
      if (reel.position < 0) reel.position = kStripEnd;
    }
    SetSymbols(reel);
    if (reel.stopping != 0 && reel.position % kSymbolHeight == 0) {
      reel.speed = 0;
      reel.stopping = 0;
    }
  }
}

// The lever advances once every fourth call; each finished animation moves on to the next, and
// after the third it returns to resting animation 0 and clears leverAnimating, which PlayReels and
// ScoreStoppedReels wait on.
void SlotMachineGame::StepLever() {
  if (leverAnimating == 0) return;
  if (++leverTick < 4) return;
  leverTick = 0;
  if (lever.Animate() == 0) return;
  const int32_t next = lever.GetAnimation() + 1;
  if (next > 3) {
    lever.SetAnimation(0);
    leverAnimating = 0;
  } else {
    lever.SetAnimation(next);
  }
}

void SlotMachineGame::Draw(uint16_t* pixels, int32_t pitch) {
  const SpriteSet* sprites = base.GetSpriteSet();
  if (sprites == nullptr) return;
  sprites->DrawOpaque(pixels, 0, 0, 0, kWidth, kHeight, pitch);
  lever.UpdateScreenRect(0, 0);
  lever.Draw(pixels, kWidth, kHeight, pitch);
  // The reel window: its own origin, clipped to its size.
  uint16_t* window = pixels + static_cast<ptrdiff_t>(kWindowY) * (pitch / 2) + kWindowX;
  for (int32_t i = 0; i < kReelCount; ++i) {
    const Reel& reel = reels[i];
    // into is how far the strip has scrolled past the top of the current symbol (0..116). For
    // example, position 300 gives into 66, so symbol 2 is drawn at y -66 and symbol 3 at y 51,
    // both clipped to the window.
    const int32_t into = reel.position - kSymbolHeight * reel.symbol;
    sprites->Draw(window, kFirstSymbolSprite + reel.symbol, kReelOffsetX[i], -into, kWindowWidth, kWindowHeight,
                  pitch, 0);
    sprites->Draw(window, kFirstSymbolSprite + reel.next, kReelOffsetX[i], kSymbolHeight - into, kWindowWidth,
                  kWindowHeight, pitch, 0);
  }
  if (over != 0) DrawBonusResultPanel(pixels, pitch, results, reward, -1);
}

// On a failure, whatever was already loaded is freed before SceneLoadFailed is returned. The lever
// shares the base's sprite and animation sets, so base must stay loaded while the lever draws.
int32_t SlotMachineGame::Load() {
  const PixelLayout layout = Layout();
  if (base.LoadFile("Data//Mgm//SlotMchn.swa", layout) != kAniSpriteOk) {
    base.Release();
    ShowLoadFailure("Load mini game base failed !!!");
    return SceneLoadFailed;
  }
  if (results.LoadFile("Data//Mgm//Result.spr", layout) == 0) {
    results.Free();
    base.Release();
    ShowLoadFailure("Load mini Game result data failed!!!");
    return SceneLoadFailed;
  }
  lever.SetSpriteSet(base.GetSpriteSet());
  lever.SetAnimationSet(base.GetAnimationSet());
  lever.SetAnimation(0);
  lever.x = kLeverX;
  lever.y = kLeverY;
  for (Reel& reel : reels) {
    // Each reel starts lined up on a random symbol; for example, 3 gives position 351.
    reel.position = (GameRand() % kSymbolCount) * kSymbolHeight;
    SetSymbols(reel);
  }
  return SceneDone;
}

// Cancel opens the main menu over the machine; a choice there that ends the
// game ends the machine too.
std::optional<int32_t> SlotMachineGame::OfferMenu() {
  if (WasActionPressed(ActionCancel) == 0) return std::nullopt;
  SetActionMergeMode(1);
  const int32_t menu = MainMenuScene(1);
  if (EndsGame(menu)) return menu;
  SetActionMergeMode(0);
  // The menu played its own music; the machine's comes back with play.
  musicPlayer.Play(kMusic);
  // Restores the 60 fps pace and drops presses left over from the menu so they do not act on the
  // machine.
  frameTimer.SetFps(60);
  ClearAllPresses();
  return std::nullopt;
}

// The debug keys end the game, or stop every reel on one symbol.
std::optional<int32_t> SlotMachineGame::DebugKeys() {
  if (ConsumeKeyPress(kBonusDebugKeyEnd) != 0) return SceneDone;
  for (int32_t k = 0; k < kSymbolCount; ++k) {
    if (ConsumeKeyPress(kBonusDebugKeyReels + k) == 0 || over != 0) continue;
    for (Reel& reel : reels) {
      reel.position = k * kSymbolHeight;
      reel.speed = 0;
      reel.stopping = 0;
      SetSymbols(reel);
    }
    // Marking all three reels as requested lets ScoreStoppedReels score them as a match on the
    // next Update, once the lever is at rest.
    starting = 0;
    stopRequests = kReelCount;
  }
  return std::nullopt;
}

// Once every reel was asked to stop and has stopped, the game is over.
void SlotMachineGame::ScoreStoppedReels() {
  // All three stop requests must have been made, the lever must be at rest, and no reel may still
  // be crawling toward a symbol.
  if (stopRequests != kReelCount || leverAnimating != 0 || reels[0].stopping != 0 || reels[1].stopping != 0 ||
      reels[2].stopping != 0) {
    return;
  }
  const bool same = reels[0].symbol == reels[1].symbol && reels[1].symbol == reels[2].symbol;
  over = 1;
  // A match passes the shared symbol index; anything else passes -1.
  StartBonusReward(reward, BonusGameKind::SlotMachine, same ? reels[0].symbol : -1);
  stopRequests = 0;
  // This blocks inside the update, so the last drawn frame, with all reels stopped, stays on
  // screen for a second before the result panel.
  plat::SleepMs(kResultPauseMs);
}

// The first pick starts the reels at half speed, full speed some frames
// later; after that each pick pulls the lever and stops the next reel.
void SlotMachineGame::PlayReels() {
  // Both the confirm action and a left click count as a pick; the click is consumed even when it
  // is not used.
  const bool confirm = WasActionPressed(ActionConfirm) != 0;
  const bool click = ConsumeLeftClick() != 0;
  const bool pick = confirm || click;
  if (starting != 0) {
    if (startCounter == 0 && pick) {
      for (int32_t i = 0; i < kReelCount; ++i) reels[i].speed = kFullSpeed[i] / 2;
      startCounter = 1;
    } else if (startCounter > 0 && ++startCounter >= kStartFrames) {
      for (int32_t i = 0; i < kReelCount; ++i) reels[i].speed = kFullSpeed[i];
      starting = 0;
    }
  }
  Spin();
  // Reels stop strictly in order 0, 1, 2, one per pick, and a pick is ignored while the lever is
  // still animating.
  if (starting == 0 && pick && stopRequests < kReelCount && leverAnimating == 0 &&
      reels[stopRequests].stopping == 0) {
    lever.SetAnimation(1);
    leverAnimating = 1;
    leverTick = 0;
    reels[stopRequests].stopping = 1;
    ++stopRequests;
  }
}

std::optional<int32_t> SlotMachineGame::Update() {
  // Scoring runs before PlayReels, so the game ends on the frame after the last reel lines up;
  // once over is set, the reels freeze while the reward runs.
  ++reward.frameCount;
  if (const std::optional<int32_t> end = OfferMenu()) return end;
  if (debugMode != 0) {
    if (const std::optional<int32_t> end = DebugKeys()) return end;
  }
  if (over == 0) ScoreStoppedReels();
  if (over == 0) PlayReels();
  if (over != 0) {
    RunBonusRewardStep(reward);
    if (reward.ended != 0) return SceneDone;
  }
  StepLever();
  return std::nullopt;
}

bool SlotMachineGame::DrawFrame() {
  uint16_t* pixels = renderTarget->Lock();
  // A failed lock skips drawing and returns false to the loop.
  if (pixels == nullptr) return false;
  const int32_t pitch = renderTarget->GetPitch();
  Draw(pixels, pitch);
  DrawHud(pixels);
  renderTarget->Unlock();
  PresentFrame();
  return true;
}

// Whatever code the loop returns, the reward is ended, the music stopped and both sprite sets
// freed before that code is passed on.
int32_t SlotMachineGame::Run() {
  const int32_t loaded = Load();
  if (loaded != SceneDone) return loaded;
  frameTimer.SetFps(60);
  ClearAllPresses();
  musicPlayer.Play(kMusic);

  const int32_t result =
      RunWaitPacedLoop({.update = [this] { return Update(); }, .draw = [this] { return DrawFrame(); }});

  EndBonusReward(reward);
  frameTimer.Reset();
  musicPlayer.Stop();
  results.Free();
  base.Release();
  ClearAllPresses();
  return result;
}

}  // namespace

int32_t SlotMachineScene() {
  auto game = std::make_unique<SlotMachineGame>();
  return game->Run();
}
