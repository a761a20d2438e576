// Map objects: lifts, shuttles, crumbling and falling platforms, the updraft
// and the wind fan, grabbers and traps, hazards and cannons.
#include <gtest/gtest.h>

#include "gimmicks_fixture.h"

namespace gimmick_test {
namespace {

// Test base for map objects and the player standing on them or touching them.
class MapObjectTest : public GimmickTest {
 protected:
  // The player falls dy pixels this frame.
  void Fall(int32_t dy) {
    GameObject& p = roundPool[0];
    // jumpPower -1 marks the player as falling, which is what platforms check before catching it.
    p.y += dy;
    p.jumpPower = -1;
  }
};

TEST_F(MapObjectTest, LiftSinksWhileRiddenAndRisesBackBetweenItsLimits) {
  // With y 100 and limits 100 and 200, setting invulnerable marks the lift as ridden.
  GameObject& lift = AddMapObject(kMapObjLift, 200, 100, 100, 200);
  lift.invulnerable = 1;
  for (int i = 0; i < 100; ++i) UpdatePlatformGimmicks();
  // The lift moves 2 px per frame and stops one step past each limit: 202 while ridden, then 98
  // once let go.
  EXPECT_EQ(lift.y, 202);
  lift.invulnerable = 0;
  for (int i = 0; i < 100; ++i) UpdatePlatformGimmicks();
  EXPECT_EQ(lift.y, 98);
}

TEST_F(MapObjectTest, LiftCarriesTheLandedPlayerDown) {
  GameObject& lift = AddMapObject(kMapObjLift, 200, 150, 100, 300);
  GameObject& p = PlacePlayer(200, 120);
  p.jumpPower = -2;
  MapObjectFrame();
  EXPECT_EQ(p.terrain, kTerrainLift);
  // A caught player is held 20 px above the lift's point and stops being airborne.
  EXPECT_EQ(p.y, lift.y - 20);
  EXPECT_EQ(p.airborne, 0);
  EXPECT_EQ(lift.invulnerable, 1);
  int32_t previous = lift.y;
  for (int i = 0; i < 20; ++i) {
    // The player falls 2 px and the lift sinks 2 px per frame, so the 20 px gap holds each frame.
    Fall(2);
    MapObjectFrame();
    EXPECT_EQ(lift.y, previous + 2);
    EXPECT_EQ(p.y, lift.y - 20);
    EXPECT_EQ(p.terrain, kTerrainLift);
    previous = lift.y;
  }
  // Stepping off lets the lift go back up.
  p.x = 500;
  MapObjectFrame();
  EXPECT_EQ(p.terrain, 0);
  EXPECT_EQ(lift.invulnerable, 0);
  previous = lift.y;
  MapObjectFrame();
  EXPECT_EQ(lift.y, previous - 2);
}

TEST_F(MapObjectTest, PlatformsCatchThePlayerByAFootPointTwentyPixelsLeftOfItsMiddle) {
  // The lift's box is 180..220; the player's feet are 20 px wide around x.
  const struct {
    int32_t x;
    bool caught;
  } cases[] = {{185, false}, {199, false}, {200, true}, {235, true}, {239, true}, {240, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    // Pools and the map-object count are reset for each case, so only this case's lift can catch
    // the player.
    ResetAllRoundPools();
    mapObjectCount = 0;
    AddMapObject(kMapObjLift, 200, 150, 100, 300);
    GameObject& p = PlacePlayer(c.x, 120);
    p.jumpPower = -2;
    MapObjectFrame();
    EXPECT_EQ(p.terrain == kTerrainLift, c.caught);
  }
}

TEST_F(MapObjectTest, RisingPlayerIsNotCaughtByAPlatform) {
  AddMapObject(kMapObjLift, 200, 150, 100, 300);
  GameObject& p = PlacePlayer(200, 130);
  // A positive power means rising, so the player passes up through the lift untouched.
  p.jumpPower = 10;
  MapObjectFrame();
  EXPECT_EQ(p.terrain, 0);
  EXPECT_EQ(p.y, 130);
}

TEST_F(MapObjectTest, ShuttlesCarryThePlayerAlongTheirTravel) {
  struct Case {
    int32_t kind;
    int32_t terrain;
    int32_t depth;
  };
  // The depth is how far above the shuttle's point the rider is held: 46 px for the sideways
  // shuttle and 20 px for the vertical one.
  for (const Case c : {Case{kMapObjShuttleX, kTerrainShuttleX, 46}, Case{kMapObjShuttleY, kTerrainShuttleY, 20}}) {
    SCOPED_TRACE(c.kind);
    mapObjectCount = 0;
    GameObject& shuttle = c.kind == kMapObjShuttleX ? AddMapObject(c.kind, 300, 200, 250, 350)
                                                    : AddMapObject(c.kind, 300, 200, 150, 250);
    // The player starts 8 px below its riding height and falling, which is deep enough to be
    // caught.
    GameObject& p = PlacePlayer(305, 200 - c.depth + 8);
    p.jumpPower = -1;
    MapObjectFrame();
    ASSERT_EQ(p.terrain, c.terrain);
    const int32_t offset = p.x - shuttle.x;
    for (int i = 0; i < 80; ++i) {
      // Each frame the player sinks 8 px, and the shuttle pulls it back to its riding height and
      // carries its x along.
      Fall(8);
      MapObjectFrame();
      EXPECT_EQ(p.terrain, c.terrain);
      EXPECT_EQ(p.x - shuttle.x, offset);
      EXPECT_EQ(p.y, shuttle.y - c.depth);
    }
    // It turned at its limits.
    if (c.kind == kMapObjShuttleX) {
      // 80 frames make the shuttle turn; the checks allow 2 px past each limit.
      EXPECT_GE(shuttle.x, 248);
      EXPECT_LE(shuttle.x, 352);
    } else {
      EXPECT_GE(shuttle.y, 148);
      EXPECT_LE(shuttle.y, 252);
    }
  }
}

TEST_F(MapObjectTest, CrumblingPlatformFallsAwaySixtyFramesAfterLandingAndComesBack) {
  GameObject& platform = AddMapObject(kMapObjCrumbling, 200, 200);
  // Made visible so the first frame can catch the player.
  platform.visible = 1;
  GameObject& p = PlacePlayer(200, 180);
  p.jumpPower = -1;
  MapObjectFrame();  // frame 1: the landing
  ASSERT_EQ(p.terrain, kTerrainCrumbling);
  EXPECT_EQ(platform.spawnCount, 1);
  EXPECT_EQ(platform.airborne, 1);
  int vanished = 0;
  for (int frame = 2; frame <= 400 && vanished == 0; ++frame) {
    // While the platform is there, the player keeps falling onto it so it stays ridden.
    if (platform.visible != 0) Fall(4);
    MapObjectFrame();
    if (platform.visible != 0) {
      EXPECT_EQ(p.terrain, kTerrainCrumbling) << frame;
      EXPECT_EQ(platform.GetAnimation(), 1);
    } else {
      vanished = frame;
      EXPECT_EQ(p.terrain, 0);
    }
  }
  // It falls away 60 frames after landing on frame 1, and the rider is let go on that same frame.
  EXPECT_EQ(vanished, 61);
  p.x = 600;  // well away
  int back = 0;
  for (int frame = vanished + 1; frame <= 600 && back == 0; ++frame) {
    MapObjectFrame();
    if (platform.visible != 0) back = frame;
  }
  // It comes back 178 frames after falling away, on its first animation.
  EXPECT_EQ(back - vanished, 178);
  EXPECT_EQ(platform.GetAnimation(), 0);
}

TEST_F(MapObjectTest, SelfCrumblingPlatformStartsCrumblingByItself) {
  GameObject& platform = AddMapObject(kMapObjSelfCrumbling, 200, 200);
  platform.visible = 1;
  PlacePlayer(500, 100);
  int started = 0;
  int vanished = 0;
  for (int frame = 1; frame <= 400 && vanished == 0; ++frame) {
    MapObjectFrame();
    if (started == 0 && platform.airborne != 0) started = frame;
    if (platform.visible == 0) vanished = frame;
  }
  // With no player near, it starts crumbling on frame 180 and is gone 60 frames later.
  EXPECT_EQ(started, 180);
  EXPECT_EQ(vanished, 240);
}

TEST_F(MapObjectTest, FallingPlatformFallsWhenSteppedOnAndReturnsBelowTheScreen) {
  // The point (200, 150) is also where the platform returns to.
  GameObject& platform = AddMapObject(kMapObjFalling, 200, 150, 200, 150);
  GameObject& p = PlacePlayer(200, 120);
  p.jumpPower = -1;
  MapObjectFrame();
  ASSERT_EQ(p.terrain, kTerrainFalling);
  p.x = 600;  // steps off: the fall goes on
  MapObjectFrame();
  EXPECT_EQ(p.terrain, 0);
  // After the player steps off, invulnerable still shows the platform falling.
  EXPECT_EQ(platform.invulnerable, 1);
  int returned = 0;
  for (int frame = 0; frame < 400 && returned == 0; ++frame) {
    const int32_t before = platform.y;
    MapObjectFrame();
    // The first upward step means the platform has been reset to its starting point.
    if (platform.y < before) returned = 1;
  }
  ASSERT_EQ(returned, 1);
  EXPECT_EQ(platform.x, 200);
  EXPECT_EQ(platform.y, 150);
  EXPECT_EQ(platform.invulnerable, 0);
}

TEST_F(MapObjectTest, UpdraftLiftsAndSpinsThePlayer) {
  GameObject& draft = AddMapObject(kMapObjUpdraft, 300, 350);
  GameObject& p = PlacePlayer(300, 300);
  p.hp = 300;
  MapObjectFrame();
  EXPECT_EQ(p.terrain, kTerrainUpdraft);
  // Entering the zone sets power 40, turns the player to mirror 1 and marks the draft busy.
  EXPECT_EQ(p.jumpPower, 40);
  EXPECT_EQ(p.mirror, 1);
  EXPECT_EQ(draft.busy, 1);
  // Its effect is spawned once.
  MapObjectFrame();
  // The second frame in the zone adds no second effect.
  EXPECT_EQ(ActiveCount(effectPool, kEffectPoolSize), 1);
  // Out of the zone the player is let go.
  p.x = 600;
  MapObjectFrame();
  EXPECT_EQ(p.terrain, 0);
  EXPECT_EQ(draft.busy, 0);
}

TEST_F(MapObjectTest, WindFanHurtsForEveryCornerInItsBoxAndPushesInItsStream) {
  // The fan's box is (380, 160) .. (420, 200); the player's rectangle is
  // tested 40 px to the right of where it is.
  AddMapObject(kMapObjWindFan, 400, 200);
  // The player's rect is (x - 10, y - 20) .. (x + 10, y). Shifted 40 px right from x 355 it is
  // (385, 175) .. (405, 195), so all four corners lie in the fan's box.
  GameObject& p = PlacePlayer(355, 195);  // moved: (385, 175) .. (405, 195), all four corners in the box
  p.hp = 300;
  MapObjectFrame();
  // With all four corners in the box the player loses 200 hp, 50 for each corner.
  EXPECT_EQ(p.hp, 100);
  EXPECT_EQ(p.state, kStateHurt);

  // With the shield up the shield takes the hit.
  p.hp = 300;
  p.state = 0;
  p.shield = 1;
  MapObjectFrame();
  EXPECT_EQ(p.hp, 300);
  EXPECT_EQ(p.shield, 0);
  EXPECT_EQ(p.invulnerable, 1);

  // In the stream the walking speed depends on the way the player faces.
  p.invulnerable = 0;
  // x 250 is outside the fan's box but in its stream.
  p.x = 250;
  p.mirror = 0;
  MapObjectFrame();
  EXPECT_EQ(p.terrain, kTerrainWind);
  // Facing right (mirror 0) the speed is 2, facing left it is 6, and outside the stream it goes
  // back to 4.
  EXPECT_EQ(p.walkSpeed, 2);
  p.mirror = 1;
  MapObjectFrame();
  EXPECT_EQ(p.walkSpeed, 6);
  // Out of it: back to the normal speed.
  p.x = 50;
  MapObjectFrame();
  EXPECT_EQ(p.walkSpeed, 4);
  EXPECT_EQ(p.terrain, 0);
}

TEST_F(MapObjectTest, GrabberSwallowsAThrownEnemyInsteadOfThePlayer) {
  GameObject& grabber = AddMapObject(kMapObjGrabber, 600, 300);
  GameObject& p = PlacePlayer(100, 300);
  const int enemy = AddEnemy(9, 500, 250);
  // A thrown enemy in reach is taken instead of the player.
  roundPool[enemy].state = kStateThrown;
  MapObjectFrame();
  ASSERT_EQ(grabber.busy, 1);
  // terrain holds the slot of what the grabber holds: the enemy here, and 0, the player's slot, in
  // the next test.
  EXPECT_EQ(grabber.terrain, enemy);
  EXPECT_EQ(roundPool[enemy].state, kStateGrabbedByMap);
  // The grab lasts under 60 frames and ends with the enemy gone and the player unaffected.
  for (int i = 0; i < 60 && grabber.busy != 0; ++i) MapObjectFrame();
  EXPECT_EQ(grabber.busy, 0);
  EXPECT_EQ(roundPool[enemy].active, 0);
  EXPECT_EQ(p.visible, 1);
  EXPECT_EQ(playerDead, 0);
}

TEST_F(MapObjectTest, GrabberThatHoldsThePlayerToTheEndKillsIt) {
  GameObject& grabber = AddMapObject(kMapObjGrabber, 600, 300);
  GameObject& p = PlacePlayer(500, 250);
  p.visible = 1;
  MapObjectFrame();
  ASSERT_EQ(grabber.busy, 1);
  EXPECT_EQ(grabber.terrain, 0);
  EXPECT_EQ(p.state, kStateGrabbedByMap);
  for (int i = 0; i < 60 && grabber.busy != 0; ++i) MapObjectFrame();
  EXPECT_EQ(p.visible, 0);
  EXPECT_EQ(playerDead, 1);
  // It was pulled toward the grabber's mouth.
  EXPECT_GT(p.x, 500);
}

TEST_F(MapObjectTest, SnappingTrapSnapsTwoHundredFortyOneFramesAfterItCameToRest) {
  GameObject& trap = AddMapObject(kMapObjSnapTrap, 600, 300);
  PlacePlayer(100, 100);
  int snapped = 0;
  for (int frame = 1; frame <= 300 && snapped == 0; ++frame) {
    MapObjectFrame();
    if (trap.busy != 0) snapped = frame;
  }
  // The trap snaps shut on frame 241 with nobody in its zone.
  EXPECT_EQ(snapped, 241);
  // A player out of its zone is let go when it closes.
  for (int i = 0; i < 60 && trap.busy != 0; ++i) MapObjectFrame();
  EXPECT_EQ(trap.busy, 0);
  EXPECT_EQ(playerDead, 0);
}

TEST_F(MapObjectTest, TriggeredJawTrapAlwaysKills) {
  GameObject& trap = AddMapObject(kMapObjJawTrap, 300, 300);
  // (310, 280) is inside the jaw trap's zone, so the first frame sets it off.
  PlacePlayer(310, 280);
  MapObjectFrame();
  ASSERT_EQ(trap.busy, 1);
  for (int i = 0; i < 60 && playerDead == 0; ++i) MapObjectFrame();
  EXPECT_EQ(playerDead, 1);
}

TEST_F(MapObjectTest, CannonsOpenOnlyWhenThePlayerIsExactlyInLine) {
  struct Case {
    int32_t kind;
    int32_t playerX;
    int32_t playerY;
    bool opens;
  };
  const Case cases[] = {
      {kMapObjCannonRight, 200, 240, true}, {kMapObjCannonRight, 200, 241, false},
      {kMapObjCannonLeft, 200, 240, true},  {kMapObjCannonLeft, 200, 239, false},
      {kMapObjDropper, 300, 100, true},     {kMapObjDropper, 301, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.playerX << "," << c.playerY);
    ResetAllRoundPools();
    mapObjectCount = 0;
    GameObject& cannon = AddMapObject(c.kind, 300, 200, 100, 300);
    GameObject& p = PlacePlayer(c.playerX, c.playerY);
    p.invulnerable = 1;
    // The collision pass alone opens the cannon and spawns its effect.
    UpdateMapObjectCollisions();
    EXPECT_EQ(cannon.GetAnimation(), c.opens ? 1 : 0);
    EXPECT_EQ(ActiveCount(effectPool, kEffectPoolSize), c.opens ? 1 : 0);
    // The player is moved far away so that only the shot fired from the first opening is counted.
    p.x = 600;
    p.y = 50;
    for (int i = 0; i < 40; ++i) MapObjectFrame();
    EXPECT_EQ(ActiveCount(projectilePool, kProjectilePoolSize), c.opens ? 1 : 0);
    if (c.opens) {
      EXPECT_EQ(cannon.GetAnimation(), 0);
      const GameObject* shot = nullptr;
      for (const GameObject& s : projectilePool)
        if (s.active != 0) shot = &s;
      ASSERT_NE(shot, nullptr);
      EXPECT_EQ(shot->itemType, 1);  // hostile
    }
  }
}

TEST_F(MapObjectTest, MovingHazardHurtsAPlayerInItsBox) {
  AddMapObject(kMapObjHazardY, 300, 200, 150, 250);
  // The player's rect reaches y 150..170, which the hazard's top edge crosses.
  GameObject& p = PlacePlayer(300, 170);  // the hazard's top edge crosses the player
  p.hp = 300;
  MapObjectFrame();
  EXPECT_EQ(p.state, kStateHurt);
  // One hit costs 50 hp; the player is then invulnerable, so the next frame costs nothing.
  EXPECT_EQ(p.hp, 250);
  // Invulnerable, nothing more.
  MapObjectFrame();
  EXPECT_EQ(p.hp, 250);
}

TEST_F(MapObjectTest, NothingMovesWhileTheItemMenuIsOpen) {
  GameObject& lift = AddMapObject(kMapObjLift, 200, 150, 100, 300);
  // playing 0 stands for the item menu being open, and platform updates leave the lift where it
  // was.
  playing = 0;
  UpdatePlatformGimmicks();
  EXPECT_EQ(lift.y, 150);
}

}  // namespace
}  // namespace gimmick_test
