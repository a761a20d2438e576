// A stage map without a tile grid may give tile size 0: the player's collision
// code divides world positions by the tile size on every frame.
#include <gtest/gtest.h>

#include "player_fixture.h"

namespace player_test {
namespace {

class GridlessMapTest : public PlayerTest {};

TEST_F(GridlessMapTest, WalkingAndJumpingOnAMapWithTileSizeZero) {
  round_world::ReadStageMap({}, 0, 0, 0, kColumns * kTile, kRows * kTile);
  ASSERT_EQ(stageMap.GetGridColumns(), 0);
  PlaceHero(200, kFloorY);
  Hold(ActionRight, true);
  for (int i = 0; i < 120; ++i) {
    Hold(ActionJump, i % 30 < 10);
    Frame();
  }
  Hold(ActionRight, false);
  Hold(ActionJump, false);
  // Nothing to stand on: the player has fallen from where it stood.
  EXPECT_GT(Hero().y, kFloorY);
}

}  // namespace
}  // namespace player_test
