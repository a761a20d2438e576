// The demo tree as the game reads it: in a fresh folder holding the tree the
// demodata program writes, the placements of every round of every stage are
// read with the game's own round loader (the map with its grid and object
// layer, the round objects, items, map objects and map effects; the sprite
// sets are not needed for that and stay unloaded). Everything a round places
// (round objects and the points they walk in to, items, map objects, map
// effects and the placed objects of the map's object layer) must stand on
// solid ground or above it, never over a pit or off the map, unless it flies
// or swims by its kind.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ini_file.h"
#include "headless_game.h"
#include "player/player_control.h"
#include "player/player_physics.h"
#include "round/pools.h"
#include "round/round_load.h"
#include "round/run_state.h"

namespace {

class DemoTreeTest : public headless_game::HeadlessGameTest {
 protected:
  // A copy of the tree the demodata program wrote for the end-to-end tests
  // (CTest writes it before this test), or where there is none, a tree the
  // program writes here.
  void WriteTree() override {
    const std::string written = PELUMIA_DEMO_TREE;
    if (std::filesystem::is_regular_file(written + "/Data/Ini/Pelumia.ini")) {
      std::filesystem::copy(written, ".", std::filesystem::copy_options::recursive);
      return;
    }
    const std::string command = std::string(PELUMIA_DEMODATA) + " . >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  void TearDown() override {
    UnloadRound();
    stageMap.Free();
    HeadlessGameTest::TearDown();
  }
};

// What a round places, with where it stands and a name for the message.
struct Placed {
  std::string what;
  int32_t x = 0;
  int32_t y = 0;
  bool holdsItself = false;  // flies or swims
};

// Bombers, divers, swoopers and droppers fly (or swim) by their kind.
bool FliesByKind(int32_t kind) {
  return (kind >= kKindBomberFirst && kind <= kKindSwooperLast) ||
         (kind >= kKindDropperFirst && kind <= kKindDropperLast);
}

// Empty when (x, y) is on the map and the first cell at or below it in its
// column that is not open air is solid ground (a floor, a slope or a wall);
// else what is under it.
std::string WhatIsUnder(int32_t x, int32_t y) {
  const int32_t columns = stageMap.GetGridColumns(), rows = stageMap.GetGridRows();
  const int32_t column = x / stageMap.GetTileWidth();
  if (x < 0 || y < 0 || column >= columns || y / stageMap.GetTileHeight() >= rows) return "the map's edge";
  for (int32_t row = y / stageMap.GetTileHeight(); row < rows; ++row) {
    const uint16_t attr = stageMap.GetTileAttr(column, row);
    if ((attr & TilePit) != 0) return "a pit (column " + std::to_string(column) + ")";
    if ((attr & (TileGround | TileSlopeMask | TileWall)) != 0) return "";
  }
  return "nothing down to the bottom of the map";
}

std::vector<Placed> PlacedThings(bool walkIn) {
  std::vector<Placed> placed;
  for (int32_t i = 1; i < roundObjectCount; ++i) {
    const GameObject& o = roundPool[i];
    const std::string name = "sprite" + std::to_string(i - 1) + " (kind " + std::to_string(o.kind) + ")";
    placed.push_back({name, o.x, o.y, FliesByKind(o.kind)});
    if (walkIn) placed.push_back({name + " (its walk-in point)", o.walkInX, o.walkInY, FliesByKind(o.kind)});
  }
  for (int32_t i = 0; i < kItemPoolSize; ++i) {
    if (itemPool[i].active != 0) placed.push_back({"Item" + std::to_string(i), itemPool[i].x, itemPool[i].y});
  }
  for (int32_t i = 0; i < mapObjectCount; ++i) {
    placed.push_back({"mapobj" + std::to_string(i), mapObjectPool[i].x, mapObjectPool[i].y});
  }
  for (int32_t i = 0; i < kMapEffectPoolSize; ++i) {
    if (mapEffectPool[i].active != 0) {
      placed.push_back({"mapeffect" + std::to_string(i), mapEffectPool[i].x, mapEffectPool[i].y});
    }
  }
  for (int32_t i = 0; i < decorCount; ++i) {
    placed.push_back({"map decoration " + std::to_string(i), decorPool[i].x, decorPool[i].y});
  }
  for (int32_t i = 0; i < mapFileObjectCount - decorCount; ++i) {
    placed.push_back({"map trap " + std::to_string(i), trapPool[i].x, trapPool[i].y});
  }
  return placed;
}

TEST_F(DemoTreeTest, EverythingARoundPlacesStandsOnGroundOrFliesByKind) {
  IniFile ini;
  ASSERT_NE(ini.Open("Data//Ini//Pelumia.ini", IniFile::kModeMemory), 0);
  int stages = 0;
  ASSERT_EQ(ini.GetInt("EXEC", "numstage", &stages), 1);
  int roundsChecked = 0;
  for (int stage = 1; stage <= stages; ++stage) {
    int rounds = 0;
    char stageSection[32];
    std::snprintf(stageSection, sizeof stageSection, "STAGE%03d", stage);
    ASSERT_EQ(ini.GetInt(stageSection, "numround", &rounds), 1) << stageSection;
    for (int round = 1; round <= rounds; ++round) {
      char section[32];
      std::snprintf(section, sizeof section, "STAGE%03d-ROUND%03d", stage, round);
      SCOPED_TRACE(section);
      int mapType = 0, startEvent = 0;
      ASSERT_EQ(ini.GetInt(section, "maptype", &mapType), 1);
      if (ini.GetInt(section, "roundstartevent", &startEvent) != 1) startEvent = 0;
      // Underwater everything swims; in lane and overhead rounds nothing falls.
      const bool nothingFalls = (mapType / 10) % 10 != 0 || mapType % 10 == 1;
      roundStartEvent = startEvent;
      ASSERT_EQ(LoadRoundObjects(stage, round), 1);
      const std::vector<Placed> placed = PlacedThings(startEvent == 1);
      EXPECT_GT(placed.size(), 1u);
      for (const Placed& p : placed) {
        const std::string under = WhatIsUnder(p.x, p.y);
        if (under == "the map's edge" || !(p.holdsItself || nothingFalls)) {
          EXPECT_EQ(under, "") << p.what << " at (" << p.x << ", " << p.y << ")";
        }
      }
      const std::string playerUnder = WhatIsUnder(roundPool[0].x, roundPool[0].y);
      EXPECT_TRUE(nothingFalls || playerUnder.empty()) << "the player's start stands over " << playerUnder;
      UnloadRound();
      ++roundsChecked;
    }
  }
  EXPECT_EQ(roundsChecked, 21);
}

// How far the player carries across a gap: the frames a plain jump from the
// floor stays over it, by the player's own jump power and vertical motion
// step, times the walking speed the round gives the player. The feet meet the
// floor row again on the last of those frames.
int32_t JumpReach(const GameObject& player) {
  const int32_t floorTop = (player.y / stageMap.GetTileHeight() + 1) * stageMap.GetTileHeight();
  int32_t y = player.y, power = kPlayerJumpPower, frames = 0;
  do {
    VerticalMotionStep(&y, &power);
    ++frames;
  } while (y < floorTop && frames < 1000);
  return frames * player.walkSpeed;
}

struct Pit {
  int32_t left, right;  // world x, right excluded
};

// The pits of the floor row under the player's feet, from left to right.
std::vector<Pit> PitsUnder(const GameObject& player) {
  std::vector<Pit> pits;
  const int32_t tw = stageMap.GetTileWidth(), row = player.y / stageMap.GetTileHeight() + 1;
  for (int32_t column = 0; column < stageMap.GetGridColumns(); ++column) {
    if ((stageMap.GetTileAttr(column, row) & TilePit) == 0) continue;
    if (!pits.empty() && pits.back().right == column * tw) {
      pits.back().right += tw;
    } else {
      pits.push_back({column * tw, (column + 1) * tw});
    }
  }
  return pits;
}

// The first round a new player meets starts on a flat stretch wide enough to
// try walking, jumping and attacking before the first gap; that gap is at most
// half the jump's reach, so a jump taken anywhere near its edge lands; later
// gaps are no narrower than the first and every one is narrower than the reach.
TEST_F(DemoTreeTest, TheFirstRoundsPitsAreWithinTheReachOfAJump) {
  roundStartEvent = 0;
  ASSERT_EQ(LoadRoundObjects(1, 1), 1);
  const GameObject& player = roundPool[0];
  const int32_t reach = JumpReach(player);
  EXPECT_GT(reach, 0);
  const std::vector<Pit> pits = PitsUnder(player);
  ASSERT_FALSE(pits.empty()) << "round 1-1 teaches jumping over a gap";
  EXPECT_GE(pits[0].left - player.x, 640) << "the flat stretch before the first gap is shorter than a screen";
  EXPECT_LE(pits[0].right - pits[0].left, reach / 2) << "the first gap (reach " << reach << ")";
  for (const Pit& pit : pits) {
    const int32_t width = pit.right - pit.left;
    EXPECT_LT(width, reach) << "the gap at x " << pit.left;
    EXPECT_GE(width, pits[0].right - pits[0].left) << "the gap at x " << pit.left << " is narrower than the first";
    const int32_t row = player.y / stageMap.GetTileHeight() + 1;
    EXPECT_NE(stageMap.GetTileAttr(pit.right / stageMap.GetTileWidth(), row) & TileGround, 0)
        << "no solid ground past the gap at x " << pit.left;
  }
}

}  // namespace
