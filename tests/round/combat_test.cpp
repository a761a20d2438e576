/*
 * Drives the per-frame collision step, UpdateProjectileCollisions, and CheckThrownEnemyHits
 * through scenes built on the world fixture. The scenes cover hostile shots and beams on the
 * player, shields, lanes, player shots on enemies and bosses, body contact with enemies (bumps,
 * grabs, pick-ups, flight and stomps), and thrown enemies scoring on a group. CombatTest adds the
 * boomSprites and boomAnimations data to each test's setup. PlaceShot gives a new shot its screen
 * rectangle at once, so a single collision call can see it. Each test arranges the pools and round
 * flags, runs one or more collision calls, then reads back hp, states, score, pop-ups and pool
 * slots.
 */
#include <gtest/gtest.h>

#include "player/item_menu.h"
#include "player/lanes.h"
#include "round/status_bar.h"
#include "world_fixture.h"

namespace {

using world_test::LoadSquares;
using world_test::MakeAnimations;
using world_test::WorldTest;

// World fixture with the boom sprite and animation data loaded, plus helpers to place a ready shot
// and to count shown pop-ups.
class CombatTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    LoadSquares(boomSprites, {10}, 0);
    MakeAnimations(boomAnimations, 46, 2, 0, 5, 5);
  }

  // A shot of `kind` sitting at world (x, y) with its screen rectangle set.
  int PlaceShot(int kind, int32_t x, int32_t y, int hostile) {
    const int s = SpawnProjectile(kind, x, y, x, y, 0, hostile);
    // Sets the screen rectangle from the current scroll now, because the tests call the collision
    // step without an UpdateProjectiles in between.
    projectilePool[s].UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
    return s;
  }

  int PopupCount() const {
    int n = 0;
    // A nonzero value marks a pop-up slot as shown; a default ScorePopup counts as free.
    for (const ScorePopup& p : scorePopups) n += p.value != 0 ? 1 : 0;
    return n;
  }
};

TEST_F(CombatTest, HostileShotKnocksThePlayerBackUnlessInvulnerable) {
  GameObject& player = PlacePlayer(200, 300);  // (190, 280, 210, 300)
  const int s = PlaceShot(0, 205, 290, 1);
  // Preset to -1 so the expectation of 1 shows that the step wrote it.
  hitSide = -1;
  // A hostile shot that overlaps the player's box is consumed and costs 50 hp, 300 to 250, with
  // knock-back, invulnerability and a nonzero hurtTime.
  UpdateProjectileCollisions();
  EXPECT_EQ(projectilePool[s].active, 0);
  EXPECT_EQ(player.state, kStateKnockBack);
  EXPECT_EQ(player.invulnerable, 1);
  EXPECT_NE(hurtTime, 0u);
  EXPECT_EQ(player.hp, 250);
  EXPECT_EQ(hitSide, 1) << "the player's box left lies left of the shot";

  // While invulnerable no hostile shot touches the player.
  const int t = PlaceShot(0, 205, 290, 1);
  UpdateProjectileCollisions();
  EXPECT_EQ(projectilePool[t].active, 1);
  EXPECT_EQ(player.hp, 250);
}

TEST_F(CombatTest, LaneShotsHitOnlyThePlayersLane) {
  laneRound = 1;
  playerLane = 2;
  GameObject& player = PlacePlayer(200, 400);  // (190, 380, 210, 400)
  const int other = PlaceShot(11, 200, 390, 1);
  projectilePool[other].layer = 3;
  // In a lane round a hostile shot counts only when its layer equals playerLane: layer 3 passes
  // through a player on lane 2, and layer 2 hits for 50.
  UpdateProjectileCollisions();
  EXPECT_EQ(projectilePool[other].active, 1) << "another lane";
  EXPECT_EQ(player.hp, 300);

  const int same = PlaceShot(11, 200, 390, 1);
  projectilePool[same].layer = 2;
  UpdateProjectileCollisions();
  EXPECT_EQ(projectilePool[same].active, 0);
  EXPECT_EQ(player.state, kStateKnockBack);
  EXPECT_EQ(player.hp, 250);

  // With the shield up the shot is consumed and the shield goes.
  PlacePlayer(200, 400);
  // Placing the player again restores 300 hp and a normal state, as the expectations below show;
  // the shield then absorbs the lane shot.
  roundPool[0].shield = 1;
  shieldEffect = SpawnEffect(kEffectLoop, 200, 400, 3, 1);
  const int third = PlaceShot(12, 200, 390, 1);
  projectilePool[third].layer = 2;
  UpdateProjectileCollisions();
  EXPECT_EQ(projectilePool[third].active, 0);
  EXPECT_EQ(roundPool[0].shield, 0);
  EXPECT_EQ(roundPool[0].hp, 300);
}

TEST_F(CombatTest, HostileShotCancelsTheFlightItem) {
  GameObject& player = PlacePlayer(200, 300);
  player.selection = 1;
  controlEnabled = 0;
  PlaceShot(22, 200, 290, 1);
  // Kind 22 at the player's box ends the running flight item: selection becomes -1 and control is
  // handed back.
  UpdateProjectileCollisions();
  EXPECT_EQ(player.selection, -1);
  EXPECT_EQ(controlEnabled, 1);
}

TEST_F(CombatTest, SomeBossShotsFlyOnAfterAHit) {
  for (int animation : {31, 35, 36, 37, 41}) {
    // The pool is emptied and the player placed again for each animation, so every run starts with
    // a fresh slot and a player who can be hit.
    ResetPool(projectilePool, kProjectilePoolSize);
    GameObject& player = PlacePlayer(200, 300);
    const int s = PlaceShot(23, 200, 290, 1);
    projectilePool[s].SetAnimation(animation);
    UpdateProjectileCollisions();
    EXPECT_EQ(player.state, kStateKnockBack) << animation;
    EXPECT_EQ(projectilePool[s].active, 1) << animation;
  }
}

TEST_F(CombatTest, ShieldTakesAShotWithoutInvulnerabilityButAContactWithIt) {
  GameObject& player = PlacePlayer(200, 300);
  player.shield = 1;
  shieldEffect = SpawnEffect(kEffectLoop, 200, 300, 3, 1);
  const int picture = shieldEffect;
  const int s = PlaceShot(0, 205, 290, 1);
  // Against a shot, a shielded player loses only the shield and its picture: no hp, no
  // invulnerability, no state change.
  UpdateProjectileCollisions();
  EXPECT_EQ(projectilePool[s].active, 0) << "the shot is consumed";
  EXPECT_EQ(player.shield, 0);
  EXPECT_EQ(effectPool[picture].active, 0);
  EXPECT_EQ(shieldEffect, -1);
  EXPECT_EQ(player.hp, 300);
  EXPECT_EQ(player.invulnerable, 0);
  EXPECT_EQ(player.state, kStateNormal);

  // Contact with an enemy while shielded: no damage, but invulnerable.
  player.shield = 1;
  shieldEffect = SpawnEffect(kEffectLoop, 200, 300, 3, 1);
  AddEnemy(9, 205, 300);
  UpdateProjectileCollisions();
  EXPECT_EQ(player.shield, 0);
  EXPECT_EQ(player.hp, 300);
  EXPECT_EQ(player.invulnerable, 1);
}

// The shield is a state of the player: raised while the effect pool was full
// it has no picture, and still stops the next shot or contact once; the hit
// after that hurts.
TEST_F(CombatTest, AShieldRaisedWithTheEffectPoolFullStopsOneHit) {
  // Runs once with a shot and once with enemy contact.
  for (const bool contact : {false, true}) {
    // The fixture's SetUp runs once for the whole loop, so the round state is rebuilt by hand at
    // the start of each iteration.
    ResetAllRoundPools();
    ResetRoundState();
    roundObjectCount = 1;
    drawListCount = -1;
    GameObject& player = PlacePlayer(200, 300);
    // Spawns looping effects until SpawnEffect returns a negative index, leaving no free effect
    // slot.
    while (SpawnEffect(kEffectLoop, 500, 300, 3, 1) >= 0) {
    }
    // Pickup 16 raises the shield; with no slot free it gets no picture, and shieldEffect stays
    // -1.
    ApplyItemPickup(16);
    ASSERT_EQ(player.shield, 1);
    ASSERT_EQ(shieldEffect, -1) << "no picture";

    if (contact) {
      AddEnemy(9, 205, 300);
    } else {
      PlaceShot(0, 205, 290, 1);
    }
    UpdateProjectileCollisions();
    EXPECT_EQ(player.shield, 0) << contact;
    EXPECT_EQ(player.hp, 300) << contact;
    EXPECT_EQ(player.state, kStateNormal) << contact;
    // Ending a shield that has no picture must not switch off any of the effects that fill the
    // pool.
    EXPECT_EQ(ActiveCount(effectPool, kEffectPoolSize), kEffectPoolSize) << "no stranger freed";

    // Cleared because contact leaves the player invulnerable, which would keep the next shot off.
    player.invulnerable = 0;
    const int next = PlaceShot(0, 205, 290, 1);
    UpdateProjectileCollisions();
    EXPECT_EQ(projectilePool[next].active, 0);
    EXPECT_EQ(player.hp, 250) << contact << ": the next hit hurts";
  }
}

// Boss shots that carry a looping aura or trail: wherever such a shot ends
// on the player (on the shield, or hurting it), its effect goes with it, and
// the effects spawned after the hit keep their slots.
TEST_F(CombatTest, AShotThatEndsOnThePlayerTakesItsAuraAlong) {
  struct Case {
    int kind;
    int32_t y;
    int32_t targetX;
    bool shield;
  };
  // Each case gives the shot kind, the height it flies at, its target x and whether the player is
  // shielded; every shot starts at x 400 and flies toward the player.
  const Case cases[] = {
      {31, 290, 200, true},   // boss 7's ball flies on after a hurt; the shield stops it
      {41, 290, -80, true},   // boss 4's shot, its aura 100 px ahead
      {32, 284, 0, true},     // the low sweep with its trail
      {32, 284, 0, false},    // ... which also ends on a hurt
  };
  for (const Case& c : cases) {
    ResetAllRoundPools();
    ResetRoundState();
    roundObjectCount = 1;
    drawListCount = -1;
    GameObject& player = PlacePlayer(200, 300);
    if (c.shield) ApplyItemPickup(16);
    const int s = SpawnProjectile(c.kind, 400, c.y, c.targetX, c.y, 0, 1);
    ASSERT_GE(s, 0);
    GameObject& shot = projectilePool[s];
    const SpriteSet* aura = nullptr;
    // Up to 60 frames: move the shots, note the sprite set of the shot's linked effect while it
    // has one, then run collisions. The loop ends once the shot goes inactive.
    for (int frame = 0; frame < 60 && shot.active != 0; ++frame) {
      UpdateProjectiles();
      if (shot.linkedEffect >= 0) aura = effectPool[shot.linkedEffect].spriteSet;
      UpdateProjectileCollisions();
    }
    ASSERT_NE(aura, nullptr) << c.kind;
    ASSERT_EQ(shot.active, 0) << c.kind << " ends on the player";
    EXPECT_EQ(player.hp, c.shield ? 300 : 250) << c.kind;
    EXPECT_EQ(shot.linkedEffect, -1) << c.kind;
    int auras = 0;
    // Any active effect still showing the noted sprite set would be the aura outliving its shot.
    for (const GameObject& e : effectPool) auras += e.active != 0 && e.spriteSet == aura ? 1 : 0;
    EXPECT_EQ(auras, 0) << c.kind << " " << c.shield << ": the aura went with its shot";
    // The round plays on: the effects alive now (a hit flash may have taken
    // the aura's slot) stay, whatever later shots in the old shot's slot do.
    const int alive = ActiveCount(effectPool, kEffectPoolSize);
    for (int frame = 0; frame < 3; ++frame) {
      UpdateProjectiles();
      UpdateProjectileCollisions();
    }
    // The freed slot s is the first free projectile slot, so the new shot lands there; flying from
    // 600 to 610, it has ended within five frames.
    EXPECT_EQ(SpawnProjectile(0, 600, 100, 610, 100, 0, 1), s);
    for (int frame = 0; frame < 5; ++frame) UpdateProjectiles();
    EXPECT_EQ(projectilePool[s].active, 0);
    // Ending the new shot in slot s must not switch off effects that were alive before it.
    EXPECT_GE(ActiveCount(effectPool, kEffectPoolSize), alive) << c.kind;
  }
}

TEST_F(CombatTest, PlayerShotHurtsOrBeatsAnEnemy) {
  PlacePlayer(50, 300);
  const int e = AddEnemy(9, 300, 300, 150, 40);
  roundPool[e].linkedEffect = SpawnEffect(kEffectLoop, 300, 260, 4, 1);
  const int stars = roundPool[e].linkedEffect;
  int s = PlaceShot(2, 300, 290, 0);
  // The shot takes 100 of the enemy's 150 hp, leaving 50 and the hit state. The enemy's stars are
  // switched off and their slot is reused by a one-shot hit effect at y 260, mirrored because the
  // player at x 50 is left of the enemy at 300.
  UpdateProjectileCollisions();
  EXPECT_EQ(projectilePool[s].active, 0);
  EXPECT_EQ(roundPool[e].hp, 50);
  EXPECT_EQ(roundPool[e].state, kStateHit);
  EXPECT_EQ(roundPool[e].linkedEffect, -1);
  EXPECT_EQ(effectPool[stars].kind, kEffectOnce) << "the stars went; their slot shows the hit effect";
  EXPECT_EQ(effectPool[stars].y, 260);
  EXPECT_EQ(effectPool[stars].mirror, 1) << "the player is left of the enemy";
  EXPECT_EQ(roundPool[e].active, 1);

  roundPool[e].dropItem = 5;  // glows with effect type 1
  s = PlaceShot(2, 300, 290, 0);
  // The second shot takes the last 50. The enemy goes, its score of 40 is added to score and
  // killBonus and shown at its screen left of 290, and an item carrying dropItem 5 drops at y 260
  // with a glow linked.
  UpdateProjectileCollisions();
  EXPECT_EQ(roundPool[e].active, 0);
  EXPECT_EQ(runState.score, 40);
  EXPECT_EQ(runState.killBonus, 40);
  EXPECT_EQ(scorePopups[0].value, 40);
  EXPECT_EQ(scorePopups[0].x, 290);
  ASSERT_EQ(itemPool[0].active, 1);
  EXPECT_EQ(itemPool[0].dropItem, 5);
  EXPECT_EQ(itemPool[0].y, 260);
  EXPECT_NE(itemPool[0].linkedEffect, -1);
}

TEST_F(CombatTest, PlayerShotSparesThrownAndHitsShieldedEnemiesForNothing) {
  PlacePlayer(50, 300);
  const int thrown = AddEnemy(9, 300, 300, 150);
  roundPool[thrown].state = kStateThrown;
  const int s = PlaceShot(2, 300, 290, 0);
  // A thrown enemy is no target, so the shot stays and is reused below. Once the enemy is back to
  // normal with a shield, the shot is consumed and the enemy enters the hit state without losing
  // hp.
  UpdateProjectileCollisions();
  EXPECT_EQ(projectilePool[s].active, 1);
  EXPECT_EQ(roundPool[thrown].hp, 150);

  roundPool[thrown].state = kStateNormal;
  roundPool[thrown].shield = 1;
  UpdateProjectileCollisions();
  EXPECT_EQ(projectilePool[s].active, 0);
  EXPECT_EQ(roundPool[thrown].hp, 150);
  EXPECT_EQ(roundPool[thrown].state, kStateHit);
}

TEST_F(CombatTest, AnEnemyBeatenThisFrameTakesNoSecondShot) {
  PlacePlayer(50, 300);
  const int e = AddEnemy(9, 300, 300, 100, 40);
  const int first = PlaceShot(2, 300, 290, 0);
  const int second = PlaceShot(2, 302, 290, 0);
  // Both shots overlap the enemy. The first takes its 100 hp and beats it; the second finds no
  // active target and stays, so score, pop-up and drop happen once.
  UpdateProjectileCollisions();
  EXPECT_EQ(roundPool[e].active, 0);
  EXPECT_EQ(projectilePool[first].active, 0);
  EXPECT_EQ(projectilePool[second].active, 1) << "it flies on";
  EXPECT_EQ(runState.score, 40) << "scored once";
  EXPECT_EQ(PopupCount(), 1);
  EXPECT_EQ(ActiveCount(itemPool, kItemPoolSize), 1) << "one drop";
}

TEST_F(CombatTest, TheShotThatBeatsTheBossEndsTheFrame) {
  noSaveRound = 1;
  PlacePlayer(50, 300);
  const int boss = AddEnemy(1, 300, 300, 100, 500);
  const int first = PlaceShot(2, 300, 290, 0);
  const int second = PlaceShot(2, 302, 290, 0);
  // In a boss round, the shot that takes the boss to 0 sets bossBeaten and stops the frame's shot
  // checks, which leaves the second shot active. The boss stays active, its 500 score is added and
  // no item drops.
  UpdateProjectileCollisions();
  EXPECT_EQ(bossBeaten, 1);
  EXPECT_EQ(roundPool[boss].hp, 0);
  EXPECT_EQ(roundPool[boss].active, 1);
  EXPECT_EQ(projectilePool[first].active, 0);
  EXPECT_EQ(projectilePool[second].active, 1) << "not examined this frame";
  EXPECT_EQ(runState.score, 500);
  EXPECT_EQ(ActiveCount(itemPool, kItemPoolSize), 0) << "the boss frame drops the shower";
}

TEST_F(CombatTest, BeamsDealTheirAreaHitOnce) {
  GameObject& player = PlacePlayer(200, 300);  // (190, 280, 210, 300)
  const int a = AddEnemy(9, 400, 300);
  const int b = AddEnemy(9, 600, 300);
  PlaceShot(19, 230, 290, 0);
  // The player's beam, kind 19, deals an area hit that beats enemies 200 and 400 px away and sets
  // beamHitDone.
  UpdateProjectileCollisions();
  EXPECT_EQ(roundPool[a].active, 0);
  EXPECT_EQ(roundPool[b].active, 0);
  EXPECT_EQ(beamHitDone, 1);

  // Brawler 14's beam, 125 px longer toward the player.
  beamHitDone = 0;
  ResetPool(projectilePool, kProjectilePoolSize);
  // beamHitDone was cleared because the first beam left it at 1. The hostile beam hits the player
  // once for 50 and stays; even with invulnerability cleared, a second call does no harm.
  const int beam = PlaceShot(20, 300, 285, 1);  // (295, 280, 305, 290), reaches 170
  UpdateProjectileCollisions();
  EXPECT_EQ(player.hp, 250);
  EXPECT_EQ(projectilePool[beam].active, 1) << "the beam stays";
  player.invulnerable = 0;
  UpdateProjectileCollisions();
  EXPECT_EQ(player.hp, 250) << "one beam, one hit";
}

TEST_F(CombatTest, WalkingFaceFirstIntoADizzyEnemyPicksItUp) {
  struct Case {
    int32_t enemyX;
    int32_t mirror;
    bool picks;
  } cases[] = {{195, 1, true}, {205, 0, true}, {195, 0, false}, {205, 1, false}};
  for (const Case& c : cases) {
    ResetAllRoundPools();
    roundObjectCount = 1;
    carryReady = 0;
    carriedIndex = 0;
    GameObject& player = PlacePlayer(200, 300);
    player.SetAnimation(4);
    player.mirror = c.mirror;
    const int e = AddEnemy(9, c.enemyX, 300);
    roundPool[e].SetAnimation(4);
    // Both use animation 4. The pick-up happens only when the player faces the enemy: mirror 1
    // with the enemy at 195, left of the player at 200, or mirror 0 with it at 205. A pick-up
    // switches the player to animation 10 and sets carryReady, carryIndex 1 and carriedIndex to
    // the enemy's index.
    UpdateProjectileCollisions();
    EXPECT_EQ(player.animation == 10, c.picks) << c.enemyX << " " << c.mirror;
    EXPECT_EQ(carryReady == 1, c.picks);
    if (c.picks) {
      EXPECT_EQ(player.carryIndex, 1);
      EXPECT_EQ(carriedIndex, e);
    }
    EXPECT_EQ(player.hp, 300) << "a dizzy enemy never hurts";
    EXPECT_EQ(player.state, kStateNormal);
  }
}

TEST_F(CombatTest, BumpingIntoEnemies) {
  // A harmless enemy: state 7 and 50 off.
  GameObject& player = PlacePlayer(200, 300);
  const int e = AddEnemy(9, 205, 300);
  // Contact puts the player in kStateBumped and costs 50.
  UpdateProjectileCollisions();
  EXPECT_EQ(player.state, kStateBumped);
  EXPECT_EQ(player.hp, 250);
  UpdateProjectileCollisions();
  EXPECT_EQ(player.hp, 250) << "no second bump while in state 7";

  // A charging enemy knocks back by its contact damage and recoils.
  PlacePlayer(200, 300);
  // A charging enemy (animation 1) with statA 80 knocks the player back for 80, 300 to 220. It
  // then goes to animation 2, marked busy, with noticeCount reset from 5 to 0.
  roundPool[e].SetAnimation(1);
  roundPool[e].statA = 80;
  roundPool[e].noticeCount = 5;
  UpdateProjectileCollisions();
  EXPECT_EQ(roundPool[0].state, kStateKnockBack);
  EXPECT_EQ(roundPool[0].hp, 220);
  EXPECT_EQ(roundPool[e].animation, 2);
  EXPECT_EQ(roundPool[e].busy, 1);
  EXPECT_EQ(roundPool[e].noticeCount, 0);

  // A grabbing brawler holds the player.
  PlacePlayer(200, 300);
  // Kind 11 in animation 1 holds the player instead, for 5 hp, and goes to animation 5.
  roundPool[e].kind = 11;
  roundPool[e].SetAnimation(1);
  UpdateProjectileCollisions();
  EXPECT_EQ(roundPool[0].state, kStateHeldByEnemy);
  EXPECT_EQ(roundPool[0].hp, 295);
  EXPECT_EQ(roundPool[e].animation, 5);
}

TEST_F(CombatTest, FlyingIntoAnEnemyBeatsItWithoutScore) {
  GameObject& player = PlacePlayer(200, 300);
  player.SetAnimation(30);
  const int e = AddEnemy(9, 205, 300, 100, 70);
  // Animation 30 is the flight: contact beats the enemy without score or pop-up and without harm
  // to the player, and its item still drops.
  UpdateProjectileCollisions();
  EXPECT_EQ(roundPool[e].active, 0);
  EXPECT_EQ(runState.score, 0);
  EXPECT_EQ(PopupCount(), 0);
  EXPECT_EQ(player.hp, 300);
  EXPECT_EQ(ActiveCount(itemPool, kItemPoolSize), 1);
}

TEST_F(CombatTest, FallingAttackStompsTheEnemyBelow) {
  GameObject& player = PlacePlayer(200, 280);  // feet at (200, 280)
  player.SetAnimation(15);
  const int e = AddEnemy(9, 200, 300);          // (190, 280, 210, 300)
  // The body test hits too, but a falling attack is not hurt by it.
  UpdateProjectileCollisions();
  // Animation 15 lands on the enemy whose box holds the feet. standOnIndex names that enemy, the
  // player switches to animation 7 with animCounter 3 and leaves the air, and the enemy is
  // stunned.
  EXPECT_EQ(standOnIndex, e);
  EXPECT_EQ(player.animation, 7);
  EXPECT_EQ(player.animCounter, 3);
  EXPECT_EQ(player.airborne, 0);
  EXPECT_EQ(roundPool[e].state, kStateStunned);
  EXPECT_EQ(player.hp, 300);
}

TEST_F(CombatTest, AnEnemyBeatenByAShotIsNotStompedOnInTheSameFrame) {
  GameObject& player = PlacePlayer(200, 280);  // feet at (200, 280), falling attack
  player.SetAnimation(15);
  const int e = AddEnemy(9, 200, 300, 100, 40);  // (190, 280, 210, 300)
  PlaceShot(2, 200, 290, 0);
  // The shot beats the enemy first, so the stomp check finds nothing: standOnIndex stays 0 and
  // animation 15 goes on.
  UpdateProjectileCollisions();
  EXPECT_EQ(roundPool[e].active, 0);
  EXPECT_NE(roundPool[e].state, kStateStunned);
  EXPECT_EQ(standOnIndex, 0);
  EXPECT_EQ(player.animation, 15) << "no bounce off a beaten enemy";
}

TEST_F(CombatTest, AnOverheadPlayerWalksOverAnEnemyWithoutAStomp) {
  overheadRound = 1;
  GameObject& player = PlacePlayer(200, 280);
  player.SetAnimation(15);  // the overhead walk
  const int e = AddEnemy(9, 200, 300);
  // With overheadRound set, animation 15 walks over the enemy with no stomp and no stun.
  UpdateProjectileCollisions();
  EXPECT_EQ(player.animation, 15);
  EXPECT_EQ(standOnIndex, 0);
  EXPECT_EQ(roundPool[e].state, kStateNormal);
}

TEST_F(CombatTest, InBossRoundsOnlyTheBossEndsTheFightWhenBeaten) {
  struct Case {
    bool flight;  // else a shot
    int32_t kind;
  };
  // Kind 9 in a boss round is removed when beaten and leaves bossBeaten at 0. Kind 1, the boss,
  // sets bossBeaten and stays active. In the shot case the enemy starts at 100 hp at x 300; in the
  // flight case it starts at 0 hp at x 205, touching the player.
  const Case cases[] = {{false, 9}, {false, 1}, {true, 9}, {true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.flight ? "flight " : "shot ") << c.kind);
    // The fixture's SetUp runs once for the whole loop, so pools and flags are reset here.
    ResetAllRoundPools();
    roundObjectCount = 1;
    bossBeaten = 0;
    noSaveRound = 1;
    GameObject& player = PlacePlayer(200, 300);
    // A shot takes the last 100 hit points; a flight contact beats an object
    // that has none left.
    const int e = AddEnemy(c.kind, c.flight ? 205 : 300, 300, c.flight ? 0 : 100, 40);
    if (c.flight) {
      player.SetAnimation(30);
    } else {
      PlaceShot(2, 300, 290, 0);
    }
    UpdateProjectileCollisions();
    const bool boss = c.kind == 1;
    EXPECT_EQ(bossBeaten, boss ? 1 : 0);
    EXPECT_EQ(roundPool[e].active, boss ? 1 : 0) << "the boss stays for its death sequence";
  }
}

TEST_F(CombatTest, ThrownEnemyBeatsAGroupAndScoresItselfOncePerVictim) {
  PlacePlayer(50, 300);
  const int t = AddEnemy(9, 300, 300, 100, 10);
  const int a = AddEnemy(9, 295, 300, 100, 20);
  const int b = AddEnemy(9, 305, 300, 100, 30);
  const int c = AddEnemy(9, 310, 300, 100, 40);
  const int far = AddEnemy(9, 500, 300, 100, 50);
  roundPool[t].state = kStateThrown;
  // The thrown enemy at 300 beats the three enemies within reach (295, 305 and 310) but not the
  // one at 500, and ends inactive itself. For each victim it scores its own 10 again and drops an
  // item, so the score is 3 * 10 + 20 + 30 + 40 = 120, equal to killBonus, and six items lie in
  // the pool.
  CheckThrownEnemyHits(t);
  for (int i : {t, a, b, c}) EXPECT_EQ(roundPool[i].active, 0) << i;
  EXPECT_EQ(roundPool[far].active, 1);
  EXPECT_EQ(runState.score, 3 * 10 + 20 + 30 + 40);
  EXPECT_EQ(runState.killBonus, runState.score);
  EXPECT_EQ(ActiveCount(itemPool, kItemPoolSize), 6) << "the thrown enemy drops once per victim";
  EXPECT_EQ(itemPool[0].y, 280) << "drops start 20 px up";
  // Pop-ups: each hit writes the thrown enemy's into the first free slot and
  // the victim's into the next one.
  const int32_t popups[6] = {10, 20, 10, 30, 10, 40};
  EXPECT_EQ(PopupCount(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(scorePopups[i].value, popups[i]) << i;

  // Index 0 and kRoundPoolSize are passed with no expectation; the calls only have to return.
  CheckThrownEnemyHits(0);
  CheckThrownEnemyHits(kRoundPoolSize);
}

TEST_F(CombatTest, ThrownEnemyPopupsTakeFreeSlotsAndLeaveAShownOneAlone) {
  PlacePlayer(50, 300);
  // Two earlier pop-ups; the older one has played out, the newer is shown.
  SpawnScorePopup(100, 100, 70);
  SpawnScorePopup(120, 100, 80);
  // Slot 0 is emptied while slot 1 still shows 80. The thrown enemy's 10 goes to slot 0, the first
  // free one, and its victim's 20 to the next free slot, 2, leaving slot 1 alone.
  scorePopups[0] = ScorePopup{};
  const int t = AddEnemy(9, 300, 300, 100, 10);
  AddEnemy(9, 305, 300, 100, 20);
  CheckThrownEnemyHits(t);
  EXPECT_EQ(scorePopups[0].value, 10);
  EXPECT_EQ(scorePopups[1].value, 80) << "still shown";
  EXPECT_EQ(scorePopups[1].x, 120);
  EXPECT_EQ(scorePopups[2].value, 20);
  EXPECT_EQ(PopupCount(), 3);
}

TEST_F(CombatTest, ThrownEnemyPopupNextToTheLastSlotIsDropped) {
  PlacePlayer(50, 300);
  // Every slot but the last holds 1. The thrown enemy's 10 takes the last slot, and the victim's
  // pop-up, due in the slot after it, is dropped; the score still counts both, 10 + 20 = 30.
  for (int i = 0; i < kScorePopupCount - 1; ++i) scorePopups[i].value = 1;
  const int t = AddEnemy(9, 300, 300, 100, 10);
  AddEnemy(9, 305, 300, 100, 20);
  CheckThrownEnemyHits(t);
  EXPECT_EQ(scorePopups[kScorePopupCount - 1].value, 10);
  EXPECT_EQ(runState.score, 30);
}

}  // namespace
