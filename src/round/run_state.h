// The state of a run and of a round: the progress record kept in save files,
// the run's values outside it, and the flags and counters the round code sets
// and reads. Every value here is a plain global that lives for the whole
// process; the scope resets of round/round_state.h (a life, a round, a run)
// each reset their own group.
#pragma once
#include <cstdint>

#include "maps/tile_map.h"

// The progress record: 24 signed 32-bit values in this order (96 bytes, the
// block stored in save files field by field).
struct RunState {
  int32_t stageCount = 0;       // number of stages ("numstage")
  int32_t maxStage = 0;         // highest stage reached
  int32_t stage = 0;            // current stage, 1-based
  int32_t roundCount = 0;       // rounds of the current stage ("numround")
  int32_t maxRound = 0;         // highest round reached
  int32_t round = 0;            // current round, 1-based
  int32_t reservedA = 0;        // always 0
  int32_t lives = 0;            // 0..5
  int32_t maxHp = 0;            // 300 at start, +100 per heart up to 500
  int32_t roundEndHp = 0;       // the player's hit points when the last round was won
  int32_t killBonus = 0;
  int32_t stageClearValue = 0;  // seconds left, summed over every round won this run
  int32_t score = 0;
  int32_t coins = 0;            // 0..99
  int32_t keyA = 0;             // at most 9 each
  int32_t keyB = 0;
  int32_t keyC = 0;
  int32_t doorKeys = 0;
  int32_t itemStock[4] = {};    // item-menu slots 0..3, at most 9 each
  int32_t reservedB = 0;        // always 0
  int32_t itemTotal = 0;        // sum of the four stocks
};
constexpr int kRunStateFieldCount = 24;
constexpr int kRunStateSize = 96;

extern RunState runState;

// Field i (0..23) of the record in its stored order; null outside.
int32_t* RunStateField(RunState& state, int index);
const int32_t* RunStateField(const RunState& state, int index);

// What a run keeps outside its record; a new game resets it whole.
struct RunValues {
  int32_t carriedHp = 0;           // > 0 replaces the player's start HP of the next round
  int32_t carriedWeaponLevel = 0;  // 0..2, carried into the next round
  // Hint bubbles: one showing now (stocks, key), and each shown once a run.
  int32_t hintStock = 0;
  int32_t hintKey = 0;
  int32_t hintKeyShown = 0;
  int32_t hintStockShown = 0;
  int32_t hintDoorKeyShown = 0;
  // The boss run of the last stage's third round.
  int32_t bossRun = 0;             // it runs: the boss rounds of the other stages are played in turn
  int32_t skipIntros = 0;          // round intros and the automatic save are skipped meanwhile
  int32_t bossRunStage = 1;        // the stage whose boss the boss run shows next
};
extern RunValues runValues;

// Run-wide values outside the record that no new game resets.
extern int32_t lifeGained;          // 1 after a life was gained, -1 after one was lost

// Round flags and counters.
extern int32_t noSaveRound;         // the round forbids saving and enemy respawn (boss rounds)
extern int32_t timeLeft;            // seconds left of the round's limit
extern int32_t itemUseRequested;
extern int32_t playerDead;
extern int32_t roundCleared;
extern int32_t bossBeaten;
extern int32_t bossFellTime;        // ms time the boss finished falling, 0 = none
extern int32_t roundEnding;
extern int32_t saveRequested;
extern int32_t loadPending;
extern int32_t loadedAutoSave;
extern int32_t bonusGameRequested;
extern int32_t specialAttackA;
extern int32_t specialAttackB;
extern int32_t debugMode;
extern int32_t laneRound;
extern int32_t underwaterRound;
extern int32_t overheadRound;
extern int32_t frameCounter;        // frames played in the round
extern int32_t timeLimit;           // the round's limit in seconds ("limittime")
extern int32_t playing;             // 1 while play runs, 0 while the item menu is open; 1 at start
extern int32_t controlEnabled;      // 1 at start
extern int32_t autoSaveArmed;       // 1 at start
extern int32_t frozen;
extern int32_t playerHidden;
extern int32_t powerUpTime;
extern int32_t actionLock;
extern int32_t bossIndex;           // round-pool index of the round's boss
extern int32_t bossHp;              // its start HP
extern int32_t roundObjectCount;    // used round-pool slots: sprite total + 1
extern int32_t mapObjectCount;      // "mapobj"
extern int32_t objectLayer;         // 1-based map layer of the round objects ("layer")
extern int32_t mapFileObjectCount;  // placed objects of the map's object layer
extern int32_t decorCount;          // how many of them are decorations
extern int32_t roundStartEvent;     // "roundstartevent"
extern int32_t itemQuota[3];        // drop quotas A, B, C ("setitem")
constexpr int kRoundMusicNameSize = 260;
extern char roundMusicName[kRoundMusicNameSize];  // "bgmname", always 0-terminated
using StageRendererFn = void (*)();
extern StageRendererFn stageRenderer;  // null until a round chose one
extern int32_t ambientFlower;
extern int32_t ambientPaper;
extern int32_t ambientWater;
extern int32_t ambientBat;
extern int32_t ambientLamp;
extern int32_t ambientBug;
extern int32_t ambientLeaf;
extern int32_t ambientSpore;
extern int32_t lineEffectOn;
extern int32_t chainEffectOn;
extern int32_t ambientFish;
extern int32_t shadowCount;         // Shadow records placed this frame
extern int32_t leaveRound;          // the round loop ends at the top of its next pass

// The map of the stage being played.
extern GameMap stageMap;
