// The player's physics against small tile grids: vertical motion, landing,
// falling off ledges, slopes, walls, conveyors, pits, spikes, solid blocks,
// drop-through floors and the round exit.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/music_player.h"
#include "platform/audio.h"
#include "player/item_menu.h"
#include "player_fixture.h"
#include "shell/settings.h"

namespace player_test {
namespace {

class PlayerPhysicsTest : public PlayerTest {};

// Jumps from the floor: highest point above the floor and the frame of the
// landing back on it.
TEST_F(PlayerPhysicsTest, JumpsRiseAndLandByPower) {
  struct Case {
    int32_t power;
    int32_t rise;
    int frames;
  };
  for (const Case& c : {Case{60, 140, 45}, Case{80, 240, 58}, Case{40, 67, 32}}) {
    SCOPED_TRACE(c.power);
    PlaceHero(200, kFloorY);
    GameObject& p = Hero();
    p.airborne = 1;
    p.jumpPower = c.power;
    int32_t top = p.y;
    int frames = 0;
    while (p.airborne != 0 && frames < 200) {
      PhysicsFrames(1);
      ++frames;
      top = std::min(top, p.y);
    }
    EXPECT_EQ(kFloorY - top, c.rise);
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(p.y, kFloorY);
  }
}

TEST(VerticalMotion, StepTruncatesTowardZero) {
  int32_t y = 100;
  int32_t power = 0;
  VerticalMotionStep(&y, &power);
  EXPECT_EQ(y, 99);
  EXPECT_EQ(power, -3);
  VerticalMotionStep(&y, &power);  // -3 / 5 is 0
  EXPECT_EQ(y, 98);
  VerticalMotionStep(&y, &power);  // -6 / 5 is -1
  EXPECT_EQ(y, 98);
  EXPECT_EQ(power, -9);
}

// Walking off a ledge: the fall rises 2 px first, has dropped 29 px after 13
// frames, and can land only once its power reaches -40 (frame 14).
TEST_F(PlayerPhysicsTest, WalkingOffALedgeFallsAndLandsOnlyWhenFastEnough) {
  Grid grid;
  grid.Row(kFloorRow, TileGround, 0, 5);  // the ledge ends at x 191
  grid.Row(kFloorRow + 1, TileGround);    // a floor one row lower
  LoadStageMap(grid);
  PlaceHero(200, kFloorY);
  GameObject& p = Hero();
  PhysicsFrames(1);
  EXPECT_EQ(p.airborne, 1);
  EXPECT_EQ(p.animation, PlayerFall);
  EXPECT_EQ(p.jumpPower, 0);
  int32_t top = p.y;
  for (int f = 1; f <= 13; ++f) {
    PhysicsFrames(1);
    top = std::min(top, p.y);
  }
  EXPECT_EQ(kFloorY - top, 2);
  EXPECT_EQ(p.y, kFloorY + 29);
  EXPECT_EQ(p.airborne, 1);
  PhysicsFrames(1);  // power -42: lands on the lower floor
  EXPECT_EQ(p.airborne, 0);
  EXPECT_EQ(p.y, (kFloorRow + 1) * kTile - 1);
}

TEST(SlopeDelta, ByType) {
  struct Case {
    int32_t type;
    int32_t dx;
    int32_t dy;
  };
  for (const Case& c : {Case{2, 4, 4}, Case{2, -4, -4}, Case{4, 4, -4}, Case{6, 4, 2}, Case{6, -3, -2},
                        Case{8, 5, 2}, Case{10, 4, -2}, Case{12, -3, 2}, Case{0, 4, 0}, Case{14, 4, 0}}) {
    EXPECT_EQ(SlopeDeltaY(c.dx, c.type), c.dy) << "type " << c.type << " dx " << c.dx;
  }
}

TEST_F(PlayerPhysicsTest, SnapToSlopePutsTheFeetOnTheSurface) {
  // Cell (5, 8): x 160 .. 191, y 256 .. 287; the foot at x 168 (8 px in).
  struct Case {
    int32_t type;
    int32_t y;
  };
  for (const Case& c : {Case{2, 256 + 8 - 1}, Case{4, 288 - 8 - 1}, Case{6, 288 + ((168 - 192) >> 1) - 1},
                        Case{8, 256 + 4 - 1}, Case{10, 288 - 4 - 1}, Case{12, 288 - ((168 - 128) >> 1) - 1},
                        Case{0, 1234}}) {
    Hero().x = 168;
    Hero().y = 1234;
    SnapToSlope(0, 5, 8, c.type);
    EXPECT_EQ(Hero().y, c.y) << "type " << c.type;
  }
}

// A player walking down a full slope follows its surface and then stands on
// the floor at its foot.
TEST_F(PlayerPhysicsTest, WalkingDownASlopeFollowsItsSurface) {
  Grid grid;
  grid.Row(kFloorRow, TileGround);
  grid.Set(6, kFloorRow - 1, 2);  // falling to the right, cell x 192 .. 223
  grid.Row(kFloorRow - 1, TileGround, 0, 5);
  grid.Row(kFloorRow - 2, 0);
  LoadStageMap(grid);
  PlaceHero(180, (kFloorRow - 1) * kTile - 1);  // on the upper floor
  GameObject& p = Hero();
  p.velX = 4;
  for (int i = 0; i < 20; ++i) {
    PhysicsFrames(1);
    if (p.x >= 196 && p.x < 220) {
      // On the slope: its surface at this x.
      EXPECT_EQ(p.y, (kFloorRow - 1) * kTile + (p.x - 192) - 1) << "x " << p.x;
      EXPECT_EQ(p.airborne, 0);
    }
  }
  EXPECT_GT(p.x, 230);
  EXPECT_EQ(p.airborne, 0);
  EXPECT_EQ(p.y, kFloorY);
}

TEST_F(PlayerPhysicsTest, WallsStopTheRightAndLeftEdges) {
  Grid grid;
  grid.Row(kFloorRow, TileGround);
  for (int r = 0; r < kFloorRow; ++r) {
    grid.Set(10, r, TileWall);  // x 320 .. 351
    grid.Set(3, r, TileWall);   // x 96 .. 127
  }
  LoadStageMap(grid);
  PlaceHero(290, kFloorY);
  GameObject& p = Hero();
  p.velX = 4;
  Hold(ActionRight, true);
  PhysicsFrames(10);
  EXPECT_EQ(p.x, 320 - 1 - 10);  // the right edge on the last pixel before the wall
  Hold(ActionRight, false);
  Hold(ActionLeft, true);
  p.velX = -4;
  PhysicsFrames(60);
  EXPECT_EQ(p.x, 128 + 1 + 10);
  // In the air the wall stops the player too.
  p.x = 290;
  p.y = kFloorY - 100;
  p.airborne = 1;
  p.jumpPower = 20;
  p.velX = 4;
  PhysicsFrames(5);
  EXPECT_EQ(p.x, 320 - 1 - 10);
}

// A floor cell on the feet row is a step that blocks the player on the ground
// but not in the air.
TEST_F(PlayerPhysicsTest, AFloorCellBlocksOnlyOnTheGround) {
  Grid grid;
  grid.Row(kFloorRow, TileGround);
  grid.Set(10, kFloorRow - 1, TileGround);
  LoadStageMap(grid);
  PlaceHero(290, kFloorY);
  GameObject& p = Hero();
  p.velX = 4;
  PhysicsFrames(10);
  EXPECT_EQ(p.x, 309);
  p.y = kFloorY - 10;  // still on the feet row, but in the air
  p.airborne = 1;
  p.jumpPower = 10;
  PhysicsFrames(1);
  EXPECT_EQ(p.x, 313);
}

// A step along a slope skips both wall tests of that frame.
TEST_F(PlayerPhysicsTest, ASlopeStepSkipsTheWallTests) {
  Grid grid;
  grid.Row(kFloorRow, TileGround);
  grid.Set(6, kFloorRow - 1, 2);         // x 192 .. 223, falling to the right
  grid.Set(7, kFloorRow - 1, TileWall);  // x 224 .. 255
  LoadStageMap(grid);
  PlaceHero(215, (kFloorRow - 1) * kTile + (215 - 192) - 1);
  GameObject& p = Hero();
  p.velX = 4;
  PhysicsFrames(1);
  EXPECT_EQ(p.x, 219);  // the right edge (229) inside the wall cell
  EXPECT_EQ(p.y, (kFloorRow - 1) * kTile + (219 - 192) - 1);
  // On flat ground the same wall stops the player.
  grid.Set(6, kFloorRow - 1, 0);
  LoadStageMap(grid);
  PlaceHero(210, kFloorY);
  Hero().velX = 4;
  PhysicsFrames(1);
  EXPECT_EQ(Hero().x, 224 - 1 - 10);
}

TEST_F(PlayerPhysicsTest, ConveyorsCarryTheStandingPlayer) {
  for (uint16_t drift : {TileDriftLeft, TileDriftRight}) {
    Grid grid;
    grid.Row(kFloorRow, static_cast<uint16_t>(TileGround | drift));
    LoadStageMap(grid);
    PlaceHero(200, kFloorY);
    PhysicsFrames(5);
    EXPECT_EQ(Hero().x, drift == TileDriftLeft ? 195 : 205);
    EXPECT_EQ(Hero().y, kFloorY);
    EXPECT_EQ(Hero().airborne, 0);
  }
}

TEST_F(PlayerPhysicsTest, SpikesHurtOnceThenCarryTheInvulnerablePlayer) {
  Grid grid;
  grid.Row(kFloorRow, TileSpikes);
  LoadStageMap(grid);
  PlaceHero(200, kFloorY);
  GameObject& p = Hero();
  PhysicsFrames(1);
  EXPECT_EQ(p.state, kStateHurt);
  EXPECT_EQ(p.hp, 250);
  // The control turns it into the hurt hop with invulnerability.
  Frame();
  EXPECT_EQ(p.animation, PlayerHurt);
  EXPECT_EQ(p.invulnerable, 1);
  for (int i = 0; i < 60; ++i) {
    Advance(16);
    Frame();
  }
  EXPECT_EQ(p.hp, 250);  // no second hit while invulnerable
  EXPECT_EQ(p.y, kFloorY);
  EXPECT_EQ(p.airborne, 0);
  EXPECT_EQ(p.state, kStateNormal);
  // 3 s after the hit the invulnerability ends and the spikes bite again.
  Advance(3000);
  Frames(2);
  EXPECT_EQ(p.hp, 200);
}

TEST_F(PlayerPhysicsTest, AShieldTakesTheSpikesHit) {
  Grid grid;
  grid.Row(kFloorRow, TileSpikes);
  LoadStageMap(grid);
  PlaceHero(200, kFloorY);
  GameObject& p = Hero();
  p.shield = 1;
  shieldEffect = SpawnEffect(kEffectLoop, p.x, p.y - 40, 26, 0);
  const int picture = shieldEffect;
  ASSERT_GE(picture, 0);
  PhysicsFrames(1);
  EXPECT_EQ(p.hp, 300);
  EXPECT_EQ(p.state, kStateNormal);
  EXPECT_EQ(p.shield, 0);
  EXPECT_EQ(p.invulnerable, 1);
  EXPECT_EQ(effectPool[picture].active, 0);
  EXPECT_EQ(shieldEffect, -1);
  EXPECT_EQ(hurtTime, Clock());
}

// A pit under the feet: the fall, the death animation once the player is
// low enough, the hang at the top of the hop, and death below y 600.
TEST_F(PlayerPhysicsTest, APitEndsInDeath) {
  Grid grid;
  grid.Row(kFloorRow, TileGround);
  grid.Set(6, kFloorRow, TilePit);
  LoadStageMap(grid);
  PlaceHero(200, kFloorY);
  GameObject& p = Hero();
  Frame();
  EXPECT_EQ(p.state, kStatePit);
  EXPECT_EQ(p.invulnerable, 1);
  bool sawPitFall = false;
  int frames = 0;
  while (playerDead == 0 && frames < 2000) {
    Advance(16);
    Frame();
    ++frames;
    if (p.animation == PlayerPitFall && !sawPitFall) {
      sawPitFall = true;
      EXPECT_GE(p.y, 400 + kHotY - 17);  // entered at a top of 400, then one step up
      EXPECT_EQ(p.jumpPower, 80 - 3);   // the hop started this frame
    }
  }
  EXPECT_TRUE(sawPitFall);
  EXPECT_EQ(playerDead, 1);
  EXPECT_EQ(p.active, 0);
  EXPECT_EQ(p.hp, 0);
  EXPECT_GT(p.y, 600);
  // The hang of 1 s at the top: at 16 ms a frame, at least 62 frames.
  EXPECT_GT(frames, 62);
}

TEST_F(PlayerPhysicsTest, ASolidBlockStopsARisingJump) {
  Grid grid;
  grid.Row(kFloorRow, TileGround);
  grid.Set(6, kFloorRow - 4, TileSolidBlock);  // y 192 .. 223
  LoadStageMap(grid);
  PlaceHero(200, kFloorY);
  GameObject& p = Hero();
  p.airborne = 1;
  p.jumpPower = 60;
  int32_t top = p.y;
  for (int i = 0; i < 60 && p.airborne != 0; ++i) {
    PhysicsFrames(1);
    top = std::min(top, p.y);
  }
  // The head (80 px above the feet) reaches the block's row: the rise ends there.
  EXPECT_GE(top - 80, 192 - 32);
  EXPECT_LT(kFloorY - top, 140);
  EXPECT_EQ(p.y, kFloorY);
}

// Down + Jump on a thin floor drops through it to the next floor below.
TEST_F(PlayerPhysicsTest, DropThroughAThinFloor) {
  Grid grid;
  grid.Row(kFloorRow, TileGround);
  grid.Row(kFloorRow + 4, TileGround);
  LoadStageMap(grid);
  PlaceHero(200, kFloorY);
  GameObject& p = Hero();
  Hold(ActionDown, true);
  Frame();
  EXPECT_EQ(p.animation, PlayerCrouch);
  Hold(ActionJump, true);
  Frame();
  EXPECT_EQ(dropRequested, 0 + 1);
  EXPECT_EQ(p.airborne, 1);
  EXPECT_EQ(dropRow, kFloorRow);
  Hold(ActionDown, false);
  for (int i = 0; i < 60 && p.airborne != 0; ++i) Frame();
  EXPECT_EQ(p.airborne, 0);
  EXPECT_EQ(p.y, (kFloorRow + 4) * kTile - 1);
  EXPECT_EQ(jumpHeld, 0u);  // Jump must be pressed again
  EXPECT_EQ(dropRequested, 0);
}

TEST_F(PlayerPhysicsTest, OnlyAFloorOfExactlyOneCanBeDroppedThrough) {
  for (uint16_t floor : {TileSolidBlock, static_cast<uint16_t>(TileGround | TileSpikes), uint16_t{2}}) {
    Grid grid;
    grid.Row(kFloorRow, floor);
    grid.Row(kFloorRow + 4, TileGround);
    LoadStageMap(grid);
    PlaceHero(200, kFloorY);
    dropRequested = 0;
    Hold(ActionDown, true);
    Hold(ActionJump, true);
    Frame();
    Frame();
    EXPECT_EQ(dropRequested, 0) << floor;
    EXPECT_NE(Hero().animation, PlayerFall) << floor;
    Hold(ActionDown, false);
    Hold(ActionJump, false);
  }
}

TEST_F(PlayerPhysicsTest, TheExitFloorWalksThePlayerOutInRoundTwo) {
  Grid grid;
  grid.Row(kFloorRow, TileExitFloor);
  LoadStageMap(grid);
  struct Case {
    int32_t round;
    int32_t mirror;
    bool exits;
  };
  for (const Case& c : {Case{2, 0, true}, Case{2, 1, false}, Case{1, 0, false}}) {
    runState.round = c.round;
    roundCleared = 0;
    runValues.carriedHp = 0;
    PlaceHero(560, kFloorY);
    Hero().mirror = c.mirror;
    Hero().hp = 123;
    PhysicsFrames(1);
    EXPECT_EQ(Hero().terrain == 7, c.exits);
    if (!c.exits) continue;
    EXPECT_EQ(Hero().x, 564);
    PhysicsFrames(25);
    EXPECT_EQ(roundCleared, 1);
    EXPECT_EQ(runValues.carriedHp, 123);
    EXPECT_GE(Hero().rect.right, 640);
  }
}

// The exit walk lets go of the shield's picture once; the slot, taken by
// another owner during the walk, is never freed through the old index.
TEST_F(PlayerPhysicsTest, TheExitWalkLeavesTheShieldPicturesSlotToItsNextOwner) {
  Grid grid;
  grid.Row(kFloorRow, TileExitFloor);
  LoadStageMap(grid);
  runState.round = 2;
  PlaceHero(500, kFloorY);
  ApplyItemPickup(16);
  const int picture = shieldEffect;
  ASSERT_GE(picture, 0);
  PhysicsFrames(1);
  ASSERT_EQ(Hero().terrain, 7);
  EXPECT_EQ(effectPool[picture].active, 0);
  EXPECT_EQ(shieldEffect, -1);
  const int stranger = SpawnEffect(kEffectLoop, 100, 100, 3, 0);
  ASSERT_EQ(stranger, picture);
  PhysicsFrames(5);
  EXPECT_EQ(effectPool[stranger].active, 1);
}

TEST_F(PlayerPhysicsTest, InvulnerabilityEndsAfterThreeSeconds) {
  GameObject& p = Hero();
  p.invulnerable = 1;
  p.visible = 0;
  hurtTime = Clock();
  Advance(2999);
  PhysicsFrames(1);
  EXPECT_EQ(p.invulnerable, 1);
  Advance(1);
  PhysicsFrames(1);
  EXPECT_EQ(p.invulnerable, 0);
  EXPECT_EQ(p.visible, 1);
  EXPECT_EQ(hurtTime, 0u);
}

TEST_F(PlayerPhysicsTest, TheFlightEndsWithAHopAfter300Frames) {
  GameObject& p = Hero();
  p.selection = 1;
  p.SetAnimation(PlayerFlight);
  flightFrames = 1;
  PhysicsFrames(298);
  EXPECT_EQ(flightFrames, 299);
  PhysicsFrames(1);
  EXPECT_EQ(flightFrames, 0);
  EXPECT_EQ(p.animation, PlayerJump);
  EXPECT_EQ(p.selection, -1);
  EXPECT_EQ(p.airborne, 1);
  EXPECT_EQ(p.jumpPower, 60 - 3);  // one motion step has run
}

TEST_F(PlayerPhysicsTest, ThePlayerJoinsTheDrawListWithItsVisibility) {
  PhysicsFrames(1);
  ASSERT_EQ(drawListCount, 0);
  EXPECT_EQ(drawList[0].index, 0);
  EXPECT_EQ(drawList[0].drawn, 1);
  stageMap.scrollX = 800;  // the player far left of the view
  PhysicsFrames(1);
  EXPECT_EQ(drawList[0].drawn, 0);
}

TEST_F(PlayerPhysicsTest, HeldByAMapObjectOnlyAnimates) {
  GameObject& p = Hero();
  p.state = kStateGrabbedByMap;
  p.velX = 4;
  const int32_t x = p.x;
  Frames(3);
  EXPECT_EQ(p.animation, PlayerHurt);
  EXPECT_EQ(p.x, x);
}

TEST_F(PlayerPhysicsTest, PushOutOfWallSkipsAndReportsABlock) {
  Grid grid;
  grid.Set(10, kFloorRow - 1, TileWall);
  LoadStageMap(grid);
  PlaceHero(315, kFloorY);
  EXPECT_EQ(PushOutOfWall(0, 1, 1), 0);
  EXPECT_EQ(Hero().x, 315);
  EXPECT_EQ(PushOutOfWall(0, 1, 0), 1);
  EXPECT_EQ(Hero().x, 309);
  // Mirrored the same edges swap their offsets (10 either way for this body).
  Hero().mirror = 1;
  Hero().x = 315;
  EXPECT_EQ(PushOutOfWall(0, 1, 0), 1);
  EXPECT_EQ(Hero().x, 309);
  EXPECT_EQ(PushOutOfWall(0, -1, 0), 0);
}

// Riding an enemy after a stomp: the feet 20 px above the enemy's, the world
// rectangle's bottom on the top of the enemy's hit box, its height kept.
TEST_F(PlayerPhysicsTest, AStompRidesOnTheEnemy) {
  stageMap.scrollY = 30;
  PlacementRecord record;
  record.kind = 9;
  record.spriteSet = &heroSprites;
  record.animationSet = &heroAnimations;
  record.active = 1;
  record.x = 300;
  record.y = 400;
  roundPool[1].Init(record);
  roundPool[1].UpdateScreenRect(stageMap.GetScrollX(), stageMap.GetScrollY());
  roundObjectCount = 2;
  PlaceHero(300, 380);
  GameObject& p = Hero();
  p.SetAnimation(PlayerStompBounce);
  standOnIndex = 1;
  PhysicsFrames(1);
  EXPECT_EQ(p.y, 380);
  EXPECT_EQ(p.rect.bottom, 400 - kHotY);  // the enemy's top in the world
  EXPECT_EQ(p.rect.bottom - p.rect.top, kBodyHeight);
}

TEST_F(PlayerPhysicsTest, TheLowHpAlarmStartsAtFifty) {
  GameObject& p = Hero();
  struct Case {
    int32_t hp;
    int32_t action;
    int32_t warned;
  };
  for (const Case& c : {Case{51, PlayerStand, 0}, Case{50, PlayerStand, 1}, Case{51, PlayerStand, 0},
                        Case{10, PlayerDeath, 0}, Case{10, PlayerStand, 1}}) {
    p.hp = c.hp;
    p.SetAnimation(c.action);
    PhysicsFrames(1);
    EXPECT_EQ(p.warned, c.warned) << c.hp << " " << c.action;
  }
}

// The alarm lowers the music the player chose by 5000 (not below 0) and gives
// that volume back when the player heals, never full volume.
TEST_F(PlayerPhysicsTest, TheLowHpAlarmLowersAndRestoresTheChosenMusicVolume) {
  ASSERT_TRUE(plat::OpenAudio());
  ASSERT_EQ(musicPlayer.IsReady(), 1);
  GameObject& p = Hero();
  p.SetAnimation(PlayerStand);
  for (const int32_t chosen : {8000, 10000, 7499, 3000}) {
    SCOPED_TRACE(chosen);
    gameSettings.musicVolume = chosen;
    musicPlayer.SetVolume(chosen);
    p.hp = 40;
    PhysicsFrames(1);
    EXPECT_EQ(musicPlayer.Volume(), std::max(chosen - 5000, 0));
    p.hp = 200;
    PhysicsFrames(1);
    EXPECT_EQ(musicPlayer.Volume(), chosen);
  }
}

// Pressed against a barrier (terrain 12) a hurt player is pushed the way the
// round's layout forces: left in round 2 and underwater, right elsewhere.
TEST_F(PlayerPhysicsTest, AHurtPlayerDriftsAwayFromTheHitSide) {
  struct Case {
    int32_t round;
    int32_t terrain;
    int32_t side;
    int32_t velX;
  };
  for (const Case& c : {Case{1, 0, 1, -1}, Case{1, 0, 0, 1}, Case{1, 12, 1, 1}, Case{2, 12, 0, -1}}) {
    runState.round = c.round;
    PlaceHero(200, kFloorY);
    hurtFrames = 0;
    Hero().state = kStateHeldByEnemy;  // no hop: the ground push
    Hero().terrain = c.terrain;
    hitSide = c.side;
    PlayerControlSideView();
    EXPECT_EQ(Hero().velX, c.velX) << c.round << " " << c.terrain << " " << c.side;
  }
}

}  // namespace
}  // namespace player_test
