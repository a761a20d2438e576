/*
 * Checks the per-frame behaviour that walking kinds 9..20 and bombers share: gravity, patrol
 * walking and turning, stun and dizzy spells, hit pushback, carrying, throwing and wall defeat,
 * pausing and shadows, plus DefeatEnemy's scoring, drop and explosion. Each test loads a tile
 * grid, places the player in slot 0 and enemies after it with AddEnemy, then steps the fixture's
 * Frame, which runs every active enemy's handler once. It then compares positions, states, pools
 * and the logged sound numbers. The clock moves only through AdvanceMs, so timed spells end
 * exactly where a test puts the clock.
 */
#include <gtest/gtest.h>

#include "enemy_fixture.h"

namespace {

using enemy_test::EnemyTest;
using enemy_test::Grid;
using enemy_test::kBlock;
using enemy_test::kFloor;
using enemy_test::kPit;
using enemy_test::kSlope;
using enemy_test::kWall;
using enemy_test::LoadStageMap;

// With 40-pixel tiles, row 10 spans y 400..440, so feet at y 400 rest on that row's top edge.
constexpr int32_t kGround = 400;  // feet on the floor row 10

// Every test here starts with a full floor at row 10 and the player standing at x 600; tests that
// need another grid load it over this one.
class EnemyFrameTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    Grid grid;
    grid.Row(10, kFloor);
    LoadStageMap(grid);
    PlacePlayer(600, kGround);
  }
};

// Rows 10 and 11 are floor and cell (3, 10) is a pit. Gravity moves 1 px a frame: 380 reaches 400
// and holds, 405 sinks to 425 and then 440 (row 11's top edge), and the enemy over the pit keeps
// falling.
TEST_F(EnemyFrameTest, GravitySinksUntilTheFeetRestOnAFloorRow) {
  Grid grid;
  grid.Row(10, kFloor);
  grid.Row(11, kFloor);
  grid.Set(3, 10, kFloor | kPit);
  LoadStageMap(grid);
  const int onFloor = AddEnemy(17, 100, 380);      // above the floor: falls 20 px
  const int offGrid = AddEnemy(17, 260, 405);      // on solid ground but not on a row edge
  const int overPit = AddEnemy(17, 3 * 40 + 20, kGround);  // a pit cell never holds
  playing = 0;  // the item menu is open: no walking, but gravity goes on
  Frames(20);
  EXPECT_EQ(E(onFloor).y, kGround);
  // 405 is 5 px inside row 10 rather than on its edge, so 20 frames at 1 px give 425.
  EXPECT_EQ(E(offGrid).y, 425);
  EXPECT_EQ(E(overPit).y, kGround + 20);
  Frames(20);
  EXPECT_EQ(E(onFloor).y, kGround);
  EXPECT_EQ(E(offGrid).y, 440) << "sinks to the next row edge, then stands";
  EXPECT_EQ(E(overPit).y, kGround + 40);
}

// Kind 9 walks 4 px a frame and counts patrolCount up. At 100 it stands, counts waitCount up from
// 1 and turns when the count would reach 30, then walks back counting down.
TEST_F(EnemyFrameTest, PatrolWalksToItsTurningPointWaitsAndTurns) {
  Player().invulnerable = 1;
  const int b = AddEnemy(9, 200, kGround, 1);  // kind 9: mirror 1 faces right
  E(b).patrolCount = 98;
  Frame();
  EXPECT_EQ(E(b).x, 204);
  EXPECT_EQ(E(b).patrolCount, 99);
  Frame();
  EXPECT_EQ(E(b).x, 208);
  EXPECT_EQ(E(b).patrolCount, 100);
  EXPECT_EQ(E(b).waitCount, 1) << "the turn counts from the frame the point is reached";
  // waitCount goes from 1 to 29 over these frames, so it has not turned yet.
  Frames(28);
  EXPECT_EQ(E(b).mirror, 1);
  EXPECT_EQ(E(b).x, 208) << "it stands while it waits";
  Frame();
  EXPECT_EQ(E(b).mirror, 0) << "turned left on the 30th frame";
  EXPECT_EQ(E(b).waitCount, 0);
  Frame();
  EXPECT_EQ(E(b).x, 204);
  EXPECT_EQ(E(b).patrolCount, 99);
}

// Kind 17 steps 2 px a frame (250 to 248 once turned). With no ground ahead it does not step;
// patrolCount is set to 100 as if the turning point had been reached, and the usual 30-frame wait
// follows.
TEST_F(EnemyFrameTest, PatrolTurnsEarlyWhereTheFloorEnds) {
  Grid grid;
  grid.Row(10, kFloor, 0, 6);  // floor up to column 6
  LoadStageMap(grid);
  Player().invulnerable = 1;
  const int g = AddEnemy(17, 6 * 40 + 10, kGround, 0);  // kind 17: mirror 0 faces right
  Frame();
  EXPECT_EQ(E(g).x, 250) << "no ground ahead: it does not step";
  EXPECT_EQ(E(g).patrolCount, 100);
  Frames(29);
  EXPECT_EQ(E(g).mirror, 1) << "turned to face left after 30 frames";
  Frame();
  EXPECT_EQ(E(g).x, 248);
}

// While the player's animation is PlayerStompBounce the stunned enemy keeps the stunned animation
// and stateTime 0. When the bounce ends it turns dizzy, links a star effect, sets carryIndex 1,
// plays the dizzy sound and stamps stateTime; the spell ends 4000 ms after that stamp.
TEST_F(EnemyFrameTest, StunThenDizzyWithStarsThenWalkAgain) {
  const int b = AddEnemy(13, 200, kGround);
  E(b).state = kStateStunned;
  Player().animation = PlayerStompBounce;
  Frame();
  EXPECT_EQ(E(b).animation, kEnemyAnimStunned);
  EXPECT_TRUE(Played(kSoundStunned));
  Frames(10);
  EXPECT_EQ(E(b).animation, kEnemyAnimStunned) << "held while the player's bounce lasts";
  EXPECT_EQ(E(b).stateTime, 0);

  Player().animation = PlayerStand;
  Frame();
  EXPECT_EQ(E(b).animation, kEnemyAnimDizzy);
  EXPECT_EQ(E(b).state, kStateNormal);
  EXPECT_EQ(E(b).carryIndex, 1);
  ASSERT_NE(E(b).linkedEffect, -1);
  EXPECT_EQ(EffectsOfType(kEffectDizzyStars), 1);
  EXPECT_EQ(effectPool[E(b).linkedEffect].y, kGround - 40);
  EXPECT_TRUE(Played(kSoundDizzy));
  // The clock step is 0, so the stamp equals NowMs exactly.
  EXPECT_EQ(static_cast<uint32_t>(E(b).stateTime), plat::NowMs());
  const int32_t x = E(b).x;
  // Without the raise the top would be 400 - 40 = 360; kind 13 is raised 30 px.
  EXPECT_EQ(E(b).rect.top, kGround - 40 - 30) << "raised for the frame the spell starts";

  // 3999 ms after the stamp is 1 ms short of the spell's 4000.
  AdvanceMs(3999);
  Frames(3);
  EXPECT_EQ(E(b).animation, kEnemyAnimDizzy);
  EXPECT_EQ(E(b).x, x) << "no AI while dizzy";

  // A new stomp restarts the clock without new stars or a second sound 40;
  // with the player not bouncing, the stun passes on the same frame.
  E(b).state = kStateStunned;
  Frame();
  EXPECT_EQ(E(b).animation, kEnemyAnimDizzy);
  EXPECT_EQ(EffectsOfType(kEffectDizzyStars), 1);
  EXPECT_FALSE(Played(kSoundDizzy));
  AdvanceMs(3999);
  Frame();
  EXPECT_EQ(E(b).animation, kEnemyAnimDizzy);
  // Now 4000 ms have passed since the restamp, so recovery removes the stars and clears the link,
  // carryIndex and stateTime.
  AdvanceMs(1);
  Frame();
  EXPECT_EQ(E(b).animation, kEnemyAnimWalk);
  EXPECT_EQ(E(b).linkedEffect, -1);
  EXPECT_EQ(E(b).carryIndex, 0);
  EXPECT_EQ(E(b).stateTime, 0);
  EXPECT_EQ(EffectsOfType(kEffectDizzyStars), 0);
}

// On the first dizzy frame kind 18 is raised 58 px and kind 22 49 px; only kind 18 gets a star
// effect.
TEST_F(EnemyFrameTest, BombersGetNoStarsAndGunnersRaiseTheirOwnAmount) {
  const int g = AddEnemy(18, 200, kGround);
  const int bomber = AddEnemy(22, 300, 200);
  E(g).state = kStateStunned;
  E(bomber).state = kStateStunned;
  Frame();
  EXPECT_EQ(E(g).animation, kEnemyAnimDizzy);
  EXPECT_EQ(E(g).rect.top, kGround - 40 - 58);
  EXPECT_EQ(E(bomber).animation, kEnemyAnimDizzy);
  EXPECT_EQ(E(bomber).linkedEffect, -1);
  EXPECT_EQ(E(bomber).carryIndex, 0);
  EXPECT_EQ(E(bomber).rect.top, 200 - 40 - 49);
  EXPECT_EQ(EffectsOfType(kEffectDizzyStars), 1) << "only the Gunner's";
  EXPECT_EQ(E(bomber).y, 200) << "Bombers have no gravity";
}

// The player at x 500 is to its right, so kind 9 is pushed left 4 px a frame over 26 frames: after
// 1 + 24 frames it is still hit, and on the 26th it stands at 300 - 104 = 196, walking again.
TEST_F(EnemyFrameTest, HitBrawlerIsPushedAwayFromThePlayer104Pixels) {
  const int b = AddEnemy(9, 300, kGround, 0);
  Player().x = 500;
  Player().invulnerable = 1;
  E(b).state = kStateHit;
  Frame();
  EXPECT_EQ(E(b).animation, kEnemyAnimHit);
  EXPECT_EQ(E(b).busy, 1);
  EXPECT_EQ(E(b).frame, 1) << "the hit animation advances on the frame the hit is taken";
  Frames(24);
  EXPECT_EQ(E(b).state, kStateHit);
  Frame();
  EXPECT_EQ(E(b).x, 300 - 104);
  EXPECT_EQ(E(b).state, kStateNormal);
  EXPECT_EQ(E(b).animation, kEnemyAnimWalk);
  EXPECT_EQ(E(b).busy, 0);
}

// The floor spans columns 5..20 and x 250 lies in column 6. Pushed left 4 px a frame it reaches
// 246, 242 and 238, then stops, and patrolCount is set to 100.
TEST_F(EnemyFrameTest, PushStopsAtTheEndOfTheFloor) {
  Grid grid;
  grid.Row(10, kFloor, 5, 20);
  LoadStageMap(grid);
  const int b = AddEnemy(11, 6 * 40 + 10, kGround);
  Player().x = 500;
  Player().invulnerable = 1;
  E(b).state = kStateHit;
  Frames(26);
  EXPECT_EQ(E(b).x, 6 * 40 + 10 - 4 * 3) << "three steps, then the cell behind is empty";
  EXPECT_EQ(E(b).patrolCount, 100);
}

// Kind 17 is not pushed and has busy 0; its hit ends when the two-frame hit animation wraps, five
// frames in all.
TEST_F(EnemyFrameTest, HitGunnerEndsWithItsAnimationAndIsNotPushed) {
  const int g = AddEnemy(17, 300, kGround);
  E(g).state = kStateHit;
  Frame();
  EXPECT_EQ(E(g).animation, kEnemyAnimHit);
  EXPECT_EQ(E(g).busy, 0);
  Frames(4);  // the second frame of two, then the wrap
  EXPECT_EQ(E(g).state, kStateNormal);
  EXPECT_EQ(E(g).animation, kEnemyAnimWalk);
  EXPECT_EQ(E(g).x, 300);
}

// Carried enemies take the player's x. Kind 10 sits 50 px above the player's feet and its stars 30
// px above that. Kind 21 sits 20 px ahead of the player: +20 with mirror 1, -20 with mirror 0.
// rect is in screen coordinates: 480 - 20 - scroll 100 = 360.
TEST_F(EnemyFrameTest, CarriedEnemiesFollowThePlayer) {
  const int b = AddEnemy(10, 300, kGround);
  const int bomber = AddEnemy(21, 100, 100);
  E(b).state = kStateCarried;
  E(b).linkedEffect = SpawnEffect(kEffectLoop, 0, 0, kEffectDizzyStars, 0);
  E(bomber).state = kStateCarried;
  Player().x = 500;
  Player().mirror = 1;
  Frame();
  EXPECT_EQ(E(b).x, 500);
  EXPECT_EQ(E(b).y, kGround - 50);
  EXPECT_EQ(effectPool[E(b).linkedEffect].y, kGround - 50 - 30) << "kind 10 carries its stars 30 px up";
  EXPECT_EQ(E(b).rect.left, 480);
  EXPECT_EQ(E(bomber).x, 520);
  Player().mirror = 0;
  stageMap.scrollX = 100;
  Frame();
  EXPECT_EQ(E(bomber).x, 480);
  EXPECT_EQ(E(bomber).rect.left, 480 - 20 - 100) << "screen coordinates";
}

// The wall is cell (3, 9), x 120..160. throwFacing 1 sends the enemy left 10 px a frame: 230 after
// one frame, 160 after eight. When it is defeated, scoreValue 150 goes to both score and
// killBonus, one item drops and one explosion spawns.
TEST_F(EnemyFrameTest, ThrownEnemyFliesUntilAWallDefeatsIt) {
  Grid grid;
  grid.Row(10, kFloor);
  grid.Set(3, 9, kWall);
  LoadStageMap(grid);
  const int b = AddEnemy(15, 240, 380);  // row 9, column 6
  E(b).state = kStateThrown;
  E(b).scoreValue = 150;
  E(b).dropItem = 3;
  E(b).linkedEffect = SpawnEffect(kEffectLoop, 0, 0, kEffectDizzyStars, 0);
  throwFacing = 1;  // thrown to the left
  Frame();
  EXPECT_EQ(E(b).x, 230);
  EXPECT_EQ(E(b).y, 380) << "no gravity in flight";
  EXPECT_EQ(E(b).linkedEffect, -1) << "the stars are gone once thrown";
  EXPECT_EQ(EffectsOfType(kEffectDizzyStars), 0);
  Frames(7);  // 240 -> 160: the frame that starts at 160 is in column 4
  EXPECT_EQ(E(b).active, 1);
  EXPECT_EQ(E(b).x, 160);
  Frames(2);  // starts in column 3, the wall
  EXPECT_EQ(E(b).active, 0);
  EXPECT_EQ(runState.score, 150);
  EXPECT_EQ(runState.killBonus, 150);
  EXPECT_EQ(ActiveCount(itemPool, kItemPoolSize), 1);
  EXPECT_EQ(EffectsOfType(kEffectEnemyExplosion), 1);
}

// Both enemies leave the 640-px-wide view within six frames and are removed with no score and no
// item.
TEST_F(EnemyFrameTest, ThrownEnemyLeavingTheViewIsRemovedWithoutScore) {
  const int b = AddEnemy(9, 600, 360);
  const int bomber = AddEnemy(23, 610, 200);
  E(b).state = kStateThrown;
  E(bomber).state = kStateThrown;
  throwFacing = 0;
  Frames(6);
  EXPECT_EQ(E(b).active, 0);
  EXPECT_EQ(E(b).state, kStateNormal);
  EXPECT_EQ(E(bomber).active, 0);
  EXPECT_EQ(E(bomber).state, kStateThrown) << "only walking kinds clear their state";
  EXPECT_EQ(runState.score, 0);
  EXPECT_EQ(ActiveCount(itemPool, kItemPoolSize), 0);
}

// While held by a map object it does not fall or move, but its rect is still refreshed in screen
// coordinates (300 - 40 - scrollY 20 = 240) and it is drawn.
TEST_F(EnemyFrameTest, HeldByAMapObjectTheEnemyOnlyKeepsItsRectangle) {
  const int b = AddEnemy(9, 300, 300);
  E(b).state = kStateGrabbedByMap;
  stageMap.scrollY = 20;
  Frames(5);
  EXPECT_EQ(E(b).y, 300) << "no gravity";
  EXPECT_EQ(E(b).rect.top, 300 - 40 - 20);
  ASSERT_NE(EntryOf(b), nullptr);
  EXPECT_EQ(EntryOf(b)->drawn, 1);
}

// With playing 0, gravity still takes it from 395 to 398 in three frames and it still casts a
// shadow, but it does not walk or animate. frozen 1 also stops walking while playing is 1.
TEST_F(EnemyFrameTest, ThePauseKeepsGravityAndShadowButStopsTheRest) {
  const int b = AddEnemy(9, 300, kGround - 5, 1);
  playing = 0;
  Frames(3);
  EXPECT_EQ(E(b).y, kGround - 2);
  EXPECT_EQ(E(b).x, 300);
  EXPECT_EQ(E(b).frame, 0);
  EXPECT_EQ(E(b).animCounter, 0);
  EXPECT_EQ(shadowCount, 1);
  playing = 1;
  frozen = 1;
  Frames(2);
  EXPECT_EQ(E(b).x, 300);
  frozen = 0;
  Frame();
  EXPECT_NE(E(b).x, 300);
}

// Twelve enemies, kinds 9..20, stand 30 px apart at x 100..430. Twelve less the four shadowless
// kinds gives 8. The one at x 2000 is off the view: its draw entry has drawn 0 and it adds no
// shadow.
TEST_F(EnemyFrameTest, ShadowsByKindAndVisibility) {
  Player().invulnerable = 1;
  for (int kind : {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}) AddEnemy(kind, 100 + 30 * (kind - 9), kGround);
  Frame();
  EXPECT_EQ(shadowCount, 8) << "kinds 12, 16, 18 and 20 cast none";
  const int far = AddEnemy(9, 2000, kGround);
  Frame();
  EXPECT_EQ(EntryOf(far)->drawn, 0);
  EXPECT_EQ(shadowCount, 8);
}

// Each case puts one attribute at cell (5, 8) and throws kind 13 from inside that cell at (220,
// 330). Empty and plain floor cells let it fly on; the other attributes defeat it on the first
// frame and score its 100.
TEST_F(EnemyFrameTest, WallAttributesThatEndAFlight) {
  struct Case {
    uint16_t attr;
    bool defeated;
  } cases[] = {{0, false}, {kFloor, false}, {kWall, true}, {kBlock, true}, {kSlope, true}, {kFloor | kPit, true}};
  for (const Case& c : cases) {
    Grid grid;
    grid.Set(5, 8, c.attr);
    LoadStageMap(grid);
    // Clearing the pools, the score and the object count gives every case a fresh slot 1.
    ResetAllRoundPools();
    runState.score = 0;
    roundObjectCount = 1;
    PlacePlayer(600, kGround);
    const int b = AddEnemy(13, 5 * 40 + 20, 8 * 40 + 10);
    E(b).state = kStateThrown;
    Frame();
    EXPECT_EQ(E(b).active, c.defeated ? 0 : 1) << c.attr;
    EXPECT_EQ(runState.score, c.defeated ? 100 : 0) << c.attr;
  }
}

class DefeatTest : public EnemyTest {};

// Defeat adds 250 to score (1000 to 1250) and to killBonus (7 to 257). The item drops at x 300, 40
// px above the feet (200 to 160), with jumpPower 60 and a looping glow chosen by ItemKindToEffect.
// The popup sits 20 px left at x 280. One explosion spawns and only the explosion sound plays.
TEST_F(DefeatTest, ScoresPopsUpDropsWithGlowExplodesAndSounds) {
  PlacePlayer(0, 0);
  const int e = AddEnemy(11, 300, 200);
  E(e).scoreValue = 250;
  E(e).dropItem = 5;  // an item type with a glow
  runState.score = 1000;
  runState.killBonus = 7;
  DefeatEnemy(e);
  EXPECT_EQ(E(e).active, 0);
  EXPECT_EQ(runState.score, 1250);
  EXPECT_EQ(runState.killBonus, 257);
  EXPECT_EQ(scorePopups[0].value, 250);
  EXPECT_EQ(scorePopups[0].x, 280);
  EXPECT_EQ(scorePopups[0].y, 160);
  ASSERT_EQ(ActiveCount(itemPool, kItemPoolSize), 1);
  const GameObject& item = itemPool[0];
  EXPECT_EQ(item.kind, kItemDrop);
  EXPECT_EQ(item.x, 300);
  EXPECT_EQ(item.y, 160);
  EXPECT_EQ(item.jumpPower, 60);
  EXPECT_EQ(item.dropItem, 5);
  const int glow = ItemKindToEffect(5);
  ASSERT_NE(glow, -1);
  ASSERT_NE(item.linkedEffect, -1);
  EXPECT_EQ(effectPool[item.linkedEffect].spriteSet, &effectSpriteSets[glow].sprites);
  EXPECT_EQ(effectPool[item.linkedEffect].kind, kEffectLoop);
  EXPECT_EQ(EffectsOfType(kEffectEnemyExplosion), 1);
  EXPECT_EQ(Sounds(), std::vector<int>{kSoundExplosion});
}

// With every item slot active and every popup value non-zero, the last popup keeps its 5, yet the
// score, the explosion at y 160 and the sound still happen.
TEST_F(DefeatTest, FullPoolsStillScoreAndExplode) {
  PlacePlayer(0, 0);
  const int e = AddEnemy(9, 300, 200);
  for (GameObject& item : itemPool) item.active = 1;
  for (ScorePopup& p : scorePopups) p.value = 5;
  E(e).dropItem = 1;
  DefeatEnemy(e);
  EXPECT_EQ(runState.score, 100);
  EXPECT_EQ(scorePopups[9].value, 5);
  EXPECT_EQ(EffectsOfType(kEffectEnemyExplosion), 1);
  EXPECT_EQ(effectPool[0].y, 160);
  EXPECT_TRUE(Played(kSoundExplosion));
}

// Item type 0 maps to no effect, so the dropped item has no link and the explosion is the only
// active effect.
TEST_F(DefeatTest, NoGlowForAPlainItem) {
  PlacePlayer(0, 0);
  const int e = AddEnemy(9, 300, 200);
  E(e).dropItem = 0;
  ASSERT_EQ(ItemKindToEffect(0), -1);
  DefeatEnemy(e);
  EXPECT_EQ(itemPool[0].linkedEffect, -1);
  EXPECT_EQ(ActiveCount(effectPool, kEffectPoolSize), 1) << "the explosion only";
}

}  // namespace

namespace {

// The spell is timed on the clock and not in frames: 6000 ms pass while playing is 0 and the enemy
// stays dizzy, then the first played frame sees more than 4000 ms and ends the spell.
TEST_F(EnemyFrameTest, ADizzySpellRunsOnTheClockThroughAPause) {
  const int b = AddEnemy(9, 200, kGround);
  E(b).state = kStateStunned;
  Frame();
  ASSERT_EQ(E(b).animation, kEnemyAnimDizzy);
  playing = 0;
  AdvanceMs(6000);
  Frames(3);
  EXPECT_EQ(E(b).animation, kEnemyAnimDizzy) << "nothing ends while paused";
  playing = 1;
  Frame();
  EXPECT_EQ(E(b).animation, kEnemyAnimWalk) << "recovers on the first frame play resumes";
}

// Five frames in the hold animation with patrolCount 50, then hp 0 releases the hold and waitCount
// becomes -6. Counting up 1 a frame, it reaches 29 after 35 more frames and 30 on the 36th, where
// it turns as in the patrol test.
TEST_F(EnemyFrameTest, AHoldAwayFromATurningPointDelaysTheNextTurn) {
  Player().x = 300;
  Player().invulnerable = 1;
  const int g = AddEnemy(11, 320, kGround, 1);
  E(g).patrolCount = 50;
  E(g).SetAnimation(kEnemyAnimHold);
  Frames(5);
  Player().hp = 0;  // let go
  Frame();
  ASSERT_EQ(E(g).animation, kEnemyAnimWalk);
  EXPECT_EQ(E(g).waitCount, -6);
  const int32_t x = E(g).x;
  Frames(35);
  EXPECT_EQ(E(g).x, x) << "it stands N + 30 frames";
  EXPECT_EQ(E(g).mirror, 1);
  Frame();
  EXPECT_EQ(E(g).mirror, 0) << "then turns around";
}

}  // namespace
