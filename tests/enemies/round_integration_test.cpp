// The enemy handlers together with the round's handler table and the combat
// code that writes the states they react to.
#include <gtest/gtest.h>

#include "enemy_fixture.h"
#include "player/player_attacks.h"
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

class EnemyCombatTest : public EnemyRoundTest {
 protected:
  void SetUp() override {
    EnemyRoundTest::SetUp();
    // Shots are 10 x 10 squares held at their middle.
    SprFile file;
    file.hasMasks = true;
    round_world::AddMaskedPicture(file, 10, 10, 0xFFFF);
    round_world::ReadSpriteSet(boomSprites, file);
    boomAnimations.count = 46;
    for (int a = 0; a < 46; ++a) round_world::SetAnimationFrames(boomAnimations.animations[a], {0}, 5, 5);
  }
  void TearDown() override {
    boomSprites.Free();
    EnemyRoundTest::TearDown();
  }

  // The player lands a falling attack on enemy e, then stands away from it
  // until the enemy turns dizzy.
  void StompUntilDizzy(int e) {
    Frame();
    Player().x = E(e).x;
    Player().y = kGround - 30;  // feet inside the enemy's box
    Player().SetAnimation(PlayerFall);
    Player().UpdateWorldRect();
    UpdateProjectileCollisions();
    ASSERT_EQ(E(e).state, kStateStunned);
    Frame();
    Player().SetAnimation(PlayerStand);
    Player().x = E(e).x + 300;
    Player().y = kGround;
    Sounds();
    Frame();
    ASSERT_EQ(E(e).animation, kEnemyAnimDizzy);
  }

  // A round frame: the objects, then the shots and the combat step.
  void PlayFrame() {
    Frame();
    UpdateProjectiles();
    UpdateProjectileCollisions();
  }

  // The player stands 100 px left of enemy e, facing it, fires its forward
  // shot, and the round plays on until the shot has ended.
  void ShootEnemy(int e) {
    Player().x = E(e).x - 100;
    Player().y = kGround;
    Player().mirror = 0;
    Player().SetAnimation(PlayerStand);
    FireForwardShot(0);
    int frames = 0;
    while (round_world::CountActive(projectilePool, kProjectilePoolSize) != 0 && ++frames < 60) PlayFrame();
  }
};

TEST_F(EnemyCombatTest, AHitEndsADizzySpellAndTheNextSpellShowsItsStarsAgain) {
  const int b = AddEnemy(13, 300, kGround);
  E(b).hp = 1000;
  ASSERT_NO_FATAL_FAILURE(StompUntilDizzy(b));
  EXPECT_EQ(EffectsOfType(kEffectDizzyStars), 1);
  EXPECT_TRUE(Played(kSoundDizzy));

  ShootEnemy(b);
  ASSERT_EQ(E(b).state, kStateHit) << "the shot hit the dizzy enemy";
  EXPECT_EQ(EffectsOfType(kEffectDizzyStars), 0) << "the hit took the stars";
  int frames = 0;
  do {
    Frame();
  } while (E(b).state != kStateNormal && ++frames < 60);
  ASSERT_EQ(E(b).state, kStateNormal);

  ASSERT_NO_FATAL_FAILURE(StompUntilDizzy(b));
  EXPECT_EQ(EffectsOfType(kEffectDizzyStars), 1) << "the next spell shows its stars";
  EXPECT_NE(E(b).linkedEffect, -1);
  EXPECT_TRUE(Played(kSoundDizzy));
}

// The wide attack's beams beat every enemy in front of the player; a dizzy
// one takes its stars along.
TEST_F(EnemyCombatTest, ABeamThatBeatsADizzyEnemyTakesItsStarsAlong) {
  const int b = AddEnemy(13, 300, kGround);
  ASSERT_NO_FATAL_FAILURE(StompUntilDizzy(b));
  ASSERT_EQ(EffectsOfType(kEffectDizzyStars), 1);
  // A beam shows for a few frames.
  round_world::SetAnimationFrames(boomAnimations.animations[19], {0, 0, 0, 0}, 5, 5);
  Player().x = E(b).x - 100;
  Player().y = kGround;
  Player().mirror = 0;
  Player().SetAnimation(PlayerStand);
  Frame();
  // The beams go off during the player's step, before the shots move.
  const int32_t y = Player().y - 30;
  for (int k = 0; k < 5; ++k) SpawnProjectile(19, Player().x + 25 + 125 * k, y, Player().x + 25 + 125 * k, y, 0, 0);
  UpdateProjectiles();
  UpdateProjectileCollisions();
  ASSERT_EQ(E(b).active, 0) << "beaten by the beams";
  EXPECT_EQ(EffectsOfType(kEffectDizzyStars), 0);
  Frames(3);
  EXPECT_EQ(EffectsOfType(kEffectDizzyStars), 0);
}

TEST_F(EnemyCombatTest, EachHoldCountsItsOwnChangesOfFacing) {
  Player().x = 350;
  Player().hp = 5000;
  // A kind-12 grabber charges into the player and holds it to its explosion,
  // while the player turns four times.
  const int bomb = AddEnemy(12, 340, kGround, 0);  // faces the player
  E(bomb).SetAnimation(kEnemyAnimAttack);
  Frame();
  UpdateProjectileCollisions();
  ASSERT_EQ(E(bomb).animation, kEnemyAnimHold);
  for (int frame = 0; frame < 120 && E(bomb).active != 0; ++frame) {
    if (frame % 20 == 10 && frame < 90) Player().mirror = 1 - Player().mirror;
    Frame();
  }
  ASSERT_EQ(E(bomb).active, 0) << "it exploded";
  // The hurt is over; a kind-11 grabber charges into the player next.
  Player().state = kStateNormal;
  Player().invulnerable = 0;
  const int grabber = AddEnemy(11, 340, kGround, 0);
  E(grabber).SetAnimation(kEnemyAnimAttack);
  Frame();
  UpdateProjectileCollisions();
  ASSERT_EQ(E(grabber).animation, kEnemyAnimHold);
  int turns = 0;
  while (E(grabber).animation == kEnemyAnimHold && turns < 20) {
    Player().mirror = 1 - Player().mirror;
    ++turns;
    Frame();
  }
  EXPECT_EQ(turns, 10);
}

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
