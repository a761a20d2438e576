#include <gtest/gtest.h>

#include "core/load_error.h"
#include "round/bubbles.h"
#include "round/frame_dispatch.h"
#include "round/items.h"
#include "round/pools.h"
#include "round/round_load.h"
#include "round/run_state.h"
#include "round/shadows.h"
#include "round/stage_renderers.h"
#include "roundcore_fixture.h"
#include "shell/common_resources.h"
#include "shell/scene_codes.h"

namespace roundcore_test {
namespace {

class RoundLoadTest : public RoundCoreTest {
 protected:
  void SetUp() override {
    RoundCoreTest::SetUp();
    runState.stage = 1;
    runState.round = 1;
    runValues.skipIntros = 1;
  }
};

TEST_F(RoundLoadTest, FillsThePoolsAsTheRoundSectionSays) {
  runValues.carriedWeaponLevel = 1;
  ASSERT_EQ(StartRound(), SceneDone);
  EXPECT_TRUE(plat::headless::MessageBoxes().empty());

  EXPECT_EQ(timeLimit, 180);
  EXPECT_EQ(objectLayer, 2);
  EXPECT_STREQ(roundMusicName, "round.mp3");
  EXPECT_EQ(laneRound + underwaterRound + overheadRound + noSaveRound, 0);
  EXPECT_EQ(stageRenderer, &DrawStage1Frame);

  // The player at its start, with the hero sets and the carried weapon level.
  EXPECT_EQ(roundObjectCount, 3);
  const GameObject& player = roundPool[0];
  EXPECT_EQ(player.active, 1);
  EXPECT_EQ(player.kind, 0);
  EXPECT_EQ(player.x, 100);
  EXPECT_EQ(player.y, 380);
  EXPECT_EQ(player.layer, 1);
  EXPECT_EQ(player.hp, 300);
  EXPECT_EQ(player.walkSpeed, 4);
  EXPECT_EQ(player.weaponLevel, 1);
  EXPECT_EQ(player.spriteSet, &heroSprites);

  // An enemy of kind 9 with set 0 and a boss of kind 3 with set 1.
  EXPECT_EQ(roundPool[1].kind, 9);
  EXPECT_EQ(roundPool[1].spriteSet, &objectSprites[0]);
  EXPECT_EQ(roundPool[1].hp, 150);
  EXPECT_EQ(roundPool[1].scoreValue, 50);
  EXPECT_EQ(roundPool[2].kind, 3);
  EXPECT_EQ(roundPool[2].animationSet, &objectAnims[1]);
  EXPECT_EQ(bossIndex, 2);
  EXPECT_EQ(bossHp, 600);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(roundPoolInitial[i].kind, roundPool[i].kind) << i;
    EXPECT_EQ(roundPoolInitial[i].x, roundPool[i].x) << i;
    EXPECT_EQ(drawList[i].index, -1) << i;
  }
  EXPECT_EQ(objectSprites[0].GetCount(), 2);
  EXPECT_EQ(objectSprites[2].GetCount(), 0);

  // Items: kind into dropItem, the first "Itemtype" value into itemType.
  EXPECT_EQ(itemPool[0].active, 1);
  EXPECT_EQ(itemPool[0].dropItem, 7);
  EXPECT_EQ(itemPool[0].itemType, 4);
  EXPECT_EQ(itemPool[1].spriteSet, &itemSpriteSets[3].sprites);
  EXPECT_EQ(itemPool[2].active, 0);
  EXPECT_EQ(itemPool[2].kind, -1);
  EXPECT_EQ(itemPoolInitial[1].dropItem, 8);

  // Map objects and map effects.
  EXPECT_EQ(mapObjectCount, 1);
  EXPECT_EQ(mapObjectPool[0].paramX, 10);
  EXPECT_EQ(mapObjectPool[0].paramY, 20);
  EXPECT_EQ(mapObjectPool[0].mapObject, 1);
  EXPECT_EQ(mapObjectPoolInitial[0].kind, 1);
  EXPECT_EQ(mapEffectPool[0].specialTimer, 5);
  EXPECT_EQ(mapEffectPool[0].airborne, 1);
  EXPECT_EQ(mapEffectPool[1].airborne, 0);

  // The map's object layer: kinds 11 and 30 are decorations, 10 and 31 traps.
  EXPECT_EQ(mapFileObjectCount, 4);
  EXPECT_EQ(decorCount, 2);
  EXPECT_EQ(decorPool[0].kind, 11);
  EXPECT_EQ(decorPool[1].kind, 30);
  EXPECT_EQ(trapPool[0].kind, 10);
  EXPECT_EQ(trapPool[1].kind, 31);
  EXPECT_EQ(trapPool[1].animCounter, 10);
  EXPECT_EQ(trapPool[1].airborne, 1);

  // The side-view layout is installed.
  EXPECT_EQ(walkInArmed, 1);
  EXPECT_EQ(cameraDeadZone.left, 240);
  EXPECT_EQ(ObjectHandlerTable[7], &NullObjectHandler);

  UnloadRound();
  EXPECT_EQ(roundPool[1].active, 0);
  EXPECT_EQ(roundPool[1].kind, -1);
  EXPECT_EQ(itemPool[0].active, 0);
  EXPECT_EQ(decorPool[0].active, 0);
  EXPECT_EQ(trapPool[1].active, 0);
  EXPECT_EQ(objectSprites[0].GetCount(), 0);
}

TEST_F(RoundLoadTest, WalkInTargetsFallBackToThePreviousSprite) {
  RoundKeys keys;
  keys.startEvent = 1;
  keys.sprites = {{300, 400, 9, 0}, {320, 400, 10, 0}, {340, 400, 11, 0}};
  keys.spritePos = {{250, 390}};  // sprite 0 only
  WriteRoundTree({Round(1, 1, keys)});
  ASSERT_EQ(StartRound(), SceneDone);
  EXPECT_EQ(roundStartEvent, 1);
  EXPECT_EQ(roundPool[0].walkInX, 160);
  EXPECT_EQ(roundPool[1].walkInX, 250);
  EXPECT_EQ(roundPool[2].walkInX, 250);
  EXPECT_EQ(roundPool[3].walkInY, 390);
}

TEST_F(RoundLoadTest, MapTypeDigitsChooseTheLayout) {
  struct Case {
    int mapType;
    int lane, noSave, underwater, overhead;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {2, 0, 1, 0, 0}, {12, 0, 1, 1, 0}, {10, 0, 0, 1, 0}, {20, 0, 0, 0, 1},
      {22, 0, 1, 0, 1}, {32, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    RoundKeys keys;
    keys.mapType = c.mapType;
    WriteRoundTree({Round(1, 1, keys)});
    ASSERT_EQ(StartRound(), SceneDone) << c.mapType;
    EXPECT_EQ(laneRound, c.lane) << c.mapType;
    EXPECT_EQ(noSaveRound, c.noSave) << c.mapType;
    EXPECT_EQ(underwaterRound, c.underwater) << c.mapType;
    EXPECT_EQ(overheadRound, c.overhead) << c.mapType;
    if (c.underwater != 0) {
      EXPECT_EQ(bubbleSourceCount, 2);
      EXPECT_EQ(bubbleSources[1].x, 70);
      EXPECT_EQ(bubbleSources[1].y, 80);
    }
    if (c.lane != 0) EXPECT_EQ(stageRenderer, &DrawStage1LaneFrame);
    UnloadRound();
  }
}

// The lane boss drops its heal item when 15 seconds are left, in every lane
// round: also in one whose time starts below 20 seconds after a round that
// dropped it.
TEST_F(RoundLoadTest, EveryLaneRoundDropsTheLaneBossItemWhenFifteenSecondsAreLeft) {
  RoundKeys lane;
  lane.mapType = 1;
  lane.limit = 15;
  lane.sprites = {{600, 400, 1, 1}};
  WriteRoundTree({Round(1, 1, lane), Round(1, 2, lane)});
  for (const int32_t round : {1, 2}) {
    SCOPED_TRACE(round);
    runState.round = round;
    ASSERT_EQ(StartRound(), SceneDone);
    playing = 1;
    // The round's first second, as the loop plays it: the handlers, then the
    // clock the renderer keeps.
    for (int frame = 1; frame < 60; ++frame) {
      DispatchObjectHandlers();
      ++frameCounter;
      UpdateTimeLeft();
    }
    EXPECT_EQ(timeLeft, 15);
    int drops = 0;
    for (const GameObject& item : itemPool) drops += (item.active != 0 && item.kind == kItemScrolling) ? 1 : 0;
    EXPECT_EQ(drops, 1);
    UnloadRound();
  }
}

TEST_F(RoundLoadTest, RoundsThatDoNotFitAreRefusedWithABoxAndTheirFaultNamed) {
  struct Case {
    const char* name;
    std::function<void(RoundKeys&)> change;
    const char* noted;  // what the load-error note says
  };
  const std::vector<Case> cases = {
      {"more sprites than the round pool holds", [](RoundKeys& k) { k.sprites.assign(200, {300, 400, 9, 0}); },
       "Data/Ini/Pelumia.ini, [STAGE001-ROUND001] total: count 200 is beyond 0..199"},
      {"an object set index past the ten sets", [](RoundKeys& k) { k.sprites[0][3] = 10; },
       "[STAGE001-ROUND001] sprite0: set 10 is beyond 0..9"},
      {"a kind with no handler slot", [](RoundKeys& k) { k.sprites[0][2] = 33; }, "sprite0: kind 33 is beyond 0.."},
      {"a negative kind", [](RoundKeys& k) { k.sprites[0][2] = -1; }, "sprite0: kind -1 is beyond 0.."},
      {"more items than the item pool holds", [](RoundKeys& k) { k.items.assign(31, {1, 1, 1, 0}); },
       "item: count 31 is beyond 0..30"},
      {"an item set past the item types", [](RoundKeys& k) { k.items[0][3] = 30; }, "Item0: set 30 is beyond 0..29"},
      {"more map objects than their pool holds", [](RoundKeys& k) { k.mapObjects.assign(21, {1, 1, 1, 0}); },
       "mapobj: count 21 is beyond 0..20"},
      {"a map-object set past the list", [](RoundKeys& k) { k.mapObjects[0][3] = 20; },
       "mapobj0: set 20 is beyond 0..19"},
      {"more map effects than their pool holds", [](RoundKeys& k) { k.mapEffects.assign(21, {1, 1, 1, 0}); },
       "mapeffect: count 21 is beyond 0..20"},
      {"a map name that climbs out of the data tree", [](RoundKeys& k) { k.map = "../stage.map"; },
       "[STAGE001-ROUND001] map: names a file outside the data tree"},
      {"an absolute map name", [](RoundKeys& k) { k.map = "/etc/passwd"; },
       "[STAGE001-ROUND001] map: names a file outside the data tree"},
      {"a map that does not exist", [](RoundKeys& k) { k.map = "missing.map"; },
       "Data/Map/missing.map: cannot be opened"},
      {"a music name that climbs out", [](RoundKeys& k) { k.music = "../../x.mp3"; },
       "bgmname: names a file outside the data tree"},
      {"an object layer of 0", [](RoundKeys& k) { k.layer = 0; }, "layer: layer 0 is beyond 1..20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoundKeys keys;
    c.change(keys);
    WriteRoundTree({Round(1, 1, keys)});
    plat::headless::ClearMessageBoxes();
    ClearLoadError();
    EXPECT_EQ(StartRound(), SceneLoadFailed);
    ASSERT_EQ(plat::headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::headless::MessageBoxes()[0].caption, "Error");
    EXPECT_NE(DescribeLoadError().find(c.noted), std::string::npos) << DescribeLoadError();
    // The sets the round had loaded before the fault are freed with it.
    EXPECT_EQ(objectSprites[0].GetCount(), 0);
    EXPECT_EQ(mapObjectSprites[0].GetCount(), 0);
  }
}

TEST_F(RoundLoadTest, AMissingRequiredKeyOrListFails) {
  // No round section at all.
  runState.round = 2;
  EXPECT_EQ(StartRound(), SceneLoadFailed);
  // A name key the count promises is missing.
  runState.round = 1;
  IniWriter names;
  names.Section("STAGE001-ROUND001");
  names.Int("total", 3);
  names.String("filename0", "enemy");
  names.String("filename1", "boss");
  ASSERT_TRUE(names.SaveToFile("Data//Ini//Spritename.ini"));
  EXPECT_EQ(LoadRoundGraphics(1, 1), 0);
  // More names than the list's pairs.
  IniWriter many;
  many.Section("STAGE001-ROUND001");
  many.Int("total", 11);
  for (int i = 0; i < 11; ++i) many.String("filename" + std::to_string(i), "enemy");
  ASSERT_TRUE(many.SaveToFile("Data//Ini//Spritename.ini"));
  EXPECT_EQ(LoadRoundGraphics(1, 1), 0);
  // A name that is not a plain data name.
  IniWriter unsafe;
  unsafe.Section("STAGE001-ROUND001");
  unsafe.Int("total", 1);
  unsafe.String("filename0", "../enemy");
  ASSERT_TRUE(unsafe.SaveToFile("Data//Ini//Spritename.ini"));
  EXPECT_EQ(LoadRoundGraphics(1, 1), 0);
}

TEST_F(RoundLoadTest, AmbientListsLoadOnlyForTheirRounds) {
  // Stage 4 round 3 reads no water, bat, lamp or bug list, even when none exists.
  ASSERT_TRUE(plat::RemoveFile("Data//Ini//Water.ini"));
  ambientWater = ambientBat = ambientLamp = ambientBug = 1;
  EXPECT_EQ(LoadRoundGraphics(4, 3), 1);
  EXPECT_EQ(ambientWater + ambientBat + ambientLamp + ambientBug + ambientFlower + ambientFish, 0);
  // Stage 4 round 1 needs them: without the water list the round fails.
  EXPECT_EQ(LoadRoundGraphics(4, 1), 0);

  // With the lists present every flag of the round is set and the fixed-name lamp is loaded.
  for (const char* list : {"Water", "Bat", "Bug"}) {
    IniWriter ini;
    ini.Section("STAGE004-ROUND001");
    std::string key = list;
    key[0] = static_cast<char>(key[0] - 'A' + 'a');
    ini.Int(key, 1);
    ini.String(key + "0", "thing");
    ASSERT_TRUE(ini.SaveToFile(std::string("Data//Ini//") + list + ".ini"));
    ASSERT_TRUE(plat::MakeFolder(std::string("Data//") + list));
    WritePair(std::string("Data//") + list + "//", "thing");
  }
  IniWriter base;
  base.Section("STAGE004-ROUND001");
  base.Int("total", 0);
  base.Int("mapobjlist", 0);
  base.Int("mapeffect", 0);
  ASSERT_TRUE(base.SaveToFile("Data//Ini//Spritename.ini"));
  ASSERT_TRUE(base.SaveToFile("Data//Ini//MapObjList.ini"));
  ASSERT_TRUE(base.SaveToFile("Data//Ini//MapEffect.ini"));
  EXPECT_EQ(LoadRoundGraphics(4, 1), 1);
  EXPECT_EQ(ambientWater, 1);
  EXPECT_EQ(ambientBat, 1);
  EXPECT_EQ(ambientLamp, 1);
  EXPECT_EQ(ambientBug, 1);
  EXPECT_EQ(lampSprites.GetCount(), 2);
  EXPECT_EQ(bugSprites[0].GetCount(), 2);
  EXPECT_EQ(shadows[5].spriteSet, &effectSpriteSets[23].sprites);
  UnloadRound();
  EXPECT_EQ(lampSprites.GetCount(), 0);
}

// Stage 4 rounds 1 and 2 load the water, bat and lamp sets; the round section
// places those it wants, and a kind it places none of has no count at all.
TEST_F(RoundLoadTest, TheRoundPlacesItsWaterDropsBatsAndLamps) {
  WriteRoundTree({Round(4, 1)});
  for (const char* list : {"Water", "Bat", "Bug"}) {
    IniWriter names;
    names.Section("STAGE004-ROUND001");
    std::string key = list;
    key[0] = static_cast<char>(key[0] - 'A' + 'a');
    names.Int(key, 1);
    names.String(key + "0", "thing");
    ASSERT_TRUE(names.SaveToFile(std::string("Data//Ini//") + list + ".ini"));
    ASSERT_TRUE(plat::MakeFolder(std::string("Data//") + list));
    WritePair(std::string("Data//") + list + "//", "thing");
  }
  const auto writeRound = [](bool withLamps) {
    IniWriter ini;
    ini.Section("EXEC");
    ini.Int("numstage", 7);
    AddRoundSection(ini, 4, 1, RoundKeys{});
    ini.Int("water", 1);
    ini.IntList("water0", {40, 120, 0, 9});
    ini.Int("bat", 2);
    ini.IntList("bat0", {50, 60, 0, 7});
    ini.IntList("bat1", {70, 80, 0, 8});
    if (withLamps) {
      ini.Int("lamp", 1);
      ini.IntList("lamp0", {90, 100, 0, 3});
    }
    ASSERT_TRUE(ini.SaveToFile("Data//Ini//Pelumia.ini"));
  };
  runState.stage = 4;
  runState.round = 1;

  writeRound(false);
  ASSERT_EQ(StartRound(), SceneDone);
  EXPECT_TRUE(plat::headless::MessageBoxes().empty());
  EXPECT_EQ(ambientLamp, 1);
  EXPECT_EQ(waterDropPool[0].active, 1);
  EXPECT_EQ(waterDropPool[0].spriteSet, &waterSprites);
  EXPECT_EQ(waterDropPool[0].paramX, 120);  // the drop's own height
  EXPECT_EQ(batPool[1].x, 70);
  EXPECT_EQ(batPool[1].paramX, 8);
  EXPECT_EQ(batPool[1].layer, 1);
  EXPECT_EQ(batPool[2].active, 0);
  EXPECT_EQ(lampPool[0].active, 0);
  UnloadRound();
  stageMap.Free();

  writeRound(true);
  ASSERT_EQ(StartRound(), SceneDone);
  EXPECT_EQ(lampPool[0].active, 1);
  EXPECT_EQ(lampPool[0].paramX, 3);
  EXPECT_EQ(lampPool[0].animationSet, &lampAnims);
}

TEST(KindStats, DropQuotasGoToTheFirstObjectsOfEachGroup) {
  itemQuota[0] = 5;
  itemQuota[1] = 1;
  itemQuota[2] = 0;
  int32_t hp = 0, a = 0, b = 0, drop = 0, score = 0;
  // The first three brawlers of kinds 9 to 12 spend quota A down to 2 ...
  for (int i = 0; i < 3; ++i) {
    GetKindStats(9 + i, &hp, &a, &b, &drop, &score);
    EXPECT_EQ(drop, 3) << i;
  }
  EXPECT_EQ(itemQuota[0], 2);
  // ... after which they drop 4 or 5 at random and the quota stays.
  for (int i = 0; i < 20; ++i) {
    GetKindStats(10, &hp, &a, &b, &drop, &score);
    EXPECT_TRUE(drop == 4 || drop == 5);
  }
  EXPECT_EQ(itemQuota[0], 2);
  // Kinds 13 to 16 go on dropping 3 until the quota reaches 0.
  GetKindStats(13, &hp, &a, &b, &drop, &score);
  EXPECT_EQ(drop, 3);
  GetKindStats(14, &hp, &a, &b, &drop, &score);
  EXPECT_EQ(drop, 3);
  GetKindStats(15, &hp, &a, &b, &drop, &score);
  EXPECT_TRUE(drop == 4 || drop == 6);
  EXPECT_EQ(hp, 200);
  // Gunners spend quota B, bombers quota C.
  GetKindStats(17, &hp, &a, &b, &drop, &score);
  EXPECT_EQ(drop, 12);
  EXPECT_EQ(score, 150);
  GetKindStats(18, &hp, &a, &b, &drop, &score);
  EXPECT_TRUE(drop == 11 || drop == 6);
  GetKindStats(21, &hp, &a, &b, &drop, &score);
  EXPECT_EQ(drop, 11);
  EXPECT_EQ(hp, 400);
  // A kind past 32 writes nothing.
  hp = -7;
  GetKindStats(33, &hp, &a, &b, &drop, &score);
  EXPECT_EQ(hp, -7);
}

}  // namespace
}  // namespace roundcore_test
