/*
 * Defines every run and round global that the header declares, with the start values the header
 * documents; playing, controlEnabled and autoSaveArmed begin at 1 and the rest at 0 or null. It
 * also maps each field of the progress record to its stored index. Save writing and parsing walk
 * the record through RunStateField by index, so the order of this switch is the order of the
 * fields in the file.
 */
#include "round/run_state.h"

RunState runState;

RunValues runValues;
int32_t lifeGained = 0;

int32_t noSaveRound = 0;
int32_t timeLeft = 0;
int32_t itemUseRequested = 0;

int32_t playerDead = 0;
int32_t roundCleared = 0;
int32_t bossBeaten = 0;
int32_t bossFellTime = 0;
int32_t roundEnding = 0;
int32_t saveRequested = 0;
int32_t loadPending = 0;
int32_t loadedAutoSave = 0;
int32_t bonusGameRequested = 0;
int32_t specialAttackA = 0;
int32_t specialAttackB = 0;
int32_t debugMode = 0;
int32_t laneRound = 0;
int32_t underwaterRound = 0;
int32_t overheadRound = 0;
int32_t frameCounter = 0;
int32_t timeLimit = 0;
int32_t playing = 1;
int32_t controlEnabled = 1;
int32_t autoSaveArmed = 1;
int32_t frozen = 0;
int32_t playerHidden = 0;
int32_t powerUpTime = 0;
int32_t actionLock = 0;
int32_t bossIndex = 0;
int32_t bossHp = 0;
int32_t roundObjectCount = 0;
int32_t mapObjectCount = 0;
int32_t objectLayer = 0;
int32_t mapFileObjectCount = 0;
int32_t decorCount = 0;
int32_t roundStartEvent = 0;
int32_t itemQuota[3] = {};
char roundMusicName[kRoundMusicNameSize] = {};
StageRendererFn stageRenderer = nullptr;
int32_t ambientFlower = 0;
int32_t ambientPaper = 0;
int32_t ambientWater = 0;
int32_t ambientBat = 0;
int32_t ambientLamp = 0;
int32_t ambientBug = 0;
int32_t ambientLeaf = 0;
int32_t ambientSpore = 0;
int32_t lineEffectOn = 0;
int32_t chainEffectOn = 0;
int32_t ambientFish = 0;
int32_t shadowCount = 0;
int32_t leaveRound = 0;

GameMap stageMap;

namespace {

// One body serves both overloads: State and Field carry the constness, so the const overload hands
// out pointers that cannot write. The indexes follow the declaration order of the struct. Any
// index outside 0..23, negative ones included, gives null.
template <typename State, typename Field>
Field* FieldAt(State& s, int index) {
  switch (index) {
    case 0: return &s.stageCount;
    case 1: return &s.maxStage;
    case 2: return &s.stage;
    case 3: return &s.roundCount;
    case 4: return &s.maxRound;
    case 5: return &s.round;
    case 6: return &s.reservedA;
    case 7: return &s.lives;
    case 8: return &s.maxHp;
    case 9: return &s.roundEndHp;
    case 10: return &s.killBonus;
    case 11: return &s.stageClearValue;
    case 12: return &s.score;
    case 13: return &s.coins;
    case 14: return &s.keyA;
    case 15: return &s.keyB;
    case 16: return &s.keyC;
    case 17: return &s.doorKeys;
    // The four stock slots share one case: for example, index 20 gives itemStock[2].
    case 18: case 19: case 20: case 21: return &s.itemStock[index - 18];
    case 22: return &s.reservedB;
    case 23: return &s.itemTotal;
    default: return nullptr;
  }
}

}  // namespace

int32_t* RunStateField(RunState& state, int index) { return FieldAt<RunState, int32_t>(state, index); }
const int32_t* RunStateField(const RunState& state, int index) {
  return FieldAt<const RunState, const int32_t>(state, index);
}
