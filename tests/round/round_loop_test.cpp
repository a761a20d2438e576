#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/round_scenes.h"
#include "audio/music_player.h"
#include "enemies/boss_frame.h"
#include "enemies/bosses_1_4.h"
#include "frontend/save_menu.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "player/item_menu.h"
#include "player/player_physics.h"
#include "round/effects.h"
#include "round/frame_dispatch.h"
#include "round/game_scene.h"
#include "round/pools.h"
#include "round/projectiles.h"
#include "round/round_load.h"
#include "round/round_loop.h"
#include "round/run_state.h"
#include "round/save_files.h"
#include "roundcore_fixture.h"
#include "shell/scene_codes.h"
#include "shell/settings.h"

namespace roundcore_test {
namespace {

std::vector<std::string> calls;
int frame = 0;  // frames drawn since the round began
// What the stand-in handler step does on a given frame.
void (*onDispatch)(int frame) = nullptr;
uint32_t roundEndedAt = 0;

void Step(const char* name) { calls.push_back(std::string(name) + " " + std::to_string(frame)); }

RoundFrameSteps RecordingSteps() {
  RoundFrameSteps steps{};
  steps.playerControl = [] { Step("control"); };
  steps.playerShadow = [] { Step("shadow"); };
  steps.dispatchHandlers = [] {
    Step("dispatch");
    if (onDispatch != nullptr) onDispatch(frame);
  };
  steps.scrollCamera = [] { Step("camera"); };
  steps.worldSystems = [] { Step("world"); };
  return steps;
}

void RecordingRenderer() {
  Step("render");
  ++frame;
}

class RoundLoopTest : public RoundCoreTest {
 protected:
  void SetUp() override {
    RoundCoreTest::SetUp();
    runState.stage = 1;
    runState.round = 1;
    runState.lives = 3;
    runState.maxHp = 300;
    runValues.skipIntros = 1;
    ASSERT_EQ(StartRound(), SceneDone);
    calls.clear();
    frame = 0;
    onDispatch = nullptr;
    roundFrameSteps = RecordingSteps();
    stageRenderer = RecordingRenderer;
    ASSERT_TRUE(plat::MakeFolder("Save"));
    Script("", 3000);  // a watchdog for every test
  }

  // Menus that record their call and give the code set here.
  static RoundSceneTable Menus() {
    RoundSceneTable table = DefaultRoundScenes();
    table.mainMenuScene = [](int32_t inGame) {
      calls.push_back("menu " + std::to_string(inGame) + " " + std::to_string(frame));
      return menuResult;
    };
    table.fileMenuScene = [](int32_t loadMode) {
      calls.push_back("file menu " + std::to_string(loadMode));
      std::snprintf(savePath, sizeof savePath, "%s", "Save//Data03.sav");
      return fileMenuResult;
    };
    for (int i = 0; i < 3; ++i) {
      table.bonusGames[i] = [] {
        calls.push_back("bonus");
        return int32_t{SceneDone};
      };
    }
    table.bonusGames[1] = [] {
      calls.push_back("bonus 1");
      return int32_t{SceneDone};
    };
    return table;
  }
  static inline int32_t menuResult = SceneResume;
  static inline int32_t fileMenuResult = SceneSaveChosen;
};

TEST_F(RoundLoopTest, OneFrameRunsItsStepsInOrder) {
  onDispatch = [](int f) {
    if (f == 2) roundCleared = 1;
  };
  EXPECT_EQ(PlayRoundScene(), SceneRoundCleared);
  const std::vector<std::string> firstFrame = {"control 0", "shadow 0", "dispatch 0", "camera 0", "world 0",
                                               "render 0"};
  ASSERT_GE(calls.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 6), firstFrame);
  // Frame 2 finishes; the round ends at the top of the next pass, before any step.
  EXPECT_EQ(calls.size(), 18u);
  EXPECT_EQ(calls.back(), "render 2");
  // Leaving unloads the round.
  EXPECT_EQ(frameCounter, 0);
  EXPECT_EQ(playing, 0);
  EXPECT_EQ(roundPool[1].active, 0);
  EXPECT_EQ(stageMap.GetLayer(0), nullptr);
}

TEST_F(RoundLoopTest, TheAutomaticSaveIsWrittenWhenArmed) {
  runValues.skipIntros = 0;
  autoSaveArmed = 0;  // the first round after a save was chosen to load
  onDispatch = [](int) { roundCleared = 1; };
  EXPECT_EQ(PlayRoundScene(), SceneRoundCleared);
  EXPECT_FALSE(plat::RemoveFile("Save//Data00.sav"));
  EXPECT_EQ(autoSaveArmed, 1);

  runValues.skipIntros = 1;
  ASSERT_EQ(StartRound(), SceneDone);
  runValues.skipIntros = 0;
  stageRenderer = RecordingRenderer;
  noSaveRound = 1;  // a boss round still gets its automatic save
  EXPECT_EQ(PlayRoundScene(), SceneRoundCleared);
  std::string bytes;
  ASSERT_TRUE(plat::ReadWholeFile("Save//Data00.sav", bytes));
  EXPECT_EQ(bytes.substr(0, 14), "Game Save File");
}

TEST_F(RoundLoopTest, ADeathRestartsTheRoundWhileLivesRemainThenTheGameIsOver) {
  runState.lives = 1;
  runState.score = 1234;
  runState.coins = 12;
  runState.keyA = 2;
  runState.doorKeys = 1;
  runState.itemStock[2] = 3;
  runState.itemTotal = 3;
  runState.maxHp = 500;
  runValues.carriedWeaponLevel = 2;
  onDispatch = [](int f) {
    if (f == 1) {
      // The round changed before the first death.
      roundPool[1].x = 999;
      roundPool[1].active = 0;
      itemPool[0].active = 0;
      effectPool[5].active = 1;
      projectilePool[3].active = 1;
      roundPool[0].hp = 0;
      playerDead = 1;
    }
    if (f == 3) playerDead = 1;
  };
  EXPECT_EQ(PlayRoundScene(), SceneGameOver);
  // The first death restarted the round: frames 2 and 3 were played.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "render 3"), calls.end());
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "control 4"), calls.end());
  EXPECT_EQ(runState.lives, 0);
  EXPECT_EQ(lifeGained, -1);
  EXPECT_EQ(runValues.carriedWeaponLevel, 0);  // 2, lowered by one, then cleared at game over
  // Game over cleared the run's belongings.
  EXPECT_EQ(runState.score, 0);
  EXPECT_EQ(runState.coins, 0);
  EXPECT_EQ(runState.keyA, 0);
  EXPECT_EQ(runState.itemTotal, 0);
  EXPECT_EQ(runState.itemStock[2], 0);
  EXPECT_EQ(runState.maxHp, 300);
  EXPECT_EQ(playerDead, 0);
  EXPECT_EQ(runValues.carriedHp, 0);
  EXPECT_EQ(Plays(48), 1);
}

TEST_F(RoundLoopTest, ADeathRestartGivesBackTheMusicVolumeThePlayerChose) {
  ASSERT_EQ(musicPlayer.IsReady(), 1);
  gameSettings.musicVolume = 8000;
  musicPlayer.SetVolume(8000);
  onDispatch = [](int f) {
    if (f == 1) {
      // The low-HP alarm lowers the music, then the player dies under it.
      roundPool[0].hp = 20;
      LowHpAlarm(roundPool[0]);
      EXPECT_EQ(musicPlayer.Volume(), 3000);
      roundPool[0].hp = 0;
      playerDead = 1;
    }
    if (f == 3) roundCleared = 1;
  };
  EXPECT_EQ(PlayRoundScene(), SceneRoundCleared);
  EXPECT_EQ(runState.lives, 2);
  EXPECT_EQ(musicPlayer.Volume(), 8000);
}

TEST_F(RoundLoopTest, RestartAfterDeathRestoresTheInitialCopies) {
  runState.lives = 2;
  runState.doorKeys = 1;
  runState.maxHp = 500;
  runValues.carriedWeaponLevel = 2;
  roundPool[0].weaponLevel = 2;
  frameCounter = 77;
  timeLeft = 50;
  roundPool[1].x = 999;
  roundPool[2].x = 999;
  roundPool[0].hp = 10;
  mapObjectPool[0].y = 5;
  itemPool[1].active = 0;
  effectPool[9].active = 1;
  projectilePool[19].active = 1;
  RestartAfterDeath();
  EXPECT_EQ(roundPool[1].x, 300);
  EXPECT_EQ(roundPool[2].x, 600);
  EXPECT_EQ(roundPool[0].hp, 300);
  EXPECT_EQ(roundPool[0].weaponLevel, 1);
  EXPECT_EQ(runValues.carriedWeaponLevel, 1);
  EXPECT_EQ(mapObjectPool[0].y, 350);
  EXPECT_EQ(itemPool[1].active, 1);
  EXPECT_EQ(effectPool[9].active, 0);
  EXPECT_EQ(projectilePool[19].active, 0);
  EXPECT_EQ(runState.lives, 1);
  EXPECT_EQ(runState.maxHp, 300);
  EXPECT_EQ(runState.doorKeys, 0);
  EXPECT_EQ(frameCounter + timeLeft, 0);
  // The weapon level never goes below 0.
  RestartAfterDeath();
  RestartAfterDeath();
  EXPECT_EQ(roundPool[0].weaponLevel, 0);
  EXPECT_EQ(runValues.carriedWeaponLevel, 0);
}

// The player's weapon level after each restart, seen on the frame after it.
std::vector<int32_t> levelsAfterDeaths;
constexpr int32_t kWeaponItem = 18;  // the item type that raises the weapon level

// Each death costs one of the weapon levels the player had, down to 0; a
// later death never gives one back.
TEST_F(RoundLoopTest, EachDeathLowersTheWeaponLevelThePlayerHadByOne) {
  runValues.carriedWeaponLevel = 2;
  ASSERT_EQ(StartRound(), SceneDone);
  ASSERT_EQ(roundPool[0].weaponLevel, 2) << "the round is entered with level 2";
  stageRenderer = RecordingRenderer;
  runState.lives = 5;
  levelsAfterDeaths.clear();
  onDispatch = [](int f) {
    if (f == 2 || f == 4 || f == 6 || f == 9) levelsAfterDeaths.push_back(roundPool[0].weaponLevel);
    if (f == 7) ApplyItemPickup(kWeaponItem);  // back up to 1 in this life
    if (f == 10) roundCleared = 1;
    if (f == 1 || f == 3 || f == 5 || f == 8) playerDead = 1;
  };
  EXPECT_EQ(PlayRoundScene(), SceneRoundCleared);
  EXPECT_EQ(levelsAfterDeaths, (std::vector<int32_t>{1, 0, 0, 0}));
  EXPECT_EQ(runValues.carriedWeaponLevel, 0);
}

// A round whose map type forbids saving forbids it after a death too, in a
// stage's first rounds as in its last.
TEST_F(RoundLoopTest, ANoSaveRoundForbidsSavingAfterADeathToo) {
  RoundKeys keys;
  keys.mapType = 2;
  WriteRoundTree({Round(1, 1, keys)});
  ASSERT_EQ(StartRound(), SceneDone);
  ASSERT_EQ(noSaveRound, 1);
  stageRenderer = RecordingRenderer;
  roundScenes = Menus();
  debugMode = 1;
  onDispatch = [](int f) {
    if (f == 1) playerDead = 1;
    if (f == 3) EXPECT_EQ(noSaveRound, 1);
    if (f == 8) roundCleared = 1;
  };
  Script(Press(5, kDebugKeySaveMenu));
  EXPECT_EQ(PlayRoundScene(), SceneRoundCleared);
  EXPECT_EQ(runState.lives, 2) << "the death restarted the round";
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "file menu 0"), 0) << "no save menu";
  debugMode = 0;
}

TEST_F(RoundLoopTest, ABossRoundEndsAfterItsTimers) {
  struct Case {
    bool itemInSlot0;
    uint32_t atLeast, below;
  };
  for (const Case c : {Case{false, 4000, 4500}, Case{true, 6000, 6500}}) {
    ASSERT_EQ(StartRound(), SceneDone);
    stageRenderer = RecordingRenderer;
    frame = 0;
    itemPool[0].active = c.itemInSlot0 ? 1 : 0;
    onDispatch = [](int f) {
      if (f == 1) {
        roundPool[0].hp = 123;
        bossFellTime = static_cast<int32_t>(plat::NowMs());
        roundEndedAt = plat::NowMs();
      }
    };
    EXPECT_EQ(PlayRoundScene(), SceneRoundCleared);
    const uint32_t elapsed = plat::NowMs() - roundEndedAt;
    EXPECT_GE(elapsed, c.atLeast);
    EXPECT_LT(elapsed, c.below);
    EXPECT_EQ(runState.roundEndHp, 123);
    EXPECT_EQ(roundEnding, 0);
    EXPECT_EQ(Plays(51), c.itemInSlot0 ? 2 : 1);
    roundCleared = 0;
    bossFellTime = 0;
  }
}

// The boss of one round fell; the next round has no boss and must run until
// it is won or left, not end by itself four seconds in.
TEST_F(RoundLoopTest, ARoundEnteredAfterABossFellDoesNotEndOnItsOwn) {
  onDispatch = [](int f) {
    if (f == 1) bossFellTime = static_cast<int32_t>(plat::NowMs());
  };
  ASSERT_EQ(PlayRoundScene(), SceneRoundCleared);
  ASSERT_NE(bossFellTime, 0);

  ASSERT_EQ(StartRound(), SceneDone);
  stageRenderer = RecordingRenderer;
  frame = 0;
  // Ten seconds of play, then the player wins the round.
  onDispatch = [](int f) {
    if (f == 600) roundCleared = 1;
  };
  EXPECT_EQ(PlayRoundScene(), SceneRoundCleared);
  EXPECT_EQ(frame, 601) << "the round ran until it was won";
  EXPECT_EQ(roundEnding, 0);
}

TEST_F(RoundLoopTest, RequestsOfTheLastFrameOpenTheirScreens) {
  roundScenes = Menus();
  runState.itemStock[3] = 2;
  runState.itemTotal = 2;
  menuResult = SceneNewGame;
  fileMenuResult = SceneSaveChosen;
  onDispatch = [](int f) {
    if (f == 1) saveRequested = 1;
    if (f == 2) bonusGameRequested = 1;
    if (f == 3) loadPending = 1;  // a save chosen elsewhere opens the pause menu
  };
  EXPECT_EQ(PlayRoundScene(), SceneNewGame);
  // The save menu wrote the chosen file and spent a stock of slot 3.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "file menu 0"), calls.end());
  std::string bytes;
  ASSERT_TRUE(plat::ReadWholeFile("Save//Data03.sav", bytes));
  EXPECT_EQ(runState.itemStock[3], 1);
  EXPECT_EQ(runState.itemTotal, 1);
  // Stage 1: the bonus game of index 1.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "bonus 1"), calls.end());
  EXPECT_EQ(calls.back(), "menu 1 4");
  loadPending = 0;
}

TEST_F(RoundLoopTest, CancelOpensThePauseMenuOnlyWhileTheItemMenuIsClosed) {
  roundScenes = Menus();
  menuResult = SceneGameLoaded;
  // Cancel pressed at frame 3 while the item menu is open: no pause menu.
  roundFrameSteps.playerControl = [] {
    Step("control");
    playing = frame >= 2 && frame < 6 ? 0 : 1;
  };
  onDispatch = [](int f) {
    if (f == 12) roundCleared = 1;
  };
  Script(Press(3, 0x01) + Press(8, 0x01));
  EXPECT_EQ(PlayRoundScene(), SceneGameLoaded);
  EXPECT_EQ(loadPending, 1);
  EXPECT_EQ(autoSaveArmed, 0);
  int menus = 0;
  for (const std::string& call : calls) menus += call.rfind("menu 1", 0) == 0 ? 1 : 0;
  EXPECT_EQ(menus, 1);
  loadPending = 0;
  autoSaveArmed = 1;
}

int MusicStarts() {
  int count = 0;
  for (const plat::headless::AudioEvent& e : plat::headless::AudioLog()) {
    count += e.what == "music-open" && e.name.find("round.mp3") != std::string::npos ? 1 : 0;
  }
  return count;
}

TEST_F(RoundLoopTest, ScreensThatGiveTheRoundBackStartItsMusicAgain) {
  ASSERT_EQ(MusicStarts(), 1);  // the round's own start
  roundScenes = Menus();
  menuResult = SceneResume;
  fileMenuResult = SceneCancelled;
  onDispatch = [](int f) {
    if (f == 1) saveRequested = 1;
    if (f == 2) bonusGameRequested = 1;
    if (f == 8) roundCleared = 1;
  };
  Script(Press(5, 0x01));
  EXPECT_EQ(PlayRoundScene(), SceneRoundCleared);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "file menu 0"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "bonus 1"), calls.end());
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("menu 1", 0) == 0; }),
            1);
  // A cancelled save menu, a finished bonus game and "resume" each start it from the top.
  EXPECT_EQ(MusicStarts(), 4);
}

TEST_F(RoundLoopTest, ADeathInABossRoundClearsTheBossScriptAndAWonBossRunMovesOn) {
  noSaveRound = 1;
  bossAttackLock = 1;
  boss1VolleyCount = 4;
  boss1PassCount = 2;
  volleyRepeat = 3;
  onDispatch = [](int f) {
    if (f == 1) playerDead = 1;
    if (f == 2) {
      runValues.bossRun = 1;
      runValues.bossRunStage = 7;
      roundCleared = 1;
    }
  };
  EXPECT_EQ(PlayRoundScene(), SceneRoundCleared);
  EXPECT_EQ(bossAttackLock + boss1VolleyCount + boss1PassCount + volleyRepeat, 0);
  EXPECT_EQ(runState.lives, 2);
  // The boss run's last stage was won: the run ends on its stage, round 2, without saving.
  EXPECT_EQ(runValues.bossRun, 0);
  EXPECT_EQ(runState.stage, 7);
  EXPECT_EQ(runState.round, 2);
  EXPECT_EQ(noSaveRound, 1);
}

TEST_F(RoundLoopTest, ASpecialAttackClearsTheShotsAndTheirEffectsAndThePlayGoesOn) {
  roundScenes = Menus();
  roundScenes.runSpecialAttackA = [] {
    calls.push_back("attack A " + std::to_string(frame));
    return int32_t{SceneQuit};
  };
  roundScenes.runSpecialAttackB = [] {
    calls.push_back("attack B " + std::to_string(frame));
    return int32_t{SceneQuit};
  };
  onDispatch = [](int f) {
    if (f == 1) {
      projectilePool[2].active = 1;
      projectilePool[2].linkedEffect = 7;
      projectilePool[4].active = 1;
      projectilePool[4].linkedEffect = -1;
      effectPool[7].active = 1;
      effectPool[8].active = 1;  // owned by no shot
      specialAttackA = 1;
    }
    if (f == 2) {
      EXPECT_EQ(projectilePool[2].active + projectilePool[4].active, 0);
      EXPECT_EQ(effectPool[7].active, 0);
      EXPECT_EQ(effectPool[8].active, 1);
      specialAttackB = 1;
    }
    if (f == 4) roundCleared = 1;
  };
  EXPECT_EQ(PlayRoundScene(), SceneRoundCleared);
  EXPECT_EQ(specialAttackA + specialAttackB, 0);
  // Each cut-scene runs once, and the frame after it is played in the same pass.
  const auto at = [](const std::string& call) { return std::find(calls.begin(), calls.end(), call); };
  ASSERT_NE(at("attack A 2"), calls.end());
  EXPECT_EQ(at("attack A 2") + 1, at("control 2"));
  ASSERT_NE(at("attack B 3"), calls.end());
  EXPECT_EQ(at("attack B 3") + 1, at("control 3"));
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("attack", 0) == 0; }),
            2);
}

TEST_F(RoundLoopTest, DebugKeysWorkOnlyInDebugMode) {
  runState.coins = 3;
  runState.lives = 2;
  // Without the debug mode the keys do nothing.
  debugMode = 0;
  onDispatch = [](int f) {
    if (f == 12) roundCleared = 1;
  };
  Script(Press(2, kDebugKeyCoins) + Press(4, kDebugKeyLifeUp));
  EXPECT_EQ(PlayRoundScene(), SceneRoundCleared);
  EXPECT_EQ(runState.coins, 3);
  EXPECT_EQ(runState.lives, 2);

  ASSERT_EQ(StartRound(), SceneDone);
  stageRenderer = RecordingRenderer;
  roundCleared = 0;
  frame = 0;
  debugMode = 1;
  onDispatch = nullptr;
  Script(Press(2, kDebugKeyCoins) + Press(4, kDebugKeyLifeUp) + "6 key-down " + std::to_string(kDebugKeyStocks) +
         "\n" + Press(10, kDebugKeyWinRound));
  EXPECT_EQ(PlayRoundScene(), SceneRoundCleared);
  EXPECT_EQ(runState.coins, 98);
  EXPECT_EQ(runState.lives, 3);
  EXPECT_EQ(lifeGained, 1);
  for (const int32_t stock : runState.itemStock) EXPECT_EQ(stock, 5);
  EXPECT_EQ(runState.itemTotal, 20);
  debugMode = 0;
}

// The stocks key keeps the total the sum of the stocks, so a save made after
// it is listed as a good save, not as a broken one.
TEST_F(RoundLoopTest, ASaveAfterTheStocksDebugKeyIsAGoodSave) {
  roundScenes = Menus();
  fileMenuResult = SceneSaveChosen;
  debugMode = 1;
  runState.stageCount = 1;
  runState.itemStock[0] = 7;
  runState.itemStock[2] = 1;
  runState.itemTotal = 8;
  onDispatch = [](int f) {
    if (f == 12) roundCleared = 1;
  };
  const std::string stocks = std::to_string(kDebugKeyStocks);
  Script("2 key-down " + stocks + "\n4 key-up " + stocks + "\n" + Press(7, kDebugKeySaveMenu));
  EXPECT_EQ(PlayRoundScene(), SceneRoundCleared);
  // The written save took its stock of slot 3.
  EXPECT_EQ((std::vector<int32_t>{runState.itemStock, runState.itemStock + 4}), (std::vector<int32_t>{5, 5, 5, 4}));
  EXPECT_EQ(runState.itemTotal, 19);
  SaveHeader header;
  RunState saved;
  ASSERT_EQ(CheckSaveFile("Save//Data03.sav", &header, &saved), SaveFileState::kGood);
  EXPECT_EQ(saved.itemTotal, 20);
  debugMode = 0;
}

TEST_F(RoundLoopTest, ASaveThroughTheDebugKeyWithoutStockCostsNothing) {
  roundScenes = Menus();
  fileMenuResult = SceneSaveChosen;
  debugMode = 1;
  runState.itemStock[3] = 0;
  runState.itemTotal = 0;
  onDispatch = [](int f) {
    if (f == 6) roundCleared = 1;
  };
  Script(Press(2, kDebugKeySaveMenu));
  EXPECT_EQ(PlayRoundScene(), SceneRoundCleared);
  std::string bytes;
  EXPECT_TRUE(plat::ReadWholeFile("Save//Data03.sav", bytes));
  EXPECT_EQ(runState.itemStock[3], 0);
  EXPECT_EQ(runState.itemTotal, 0);
  debugMode = 0;
}

// "Save" is a regular file where the folder should be: no save can be written,
// whoever runs the game (permission bits would not stop root).
TEST_F(RoundLoopTest, ASaveThatIsNotWrittenCostsNoStockAndSaysSo) {
  roundScenes = Menus();
  fileMenuResult = SceneSaveChosen;
  runState.itemStock[3] = 2;
  runState.itemTotal = 2;
  for (const bool writable : {false, true}) {
    SCOPED_TRACE(writable);
    std::filesystem::remove_all("Save");
    if (writable) {
      ASSERT_TRUE(plat::MakeFolder("Save"));
    } else {
      ASSERT_TRUE(plat::WriteFileAtomically("Save", "file", 4));
    }
    plat::headless::ClearMessageBoxes();
    onDispatch = [](int f) {
      if (f == 1) saveRequested = 1;  // the save item used from the item menu
      if (f == 4) roundCleared = 1;
    };
    ASSERT_EQ(StartRound(), SceneDone);
    stageRenderer = RecordingRenderer;
    frame = 0;
    roundCleared = 0;  // the round cleared last time is booked by the round end, not run here
    EXPECT_EQ(PlayRoundScene(), SceneRoundCleared);
    std::string bytes;
    EXPECT_EQ(plat::ReadWholeFile("Save//Data03.sav", bytes), writable);
    EXPECT_EQ(runState.itemStock[3], writable ? 1 : 2);
    EXPECT_EQ(runState.itemTotal, writable ? 1 : 2);
    EXPECT_EQ(headless_game::MessageBoxTexts(), writable ? std::vector<std::string>{}
                                          : std::vector<std::string>{"Save game failed !!!"});
  }
}

TEST_F(RoundLoopTest, AQuitMessageEndsTheRound) {
  Script("3 quit\n");
  EXPECT_EQ(PlayRoundScene(), SceneQuit);
  EXPECT_EQ(roundPool[1].active, 0);
}

TEST_F(RoundLoopTest, EnemiesOutOfViewComeBackAfterTheirTime) {
  stageMap.SetScroll(0, 0);
  roundPool[2].active = 0;
  roundPool[2].x = 2000;  // out of view
  roundPool[2].dropItem = 77;
  roundPool[1].active = 0;
  roundPool[1].x = 300;  // in view: never counts
  roundPool[1].y = 200;
  for (int i = 0; i < kRespawnFrames - 1; ++i) RespawnOffscreenEnemies();
  EXPECT_EQ(roundPool[2].active, 0);
  EXPECT_EQ(roundPool[2].deadFrames, kRespawnFrames - 1);
  RespawnOffscreenEnemies();
  EXPECT_EQ(roundPool[2].active, 1);
  EXPECT_EQ(roundPool[2].x, 600);
  EXPECT_EQ(roundPool[2].deadFrames, 0);
  EXPECT_EQ(roundPool[2].dropItem == 6 || roundPool[2].dropItem == 11, true);  // a boss kind
  EXPECT_EQ(roundPool[1].active, 0);
  EXPECT_EQ(roundPool[1].deadFrames, 0);

  // A round that forbids saving never brings them back.
  noSaveRound = 1;
  roundPool[2].active = 0;
  roundPool[2].x = 2000;
  roundPool[2].deadFrames = kRespawnFrames - 1;
  onDispatch = [](int f) {
    if (f == 3) roundCleared = 1;
  };
  EXPECT_EQ(PlayRoundScene(), SceneRoundCleared);
  EXPECT_EQ(roundPool[2].kind, -1);  // unloaded, never respawned
}

}  // namespace
}  // namespace roundcore_test
