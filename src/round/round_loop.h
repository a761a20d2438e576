// The round loop: one round played frame by frame, with the requests the last
// frame raised (save menu, pause menu, tutorial, cut-scenes, bonus games),
// deaths, the end of a boss round, enemy respawn and the debug keys.
#pragma once
#include <cstdint>

// 20 round won, 12 game over, 6 new game, 8 a save was chosen to load,
// 9 quit, 26 load failure, or the tutorial viewer's code when not 28.
int32_t PlayRoundScene();
// Writes "Save/Data00.sav" when armed, then arms it again.
void AutoSaveToSlot0();
// Brings back round objects that stayed inactive out of view for 1800 frames.
void RespawnOffscreenEnemies();
void RandomizeEnemyDrop(int32_t index);
// Restores the round from its initial copies after a death with lives left:
// the round's objects (a beaten boss excepted), map objects and items as
// loaded, no effect or shot, a life's state reset, one life and one weapon
// level fewer, no door keys, 300 HP.
void RestartAfterDeath();
// What the loop does on the pass after the player died: the handlers
// installed again, the music's volume and every sound reset, then with lives
// left RestartAfterDeath (true); without, the game over (false, result 12).
bool RestartOrEndAfterDeath(int32_t& result);

// Places the player's shadow first in the frame (while fewer than 19 are placed).
void PlacePlayerShadow();

// The steps of one frame of play, in the order the loop runs them; tests may
// replace them. roundFrameSteps starts as DefaultRoundFrameSteps().
struct RoundFrameSteps {
  void (*playerControl)();
  void (*playerShadow)();
  void (*dispatchHandlers)();
  void (*scrollCamera)();
  void (*worldSystems)();
};
RoundFrameSteps DefaultRoundFrameSteps();
extern RoundFrameSteps roundFrameSteps;

// Scan codes of the debug keys (number row and function keys).
constexpr int kDebugKeyStocks = 0x02;       // 1: item stocks, while held
constexpr int kDebugKeyWeaponUp = 0x03;     // 2
constexpr int kDebugKeyWeaponDown = 0x04;   // 3
constexpr int kDebugKeyHeal = 0x05;         // 4
constexpr int kDebugKeyKeys = 0x06;         // 5: keys, while held
constexpr int kDebugKeyLifeUp = 0x07;       // 6
constexpr int kDebugKeyLifeDown = 0x08;     // 7
constexpr int kDebugKeyNextStage = 0x09;    // 8
constexpr int kDebugKeyWinRound = 0x0A;     // 9
constexpr int kDebugKeySaveMenu = 0x3C;     // F2
constexpr int kDebugKeyBonusGame = 0x3D;    // F3
constexpr int kDebugKeyCoins = 0x3E;        // F4

// Frames an inactive object must stay out of view before it comes back.
constexpr int32_t kRespawnFrames = 1800;
