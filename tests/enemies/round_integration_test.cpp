// The enemy handlers together with the round's handler table and the combat
// code that writes the states they react to.
#include <gtest/gtest.h>

#include "enemy_fixture.h"
#include "round/frame_dispatch.h"

namespace {

using enemy_test::EnemyTest;
using enemy_test::Grid;
using enemy_test::kFloor;
using enemy_test::LoadStageMap;

constexpr int32_t kGround = 400;

class EnemyRoundTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    Grid grid;
    grid.Row(10, kFloor);
    LoadStageMap(grid);
    PlacePlayer(600, kGround);
  }
};

TEST_F(EnemyRoundTest, TheHandlerTableRunsTheEnemyOfEachKind) {
  overheadRound = 0;
  underwaterRound = 0;
  laneRound = 0;
  InstallObjectHandlers();
  const ObjectHandler expected[] = {
      UpdateBrawler09,      UpdateBrawler10,      UpdateBrawler11, UpdateBrawler12, UpdateBrawler13,
      UpdateBrawler14,      UpdateBrawler15,      UpdateBrawler16, UpdateGunner17,  UpdateGunner18,
      UpdateGunner19,       UpdateGunner20,       UpdateBomber21,  UpdateBomber22,  UpdateBomber23,
      UpdateBomber24,       UpdateDiver25,        UpdateDiver26,   UpdateSwooper27, UpdateSwooper28,
      UpdateRiserShooter29, UpdateRiserShooter30, UpdateDropper31, UpdateDropper32,
  };
  for (int kind = 9; kind <= 32; ++kind) EXPECT_EQ(ObjectHandlerTable[kind], expected[kind - 9]) << kind;
}

TEST_F(EnemyRoundTest, AThrownEnemyBeatsTheEnemyItHitsAndItself) {
  const int thrown = AddEnemy(9, 300, 360);
  const int victim = AddEnemy(17, 250, 360);
  E(thrown).state = kStateThrown;
  E(thrown).scoreValue = 100;
  E(victim).scoreValue = 200;
  E(victim).waitCount = 1;
  throwFacing = 1;
  playing = 0;  // nobody walks; the flight goes on
  int frames = 0;
  while (E(thrown).active != 0 && frames < 20) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(E(thrown).active, 0);
  EXPECT_EQ(E(victim).active, 0);
  EXPECT_EQ(runState.score, 300);
  EXPECT_EQ(EffectsOfType(kEffectEnemyExplosion), 2);
}

TEST_F(EnemyRoundTest, AChargingBrawlerThatRunsIntoThePlayerRecoilsAndSlidesBack) {
  Player().x = 330;
  const int b = AddEnemy(9, 300, kGround, 1);  // faces right, charging
  E(b).SetAnimation(kEnemyAnimAttack);
  E(b).statA = 30;
  E(b).noticeCount = 40;
  E(b).paramX = 410;
  E(b).warned = 1;
  Frame();
  const int32_t x = E(b).x;
  UpdateProjectileCollisions();
  EXPECT_EQ(Player().state, kStateKnockBack);
  EXPECT_EQ(E(b).animation, kEnemyAnimHit);
  EXPECT_EQ(E(b).busy, 1);
  Frame();
  EXPECT_EQ(E(b).x, x - 4) << "slides back, away from its facing";
  Frames(24);
  EXPECT_EQ(E(b).x, x - 100) << "25 slides";
  EXPECT_EQ(E(b).animation, kEnemyAnimHit);
  Frame();
  EXPECT_EQ(E(b).x, x - 100);
  EXPECT_EQ(E(b).animation, kEnemyAnimWalk);
  EXPECT_EQ(E(b).busy, 0);
  EXPECT_EQ(E(b).state, kStateNormal);
}

TEST_F(EnemyRoundTest, AStompStunsAndTheEnemyTurnsDizzyOnceTheBounceEnds) {
  const int b = AddEnemy(13, 300, kGround);
  Frame();
  Player().x = 300;
  Player().y = kGround - 30;  // feet inside the enemy's box
  Player().SetAnimation(PlayerFall);
  Player().UpdateWorldRect();
  UpdateProjectileCollisions();
  EXPECT_EQ(E(b).state, kStateStunned);
  EXPECT_EQ(Player().animation, PlayerStompBounce);
  Frame();
  EXPECT_EQ(E(b).animation, kEnemyAnimStunned);
  Player().SetAnimation(PlayerStand);
  Frame();
  EXPECT_EQ(E(b).animation, kEnemyAnimDizzy);
  EXPECT_NE(E(b).linkedEffect, -1);
}

}  // namespace

namespace {

TEST_F(EnemyRoundTest, AThrownEnemyStoppedByAWallIsScoredOnce) {
  Grid grid;
  grid.Row(10, kFloor);
  grid.Set(7, 9, enemy_test::kWall);
  LoadStageMap(grid);
  const int thrown = AddEnemy(9, 300, 360);  // column 7: the wall cell
  const int other = AddEnemy(17, 290, 360);  // overlapping it
  E(thrown).state = kStateThrown;
  E(thrown).scoreValue = 100;
  E(other).scoreValue = 200;
  playing = 0;
  Frame();
  EXPECT_EQ(E(thrown).active, 0);
  EXPECT_EQ(runState.score, 100) << "the wall beats the thrown enemy alone, once";
  EXPECT_EQ(E(other).active, 1);
  EXPECT_EQ(ActiveCount(itemPool, kItemPoolSize), 1);
}

}  // namespace
