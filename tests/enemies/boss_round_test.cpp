// A boss together with the combat code of a boss round: the shots that hurt
// it, its hit lock, the beating shot and the death sequence that hands the end
// of the round to the round loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "boss_fixture.h"
#include "player/item_menu.h"
#include "round/round_loop.h"
#include "shell/scene_codes.h"

namespace {

using boss_test::BossTest;
using enemy_test::MemoryFile;

class BossRoundTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    if (HasFatalFailure()) return;
    // Shots are 10 x 10 squares held at their middle.
    SprFile file;
    file.hasMasks = true;
    SprPicture picture;
    picture.width = 10;
    picture.height = 10;
    picture.pixels.assign(100, 0xFFFF);
    file.pictures.push_back(picture);
    SprMask mask;
    mask.width = 10;
    mask.height = 10;
    mask.rects.push_back({0, 0, 10, 10});
    file.masks.push_back(mask);
    MemoryFile stream(SpriteFileBytes(file));
    ASSERT_EQ(boomSprites.ReadFile(stream.get(), kLayout565), kSpriteReadOk);
    boomAnimations.count = 46;
    for (int a = 0; a < 46; ++a) {
      boomAnimations.animations[a].frameCount = 1;
      AnimFrame& f = boomAnimations.animations[a].frames[0];
      f.sprite = 0;
      f.hotX = 5;
      f.hotY = 5;
      f.delay = 1;
    }
    noSaveRound = 1;
    GameObject& player = PlacePlayer(50, 300);
    player.invulnerable = 1;
    player.layer = 1;  // the boss's layer: only then do the shots meet it
  }
  void TearDown() override {
    boomSprites.Free();
    BossTest::TearDown();
  }

  // The player flies (action 30) into the middle of boss `index`, no longer
  // invulnerable, with the companion shield up as an item raises it.
  void FlyInto(int index) {
    if (bodyAnimations_.count < 31) bodyAnimations_.count = 31;
    round_world::SetAnimationFrames(bodyAnimations_.animations[30], {0, 1}, kHalf, kHeight);
    GameObject& player = Player();
    player.x = E(index).x;
    player.y = E(index).y - 20;
    player.SetAnimation(30);
    player.invulnerable = 0;
    ApplyItemPickup(16);
  }
  // The player lands away from the boss and out of its reach.
  void LandAway() {
    GameObject& player = Player();
    player.SetAnimation(0);
    player.x = 50;
    player.y = 300;
    player.invulnerable = 1;
  }
  // One frame of the boss, then the combat step.
  void BossAndCombatFrame() {
    BossFrame();
    UpdateProjectileCollisions();
  }
  // Boss frames with the shots moving, as the round runs them.
  void BossAndShotFrame() {
    BossFrame();
    UpdateProjectiles();
    UpdateProjectileCollisions();
  }

  // A frame of the boss (its draw-list entry makes it a target), a player's
  // shot inside it, and the combat step.
  int ShootBoss(int index) {
    BossFrame();
    const GameObject& b = E(index);
    const int s = SpawnProjectile(2, b.x, b.y - 40, b.x, b.y - 40, 0, 0);
    projectilePool[s].UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
    UpdateProjectileCollisions();
    return s;
  }

  // Shots until one beats boss `index` (at most 50).
  void ShootUntilBeaten(int index) {
    for (int shots = 0; bossBeaten == 0 && shots < 50; ++shots) {
      ShootBoss(index);
      ClearShots();
    }
    ASSERT_EQ(bossBeaten, 1);
  }
};

TEST_F(BossRoundTest, ShotsHurtTheBossUntilItsHitLockThenTheBeatingShotStartsTheDeathThatEndsTheRound) {
  Anim(6, {5, 6});
  const int b = AddBoss(6, 570, 400, 3);
  E(b).hp = 120;
  bossHp = 120;
  ShootBoss(b);
  const int32_t afterOne = E(b).hp;
  EXPECT_LT(afterOne, 120);
  EXPECT_EQ(E(b).state, kStateHit);
  BossFrame();
  EXPECT_EQ(E(b).animation, 4);
  EXPECT_EQ(E(b).shield, 1);
  // The hit lock: a shot touches it and costs nothing.
  ShootBoss(b);
  EXPECT_EQ(E(b).hp, afterOne);
  ClearShots();

  // The handlers never touch what the status bar reads.
  EXPECT_EQ(bossIndex, b);
  EXPECT_EQ(bossHp, 120);

  E(b).shield = 0;
  ASSERT_NO_FATAL_FAILURE(ShootUntilBeaten(b));
  EXPECT_EQ(E(b).active, 1);
  const int32_t scoreAtBeat = runState.score;
  ClearEffects();  // the hit sparks are gone by the next frame
  int frames = 0;
  while (E(b).active != 0 && frames < 100) {
    BossFrame();
    FreeEffect(0);  // each explosion plays out
    ++frames;
  }
  EXPECT_EQ(frames, 5);
  EXPECT_NE(bossFellTime, 0);
  EXPECT_EQ(runState.score, scoreAtBeat + 3000);
  EXPECT_EQ(ActiveCount(itemPool, kItemPoolSize), 5);
  EXPECT_EQ(bossBeaten, 1);  // the round loop takes it from here
}

// ------------------------------------------------ boss 1's top volley

TEST_F(BossRoundTest, Boss1TopVolleyLandsThreeTimesTwelveShotsInAll) {
  Anim(6, {0, 1});
  Anim(5, {2, 3});
  Anim(4, {17, 18, 19});
  const int b = AddBoss(1, 380, 370, 6, 0);
  E(b).mirror = 1;
  ASSERT_TRUE(RunUntil([&] { return E(b).carryIndex == 1; }, 300));
  EXPECT_EQ(volleyRepeat, 1);
  // The boss waits for its lock; every falling shot lands at y 440 with
  // sound 36.
  int landings = 0;
  for (int frame = 0; frame < 400; ++frame) {
    BossAndShotFrame();
    for (int n : Sounds()) landings += n == 36 ? 1 : 0;
  }
  EXPECT_EQ(landings, 12);
  EXPECT_EQ(volleyRepeat, 0);
  EXPECT_EQ(ShotsOfKind(10) + ShotsOfKind(11) + ShotsOfKind(12) + ShotsOfKind(13), 0);
}

// ------------------------------------------------ boss 2's rain

TEST_F(BossRoundTest, Boss2HitWhileItsWaitCountStandsAt180RainsOnce) {
  // The view scrolled 100 px: the boss waits in sight at x 700, behind the
  // stage, and so does the player.
  stageMap.scrollX = 100;
  Player().x = 150;
  Player().layer = 0;
  const int b = AddBoss(2, 690, 300, 1, 0);
  ASSERT_TRUE(RunUntil([&] { return E(b).frameCounter == 179; }, 200));
  EXPECT_EQ(ShotsOfKind(27) + ShotsOfKind(30), 0);
  // The shot lands on the frame the count reaches 180: the count stops there
  // and the boss reels.
  ShootBoss(b);
  EXPECT_EQ(E(b).state, kStateHit);
  BossFrame();
  EXPECT_EQ(E(b).animation, 6);
  EXPECT_EQ(E(b).frameCounter, 180);
  BossFrames(20);
  EXPECT_EQ(ShotsOfKind(27) + ShotsOfKind(30), 5) << "one rain of five drops";
}

// ------------------------------------------------ a flight contact's hit lock

TEST_F(BossRoundTest, Bosses4And7AreHurtByShotsAgainAfterTheReactionToAFlightContact) {
  struct Case {
    int32_t kind;
    int32_t animation;          // where the boss is placed
    std::function<bool(const GameObject&)> shootable;
  };
  const Case cases[] = {
      // Boss 4 leaves after its hurt reaction, rains from off screen and comes
      // back dropping onto the player.
      {4, 1, [](const GameObject& b) { return b.animation == 8 && b.y > 100 && InBossBand(b); }},
      // Boss 7 stays where it is.
      {7, 0, [](const GameObject&) { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ResetAllRoundPools();
    roundObjectCount = 1;
    boss4Script = Boss4Script{};
    boss7Script = Boss7Script{};
    GameObject& player = PlacePlayer(50, 300);
    player.layer = 1;
    const int b = AddBoss(c.kind, 320, 300, c.animation);
    FlyInto(b);
    BossAndCombatFrame();
    ASSERT_EQ(E(b).hp, 500) << "the flight contact";
    EXPECT_EQ(E(b).shield, 1);
    LandAway();
    BossFrame();
    EXPECT_EQ(E(b).invulnerable, 1) << "the 3000 ms reaction";
    AdvanceMs(3001);
    ASSERT_TRUE(RunUntil([&] { return E(b).state == 0; }, 200));
    EXPECT_EQ(E(b).shield, 0);
    ASSERT_TRUE(RunUntil([&] { return c.shootable(E(b)); }, 2000));
    ClearShots();
    const int32_t hp = E(b).hp;
    ShootBoss(b);
    EXPECT_LT(E(b).hp, hp);
  }
}

TEST_F(BossRoundTest, AFlightContactLeavesAnAlmostBeatenBossAtZeroHitPoints) {
  const int b = AddBoss(6, 320, 300, 3);
  E(b).hp = 50;
  bossHp = 600;
  FlyInto(b);
  BossAndCombatFrame();
  EXPECT_EQ(E(b).hp, 0);
  EXPECT_EQ(bossBeaten, 0);
}

// ------------------------------------------------ boss 8's score

TEST_F(BossRoundTest, Boss8PaysItsScoreOnceHitsWhileItFallsPayNothing) {
  Anim(6, {0, 1});
  const int b = AddBoss(8, 600, 200, 0);
  E(b).hp = 100;  // one shot beats it
  Player().x = 50;
  Player().y = 550;  // more than 300 px away: it does not flee
  ShootBoss(b);
  ASSERT_EQ(bossBeaten, 1);
  EXPECT_EQ(runState.score, 3000);
  EXPECT_EQ(runState.killBonus, 3000);
  ClearShots();
  BossFrame();
  ASSERT_EQ(E(b).animation, 6);
  for (int i = 0; i < 5; ++i) {
    ShootBoss(b);
    ClearShots();
  }
  EXPECT_EQ(E(b).animation, 6);
  EXPECT_EQ(runState.score, 3000);
  EXPECT_EQ(runState.killBonus, 3000);
  int popups = 0;
  for (const ScorePopup& p : scorePopups) popups += p.value != 0 ? 1 : 0;
  EXPECT_EQ(popups, 1);
}

// ------------------------------------------------ boss 5's hook

TEST_F(BossRoundTest, Boss5HookReportsItsReturnToTheSlotOfTheBossThatThrewIt) {
  Anim(4, {8, 9, 10});
  Anim(0, {0, 1});
  AddBoss(6, 2000, 400, 0);  // another object takes round slot 1
  const int b = AddBoss(5, 700, 300, 4);
  ASSERT_EQ(b, 2);
  boss5Script.pattern = 2;
  Player().y = 350;
  ASSERT_TRUE(RunUntil([&] { return ShotsOfKind(37) == 1; }, 10));
  for (int frame = 0; frame < 300 && E(b).animation == 4; ++frame) {
    UpdateProjectiles();
    BossFrame();
  }
  EXPECT_EQ(ShotsOfKind(37), 0) << "the hook is back";
  EXPECT_EQ(E(b).animation, 0) << "its thrower ends the attack";
  EXPECT_EQ(E(1).busy, 0);
}

// Boss 1 waits 4000 ms after its volleys; a shot landing in that wait
// neither cuts the wait short nor freezes it (the hit clears the stateTime
// of whatever it meets).
TEST_F(BossRoundTest, Boss1ShotDuringItsWaitIsReleasedWhenTheWaitIsOver) {
  Anim(6, {0, 1});
  Anim(5, {2, 3});
  Anim(4, {17, 18, 19});
  Player().layer = 0;  // the background pass
  const int b = AddBoss(1, 380, 370, 6, 0);
  E(b).mirror = 1;
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 6 && boss1VolleyCount == 3; }, 300));
  ASSERT_EQ(bossAttackLock, 1);
  const int32_t waitX = E(b).x;
  AdvanceMs(1000);
  ShootBoss(b);
  ClearShots();
  ASSERT_EQ(E(b).state, kStateHit) << "the shot landed";
  EXPECT_EQ(E(b).stateTime, 0);
  AdvanceMs(2999);
  BossFrame();
  EXPECT_EQ(bossAttackLock, 1) << "4000 ms are not over";
  EXPECT_EQ(E(b).x, waitX);
  AdvanceMs(2);
  BossFrame();
  EXPECT_EQ(bossAttackLock, 0) << "the wait ends on time";
  EXPECT_EQ(E(b).lastTime, 0);
}

// The hit reaction of bosses 4 and 7 lasts its 3000 ms even when another shot
// lands in it.
TEST_F(BossRoundTest, TheHitReactionOfBosses4And7LastsItsThreeSecondsThroughAnotherShot) {
  struct Case {
    int32_t kind;
    int32_t hurtAnimation;
  };
  for (const Case c : {Case{4, 9}, Case{7, 11}}) {
    ResetAllRoundPools();
    roundObjectCount = 1;
    GameObject& player = PlacePlayer(50, 300);
    player.invulnerable = 1;
    player.layer = 1;
    Anim(c.hurtAnimation, {5});
    const int b = AddBoss(c.kind, 300, 300, 0);
    E(b).actionFlag = 1;
    E(b).shield = 0;
    ShootBoss(b);
    ClearShots();
    BossFrame();
    ASSERT_EQ(E(b).invulnerable, 1) << c.kind;
    AdvanceMs(1500);
    ShootBoss(b);
    ClearShots();
    BossFrame();
    EXPECT_EQ(E(b).invulnerable, 1) << c.kind << ": 1500 ms in";
    AdvanceMs(1499);
    BossFrame();
    EXPECT_EQ(E(b).invulnerable, 1) << c.kind << ": 2999 ms in";
    AdvanceMs(2);
    SetSlowBossAnimation(E(b), 0);  // the hurt animation has played out
    BossFrame();
    EXPECT_EQ(E(b).invulnerable, 0) << c.kind << ": over after 3000 ms";
  }
}

// ------------------------------------------------ a death in a boss fight

// What a fight needs: the boss's animations laid out, where the boss and the
// player stand, the frames played and the frames on which a shot hits the
// boss, and what the fight has left half done when the player dies.
struct FightCase {
  const char* name;
  int32_t kind;
  int32_t x, y, animation;
  std::vector<std::pair<int32_t, std::vector<int32_t>>> animations;
  int32_t playerX, playerY;
  int frames;
  std::vector<int> hits;
  std::function<bool()> interrupted;
};
void PrintTo(const FightCase& c, std::ostream* os) { *os << c.name; }

// The boss round as the round loop plays it through a death: the round's
// loaded copies, the fight, and the pass after the death that restarts the
// round.
class BossDeathTest : public BossRoundTest {
 protected:
  static constexpr uint32_t kFightStart = 200000;

  // The round as loaded: the copies a death restart brings back.
  static void TakeLoadedCopies() {
    for (int i = 0; i < roundObjectCount; ++i) roundPoolInitial[i] = roundPool[i];
  }

  // The player's hit points run out and the bosses see it for the frames its
  // fall takes; then the round loop's pass after the death.
  void DieAndRestart() {
    runState.lives = 3;
    Player().hp = 0;
    BossFrames(3);
    playerDead = 1;
    int32_t result = SceneDone;
    ASSERT_TRUE(RestartOrEndAfterDeath(result)) << "lives were left";
    ASSERT_EQ(playerDead, 0);
  }

  // `frames` frames of the fight from one clock time and one seed, a shot
  // hitting boss b on each frame listed in hits; a line a frame: the boss's
  // place and animation and each hostile shot's kind and place.
  std::vector<std::string> Fight(int b, int frames, const std::vector<int>& hits) {
    plat::headless::SetClock(kFightStart);
    GameSrand(7);
    std::vector<std::string> trace;
    for (int f = 0; f < frames; ++f) {
      if (std::find(hits.begin(), hits.end(), f) != hits.end()) {
        ShootBoss(b);
      } else {
        BossFrame();
      }
      UpdateProjectiles();
      const GameObject& boss = E(b);
      std::string line = std::to_string(boss.x) + "," + std::to_string(boss.y) + " a" + std::to_string(boss.animation);
      for (const GameObject& shot : projectilePool) {
        if (shot.active == 0 || shot.itemType == 0) continue;
        line += " " + std::to_string(shot.kind) + "@" + std::to_string(shot.x) + "," + std::to_string(shot.y);
      }
      trace.push_back(line);
      AdvanceMs(16);
    }
    return trace;
  }
};

class BossDeathRestartTest : public BossDeathTest, public ::testing::WithParamInterface<FightCase> {};

// A death in a boss fight starts the fight again: from the restart on, the
// boss does frame by frame what it did from the round's start.
TEST_P(BossDeathRestartTest, AfterADeathTheBossFightsAsFromTheRoundStart) {
  const FightCase& c = GetParam();
  for (const auto& [a, sprites] : c.animations) {
    if (bossAnimations_.count <= a) bossAnimations_.count = a + 1;
    round_world::SetAnimationFrames(bossAnimations_.animations[a], sprites, kBossHalf, kBossHeight);
  }
  Player().x = c.playerX;
  Player().y = c.playerY;
  const int b = AddBoss(c.kind, c.x, c.y, c.animation);
  TakeLoadedCopies();
  const std::vector<std::string> fresh = Fight(b, c.frames, c.hits);
  ASSERT_TRUE(c.interrupted()) << "the death comes in the middle of the fight";
  ASSERT_NO_FATAL_FAILURE(DieAndRestart());
  const std::vector<std::string> again = Fight(b, c.frames, c.hits);
  for (size_t f = 0; f < fresh.size(); ++f) ASSERT_EQ(again[f], fresh[f]) << "frame " << f;
}

INSTANTIATE_TEST_SUITE_P(
    EveryBoss, BossDeathRestartTest,
    ::testing::Values(
        // Its first attack is the shot; the hit flips it to the suction.
        FightCase{"Boss2AttackToggle", 2, 580, 300, 0, {{2, {7, 8, 9}}, {6, {5, 6}}, {4, {12, 13, 14, 0}}},
                  300, 300, 30, {10}, [] { return boss2Script.attackToggle == 1; }},
        // It descends and slams first; then it would shoot.
        FightCase{"Boss3Toggles", 3, 400, -258, 0, {{3, {14, 15, 16}}, {4, {19, 20, 21}}}, 300, 300, 170, {},
                  [] { return boss3Script.attackToggle == 0; }},
        // A hit starts its rain of ten shots; the death comes in mid-rain.
        FightCase{"Boss4Rain", 4, 300, 200, 0, {{9, {5, 6}}}, 300, 300, 400, {60},
                  [] { return boss4Script.rainCount > 0 && boss4Script.rainCount < 10; }},
        // A hit sends it off the right edge to shoot from there.
        FightCase{"Boss5ShootingFromOffScreen", 5, 700, 300, 0, {{3, {3, 4, 5}}, {6, {5, 6}}}, 300, 300, 250, {60},
                  [] { return boss5Script.shooting == 1 && boss5Script.pattern == 1; }},
        // Its hook flies out and is on its way back.
        FightCase{"Boss5Hook", 5, 700, 300, 4, {{4, {8, 9, 10}}, {0, {0, 1}}}, 300, 350, 90, {},
                  [] { return hookReturning == 1; }},
        // It stops at x 570 to shoot; the hit disarms it for its next pass.
        FightCase{"Boss6Armed", 6, 700, 400, 0, {{3, {10, 11}}, {2, {5, 6}}, {4, {5, 6}}}, 300, 400, 40, {20},
                  [] { return boss6Script.armed == 0; }},
        // It attacks at random and watches its shots.
        FightCase{"Boss7Trackers", 7, 400, 350, 0, {}, 300, 350, 225, {},
                  [] { return boss7Script.trackers[0].projectile != -1; }},
        // The player comes within 300 px: it flees, and is still on its way.
        FightCase{"Boss8Flight", 8, 400, 300, 0, {{1, {0, 1}}}, 200, 300, 40, {},
                  [] { return boss8Script.fleeing == 1; }}),
    [](const ::testing::TestParamInfo<FightCase>& info) { return std::string(info.param.name); });

// A boss beaten in the round goes on dying through the player's death, or
// stays gone: its score, kill bonus and item shower come once.
struct BeatenCase {
  const char* name;
  int32_t kind;
  int32_t animation;
  int framesBeforeDeath;  // frames of its death sequence before the player dies; -1: no death
};
void PrintTo(const BeatenCase& c, std::ostream* os) { *os << c.name; }

class BeatenBossDeathTest : public BossDeathTest, public ::testing::WithParamInterface<BeatenCase> {};

TEST_P(BeatenBossDeathTest, ABeatenBossPaysItsScoreKillBonusAndItemsOnce) {
  const BeatenCase& c = GetParam();
  const int b = AddBoss(c.kind, 320, 300, c.animation);
  E(b).hp = 60;
  TakeLoadedCopies();
  ASSERT_NO_FATAL_FAILURE(ShootUntilBeaten(b));
  EXPECT_EQ(runState.score, 3000) << "the beating shot";
  ClearEffects();  // the hit sparks are gone by the next frame
  // Each frame of its death sequence sees its last explosion played out.
  const auto dyingFrame = [&] {
    BossFrame();
    FreeEffect(0);
  };
  for (int f = 0; f < c.framesBeforeDeath; ++f) dyingFrame();
  if (c.framesBeforeDeath >= 0) ASSERT_NO_FATAL_FAILURE(DieAndRestart());
  for (int f = 0; f < 100; ++f) dyingFrame();
  EXPECT_EQ(E(b).active, 0) << "it vanished, and stays gone";
  EXPECT_EQ(bossBeaten, 1) << "the round loop ends the round from here";
  EXPECT_NE(bossFellTime, 0);
  EXPECT_EQ(runState.score, 6000) << "the beating shot, then its fall";
  EXPECT_EQ(runState.killBonus, 6000) << "the beating shot, then its vanishing";
  // One shower; a death after it takes its items, as it takes every item
  // dropped in the round.
  EXPECT_EQ(ActiveCount(itemPool, kItemPoolSize), c.framesBeforeDeath >= 5 ? 0 : 5) << "one shower";
}

INSTANTIATE_TEST_SUITE_P(
    Bosses1And6, BeatenBossDeathTest,
    ::testing::Values(BeatenCase{"Boss1WithoutADeath", 1, 0, -1}, BeatenCase{"Boss1DeathBeforeItsFall", 1, 0, 0},
                      BeatenCase{"Boss1DeathBetweenItsExplosions", 1, 0, 2},
                      BeatenCase{"Boss1DeathAfterItVanished", 1, 0, 5}, BeatenCase{"Boss6WithoutADeath", 6, 3, -1},
                      BeatenCase{"Boss6DeathBeforeItsFall", 6, 3, 0},
                      BeatenCase{"Boss6DeathBetweenItsExplosions", 6, 3, 2},
                      BeatenCase{"Boss6DeathAfterItVanished", 6, 3, 5}),
    [](const ::testing::TestParamInfo<BeatenCase>& info) { return std::string(info.param.name); });

// A hit ends boss 2's attack: after a hit in its suction, its next attack,
// the shot, fires.
TEST_F(BossRoundTest, Boss2ShotAfterAHitInItsSuctionFires) {
  Anim(4, {12, 13, 14, 0});
  Anim(6, {5, 6});
  Anim(2, {7, 8, 9});
  Player().x = 300;
  Player().y = 300;
  const int b = AddBoss(2, 580, 300, 4);
  boss2Script.attackToggle = 1;  // the suction was its choice
  E(b).animCounter = 3;
  ASSERT_TRUE(RunUntil([&] { return E(b).linkedEffect != -1; }, 10)) << "the suction's effect is out";
  ShootBoss(b);
  ClearShots();
  ASSERT_EQ(E(b).state, kStateHit);
  BossFrame();
  ASSERT_EQ(E(b).animation, 6);
  // It charges off, walks back in behind, waits, comes back and shoots.
  ASSERT_TRUE(RunUntil([&] { return E(b).animation == 2; }, 2000));
  ASSERT_TRUE(RunUntil([&] { return E(b).animation != 2; }, 20));
  EXPECT_EQ(ShotsOfKind(29), 1) << "the shot fired in its first loop";
}

}  // namespace
